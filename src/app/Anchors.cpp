/*
 * Recomputes each control from its captured geometry, not its present one, so repeated resizing
 * adds up no drift; controls are added first, then captured, then applied on resize.
 */
#include "app/Anchors.h"

namespace quorvel {

void Anchors::add(QWidget* control, int flags)
{
    m_entries.append({control, flags, control->geometry()});
}

void Anchors::capture(QWidget* window)
{
    m_base = window->size();
    for (Entry& e : m_entries)
        if (e.control)
            e.base = e.control->geometry();
}

void Anchors::apply(QWidget* window)
{
    // Until capture() runs, m_base is invalid and nothing moves.
    if (!m_base.isValid())
        return;
    // Never smaller than designed: a window made smaller shows less instead of squeezing its controls.
    const int dx = qMax(0, window->width() - m_base.width());
    const int dy = qMax(0, window->height() - m_base.height());
    for (Entry& e : m_entries) {
        if (!e.control)
            continue;
        QRect r = e.base;
        // With dx 100, a control at x 200 goes to 300.
        if (e.flags & MoveX)
            r.translate(dx, 0);
        if (e.flags & MoveY)
            r.translate(0, dy);
        if (e.flags & GrowWidth)
            r.setWidth(r.width() + dx);
        if (e.flags & GrowHeight)
            r.setHeight(r.height() + dy);
        e.control->setGeometry(r);
    }
}

} // namespace quorvel
