#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel {

// The small status window of long builds: a caption and one line of progress text. One instance
// serves every user; it lives from Show to Unload.
class frmBusy : public QWidget {
    Q_OBJECT
public:
    explicit frmBusy(QWidget* parent = nullptr);

    QLabel* lblStatus = nullptr;
};

// Shows the status window modeless for as long as it lives, with the caption given, and lets
// pending window messages run; the window is unloaded when the scope is left, on every way out.
//
//     BusyStatus busy;
//     busy.setStatus("Generating data for equipment 1 of 3");
class BusyStatus {
public:
    explicit BusyStatus(const QString& caption = QStringLiteral("Status"));
    ~BusyStatus();
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

    // The progress text, then pending window messages run.
    void setStatus(const QString& text);
    // Unloads the window now (the scope's end then does nothing).
    void unload();

private:
    QPointer<frmBusy> m_window;
};

} // namespace quorvel
