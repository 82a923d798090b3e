#include "platform/ui/ControlEvents.h"

#include "platform/ui/DoEvents.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace quorvel::ui::ControlEvents {

Outcome keyDownAndPress(const QKeyEvent* event, const KeyCodeHandler& keyDown, const KeyAsciiHandler& keyPress)
{
    Outcome outcome;
    int code = vbKeyCode(event);
    if (code != 0) {
        keyDown(code, vbShiftState(event->modifiers()));
        if (code == 0) {
            outcome.swallowed = true;
            return outcome;
        }
    }
    const int typed = vbKeyAscii(event);
    if (typed == 0)
        return outcome;
    int ascii = typed;
    keyPress(ascii);
    if (ascii == 0) {
        outcome.swallowed = true;
        return outcome;
    }
    outcome.typedCharacter = typed >= 32;
    if (ascii != typed)
        outcome.replacement =
            std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(), QString(QChar(ascii)));
    return outcome;
}

void keyUp(const QKeyEvent* event, const KeyCodeHandler& handler)
{
    int code = vbKeyCode(event);
    if (code != 0)
        handler(code, vbShiftState(event->modifiers()));
}

MouseArgs mouseArgs(const QMouseEvent* event, const QPoint& offset)
{
    const QPoint pos = event->position().toPoint() + offset;
    return {vbButton(event->button()), vbShiftState(event->modifiers()), float(pixelsToTwips(pos.x())),
            float(pixelsToTwips(pos.y()))};
}

bool isControlFocusChange(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

namespace {

// A press reaches the window first; the window moves the focus, then hands the press to the control under
// the pointer. A button that is up by then was released while the focus moved: a box took the release.
// A box's own clicks come between the two, so each window keeps its press until it is handed on.
class LeavingBoxClicks : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseButtonRelease) {
            if (watched->isWindowType())
                windowHeard(static_cast<QWindow*>(watched), *static_cast<const QMouseEvent*>(event));
            else if (type != QEvent::MouseButtonRelease && watched->isWidgetType())
                return widgetPressed(static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Press {
        QPointer<QWindow> window;
        Qt::MouseButton button;
        QPointF position;
        QPointF globalPosition;
        Qt::KeyboardModifiers modifiers;
    };

    void windowHeard(QWindow* window, const QMouseEvent& mouse)
    {
        m_pending.removeIf([window](const Press& p) { return !p.window || p.window == window; });
        if (mouse.type() != QEvent::MouseButtonRelease)
            m_pending.append({window, mouse.button(), mouse.position(), mouse.globalPosition(), mouse.modifiers()});
    }

    // True when the press is dropped.
    bool widgetPressed(QWidget* widget)
    {
        const QWindow* window = widget->window()->windowHandle();
        const auto found =
            std::find_if(m_pending.cbegin(), m_pending.cend(), [window](const Press& p) { return p.window == window; });
        if (found == m_pending.cend())
            return false;
        const Press press = *found;
        m_pending.erase(found);
        if (QGuiApplication::mouseButtons() & press.button)
            return false;
        // The control left took the focus back (its leaving was refused, and the box said why): the click that
        // tried to leave it ends there, and the control pressed hears nothing of it.
        if (!focusFollowedPress(widget))
            return true;
        // The clicks on the box ended the window's hold of the pointer: the release goes to the control pressed.
        RunLater(widget, [widget, press] {
            const QPointF local = widget->mapFrom(widget->window(), press.position);
            QMouseEvent release(QEvent::MouseButtonRelease, local, press.position, press.globalPosition, press.button,
                                Qt::NoButton, press.modifiers);
            QCoreApplication::sendEvent(widget, &release);
        });
        return false;
    }

    // The focus is where the press put it: on the control pressed, a control that holds it, or one it
    // hands its focus to.
    static bool focusFollowedPress(const QWidget* pressed)
    {
        const QWidget* focus = pressed->window()->focusWidget();
        return !focus || focus == pressed || focus->isAncestorOf(pressed) || pressed->isAncestorOf(focus);
    }

    QList<Press> m_pending; // presses that their windows have not handed on yet
};

} // namespace

void finishClicksOverLeavingBoxes()
{
    static QPointer<LeavingBoxClicks> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new LeavingBoxClicks;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace quorvel::ui::ControlEvents
