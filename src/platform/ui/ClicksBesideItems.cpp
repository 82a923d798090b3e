/*
 * Filters the mouse events of an item view's viewport so that a left press over no item, and the
 * moves and release that follow it, never reach the view and cannot clear its selection.
 */
#include "platform/ui/ClicksBesideItems.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <utility>

namespace quorvel::ui {

namespace {

class ClicksBesideItems : public QObject {
public:
    explicit ClicksBesideItems(QAbstractItemView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_swallowed = mouse->button() == Qt::LeftButton && !m_view->indexAt(mouse->position().toPoint()).isValid();
            if (m_swallowed && !m_view->hasFocus())
                m_view->setFocus(Qt::MouseFocusReason);
            return m_swallowed;
        }
        // The rest of a swallowed press is swallowed too, so the view sees no drag or release
        // without its press; the release ends that state.
        case QEvent::MouseMove: return m_swallowed;
        case QEvent::MouseButtonRelease: return std::exchange(m_swallowed, false);
        default: return false;
        }
    }

private:
    QAbstractItemView* m_view;
    bool m_swallowed = false;
};

} // namespace

void keepSelectionOnClicksBesideItems(QAbstractItemView* view)
{
    view->viewport()->installEventFilter(new ClicksBesideItems(view));
}

} // namespace quorvel::ui
