#pragma once

#include <QWidget>

namespace quorvel {

// A window of this folder that runs its Load handler when it is first shown, after its opener has set
// what it needs.
class RecordsWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void Form_Load() = 0;

private:
    bool m_loaded = false;
};

} // namespace quorvel
