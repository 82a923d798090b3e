#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace quorvel::test {

// The middle of the close button in the title bar of a window inside an MDI area, in the coordinates of
// the top-level window that holds the area (where a click is delivered).
inline QPoint CloseButtonPoint(QMdiSubWindow* frame)
{
    QStyleOptionTitleBar title;
    title.initFrom(frame);
    title.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = frame->windowFlags();
    title.titleBarState = int(frame->windowState());
    title.text = frame->windowTitle();
    const QRect button =
        frame->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, frame);
    return frame->mapTo(frame->window(), button.center());
}

} // namespace quorvel::test
