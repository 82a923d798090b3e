#pragma once

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MaskEdBox.h"
#include "support/ScopedLocale.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quorvel::test {

namespace detail {

// A control shows something of its own; parts inside it (a combo box's edit line, a grid's editor)
// count as the control's. A scroll area that holds a panel of controls is no control but a frame.
inline bool isControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

inline QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return QStringLiteral("label \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("button \"%1\"").arg(button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return QStringLiteral("frame \"%1\"").arg(box->title());
    return QString::fromLatin1(w->metaObject()->className());
}

// A caption is a label without a frame: a value label is sunken like a box.
inline bool isCaption(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->frameShape() == QFrame::NoFrame && !label->text().isEmpty() && label->pixmap().isNull() &&
           !label->wordWrap();
}

// Where a caption draws its text within its own rectangle.
inline QRect captionText(const QLabel* label)
{
    const QSize text(label->fontMetrics().size(Qt::TextShowMnemonic, label->text()).width(), label->height());
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, label->contentsRect());
    return drawn.translated(label->pos());
}

// Whether a panel laid over the control (or over a frame it stands in) hides it whole: an opaque
// sibling later in the stacking order that covers it.
inline bool isObscured(const QWidget* w, const QWidget* window)
{
    for (const QWidget* node = w; node && node != window; node = node->parentWidget()) {
        const QObjectList& siblings = node->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(node)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisibleTo(window) && above->autoFillBackground() &&
                above->geometry().contains(node->geometry()))
                return true;
        }
    }
    return false;
}

// A picture, or a label filling its whole frame, which other controls may stand on.
inline bool isBackdrop(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && (!label->pixmap().isNull() || label->geometry().contains(label->parentWidget()->rect()));
}

// What of a control another one may not cover: a caption's text, a frame's title and the controls
// in it (a control laid over a frame's empty part stands in it), any other control whole.
inline QList<QRect> shownParts(const QWidget* w)
{
    if (isCaption(w))
        return {captionText(qobject_cast<const QLabel*>(w))};
    const auto* frame = qobject_cast<const QGroupBox*>(w);
    if (!frame)
        return {w->geometry()};
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    QList<QRect> parts;
    if (!frame->title().isEmpty())
        parts << frame->style()
                     ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame)
                     .translated(frame->pos());
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(frame))
            parts << child->geometry().translated(frame->pos());
    return parts;
}

// Whether a, standing beside b in one frame, covers what b shows; a backdrop covers nothing.
inline bool covers(const QWidget* a, const QWidget* b)
{
    if (isBackdrop(a) || isBackdrop(b))
        return false;
    const QList<QRect> over = qobject_cast<const QGroupBox*>(a) ? QList<QRect>{} : shownParts(a);
    for (const QRect& part : shownParts(b))
        for (const QRect& mine : over)
            if (mine.intersects(part))
                return true;
    return false;
}

// The box a caption stands above as the heading of its column, if any: a text box or combo box
// starting below the caption, within a line's height, under the caption's text.
inline const QWidget* headedControl(const QLabel* caption, const QList<const QWidget*>& controls)
{
    const QRect text = captionText(caption);
    for (const QWidget* w : controls) {
        const QRect box = w->geometry();
        const bool isBox = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
        if (isBox && w->parentWidget() == caption->parentWidget() && box.top() >= text.bottom() &&
            box.top() <= text.bottom() + text.height() && box.left() < text.right() && text.left() < box.right())
            return w;
    }
    return nullptr;
}

