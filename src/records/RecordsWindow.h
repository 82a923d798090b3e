#pragma once

#include <QWidget>

class QPushButton;

namespace quorvel {

// A window of this folder that runs its Load handler when it is first shown, after its opener has set
// what it needs, and lets Enter and Escape press its default and cancel buttons.
class RecordsWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void Form_Load() = 0;
    void setDialogButtons(QPushButton* defaultButton, QPushButton* cancelButton);

private:
    bool m_loaded = false;
    QPushButton* m_default = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quorvel
