#pragma once

#include "records/Records.h"
#include "spareparts/SparePartStore.h"
#include "spareparts/mdiChangeSparePrice.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class ComboBox;
class MultiLineTextBox;
class TextBox;
} // namespace ui

// "Spare part": one catalogue spare part with one of its supplier records, created, copied or edited.
// The opener makes it in its mode, fills its fields and shows it; OK checks and saves (the window then
// closes and the open spare-part lists search again), Cancel closes without saving.
class mdiSparePart : public QWidget, public SparePartFieldsTarget, public SparePriceEditor {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    // Made in its open mode, which decides the layout: the price data are read-only when the part of a
    // SPIR's line is edited from the overview (with the Edit button of the price change) or from the
    // manage list.
    explicit mdiSparePart(SparePartMode mode, QWidget* parent = nullptr);

    SparePartMode Mode;
    bool bDirty = false;
    void Clean() { bDirty = false; }
    void makeDirty() { bDirty = true; }
    // The part whose prices the Edit button changes.
    qint32 PricePartID = 0;

    QGroupBox* Frame1 = nullptr;
    ui::ComboBox* cmbSPEquipManuName = nullptr;
    ui::TextBox* txtSPEquipManuPartNo = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::ComboBox* cmbOrigManuf = nullptr;
    ui::TextBox* txtSPOrgManuPartNo = nullptr;
    ui::TextBox* txtSPDescription = nullptr;
    ui::ComboBox* cmbUnitOfMes = nullptr;
    QLabel* lblUnitofMes = nullptr;
    QGroupBox* Frame3 = nullptr;
    ui::TextBox* txtSPUnitPrice = nullptr;
    ui::ComboBox* cmbCurrency = nullptr;
    QLabel* lblCurrency = nullptr;
    ui::TextBox* txtSPDeliveryTime = nullptr;
    ui::ComboBox* cmbLeadTime = nullptr;
    QLabel* lblLeadTime = nullptr;
    ui::TextBox* txtSupplDate = nullptr;
    QPushButton* cmdEdit = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::TextBox* txtDimension = nullptr;
    ui::TextBox* txtMaterial = nullptr;
    ui::TextBox* txtHazardous = nullptr;
    ui::TextBox* txtShelfLife = nullptr;
    QLabel* lblUserDef1 = nullptr;
    ui::MultiLineTextBox* txtUserDef1 = nullptr;
    QLabel* lblUserDef2 = nullptr;
    ui::TextBox* txtUserDef2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    ui::TextBox* txtSparePartID = nullptr;
    ui::TextBox* txtSpareSuppl = nullptr;
    ui::ComboBox* cmbMeasDesc = nullptr;

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEdit_Click();
    void cmbUnitOfMes_Click();
    void cmbOrigManuf_KeyUp(int& keyCode, int shift);

    void setControlText(SparePartControl control, const QString& text) override;
    int priceEditorMode() const override { return int(Mode); }
    QString priceFieldText(PriceField field) const override;
    void setPriceFieldText(PriceField field, const QString& text) override;

    // The editor's fields as the checks and the save read them.
    SparePartInput input() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildEquipmentFrame();
    void buildOriginalFrame();
    void buildPriceFrame();
    void buildExtraFrame();
    void connectHandlers();
    void fitExtraFrame(int heightTwips);
    void fillLists();
    void arrangeForMode();
    bool CheckFields();
    void origManufChanged();
    void lockedFocus(ui::TextBox* box);
    void focusField(SparePartField field);

    ui::ButtonRoles* m_roles = nullptr;
    bool m_activationHooked = false;
};

// The one loaded editor, or nullptr.
mdiSparePart* LoadedSparePartEditor();

// A new editor in its mode, loaded and shown, its caption with the suffix (" - [New]").
mdiSparePart* OpenSparePartEditorWindow(SparePartMode mode, const QString& captionSuffix = QString());

// What a list's Add or Copy says when it finds the editor open, by the words of its caption; empty
// when the caption names none of them.
QString EditorOpenMessage(const QString& caption);

// A new part's ids ("0"), today's price date and the installation's supplier company and unit.
void FillNewPart(mdiSparePart& editor);

// Closes the editor without saving and without searching the lists again.
void DiscardSparePartEditor(mdiSparePart* editor);

} // namespace quorvel
