#pragma once

#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class FlexGrid;
class TextBox;
} // namespace ui

// The list of original part manufacturers: add, rename (carried into the catalogue parts) and delete.
class mdiOrigManufacturer : public QWidget {
    Q_OBJECT
public:
    explicit mdiOrigManufacturer(QWidget* parent = nullptr);

    // Runs the load once, also before the window is shown.
    void ensureLoaded();
    void Form_Load();
    void InitOrigManufGrid();
    bool FillOrigManufGrid();
    bool ValidateOrigManufFields();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdDelete_Click();
    void CmdOAbbrevName_Click();

    // Makes the row of this name (trimmed) the current one; false when the list has none.
    bool selectName(const QString& name);
    // As the overview opens it: the list hidden, the buttons beside the name.
    void arrangeForOverview();

    QLabel* lblDescription;
    ui::TextBox* txtDescription;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;
    QGroupBox* Frame1;
    ui::FlexGrid* ConfigGrid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QLabel* lblSupplierCode;
    QLabel* lblSupplCode;
    QLabel* lblOAbbrevName;
    QLabel* lblOAbbreviatedName;
    QPushButton* CmdOAbbrevName;

    ui::ButtonRoles* roles() const { return m_roles; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum Mode { EditMode = 0, AddMode = 1, BrowseMode = 2 };
    void setEditing(bool editing);
    void endSave(bool refill);
    QString currentName() const;

    ui::ButtonRoles* m_roles;
    int m_mode = BrowseMode;
    int m_topRow = 0;
    bool m_loaded = false;
    int m_widerTwips = 0; // the name box's width beyond the design, which the buttons beside it move by
};

// The name the editor saved last: its name box's text at each press of Save or Close.
QString& gstrOrigManufacturer();

} // namespace quorvel
