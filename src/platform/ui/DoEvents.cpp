#include "platform/ui/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace quorvel::ui {

namespace {

void runPending(QEventLoop::ProcessEventsFlags flags)
{
    static bool running = false;
    if (running)
        return;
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

} // namespace quorvel::ui
