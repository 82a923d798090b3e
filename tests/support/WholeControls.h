#pragma once

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/ui/FormsRegistry.h"
#include "support/ScopedLocale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quorvel::test {

namespace detail {

inline bool isControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

inline QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return QStringLiteral("label \"%1\"").arg(label->text());
    return QString::fromLatin1(w->metaObject()->className());
}

} // namespace detail

// What a user would find cut in the shown window as it stands: a text box or list lower than its
// font's line needs, a caption (button, check box, label) narrower than its text, a control reaching
// past the edge of the frame it stands in or of the window. Each fault is one line naming the
// control; none gives an empty list. Parts inside a control (a combo box's edit line) count as
// the control's.
inline QStringList CutControls(const QWidget* window)
{
    QStringList faults;
    // A window in an MDI frame shows only what the frame holds.
    if (const QWidget* frame = window->parentWidget();
        frame && !window->isWindow() && !frame->rect().contains(window->geometry()))
        faults << QStringLiteral("the window is %1 x %2 px, its frame shows less")
                      .arg(window->width())
                      .arg(window->height());
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (const QWidget* w : children) {
        if (!w->isVisibleTo(window) || w->isWindow() || !detail::isControl(w))
            continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || detail::isControl(p);
        if (inner)
            continue;
        const QString name = detail::nameOf(w);
        const QSize need = w->minimumSizeHint();
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool wraps = label && label->wordWrap();
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) {
            if (w->height() < need.height())
                faults << QStringLiteral("%1 is %2 px high, its text needs %3")
                              .arg(name)
                              .arg(w->height())
                              .arg(need.height());
        } else if (wraps) {
            if (w->height() < label->heightForWidth(w->width()))
                faults << QStringLiteral("%1 is too low for its wrapped text").arg(name);
        } else if (!qobject_cast<const QAbstractScrollArea*>(w)) {
            const QSize hint = w->sizeHint();
            if (w->width() < hint.width() || w->height() < std::min(hint.height(), need.height()))
                faults << QStringLiteral("%1 is %2 x %3 px, its caption needs %4 x %5")
                              .arg(name)
                              .arg(w->width())
                              .arg(w->height())
                              .arg(hint.width())
                              .arg(hint.height());
        }
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 reaches past the edge of its frame").arg(name);
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(inWindow))
            faults << QStringLiteral("%1 reaches past the edge of the window").arg(name);
    }
    return faults;
}

// Whether a text box, combo box or label shows a text whole at its present width, in its font: the
// text fits the box's text area (QLineEdit keeps two pixels free at either side, its cursor one
// more), the combo box's edit field (a pixel inside it at either side), the label as it measures the
// text itself.
inline bool ShowsWhole(QWidget* control, const QString& text)
{
    const int need = control->fontMetrics().horizontalAdvance(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QString shown = label->text();
        label->setText(text);
        const bool whole = label->sizeHint().width() <= label->width();
        label->setText(shown);
        return whole;
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QRect area =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
        return area.width() - 2 * 2 - 1 >= need;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() >=
               need + 2;
    }
    ADD_FAILURE() << "no text box, combo box or label: " << detail::nameOf(control).toStdString();
    return false;
}

// Checks the window's controls whole at its size, then maximised.
inline void ExpectWholeAtSizeAndMaximised(QWidget* window)
{
    QApplication::processEvents();
    EXPECT_EQ(CutControls(window), QStringList());
    OuterWindow(window)->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(CutControls(window), QStringList()) << "maximised";
}

// The window shows in front of the main window: the main window is its transient parent, which the
// window system keeps it above, and its middle stands over the main window's middle.
inline void ExpectOverMainWindow(const QWidget* window, const QWidget* main)
{
    ASSERT_TRUE(window->isWindow());
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle());
    const QPoint offset = window->frameGeometry().center() - main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "the window's middle is " << offset.x() << ", " << offset.y()
                                           << " px from the main window's";
}

// Opens a window of its own with open() as the program does, over a maximised main window, once in an
// English and once in a German locale: it shows in front of the main window over its middle, then
// (after more, when given) with its controls whole at its size and maximised; then it is unloaded.
inline void ExpectShownOverMainWindowWhole(const std::function<QWidget*()>& open,
                                           const std::function<void(QWidget*)>& more = {})
{
    mdiMainForm main;
    main.showMaximized();
    QApplication::processEvents();
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const ScopedLocale scoped(locale);
        const QPointer<QWidget> window = open();
        ASSERT_TRUE(window);
        QApplication::processEvents();
        ExpectOverMainWindow(window, &main);
        if (more)
            more(window);
        ExpectWholeAtSizeAndMaximised(window);
        ui::UnloadForm(window);
        QApplication::processEvents();
    }
}

} // namespace quorvel::test
