#pragma once

// The user's switch to another program's window and back, as the window system delivers it: the program's window
// loses its activation to a window that none of its widgets holds, so that the program has no active window, and
// then gets it back.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace quorvel::test {

// False when either window did not become active.
inline bool SwitchToAnotherProgramAndBack(QWidget& window)
{
    QWindow other;
    other.setGeometry(20, 20, 200, 100);
    other.show();
    other.requestActivate();
    if (!QTest::qWaitForWindowActive(&other) || QApplication::activeWindow())
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace quorvel::test
