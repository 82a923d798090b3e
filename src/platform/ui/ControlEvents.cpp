#include "platform/ui/ControlEvents.h"

#include "platform/ui/DoEvents.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace quorvel::ui::ControlEvents {

namespace {

// Ctrl or Alt, one without the other.
bool commandModifier(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers.testFlag(Qt::ControlModifier) != modifiers.testFlag(Qt::AltModifier);
}

} // namespace

bool typesCharacter(const QKeyEvent* event)
{
    return vbKeyAscii(event) >= 32 && !commandModifier(event);
}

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
    if (commandModifier(event) && (typed >= 32 || event->modifiers().testFlag(Qt::AltModifier))) {
        outcome.replacement = std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(), QString());
        return outcome;
    }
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

void pressAccessKey(QAbstractButton* button);

// A key that a menu of the window's menu bar (shown and enabled) and a control of the window share opens the menu,
// as its key does with the first item that can be chosen highlighted: the menu bar's keys go before the controls',
// so that a key opens its menu wherever the focus is, whatever panel the window shows. True when a menu opened.
bool openMenuOfAccessKey(const QWidget* receiver, const QKeySequence& key)
{
    if (qobject_cast<const QMenuBar*>(receiver))
        return false;
    auto* bar = receiver->window()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible() || !bar->isEnabled())
        return false;
    const QList<QAction*> titles = bar->actions();
    const auto title = std::find_if(titles.cbegin(), titles.cend(), [&key](const QAction* action) {
        return action->menu() && action->isVisible() && action->isEnabled() &&
               QKeySequence::mnemonic(action->text()) == key;
    });
    if (title == titles.cend())
        return false;
    bar->setActiveAction(*title);
    QMenu* menu = (*title)->menu();
    const QList<QAction*> items = menu->actions();
    const auto first = std::find_if(items.cbegin(), items.cend(), [](const QAction* item) {
        return item->isVisible() && item->isEnabled() && !item->isSeparator();
    });
    if (first != items.cend())
        menu->setActiveAction(*first);
    return true;
}

// The control that the menu bar took the keyboard from (Alt, a menu's access key, Escape out of a menu) is set aside
// as for a menu that pops up: a box keeps its selection, on which the Edit menu's commands and the next key act. When
// the keyboard comes back to it, it never left; when the menu bar gives the keyboard to another control (Tab), the
// control set aside is left then, as that focus change would have left it: a box drops its selection, and its
// LostFocus runs before the control that takes the keyboard hears of it.
//
// The menu bar holds the keyboard only while its window is the active one and the user works in the menu bar: a
// switch to another window, or a press anywhere in the window beside the menu bar, ends its hold and gives the
// keyboard back to the control set aside, which has it when its window is active again, or before the press goes
// on to where the pointer is, as without the menu bar (a click into another box then leaves the box).
class MenuBarAside {
public:
    // True when the focus event has been given in its place.
    bool focusOut(QWidget* widget, const QFocusEvent* event)
    {
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            // The window is no longer active: its focus is kept for its activation.
            if (event->reason() == Qt::ActiveWindowFocusReason && !bar->isActiveWindow())
                giveBack(bar, Qt::ActiveWindowFocusReason);
            else if (m_control && isControlFocusChange(event) && QApplication::focusWidget() != m_control) {
                QFocusEvent leaving(QEvent::FocusOut, event->reason());
                QCoreApplication::sendEvent(std::exchange(m_control, nullptr), &leaving);
            }
            return false;
        }
        if (event->reason() != Qt::MenuBarFocusReason)
            return false;
        m_control = widget;
        QFocusEvent aside(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(widget, &aside);
        return true;
    }

    bool focusIn(QWidget* widget, const QFocusEvent* event)
    {
        if (!m_control || widget != m_control)
            return false;
        m_control = nullptr;
        if (!isControlFocusChange(event))
            return false;
        QFocusEvent back(QEvent::FocusIn, Qt::MenuBarFocusReason);
        QCoreApplication::sendEvent(widget, &back);
        return true;
    }

    // The control that has the keyboard: the one set aside while the menu bar holds it.
    QWidget* keyboardControl() const
    {
        QWidget* focus = QApplication::focusWidget();
        return m_control && qobject_cast<QMenuBar*>(focus) ? m_control.data() : focus;
    }

