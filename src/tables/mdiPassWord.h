/*
 * Declares two independent password windows of the same build: public controls, a handler for each
 * button, a ButtonRoles pointer and one private flag that starts false.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
// Forward declarations are enough here because the classes hold only pointers to these types.
class ButtonRoles;
class ComboBox;
class TextBox;
} // namespace ui

// Sets the password of a project.
class mdiPassWord : public QWidget {
    Q_OBJECT
public:
    explicit mdiPassWord(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmbCancel_Click();

    QLabel* Label1;
    ui::ComboBox* cmbProject;
    QLabel* Label3;
    ui::TextBox* txtNewpwd;
    QLabel* Label4;
    ui::TextBox* txtVerifypwd;
    QPushButton* cmdOk;
    QPushButton* cmbCancel;
    ui::ComboBox* cmbCode;

protected:
    // Qt sends a show event each time the window appears, not just the first time.
    void showEvent(QShowEvent* event) override;

private:
    ui::ButtonRoles* m_roles;
    bool m_loaded = false;
};

// The login to a project or as the administrator.
class mdiSelectProject : public QWidget {
    Q_OBJECT
public:
    explicit mdiSelectProject(QWidget* parent = nullptr);

    void cmdUpdate_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label1;
    ui::ComboBox* cmbProject;
    QLabel* Label2;
    ui::TextBox* txtPassword;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    ui::ComboBox* cmbCode;

protected:
    // Qt calls this before the window closes; an ignored event keeps it open.
    void closeEvent(QCloseEvent* event) override;

private:
    ui::ButtonRoles* m_roles;
    bool m_settled = false;
};

} // namespace quorvel
