#include "platform/ui/ControlEvents.h"

#include "platform/ui/DoEvents.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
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
            const auto& mouse = *static_cast<const QMouseEvent*>(event);
            if (watched->isWindowType())
                windowHeard(static_cast<QWindow*>(watched), mouse);
            else if (type != QEvent::MouseButtonRelease && watched->isWidgetType() && mouse.spontaneous())
                return widgetPressed(static_cast<QWidget*>(watched), mouse);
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
        QPointer<QWidget> left; // the control that had the focus
    };

    void windowHeard(QWindow* window, const QMouseEvent& mouse)
    {
        m_pending.removeIf([window](const Press& p) { return !p.window || p.window == window; });
        if (mouse.type() != QEvent::MouseButtonRelease)
            m_pending.append({window, mouse.button(), mouse.position(), mouse.globalPosition(), mouse.modifiers(),
                              QApplication::focusWidget()});
    }

    // True when the press is held back.
    bool widgetPressed(QWidget* widget, const QMouseEvent& mouse)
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
        // The clicks on the box ended the window's hold of the pointer. The click is held back until what the
        // control left has put off has run too, and then given whole to the control pressed, unless the control
        // left has taken the focus back by then: its leaving was refused, the box said why, and the click ends.
        RunLater(widget, [pressed = QPointer<QWidget>(widget), type = mouse.type(), local = mouse.position(), press] {
            if (!pressed || !pressed->isVisible() || !pressed->isEnabled() || leavingRefused(press, pressed) ||
                blocked(pressed))
                return;
            QMouseEvent down(type, local, press.position, press.globalPosition, press.button, press.button,
                             press.modifiers);
            QCoreApplication::sendEvent(pressed, &down);
            if (!pressed)
                return;
            QMouseEvent up(QEvent::MouseButtonRelease, local, press.position, press.globalPosition, press.button,
                           Qt::NoButton, press.modifiers);
            QCoreApplication::sendEvent(pressed, &up);
        });
        return true;
    }

    // The control that had the focus before the press has it again: it did not let the press take it away.
    static bool leavingRefused(const Press& press, const QWidget* pressed)
    {
        const QWidget* left = press.left;
        return left && left != pressed && !left->isAncestorOf(pressed) && pressed->window()->focusWidget() == left;
    }

    // A window the leaving opened meanwhile (a box, a dialog) holds the program: nothing behind it is clicked.
    static bool blocked(const QWidget* pressed)
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != pressed->window();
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