    // A press into the window, at a point of it, before the control under the pointer hears of it.
    void pressed(const QWindow* window, const QPointF& at)
    {
        auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
        if (!bar || QApplication::activePopupWidget() || bar->window()->windowHandle() != window ||
            bar->rect().contains(bar->mapFrom(bar->window(), at.toPoint())))
            return;
        giveBack(bar, Qt::MenuBarFocusReason);
    }

private:
    // The menu bar lets the keyboard go (its focus out ends its keyboard mode), back to the control set aside where
    // that control can take it.
    void giveBack(QMenuBar* bar, Qt::FocusReason reason) const
    {
        if (m_control && m_control->isVisible() && m_control->isEnabled() && m_control->window() == bar->window())
            m_control->setFocus(reason);
        else
            bar->clearFocus();
    }

    QPointer<QWidget> m_control;
};

// A press reaches the window first; the window moves the focus, then hands the press to the control under
// the pointer. A box that the control left shows meanwhile blocks the window: the box takes the release, or
// the user answers it with a key and lets the button up afterwards, when the window no longer knows where
// the press went. Either way the click is held back until the button is up and what the control left has
// put off has run, and is then given whole to the control pressed, unless the control left has taken the
// focus back by then: its leaving was refused, the box said why, and the click ends. A box's own clicks
// come between the two, so each window keeps its press until it is handed on.
class LeavingBoxClicks : public QObject {
public:
    // Counts the windows that a box or dialog has blocked so far: a count that moves says a box came.
    int blocks() const { return m_blocks; }

    QWidget* keyboardControl() const { return m_aside.keyboardControl(); }

    // A control that took the focus in its own press handler, while the control left showed a box: the
    // control pressed has had its press, and is given the release.
    void releaseLater(QWidget* pressed, const QMouseEvent& mouse, QWidget* left)
    {
        const QWidget* window = pressed->window();
        Press press{window->windowHandle(),
                    mouse.button(),
                    pressed->mapTo(window, mouse.position()),
                    mouse.globalPosition(),
                    mouse.modifiers(),
                    left,
                    true};
        holdUntilReleased({press, pressed, QEvent::MouseButtonRelease, mouse.position(), {}});
    }

    // The window of the control is closing, and hidden already: what the control held goes with it.
    bool closesWithItsWindow(const QWidget* control) const
    {
        return std::any_of(m_closing.cbegin(), m_closing.cend(), [control](const QPointer<QWidget>& w) {
            return w && !w->isVisible() && (w == control || w->isAncestorOf(control));
        });
    }

    // The control that had the focus before has it again: it did not let the focus go.
    static bool leavingRefused(const QWidget* left, const QWidget* target)
    {
        return left && left != target && !left->isAncestorOf(target) && target->window()->focusWidget() == left;
    }

