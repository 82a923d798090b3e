#pragma once

#include "app/SpirFormWindow.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class MultiLineTextBox;
class TextBox;
} // namespace ui

struct NewSpirInput;

// The MDI child "Add SPIR" in which the supplier creates a new SPIR of the session's project with its
// history row; after the save the equipment window opens on the new SPIR.
class mdiSpir : public QWidget, public SpirFormWindow {
    Q_OBJECT
public:
    explicit mdiSpir(QWidget* parent = nullptr);

    // Opens the window, or brings the open one forward; the focus goes to the project name.
    static void open();

    // True when the input may be saved; otherwise the faults were shown and the focus moved.
    bool CheckFields();
    void SpAdvisorRequery() override;

    ui::TextBox* txtProjectName = nullptr;
    ui::ComboBox* cmbEquipSupp = nullptr;
    ui::ComboBox* cmbFocalPoint = nullptr;
    ui::TextBox* txtSupplierRef = nullptr;
    ui::TextBox* txtPlant = nullptr;
    ui::TextBox* txtPlantNo = nullptr;
    ui::TextBox* txtClientEquipmentPurchaseorder = nullptr;
    ui::MultiLineTextBox* txtRemarks = nullptr;
    ui::TextBox* txtOperatingCompany = nullptr;
    ui::TextBox* txtSpirDescription = nullptr;
    QLabel* lblDateSubmitted = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Hidden at load; nothing saves them.
    QGroupBox* frmAdvisor = nullptr;
    ui::TextBox* txtSpirNo = nullptr;
    ui::ComboBox* cmbSpPArtAdvisor = nullptr;
    ui::TextBox* txtPurchaseOrder = nullptr;
    QLabel* lblProject = nullptr;
    QLabel* lblOpCo = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbEquipSupp_Click();

private:
    // False when the window has to close at once (no default values).
    bool Form_Load();
    void buildFields();
    void buildAdvisorFrame();
    void FillCompanyCombo();
    NewSpirInput input() const;
    void limitLength(ui::ComboBox* combo, int limit, int& keyCode);
    void finishAfterSave(qint32 spirId);
};

// The Supplier menu's "Add &SPIR".
void mnuSPIR_Click();

} // namespace quorvel
