#pragma once

// Keys as a keyboard delivers them.

#include <QTest>

namespace quorvel::test {

// The key that gives a character on a keyboard ('a' and 'A': Qt::Key_A, '@': Qt::Key_At, '€': Qt::Key_EuroSign).
inline Qt::Key KeyOf(QChar character)
{
    return static_cast<Qt::Key>(character.toUpper().unicode());
}

// Ctrl and a key on a window or a widget, with the text the keyboard gives: a letter ('A' to 'Z') its control
// character (Ctrl+A is 1, Ctrl+V is 22), as a KeyPress handler sees it; another key its own character (Ctrl+1
// is "1").
template <class Target>
void PressCtrl(Target* target, char key)
{
    const bool letter = key >= 'A' && key <= 'Z';
    QTest::sendKeyEvent(QTest::Click, target, KeyOf(QLatin1Char(key)), QString(QChar(letter ? key - 'A' + 1 : key)),
                        Qt::ControlModifier);
}

// Alt and a key ('z', '1') as the keyboard sends it when no menu or control of the window answers it: with the
// key's own character.
template <class Target>
void PressAlt(Target* target, char key)
{
    QTest::sendKeyEvent(QTest::Click, target, KeyOf(QLatin1Char(key)), QString(QLatin1Char(key)), Qt::AltModifier);
}

// A character typed with AltGr on a German keyboard ("@" is AltGr+Q, "€" AltGr+E, "{" AltGr+7). X11 marks the
// key with the group switch; other systems send AltGr as Ctrl and Alt together.
enum class AltGr { GroupSwitch, CtrlAlt };
template <class Target>
void TypeAltGr(Target* target, QChar character, AltGr sentAs)
{
    const Qt::KeyboardModifiers modifiers =
        sentAs == AltGr::GroupSwitch ? Qt::GroupSwitchModifier : Qt::ControlModifier | Qt::AltModifier;
    QTest::sendKeyEvent(QTest::Click, target, KeyOf(character), QString(character), modifiers);
}

} // namespace quorvel::test
