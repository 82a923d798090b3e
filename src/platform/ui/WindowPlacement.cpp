#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace quorvel::ui {

namespace {

QPointer<QWidget> g_mainWindow;

bool shown(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized();
}

// Qt sends Show before the window appears, so the window appears in its place.
class CentreWhenShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !window->testAttribute(Qt::WA_Moved))
            centreOver(window, g_mainWindow);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void setMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

QWidget* mainWindow()
{
    return g_mainWindow.data();
}

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget(); shown(modal))
        return modal;
    if (shown(g_mainWindow))
        return g_mainWindow;
    QWidget* active = QApplication::activeWindow();
    return shown(active) ? active : nullptr;
}

void centreOver(QWidget* window, QWidget* over)
{
    if (!window)
        return;
    QRect area;
    if (shown(over)) {
        area = over->window()->frameGeometry();
    } else {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QRect own = window->frameGeometry();
    // A top-level window's position is that of its frame.
    window->move(area.center() - QPoint(own.width() / 2, own.height() / 2));
}

void centreWhenShown(QWidget* window)
{
    window->installEventFilter(new CentreWhenShown(window));
}

} // namespace quorvel::ui
