#pragma once

// The overview in the main window, as the program shows it, and what the user does there: clicks
// delivered through the main window to the widget under the pointer, menu items chosen with the mouse.

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "overview/mdiOverview.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::test {

// Shows the main window at a size that holds the overview whole, with the overview as its child, and
// waits until it is the active window. False when it does not become active.
inline bool ShowInMainWindow(mdiMainForm& main, mdiOverview* overview)
{
    main.resize(1280, 900);
    main.show();
    ShowMdiChild(overview);
    main.activateWindow();
    return QTest::qWaitForWindowActive(&main);
}

// A left click (or a double click) at a point of a widget, delivered to the main window.
inline void ClickAt(mdiMainForm& main, QWidget* widget, QPoint point, bool twice = false)
{
    if (twice)
        QTest::mouseDClick(main.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&main, point));
    else
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&main, point));
}

// A node's row, scrolled into view.
inline QRect NodeRow(ui::TreeView* tree, const QString& key)
{
    QTreeWidgetItem* item = tree->Node(key).item();
    tree->scrollToItem(item);
    return tree->visualItemRect(item);
}

// The middle of a node's text and its expand sign, in the main window.
inline QPoint NodeTextPoint(mdiMainForm& main, ui::TreeView* tree, const QString& key)
{
    const QRect row = NodeRow(tree, key);
    const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    const int text = tree->fontMetrics().horizontalAdvance(tree->Node(key).Text());
    return tree->viewport()->mapTo(&main, QPoint(row.left() + icon + 6 + text / 2, row.center().y()));
}
inline QPoint ExpandSignPoint(mdiMainForm& main, ui::TreeView* tree, const QString& key)
{
    const QRect row = NodeRow(tree, key);
    return tree->viewport()->mapTo(&main, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
}

// The menu opened by a click on its title in the menu bar, and the item clicked in it.
inline void ClickMenuItem(mdiMainForm& main, const QString& menu, const QString& item)
{
    QMenuBar* bar = main.menuBar();
    QMenu* popup = main.menu(menu);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(&main, bar->actionGeometry(popup->menuAction()).center()));
    ASSERT_EQ(QApplication::activePopupWidget(), popup);
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(main.menuItem(item)).center());
}

} // namespace quorvel::test
