#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace quorvel {

// The small window in which the program waits while another user or program writes to the database.
// Cancel gives the wait up.
class frmWaitForDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmWaitForDatabase(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool cancelled = false;
};

// What a read says when it could not wait for another program's write to end (once for one command).
inline const QString kDatabaseBusyMessage =
    QStringLiteral("Another user or program is writing to the database. Please try again.");

// How long a wait lasts before its window shows, and at most (milliseconds).
struct BusyWaitTimes {
    int showAfter = 1000;
    int longest = 10 * 60 * 1000;
};
void SetBusyWaitTimes(const BusyWaitTimes& times);
BusyWaitTimes GetBusyWaitTimes();

// Lets every wait for another program's write show in frmWaitForDatabase, while the program's windows
// go on painting, until the lock goes, the user cancels or the longest wait has passed. Without it a
// statement waits as long as the busy timeout says, without a window. While a statement waits, the
// windows paint and take window-system and posted events, but no timer runs (ui::RunLater): work put
// off by the program runs after the wait, not on the connection whose statement waits.
void InstallBusyWait();
void RemoveBusyWait();

// For work that retries itself after another program's lock: true to try again after waiting
// waitedMs, with the wait window shown as for a statement's own wait; false once the user cancelled
// or the longest wait has passed. EndWaitForOtherProgram closes the window.
bool WaitForOtherProgram(int waitedMs);
void EndWaitForOtherProgram();

// True after a wait of the running command was given up; its later waits give up at once, so that one
// click waits once. It ends with the command (app/CommandScope.h).
bool BusyWaitGivenUp();

// Says kDatabaseBusyMessage, once for one command.
void ShowDatabaseBusyMessage();
// The error messages' rule: a read that could not wait for another program's write (engine error 3187)
// says kDatabaseBusyMessage in place of its error; true then.
bool SaidDatabaseBusy(int errorNumber);

} // namespace quorvel
