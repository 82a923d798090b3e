/*
 * Keeps the program's windows painting while a database statement waits for another program's
 * lock, and lets the user give the wait up. InstallBusyWait registers a WaitWindow as the lock
 * observer; its waiting method is asked again and again and answers true to go on or false to
 * stop. It opens the dialog after a first delay, and CommandScope remembers a wait that was given
 * up, so that later waits of the same command stop at once. Work that retries by itself uses the
 * same observer through WaitForOtherProgram.
 */
#include "app/frmWaitForDatabase.h"

#include "app/CommandScope.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace quorvel {

frmWaitForDatabase::frmWaitForDatabase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWaitForDatabase"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QCoreApplication::applicationName());
    // The program's other windows paint while it waits, but take no clicks or keys.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    lblMessage = ui::label(this, "lblMessage",
                           QStringLiteral("Another user or program is writing to the database.\n"
                                          "Please wait until it has finished, or press Cancel."));
    lblMessage->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblMessage);
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Cancel, Esc and the close box all give the wait up.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The flag is read by the waiting loop, which looks at it before and after it handles events.
    connect(this, &QDialog::rejected, this, [this] { cancelled = true; });
    ui::centreWhenShown(this);
}

namespace {

BusyWaitTimes g_times;

bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

class WaitWindow final : public db::LockWaitObserver {
public:
    ~WaitWindow() override { close(); }

    bool waiting(int waitedMs) override
    {
        // Widgets belong to the application's thread, so a wait on another thread gets the plain
        // busy timeout and no window.
        if (!onWindowThread())
            return waitedMs < db::Database::busyTimeout();
        if (CommandScope::waitGivenUp())
            return false;
        // A statement on another connection that what the window lets run begins while the outer one
        // waits: it waits as without a window, so that it cannot hold the outer wait up.
        if (m_inside)
            return waitedMs < db::Database::busyTimeout();
        // With the default times a call at 400 ms goes on without a window, one at 1200 ms opens
        // it, and one at 600000 ms gives up.
        if (waitedMs >= g_times.longest || (m_window && m_window->cancelled))
            return giveUp();
        if (!m_window && waitedMs >= g_times.showAfter) {
            m_window = new frmWaitForDatabase;
            m_window->show();
        }
        if (m_window) {
            // The windows paint and Cancel is answered; timers wait until the statement has ended.
            m_inside = true;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
            // The flag is cleared before the checks below, so a window closed from here on is
            // closed by the outer wait itself.
            m_inside = false;
            // Handling events can destroy the dialog; the QPointer is then null, which counts as
            // giving up.
            if (!m_window || m_window->cancelled)
                return giveUp();
        }
        return true;
    }

    void waitOver() override
    {
        // An inner statement that ends during event handling must not close the window of the
        // outer wait.
        if (!m_inside)
            close();
    }

    void close()
    {
        if (m_window) {
            m_window->hide();
            delete m_window.data();
        }
        m_window = nullptr;
    }

private:
    bool giveUp()
    {
        // Recorded for the whole command, so its next statement does not make the user wait and
        // cancel again.
        CommandScope::giveUpWaits();
        close();
        return false;
    }

    QPointer<frmWaitForDatabase> m_window;
    bool m_inside = false;
};

std::unique_ptr<WaitWindow> g_window;

} // namespace

void SetBusyWaitTimes(const BusyWaitTimes& times)
{
    g_times = times;
}

BusyWaitTimes GetBusyWaitTimes()
{
    return g_times;
}

void InstallBusyWait()
{
    if (!g_window)
        g_window = std::make_unique<WaitWindow>();
    db::setLockWaitObserver(g_window.get());
}

void RemoveBusyWait()
{
    // The observer is unregistered before it is destroyed, so the database layer does not keep a
    // pointer to a dead object.
    db::setLockWaitObserver(nullptr);
    g_window.reset();
}

bool WaitForOtherProgram(int waitedMs)
{
    if (g_window)
        return g_window->waiting(waitedMs);
    // Without an observer there is no window to cancel in; pending painting is done and the
    // longest wait still sets the limit.
    ui::PaintPending();
    return !CommandScope::waitGivenUp() && waitedMs < g_times.longest;
}

void EndWaitForOtherProgram()
{
    if (g_window)
        g_window->close();
}

bool BusyWaitGivenUp()
{
    return CommandScope::waitGivenUp();
}

void ShowDatabaseBusyMessage()
{
    // CommandScope lets the message through once per command, however many reads fail in it.
    if (CommandScope::firstToTellBusy())
        ui::MsgBox(kDatabaseBusyMessage, ui::vbInformation);
}

bool SaidDatabaseBusy(int errorNumber)
{
    if (errorNumber != db::err::ReadLocked)
        return false;
    ShowDatabaseBusyMessage();
    return true;
}

} // namespace quorvel
