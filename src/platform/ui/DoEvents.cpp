/*
 * Runs pending events on demand, both entry points sharing one running flag, and puts work off on
 * a zero timer that belongs to its context.
 */
#include "platform/ui/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace quorvel::ui {

namespace {

void runPending(QEventLoop::ProcessEventsFlags flags)
{
    static bool running = false;
    if (running)
        return;
    // Clears the flag even when an exception leaves processEvents.
    struct Guard {
        Guard() { running = true; }
        ~Guard() { running = false; }
    } guard;
    QCoreApplication::processEvents(flags);
}

} // namespace

void DoEvents()
{
    runPending(QEventLoop::AllEvents);
}

void PaintPending()
{
    runPending(QEventLoop::ExcludeUserInputEvents);
}

void RunLater(QObject* context, std::function<void()> work)
{
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [timer, work = std::move(work)] {
        // The work may end its context: the timer goes by itself.
        timer->setParent(nullptr);
        // deleteLater, not delete: the running lambda belongs to this timer's connection.
        timer->deleteLater();
        work();
    });
    timer->start(0);
}

} // namespace quorvel::ui
