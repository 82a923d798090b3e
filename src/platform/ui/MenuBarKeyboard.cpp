#include "platform/ui/MenuBarKeyboard.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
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

// A typed character that no menu has as its access key, while the menu bar has the keyboard, beeps and goes no
// further. The menu bar is handed the key here, so that whether a menu took it is known before the key goes on:
// nothing of the key is kept for a later one.
class UnansweredCharacters : public QObject {
public:
    explicit UnansweredCharacters(QMenuBar* bar) : QObject(bar), m_bar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_bar || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool typed = key->text().size() == 1 && key->text().at(0).isPrint() &&
                           !key->modifiers().testFlag(Qt::ControlModifier);
        if (!typed || !m_bar->hasFocus() || QApplication::activePopupWidget())
            return false;
        static_cast<QObject*>(m_bar)->event(event);
        if (!event->isAccepted()) {
            Beep();
            event->accept();
        }
        return true;
    }

private:
    QMenuBar* m_bar;
};

} // namespace

void showMenuBarKeyboard(QMenuBar* bar)
{
    auto* mark = new KeyboardMark;
    mark->setParent(bar);
    bar->setStyle(mark);
    auto* characters = new UnansweredCharacters(bar);
    bar->installEventFilter(characters);
}

} // namespace quorvel::ui
