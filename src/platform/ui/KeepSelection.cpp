/*
 * Keeps the selected item of an item view selected through clicks and keys that would otherwise
 * clear it. For a view that can override its selection command, a Deselect command is turned into
 * a fresh selection; for other views, an event filter sits on both the view and its viewport. The
 * filter swallows a left press beside the items up to its release, and takes Ctrl off events that
 * would deselect the item before the view sees them.
 */
#include "platform/ui/KeepSelection.h"

#include "platform/ui/ControlEvents.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace quorvel::ui {

QItemSelectionModel::SelectionFlags keepingTheSelectedItem(const QAbstractItemView* view,
                                                           QItemSelectionModel::SelectionFlags command)
{
    if (view->selectionMode() != QAbstractItemView::SingleSelection || !command.testFlag(QItemSelectionModel::Deselect))
        return command;
    // Built afresh, not added to Qt's command, so that no Deselect is left in it. Deselect with
    // Rows becomes ClearAndSelect with Rows; a view that selects single cells gets plain
    // ClearAndSelect.
    QItemSelectionModel::SelectionFlags kept = QItemSelectionModel::ClearAndSelect;
    if (view->selectionBehavior() == QAbstractItemView::SelectRows)
        kept |= QItemSelectionModel::Rows;
    else if (view->selectionBehavior() == QAbstractItemView::SelectColumns)
        kept |= QItemSelectionModel::Columns;
    return kept;
}

namespace {

class KeepSelection : public QObject {
public:
    explicit KeepSelection(QAbstractItemView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Keys reach the view itself and mouse events its viewport, so the watched object tells
        // which kind to expect.
        return watched == m_view ? keyEvent(event) : viewportEvent(event);
    }

private:
    bool single() const { return m_view->selectionMode() == QAbstractItemView::SingleSelection; }

    // Ctrl on the selected item of a single selection would deselect it: the event goes on without it.
    void withoutCtrlOn(const QModelIndex& index, QInputEvent* event) const
    {
        if (single() && event->modifiers().testFlag(Qt::ControlModifier) && m_view->selectionModel() &&
            m_view->selectionModel()->isSelected(index))
            event->setModifiers(event->modifiers() & ~Qt::ControlModifier);
    }

    bool keyEvent(QEvent* event) const
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select)
                withoutCtrlOn(m_view->currentIndex(), key);
        }
        return false;
    }

    bool viewportEvent(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
            // Kept until the release, so that the moves and the release of a swallowed press do
            // not reach the view alone.
            m_swallowed = mouse->button() == Qt::LeftButton && !index.isValid();
            if (m_swallowed)
                ControlEvents::takeFocusOnPress(m_view, m_view->viewport(), mouse);
            // A press beside the items has an invalid index, which never counts as selected, so
            // nothing changes here.
            withoutCtrlOn(index, mouse);
            return m_swallowed;
        }
        case QEvent::MouseMove: return m_swallowed;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            withoutCtrlOn(m_view->indexAt(mouse->position().toPoint()), mouse);
            return std::exchange(m_swallowed, false);
        }
        default: return false;
        }
    }

    QAbstractItemView* m_view;
    bool m_swallowed = false;
};

} // namespace

void keepTheSelectedItem(QAbstractItemView* view)
{
    auto* filter = new KeepSelection(view);
    view->installEventFilter(filter);
    view->viewport()->installEventFilter(filter);
}

} // namespace quorvel::ui