// The headers of a list, and the fixed rows of a grid, show their captions whole. (A list wider than
// its view scrolls: its columns beyond the view's edge are not counted as cut.)
inline void cutHeaders(const QWidget* w, const QString& name, QStringList& faults)
{
    if (const auto* grid = qobject_cast<const ui::FlexGrid*>(w)) {
        for (int r = 0; r < std::min(grid->FixedRows(), grid->Rows()); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (grid->ColWidth(c) != 0 && !grid->TextMatrix(r, c).isEmpty() && !grid->showsWhole(r, c))
                    faults << QStringLiteral("%1 cuts the header \"%2\"").arg(name, grid->TextMatrix(r, c));
        return;
    }
    const auto* view = qobject_cast<const QTreeView*>(w);
    if (!view || view->isHeaderHidden())
        return;
    const QHeaderView* header = view->header();
    const QAbstractItemModel* model = header->model();
    for (int section = 0; model && section < header->count(); ++section) {
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        if (header->isSectionHidden(section) || text.isEmpty())
            continue;
        const int need = ui::headerWidthToShow(header, section);
        if (header->sectionSize(section) < need)
            faults << QStringLiteral("%1 cuts the header \"%2\": %3 px, it needs %4")
                          .arg(name, text)
                          .arg(header->sectionSize(section))
                          .arg(need);
    }
}

} // namespace detail

// What a user would find cut in the shown window as it stands: a text box or list lower than its
// font's line needs, a value that its box does not show whole, a caption (label, button, check or
// option box, a frame's title, a list's or grid's column header) narrower than its text, a control
// reaching past the edge of the frame it stands in or of the window, or over another control (a
// picture may stand behind), a caption touching a control beside it, and two column headings side by
// side so close that they read as one. Each fault is one line naming the control;
// none gives an empty list. Parts inside a control (a combo box's edit line) count as the control's.
inline QStringList CutControls(const QWidget* window)
{
    QStringList faults;
    // A window in an MDI frame shows only what the frame holds.
    if (const QWidget* frame = window->parentWidget();
        frame && !window->isWindow() && !frame->rect().contains(window->geometry()))
        faults << QStringLiteral("the window is %1 x %2 px, its frame shows less")
                      .arg(window->width())
                      .arg(window->height());
    QList<const QWidget*> checked;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (const QWidget* w : children) {
        const bool frame = qobject_cast<const QGroupBox*>(w) != nullptr;
        if (!w->isVisibleTo(window) || w->isWindow() || !(frame || detail::isControl(w)))
            continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || detail::isControl(p);
        if (inner || detail::isObscured(w, window))
            continue;
        checked << w;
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
            // A password's stand-in characters tell the user nothing to read.
            const auto* box = qobject_cast<const QLineEdit*>(w);
            const bool hidden = box && box->echoMode() != QLineEdit::Normal;
            const QString value = box ? box->displayText() : qobject_cast<const QComboBox*>(w)->currentText();
            if (!hidden && !ui::showsWhole(w, value))
                faults << QStringLiteral("%1 is %2 px wide, its value \"%3\" needs %4")
                              .arg(name)
                              .arg(w->width())
                              .arg(value)
                              .arg(ui::widthToShow(w, value));
        } else if (wraps) {
            if (w->height() < label->heightForWidth(w->width()))
                faults << QStringLiteral("%1 is too low for its wrapped text").arg(name);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            if (!box->title().isEmpty() && !ui::showsWhole(w, box->title()))
                faults << QStringLiteral("%1 is %2 px wide, its title needs %3")
                              .arg(name)
                              .arg(w->width())
                              .arg(ui::widthToShow(w, box->title()));
        } else if (qobject_cast<const QAbstractScrollArea*>(w)) {
            detail::cutHeaders(w, name, faults);
        } else {
            const QString text = label ? label->text() : qobject_cast<const QAbstractButton*>(w)->text();
            const int hintHeight = w->sizeHint().height();
            if (!ui::showsWhole(w, text) || w->height() < std::min(hintHeight, need.height()))
                faults << QStringLiteral("%1 is %2 x %3 px, its caption needs %4 x %5")
                              .arg(name)
                              .arg(w->width())
                              .arg(w->height())
                              .arg(ui::widthToShow(w, text))
                              .arg(hintHeight);
        }
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 reaches past the edge of its frame").arg(name);
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(inWindow))
            faults << QStringLiteral("%1 reaches past the edge of the window").arg(name);
    }
    // Controls side by side in one frame.
    for (int i = 0; i < checked.size(); ++i) {
        for (int j = i + 1; j < checked.size(); ++j) {
            const QWidget* a = checked[i];
            const QWidget* b = checked[j];
            if (a->parentWidget() != b->parentWidget())
                continue;
            if (detail::covers(a, b) || detail::covers(b, a)) {
                faults << QStringLiteral("%1 and %2 overlap").arg(detail::nameOf(a), detail::nameOf(b));
                continue;
            }
            // A caption beside a control on its line keeps a gap from it.
            if (detail::isCaption(a) != detail::isCaption(b)) {
                const QWidget* caption = detail::isCaption(a) ? a : b;
                const QWidget* control = caption == a ? b : a;
                const QRect text = detail::captionText(qobject_cast<const QLabel*>(caption));
                const QRect box = control->geometry();
                const int gap = std::max(box.left() - text.right(), text.left() - box.right()) - 1;
                if (text.top() < box.bottom() && box.top() < text.bottom() && gap >= 0 && gap < 2)
                    faults << QStringLiteral("%1 and %2 touch").arg(detail::nameOf(a), detail::nameOf(b));
                continue;
            }
            // Column headings side by side.
            if (!detail::isCaption(a) || !detail::isCaption(b))
                continue;
            const auto* la = qobject_cast<const QLabel*>(a);
            const auto* lb = qobject_cast<const QLabel*>(b);
            const QWidget* headedA = detail::headedControl(la, checked);
            const QWidget* headedB = detail::headedControl(lb, checked);
            if (!headedA || !headedB || headedA == headedB)
                continue;
            const QRect ta = detail::captionText(la);
            const QRect tb = detail::captionText(lb);
            const bool oneLine = ta.top() < tb.bottom() && tb.top() < ta.bottom();
            const int gap = std::max(tb.left() - ta.right(), ta.left() - tb.right()) - 1;
            const int clear = 2 * a->fontMetrics().averageCharWidth();
            if (oneLine && gap < clear)
                faults << QStringLiteral("%1 and %2 stand %3 px apart: they read as one")
                              .arg(detail::nameOf(a), detail::nameOf(b))
                              .arg(gap);
        }
    }
    return faults;
}