    // A window the leaving opened meanwhile (a box, a dialog) holds the program: nothing behind it is clicked.
    static bool blocked(const QWidget* target)
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != target->window();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked && watched->isWindowType()) {
            windowBlocked(static_cast<QWindow*>(watched));
        } else if (type == QEvent::Close && watched->isWidgetType()) {
            closing(static_cast<QWidget*>(watched));
        } else if (type == QEvent::FocusOut && watched->isWidgetType()) {
            return m_aside.focusOut(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        } else if (type == QEvent::FocusIn && watched->isWidgetType()) {
            return m_aside.focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        } else if (type == QEvent::Shortcut && watched->isWidgetType()) {
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            if (openMenuOfAccessKey(static_cast<QWidget*>(watched), shortcut->key()))
                return true;
            // A button's access key (or shortcut) that only it answers: the button is pressed as a click
            // on it would be. One that other controls share only moves the focus, which the button does
            // itself.
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && !shortcut->isAmbiguous()) {
                pressAccessKey(button);
                return true;
            }
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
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
        QPointF position; // in the window
        QPointF globalPosition;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> left; // the control that had the focus
        bool boxed = false;     // a box came up while the press was on its way
    };

    // What the control pressed is still to hear of a click: all of it, or its release.
    struct Rest {
        Press press;
        QPointer<QWidget> pressed;
        QEvent::Type type; // the press's (a press or the second press of a double click), or the release's
        QPointF local;
        std::optional<QPointF> upAt; // on the screen, where the button came up after the box was answered
    };

    void windowBlocked(const QWindow* window)
    {
        ++m_blocks;
        for (Press& p : m_pending) {
            if (p.window == window)
                p.boxed = true;
        }
        // A click held for its button to come up while a box opened after the leaving holds its window: it ends
        // there, as a click does behind a window that the leaving opened. Its release will not reach the window.
        m_awaiting.removeIf([window](const Rest& rest) { return !rest.press.window || rest.press.window == window; });
    }

    void closing(QWidget* widget)
    {
        m_closing.removeIf([](const QPointer<QWidget>& w) { return !w; });
        m_closing.append(widget);
        RunLater(this, [this, closed = QPointer<QWidget>(widget)] { m_closing.removeOne(closed); });
    }

    void windowHeard(QWindow* window, const QMouseEvent& mouse)
    {
        m_pending.removeIf([window](const Press& p) { return !p.window || p.window == window; });
        if (mouse.type() != QEvent::MouseButtonRelease) {
            m_aside.pressed(window, mouse.position());
            m_pending.append({window, mouse.button(), mouse.position(), mouse.globalPosition(), mouse.modifiers(),
                              m_aside.keyboardControl()});
            return;
        }
        // The button is up: the clicks held for it go on, to where it came up.
        for (qsizetype i = m_awaiting.size() - 1; i >= 0; --i) {
            Rest rest = m_awaiting.at(i);
            if (!rest.press.window || (rest.press.window == window && rest.press.button == mouse.button())) {
                rest.upAt = mouse.globalPosition();
                giveLater(rest);
                m_awaiting.removeAt(i);
            }
        }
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
        if (!press.boxed && (QGuiApplication::mouseButtons() & press.button))
            return false;
        holdUntilReleased({press, widget, mouse.type(), mouse.position(), {}});
        return true;
    }

    void holdUntilReleased(const Rest& rest)
    {
        if (QGuiApplication::mouseButtons() & rest.press.button)
            m_awaiting.append(rest);
        else
            giveLater(rest);
    }

    // Once what the control left has put off has run.
    void giveLater(const Rest& rest)
    {
        if (rest.pressed)
            RunLater(rest.pressed, [rest] { give(rest); });
    }

    static void give(const Rest& rest)
    {
        const QPointer<QWidget> pressed = rest.pressed;
        if (!pressed || !pressed->isVisible() || !pressed->isEnabled() || leavingRefused(rest.press.left, pressed) ||
            blocked(pressed))
            return;
        const Press& p = rest.press;
        if (rest.type != QEvent::MouseButtonRelease) {
            // The pointer is over the control again (a window's frame finds the button of its title bar
            // pressed from it), and then the button goes down.
            QMouseEvent over(QEvent::MouseMove, rest.local, p.position, p.globalPosition, Qt::NoButton, Qt::NoButton,
                             p.modifiers);
            QCoreApplication::sendEvent(pressed, &over);
            if (!pressed)
                return;
            QMouseEvent down(rest.type, rest.local, p.position, p.globalPosition, p.button, p.button, p.modifiers);
            QCoreApplication::sendEvent(pressed, &down);
            if (!pressed)
                return;
        }
        // A button let go elsewhere than it was pressed: the pointer went there first, with the button down,
        // and a click let go beside what was pressed clicks nothing, as without the box.
        QPointF local = rest.local;
        QPointF position = p.position;
        QPointF global = p.globalPosition;
        if (rest.upAt && *rest.upAt != p.globalPosition) {
            global = *rest.upAt;
            local = pressed->mapFromGlobal(global);
            position = pressed->window()->mapFromGlobal(global);
            QMouseEvent moved(QEvent::MouseMove, local, position, global, Qt::NoButton, p.button, p.modifiers);
            QCoreApplication::sendEvent(pressed, &moved);
            if (!pressed)
                return;
        }
        QMouseEvent up(QEvent::MouseButtonRelease, local, position, global, p.button, Qt::NoButton, p.modifiers);
        QCoreApplication::sendEvent(pressed, &up);
    }

    QList<Press> m_pending;             // presses that their windows have not handed on yet
    QList<Rest> m_awaiting;             // clicks held back until the button comes up
    QList<QPointer<QWidget>> m_closing; // windows whose closing is under way
    int m_blocks = 0;
    MenuBarAside m_aside;
};

