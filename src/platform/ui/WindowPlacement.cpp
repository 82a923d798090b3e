#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quorvel::ui {

namespace {

QPointer<QWidget> g_mainWindow;

bool shown(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized();
}

// Places a window of its own as it shows: Qt sends Show before the window appears, so it appears in
// its place. A status window is centred also while there is no main window; a window of the forms
// registry only in front of one.
class OverMainWindow : public QObject {
public:
    OverMainWindow(QWidget* window, bool withoutMain) : QObject(window), m_withoutMain(withoutMain) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        QWidget* main = g_mainWindow.data();
        if (event->type() != QEvent::Show || window == main || !window->isWindow() || (!main && !m_withoutMain))
            return QObject::eventFilter(watched, event);
        // The window system keeps a window in front of its transient parent; a status window shown
        // before the main window appears stays on its own.
        if (shown(main) && window->windowHandle() && main->windowHandle())
            window->windowHandle()->setTransientParent(main->windowHandle());
        if (!window->testAttribute(Qt::WA_Moved))
            centreOver(window, main);
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_withoutMain;
};

void placeWhenShown(QWidget* window, bool withoutMain)
{
    if (!window)
        return;
    // Placed once: the first request decides. (findChild would take any child for this class without
    // a meta-object of its own.)
    const QObjectList& children = window->children();
    if (std::none_of(children.begin(), children.end(),
                     [](const QObject* child) { return dynamic_cast<const OverMainWindow*>(child); }))
        window->installEventFilter(new OverMainWindow(window, withoutMain));
}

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
    // The window the user works in: the one whose control has the focus, which the window system makes
    // active again when the box closes.
    if (const QWidget* focus = QApplication::focusWidget(); focus && shown(focus->window()))
        return focus->window();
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

int titleBarWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // The icon and the three buttons, each about as wide as the bar is high, and the frame's edges.
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = QFontMetrics(font).horizontalAdvance(title) + 5 * std::max(bar, QFontMetrics(font).height() + 8);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void centreWhenShown(QWidget* window)
{
    placeWhenShown(window, true);
}

void keepOverMainWindow(QWidget* window)
{
    // The window system keeps only a dialog in front of its transient parent (X11 writes
    // WM_TRANSIENT_FOR for no other kind of window); it keeps its buttons and stays modeless. A window
    // that later goes into the main window's area loses the kind with its parent.
    if (window && !window->parentWidget() && window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    placeWhenShown(window, false);
}

} // namespace quorvel::ui