// Puts the longest value each shown box of the window may hold into it, as the user would see it: a
// text box its MaxLength (a masked box its mask filled in), a combo box or value label the length it
// was made to show (ui::shownCharacters), and a box that says neither 30 characters; at most 30
// characters of ordinary width (ui::ordinaryValue). A pick-only list shows its widest entry (an empty
// one gets a value of its length as its entry). The boxes' events do not run. Value labels that say no
// length keep what they show.
inline void FillWithLongestValues(QWidget* window)
{
    constexpr int kLongest = ui::LongestShownValue;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!w->isVisibleTo(window) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const int declared = ui::shownCharacters(w);
        const int length = std::min(kLongest, declared > 0 ? declared : kLongest);
        const QSignalBlocker quiet(w);
        if (auto* masked = qobject_cast<ui::MaskEdBox*>(w); masked && !masked->Mask().isEmpty()) {
            QString value = masked->Mask();
            const QString letters = ui::ordinaryValue(kLongest).remove(QLatin1Char(' '));
            for (int i = 0; i < value.size(); ++i) {
                if (value[i] == u'#')
                    value[i] = QChar(u'1' + i % 9);
                else if (value[i] == u'A' || value[i] == u'a')
                    value[i] = letters[i % letters.size()];
            }
            masked->setText(value);
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            box->setText(ui::ordinaryValue(length));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) {
                combo->setEditText(ui::ordinaryValue(length));
                continue;
            }
            // A pick-only list shows one of its entries: the widest; an empty one a value of its length.
            if (combo->count() == 0)
                combo->addItem(ui::ordinaryValue(length));
            int widest = 0;
            for (int i = 1; i < combo->count(); ++i)
                if (ui::widthToShow(combo, combo->itemText(i)) > ui::widthToShow(combo, combo->itemText(widest)))
                    widest = i;
            combo->setCurrentIndex(widest);
        } else if (auto* label = qobject_cast<QLabel*>(w); label && declared > 0) {
            label->setText(ui::ordinaryValue(length));
        }
    }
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