// The control a key that pressed a button gave the focus back to (see clickOnceLeft): it was left and checked
// for the click, as when the button is clicked with the mouse, which keeps the focus. Until the user works
// in it again (a key other than Tab, a press, the wheel, text from an input method) or its text changes in any
// other way (a paste or a deletion from a menu, a drop), leaving it is no new leaving. It hears its keys after the
// program's own filters, so a key that presses a button is no work.
class CheckedControl : public QObject {
public:
    void set(QWidget* control)
    {
        clear();
        m_control = control;
        control->installEventFilter(this);
        const auto changed = [this] { clear(); };
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            m_changed = connect(edit, &QLineEdit::textChanged, this, changed);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            m_changed = connect(text, &QPlainTextEdit::textChanged, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            m_changed = connect(combo, &QComboBox::currentTextChanged, this, changed);
    }

    // True, once, for the control given back and anything inside it.
    bool take(const QWidget* control)
    {
        const bool checked = m_control && (m_control == control || control->isAncestorOf(m_control) ||
                                           m_control->isAncestorOf(control));
        if (checked)
            clear();
        return checked;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                clear();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod: clear(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void clear()
    {
        if (m_control)
            m_control->removeEventFilter(this);
        m_control = nullptr;
        disconnect(m_changed);
    }

    QPointer<QWidget> m_control;
    QMetaObject::Connection m_changed;
};

CheckedControl* checkedControl()
{
    static QPointer<CheckedControl> checked;
    if (!checked && QCoreApplication::instance()) {
        checked = new CheckedControl;
        checked->setParent(QCoreApplication::instance());
    }
    return checked;
}

LeavingBoxClicks* leavingBoxClicks()
{
    static QPointer<LeavingBoxClicks> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new LeavingBoxClicks;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter;
}

} // namespace

bool isLeaving(const QWidget* control, const QFocusEvent* event)
{
    if (!isControlFocusChange(event))
        return false;
    const LeavingBoxClicks* clicks = leavingBoxClicks();
    if (clicks && clicks->closesWithItsWindow(control))
        return false;
    CheckedControl* checked = checkedControl();
    return !checked || !checked->take(control);
}

void finishClicksOverLeavingBoxes()
{
    leavingBoxClicks();
}

void takeFocusOnPress(QWidget* control, QWidget* pressed, const QMouseEvent* event)
{
    if (!control->isEnabled() || control->hasFocus())
        return;
    LeavingBoxClicks* clicks = leavingBoxClicks();
    const QPointer<QWidget> left = clicks ? clicks->keyboardControl() : QApplication::focusWidget();
    const int blocks = clicks ? clicks->blocks() : 0;
    const QPointer<QWidget> target = pressed;
    control->setFocus(Qt::MouseFocusReason);
    if (clicks && target && clicks->blocks() != blocks)
        clicks->releaseLater(target, *event, left);
}

namespace {

// Moves the focus to the button (the control left runs its LostFocus) and clicks it once what the leaving
// put off has run, unless the control left has taken the focus back or a window that the leaving opened holds
// the program. A key typed in a box gives the box the focus back after the click; an access key leaves it on
// the button, where it moved.
void clickOnceLeft(QAbstractButton* button, Qt::FocusReason reason, bool focusBackToLeft)
{
    const QPointer<QWidget> left = button->window()->focusWidget();
    if (!left || left == button || !(button->focusPolicy() & Qt::ClickFocus)) {
        button->click();
        return;
    }
    LeavingBoxClicks* clicks = leavingBoxClicks();
    const int blocks = clicks ? clicks->blocks() : 0;
    const QPointer<QAbstractButton> target = button;
    button->setFocus(reason);
    const auto click = [target, left, focusBackToLeft] {
        if (!target || !target->isVisible() || !target->isEnabled() || LeavingBoxClicks::leavingRefused(left, target) ||
            LeavingBoxClicks::blocked(target))
            return;
        target->click();
        // A key leaves the focus where it was typed: back in the box, as no control's focus change (the box
        // has been left and checked once; it is not entered again, nor left again until the user works in
        // it), unless the click moved it elsewhere.
        if (focusBackToLeft && target && left && target->window()->focusWidget() == target && left->isVisible() &&
            left->isEnabled() && left->window() == target->window()) {
            left->setFocus(Qt::ActiveWindowFocusReason);
            if (CheckedControl* checked = checkedControl(); checked && left && left->window()->focusWidget() == left)
                checked->set(left);
        }
    };
    // Without a box the leaving has said all it had to; after one, what it put off runs first.
    if (!clicks || clicks->blocks() == blocks)
        click();
    else if (target)
        RunLater(target, click);
}

void pressAccessKey(QAbstractButton* button)
{
    clickOnceLeft(button, Qt::ShortcutFocusReason, false);
}

} // namespace

void clickAfterLeaving(QAbstractButton* button)
{
    clickOnceLeft(button, Qt::OtherFocusReason, true);
}

} // namespace quorvel::ui::ControlEvents
