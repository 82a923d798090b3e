#pragma once

#include "tables/CompanyStore.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class FlexGrid;
class TextBox;
} // namespace ui

// The editor of the companies: the suppliers and equipment manufacturers, one record per contact
// person.
class mdiConfigCompany : public QWidget {
    Q_OBJECT
public:
    explicit mdiConfigCompany(QWidget* parent = nullptr);

    // The window that opened the editor ("mdiOverview", "mdiOverviewSupplierInfo"); read when it closes.
    QString OpenedFrom;

    // Runs the load once; showing the window, cmdAdd_Click and cmdEdit_Click load it first.
    void Load();
    void Form_Load();
    void InitCompanyGrid();
    bool FillCompanyGrid();
    bool ValidateCompanyFields();

    // Public for the start-up (add mode) and the overview's buttons (edit of the list's current row).
    void cmdAdd_Click();
    void cmdEdit_Click();
    // The overview's compact layout: only the fields and the Save, Export and Cancel buttons.
    void setCompactMode();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdDelete_Click();
    void cmdExport_Click();
    void cmdMail_Click();
    void CmdAbbrevName_Click();
    void txtEmail_LostFocus();

    ui::TextBox* txtName;
    ui::TextBox* txtAddress1;
    ui::TextBox* txtAddress2;
    ui::TextBox* txtAddress3;
    ui::TextBox* txtCountry;
    ui::TextBox* txtPhone;
    ui::TextBox* txtFax;
    ui::TextBox* txtFocalPoint;
    ui::TextBox* txtEmail;
    QLabel* lblAbbrevName;
    QLabel* lblAbbreviatedName;
    QLabel* lblSupplierCode;
    QLabel* lblSupplCode;
    QPushButton* CmdAbbrevName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;
    QPushButton* cmdExport;
    QPushButton* cmdMail;
    QGroupBox* Frame1;
    ui::FlexGrid* ConfigGrid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;

    ui::ButtonRoles* roles() const { return m_roles; }
    int editMode() const { return lngEditMode; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QList<ui::TextBox*> boxes() const;
    CompanyFields fields() const;
    qint64 currentId();
    void startEditing();
    void toBrowseAfterSave();
    void Form_QueryUnload();

    ui::ButtonRoles* m_roles;
    long lngEditMode = 2;
    bool blnChanged = false;
    bool m_loaded = false;
    bool m_compact = false;
    bool m_unloaded = false;
};

} // namespace quorvel
