#pragma once

// The main window as the program shows it, and what the user does there: clicks delivered through a
// window to the widget under the pointer, menu items chosen with the mouse.

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/ui/TreeView.h"
#include "support/ScriptedFileDialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::test {

// Shows the main window at a size that holds its children whole, with the window given (if any) as
// its child, and waits until it is the active window. False when it does not become active.
inline bool ShowInMainWindow(mdiMainForm& main, QWidget* child = nullptr)
{
    main.resize(1280, 900);
    main.show();
    if (child)
        ShowMdiChild(child);
    main.activateWindow();
    return QTest::qWaitForWindowActive(&main);
}

// A left click (or a double click) at a point of a widget, delivered to the window that holds it.
inline void ClickAt(QWidget* widget, QPoint point, bool twice = false)
{
    QWidget* window = widget->window();
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, point));
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, point));
}
// A left click into the middle of a widget (a button, an option, a box).
inline void ClickMiddle(QWidget* widget)
{
    ClickAt(widget, widget->rect().center());
}

// A click on the visible part of an MDI window's title bar, which brings it to the front.
inline void ClickTitleBar(mdiMainForm& main, QWidget* form)
{
    QWidget* frame = OuterWindow(form);
    const int y = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) / 2;
    for (int x = frame->width() - 40; x > 0; x -= 4) {
        const QPoint at = frame->mapTo(&main, QPoint(x, y));
        if (main.childAt(at) == frame) {
            QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, at);
            return;
        }
    }
    ADD_FAILURE() << "No part of the title bar of " << form->objectName().toStdString() << " is visible";
}

// A node's row, scrolled into view.
inline QRect NodeRow(ui::TreeView* tree, const QString& key)
{
    QTreeWidgetItem* item = tree->Node(key).item();
    tree->scrollToItem(item);
    return tree->visualItemRect(item);
}

// The middle of a node's text and its expand sign, in the window that holds the tree.
inline QPoint NodeTextPoint(ui::TreeView* tree, const QString& key)
{
    const QRect row = NodeRow(tree, key);
    const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    const int text = tree->fontMetrics().horizontalAdvance(tree->Node(key).Text());
    return tree->viewport()->mapTo(tree->window(), QPoint(row.left() + icon + 6 + text / 2, row.center().y()));
}
inline QPoint ExpandSignPoint(ui::TreeView* tree, const QString& key)
{
    const QRect row = NodeRow(tree, key);
    return tree->viewport()->mapTo(tree->window(), QPoint(row.left() - tree->indentation() / 2, row.center().y()));
}

// The menu opened by a click on its title in the menu bar, and the item clicked in it.
inline void ClickMenuItem(mdiMainForm& main, const QString& menu, const QString& item)
{
    QMenuBar* bar = main.menuBar();
    QMenu* popup = main.menu(menu);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(&main, bar->actionGeometry(popup->menuAction()).center()));
    ASSERT_EQ(QApplication::activePopupWidget(), popup);
    QAction* action = main.menuItem(item);
    // An item of a submenu: the submenu's title is clicked first.
    QMenu* holder = popup;
    if (!popup->actions().contains(action)) {
        for (QAction* entry : popup->actions()) {
            if (entry->menu() && entry->menu()->actions().contains(action)) {
                QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(entry).center());
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == entry->menu(); }));
                holder = entry->menu();
                break;
            }
        }
    }
    ASSERT_TRUE(holder->actions().contains(action)) << item.toStdString() << " is not in " << menu.toStdString();
    QTest::mouseClick(holder->windowHandle(), Qt::LeftButton, {}, holder->actionGeometry(action).center());
}

// Tools > Compact and repair database chosen with the mouse in a main window shown for it, on the file
// picked in the file dialog.
inline void CompactWithTheMenu(const QString& path)
{
    mdiMainForm main;
    ASSERT_TRUE(ShowInMainWindow(main));
    ScriptedFileDialog files;
    files.choose(path);
    ClickMenuItem(main, QStringLiteral("mnuTools"), QStringLiteral("mnuToolsCompactdatabase"));
}

} // namespace quorvel::test
