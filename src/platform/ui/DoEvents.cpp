#include "platform/ui/DoEvents.h"

#include <QCoreApplication>

namespace quorvel::ui {

void DoEvents()
{
    static bool running = false;
    if (running)
        return;
    struct Guard {
        Guard() { running = true; }
        ~Guard() { running = false; }
    } guard;
    QCoreApplication::processEvents();
}

} // namespace quorvel::ui
