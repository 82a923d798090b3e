#pragma once

// Keys as a keyboard delivers them.

#include <QTest>

namespace quorvel::test {

// Ctrl and a letter ('A' to 'Z') on a window or a widget, with the control character the keyboard gives as
// its text (Ctrl+A is 1, Ctrl+V is 22), as a KeyPress handler sees it.
template <class Target>
void PressCtrl(Target* target, char letter)
{
    const auto key = static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'));
    QTest::sendKeyEvent(QTest::Click, target, key, QString(QChar(letter - 'A' + 1)), Qt::ControlModifier);
}

} // namespace quorvel::test
