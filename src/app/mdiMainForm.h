#pragma once

#include <QMainWindow>

class QMdiArea;

namespace quorvel {

// The MDI main window: the program's start-up object and the frame of every child window.
class mdiMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMainForm(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_area; }

    // Set by callers that close the program without the exit question.
    bool CloseForm = false;

private:
    QMdiArea* m_area = nullptr;
};

} // namespace quorvel
