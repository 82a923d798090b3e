#include "platform/ui/DisabledScope.h"

#include "platform/ui/ControlEvents.h"

#include <QApplication>
#include <QFocusEvent>

namespace quorvel::ui {

// Notes whether a control of the window takes the focus between controls (a click, a key, setFocus
// from code). The window coming back to the front, or a popup closing, gives the focus back where Qt
// keeps it: that is no move.
class DisabledScope::FocusWatch : public QObject {
public:
    explicit FocusWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~FocusWatch() override { qApp->removeEventFilter(this); }

    bool moved() const { return m_moved; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window &&
            ControlEvents::isControlFocusChange(static_cast<QFocusEvent*>(event)))
            m_moved = true;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_moved = false;
};

DisabledScope::DisabledScope(QWidget* control) : m_control(control)
{
    if (!control)
        return;
    m_wasEnabled = !control->testAttribute(Qt::WA_ForceDisabled);
    QWidget* focus = control->window()->focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        m_held = focus;
    control->setEnabled(false);
    if (m_held)
        m_watch = std::make_unique<FocusWatch>(control->window());
}

DisabledScope::~DisabledScope()
{
    if (!m_control)
        return;
    m_control->setEnabled(m_wasEnabled);
    if (m_held && !m_watch->moved() && m_held->isEnabled() && m_held->isVisible())
        m_held->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::ui
