#include "platform/ui/ButtonRoles.h"

#include "platform/ui/ControlEvents.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace quorvel::ui {

// How a key reaches a button: Qt offers every key press first as a ShortcutOverride event, to the control
// that will receive it and then up its parents, until one accepts it as its own (a multi-line text its
// Enter, a control given to keepEnter). One that reaches the window unclaimed belongs to the window's
// buttons: the roles accept it, and the key press that follows is answered before any control sees it.
// An open popup list is a window of its own, so its keys never reach the window's roles.

namespace {

bool isEnter(const QKeyEvent* event)
{
    return vbKeyCode(event) == vbKeyReturn;
}

// Enter or Escape, alone or from the keypad.
bool isRoleKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && (isEnter(event) || vbKeyCode(event) == vbKeyEscape);
}

// Hands the key press that follows a claimed ShortcutOverride to the roles that claimed it.
class ClaimedKeys : public QObject {
public:
    void claim(ButtonRoles* roles, int key)
    {
        m_roles = roles;
        m_key = key;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            m_roles = nullptr; // a new key: any earlier claim has lapsed
        } else if (event->type() == QEvent::KeyPress && m_roles) {
            const QPointer<ButtonRoles> roles = std::exchange(m_roles, nullptr);
            if (static_cast<QKeyEvent*>(event)->key() == m_key) {
                event->accept();
                roles->answer(m_key);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<ButtonRoles> m_roles;
    int m_key = 0;
};

ClaimedKeys* claimedKeys()
{
    static QPointer<ClaimedKeys> filter;
    if (!filter) {
        filter = new ClaimedKeys;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter;
}

// Claims the role keys it keeps for the control it watches: Enter alone, or Enter and Escape.
class ControlKeepsKeys : public QObject {
public:
    explicit ControlKeepsKeys(bool escapeToo) : m_escapeToo(escapeToo) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key) || (m_escapeToo && isRoleKey(key))) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_escapeToo;
};

ControlKeepsKeys* keysKeeper(bool escapeToo)
{
    static QPointer<ControlKeepsKeys> filters[2];
    QPointer<ControlKeepsKeys>& filter = filters[escapeToo ? 1 : 0];
    if (!filter) {
        filter = new ControlKeepsKeys(escapeToo);
        filter->setParent(QCoreApplication::instance());
    }
    return filter;
}

} // namespace

ButtonRoles::ButtonRoles(QWidget* window, QPushButton* defaultButton, QPushButton* cancelButton)
    : QObject(window), m_window(window), m_cancel(cancelButton)
{
    claimedKeys();
    setDefaultButton(defaultButton);
    window->installEventFilter(this);
    // Later: a focus change may come from a button being destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this] { RunLater(this, [this] { drawDefault(); }); });
}

void ButtonRoles::setDefaultButton(QPushButton* button)
{
    m_default = button;
    drawDefault();
}

// A command button is the default for as long as it has the focus.
QPushButton* ButtonRoles::enterButton() const
{
    auto* focused = qobject_cast<QPushButton*>(m_window->window()->focusWidget());
    return focused && m_window->isAncestorOf(focused) ? focused : m_default.data();
}

void ButtonRoles::drawDefault()
{
    QPushButton* button = enterButton();
    if (button == m_drawn)
        return;
    if (m_drawn)
        m_drawn->setDefault(false);
    m_drawn = button;
    if (button)
        button->setDefault(true);
}

void ButtonRoles::answer(int key)
{
    QPushButton* button = key == Qt::Key_Escape ? m_cancel.data() : enterButton();
    if (button && button->isVisible() && button->isEnabled())
        ControlEvents::clickAfterLeaving(button);
}

bool ButtonRoles::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!keyEvent || !isRoleKey(static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride)
        claimedKeys()->claim(this, static_cast<QKeyEvent*>(event)->key());
    // A key press that reaches the window was kept by a control that left it unused: a dialog does not
    // answer it either.
    event->accept();
    return true;
}

void keepEnter(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->installEventFilter(keysKeeper(false));
}

void keepCellEditorKeys(std::initializer_list<QWidget*> editors)
{
    for (QWidget* editor : editors)
        editor->installEventFilter(keysKeeper(true));
}

} // namespace quorvel::ui
