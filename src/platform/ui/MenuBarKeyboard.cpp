#include "platform/ui/MenuBarKeyboard.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace quorvel::ui {

namespace {

// The menu bar has the keyboard while it has the focus: the menu chosen so far is drawn as an open menu's title.
class KeyboardMark : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && item->state.testFlag(State_Selected) &&
            !item->state.testFlag(State_Sunken)) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A typed character the menu bar in its keyboard mode passes on (no menu has it as its access key) reaches the
// window: it beeps there and goes no further.
class UnansweredCharacters : public QObject {
public:
    explicit UnansweredCharacters(QMenuBar* bar) : QObject(bar), m_bar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (watched == m_bar) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool typed = key->text().size() == 1 && key->text().at(0).isPrint() &&
                               !key->modifiers().testFlag(Qt::ControlModifier);
            m_passed = typed && m_bar->hasFocus() && !QApplication::activePopupWidget() ? event : nullptr;
            return false;
        }
        if (event == m_passed && watched == m_bar->window()) {
            m_passed = nullptr;
            Beep();
            return true;
        }
        return false;
    }

private:
    QMenuBar* m_bar;
    const QEvent* m_passed = nullptr; // the character the menu bar has, on its way to the window if the bar ignores it
};

} // namespace

void showMenuBarKeyboard(QMenuBar* bar)
{
    auto* mark = new KeyboardMark;
    mark->setParent(bar);
    bar->setStyle(mark);
    auto* characters = new UnansweredCharacters(bar);
    bar->installEventFilter(characters);
    bar->window()->installEventFilter(characters);
}

} // namespace quorvel::ui
