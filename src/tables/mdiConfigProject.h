/*
 * Declares the project editor window, whose controls are public members so that shared helpers and
 * other forms can reach them. Showing it triggers the load, and closing it updates the project
 * selection window.
 */
#pragma once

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

// The projects: listed, added under a generated code, edited and deleted when they hold no SPIR.
class mdiConfigProject : public QWidget {
    Q_OBJECT
public:
    explicit mdiConfigProject(QWidget* parent = nullptr);

    void Form_Load();
    void InitProjectGrid();
    bool FillProjectGrid();
    bool ValidateProjectFields();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();

    // Form_Load copies these three texts into the window, so changes must come before the first
    // show. Both labels need their leading "&", because the grid header cuts off the first
    // character.
    QString TableDesc = QStringLiteral("Projects");
    QString NameLabel = QStringLiteral("&Name");
    QString OpCoLabel = QStringLiteral("&Company");

    QLabel* lblName;
    ui::TextBox* txtName;
    QLabel* lblOperatingCompany;
    ui::TextBox* txtOperatingCompany;
    ui::TextBox* txtBudget;
    ui::TextBox* txtPassword;
    ui::TextBox* txtPasswordVerify;
    // Never shown; holds the code of the project being edited and is empty while browsing or
    // adding.
    ui::TextBox* txtCode;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* Frame1;
    ui::FlexGrid* ConfigGrid;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;

    ui::ButtonRoles* roles() const { return m_roles; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Says what cmdOK_Click does; must change together with setEditing.
    enum Mode { EditMode = 0, AddMode = 1, BrowseMode = 2 };
    void setEditing(bool editing);
    void browseAfterSave(bool refill);
    QString selectedCode();

    ui::ButtonRoles* m_roles;
    int m_mode = BrowseMode;
    bool m_loaded = false;
};

} // namespace quorvel
