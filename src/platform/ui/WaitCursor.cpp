/*
 * Keeps the program's one pointer state and touches Qt's override cursor only when that state
 * changes, so nested WaitCursor objects share a single override.
 */
#include "platform/ui/WaitCursor.h"

#include <QGuiApplication>

namespace quorvel::ui {

namespace {
MousePointer g_pointer = MousePointer::Default;
}

void setMousePointer(MousePointer pointer)
{
    if (pointer == g_pointer)
        return;
    // One override level at most: the pointer is a state, not a stack.
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    g_pointer = pointer;
}

MousePointer mousePointer()
{
    return g_pointer;
}

WaitCursor::WaitCursor() : m_previous(g_pointer)
{
    setMousePointer(MousePointer::Hourglass);
}

// An object created under the hourglass restores the hourglass, which changes nothing; the
// outermost one ends it.
WaitCursor::~WaitCursor()
{
    if (!m_done)
        setMousePointer(m_previous);
}

void WaitCursor::normal()
{
    setMousePointer(MousePointer::Default);
    m_done = true;
}

} // namespace quorvel::ui
