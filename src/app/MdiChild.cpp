#include "app/MdiChild.h"

#include "app/mdiMainForm.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quorvel {

namespace {

class KeepInsideOnResize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && QGuiApplication::mouseButtons() == Qt::NoButton)
            KeepInsideArea(static_cast<QMdiSubWindow*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

// A window that goes gives the front back to the window the user worked in before it: left alone, the
// focus leaving the hidden window would fall to the first window opened (the overview).
class ReturnFrontOnHide : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* frame = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(watched)->parentWidget());
            QMdiArea* area = frame ? frame->mdiArea() : nullptr;
            if (area && area->activeSubWindow() == frame && !frame->isMinimized()) {
                const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
                for (auto it = history.crbegin(); it != history.crend(); ++it) {
                    if (*it != frame && (*it)->isVisible()) {
                        // A window in its normal state comes with the keyboard in one of its controls: without
                        // one, the program's next activation would give the front to the first window's control.
                        if ((*it)->isMinimized())
                            area->setActiveSubWindow(*it);
                        else
                            ui::activateForm((*it)->widget());
                        break;
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ShowMdiChild(QWidget* form)
{
    if (!form)
        return;
    ui::registerForm(form);
    form->setAttribute(Qt::WA_DeleteOnClose);
    mdiMainForm* main = mdiMainForm::instance();
    if (main && !qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(form);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself goes with its frame; an empty frame never stays behind.
        QObject::connect(form, &QObject::destroyed, frame, &QObject::deleteLater);
        // A click in the active window goes to the control under it, never to the frame: the frame
        // takes the focus only to become active, else a click on a grid (which takes the focus after
        // its current cell moved) would first move the focus to the frame and back.
        QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame,
                         [frame](Qt::WindowStates, Qt::WindowStates now) {
                             frame->setFocusPolicy(now.testFlag(Qt::WindowActive) ? Qt::NoFocus : Qt::StrongFocus);
                         });
        // A window that sizes itself once it shows is placed again with its new size; a size the user
        // drags with the mouse is left where the user puts it.
        frame->installEventFilter(new KeepInsideOnResize(frame));
        form->installEventFilter(new ReturnFrontOnHide(frame));
    }
    ui::activateForm(form);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        KeepInsideArea(frame);
}

void KeepInsideArea(QMdiSubWindow* frame)
{
    QMdiArea* area = frame->mdiArea();
    if (!area || frame->isMaximized() || frame->isMinimized())
        return;
    const QRect visible = area->viewport()->rect();
    QRect g = frame->geometry();
    g.moveLeft(std::max(0, std::min(g.left(), visible.right() + 1 - g.width())));
    g.moveTop(std::max(0, std::min(g.top(), visible.bottom() + 1 - g.height())));
    if (g.topLeft() != frame->pos())
        frame->move(g.topLeft());
}

void ConnectActivation(QWidget* form, const std::function<void()>& handler)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return;
    QObject::connect(area, &QMdiArea::subWindowActivated, form, [frame, handler](QMdiSubWindow* active) {
        if (active == frame)
            handler();
    });
}

void SizeWindowTwips(QWidget* form, int width, int height)
{
    QWidget* outer = OuterWindow(form);
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    // Never smaller than the window's controls need in the font they show in: a layout squeezed below
    // its minimum cuts captions and makes text boxes too low for their letters.
    const QSize wanted(ui::twipsToPixels(width), ui::twipsToPixels(height));
    outer->resize(wanted.expandedTo(outer->minimumSizeHint()));
}

namespace {

void widenBy(QWidget* form, int missing)
{
    QWidget* outer = OuterWindow(form);
    if (missing > 0 && !(outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        outer->resize(outer->width() + missing, outer->height());
}

} // namespace

void WidenForAllCols(QWidget* form, const ui::FlexGrid& grid)
{
    widenBy(form, grid.widthForAllCols() - grid.width());
}

void WidenForAllCols(QWidget* form, const ui::ListView& list)
{
    widenBy(form, list.widthForAllCols() - list.width());
}

QWidget* OuterWindow(QWidget* form)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return frame;
    return form;
}

} // namespace quorvel
