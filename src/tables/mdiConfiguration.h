#pragma once

#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class ButtonRoles;
class TextBox;
} // namespace ui

// The installation's article mask, user-defined field labels and progress-control group names.
class mdiConfiguration : public QWidget {
    Q_OBJECT
public:
    explicit mdiConfiguration(QWidget* parent = nullptr);

    void Form_Load();
    void txtArticlemask_KeyDown(int& keyCode, int shift);
    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1;
    ui::TextBox* txtUserDef5;
    ui::TextBox* txtArticlemask;
    ui::TextBox* txtProgressIndicatorA;
    ui::TextBox* txtProgressIndicatorB;
    ui::TextBox* txtProgressIndicatorC;
    ui::TextBox* txtUserDef4;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    bool changed() const { return m_changed; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Saves; false (with its message shown) when nothing was written.
    bool save();

    ui::ButtonRoles* m_roles;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_spareParts = false;
    bool m_maskChangeAgreed = false;
    QString m_storedMask;
};

} // namespace quorvel
