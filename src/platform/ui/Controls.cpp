/*
 * Makes the controls of a window and lays them out. The factory functions create each control as a
 * child of the given parent, which then owns it, and the named ones set its objectName; the row
 * and column helpers return layouts without a parent, which the caller must add to one. FormGrid
 * puts captions and fields into a grid, widens text and combo boxes as they are added, and
 * remembers the next free row. placeTwips instead gives a control a fixed place and then enlarges
 * it where its font needs more.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/ControlWidth.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::ui {

// The limit is set here, before the box can reach a FormGrid, because FormGrid::add sizes a field
// by its length at that moment.
TextBox* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = named<TextBox>(parent, name);
    box->setMaxLength(maxLength);
    return box;
}

// ComboBox takes its parent first, while named passes the parent last, so the name is set by hand
// here.
ComboBox* comboBox(QWidget* parent, const char* name, ComboBox::Style style)
{
    auto* combo = new ComboBox(parent, style);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    return named<QPushButton>(parent, name, caption);
}

QPushButton* dotsButton(QWidget* parent, const char* name)
{
    QPushButton* b = button(parent, name, QStringLiteral("..."));
    b->setFixedWidth(26);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    return named<QCheckBox>(parent, name, caption);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title)
{
    return named<QGroupBox>(parent, name, title);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    QLabel* l = caption(parent, text, buddy);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The minimum height, 285 twips or 19 pixels at 96 dots per inch, holds even while the value is
// empty.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    QLabel* l = label(parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(twipsToPixels(285));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QHBoxLayout* beside(QWidget* control, QWidget* button)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // Only the control has a stretch factor, so it takes the spare width and the button keeps its
    // own.
    row->addWidget(control, 1);
    row->addWidget(button);
    return row;
}

namespace {

QBoxLayout* lineUp(QBoxLayout* box, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        box->addWidget(w);
    // The stretch at the end takes up the spare room, which keeps the widgets together at the
    // start.
    box->addStretch(1);
    return box;
}

} // namespace

QBoxLayout* buttonColumn(std::initializer_list<QWidget*> buttons)
{
    return lineUp(new QVBoxLayout, buttons);
}

QBoxLayout* controlRow(std::initializer_list<QWidget*> controls)
{
    // The form's spacing: inside a grid whose spacings differ a row would take none.
    QBoxLayout* row = lineUp(new QHBoxLayout, controls);
    row->setSpacing(6);
    return row;
}

// Links neighbours in pairs: a, b, c gives a to b, then b to c. An empty list or a single control
// changes nothing. The controls must already be in the same window, since Qt links only those.
void setTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// Making the grid with the frame as parent installs it as the frame's layout, so the frame owns
// it. FormGrid merely points to it and can go once the form is filled.
FormGrid::FormGrid(QWidget* frame) : m_grid(new QGridLayout(frame))
{
    m_grid->setContentsMargins(8, 6, 8, 6);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
}

// Rows already filled in the given grid are not counted: nextRow starts at 0 until something is
// added through this object.
FormGrid::FormGrid(QGridLayout* grid) : m_grid(grid) {}

void FormGrid::showLongest(QWidget* field)
{
    // Other fields, such as labels or check boxes, keep the width they have; a null buddy fails
    // both casts and is skipped.
    if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field))
        showLongestValues({field});
}

// The next row never moves back: using row 5 and then row 2 leaves it at 6.
void FormGrid::used(int row)
{
    m_next = std::max(m_next, row + 1);
}

QLabel* FormGrid::add(int row, int column, const QString& text, QWidget* field, int span)
{
    return add(row, column, caption(m_grid->parentWidget(), text), field, span);
}

// A null label leaves the caption's cell empty and is returned as null. With column 0 and span 3
// the caption stands in column 0 and the field covers columns 1 to 3.
QLabel* FormGrid::add(int row, int column, QLabel* label, QWidget* field, int span)
{
    showLongest(field);
    if (label) {
        label->setBuddy(field);
        m_grid->addWidget(label, row, column);
    }
    m_grid->addWidget(field, row, column + 1, 1, span);
    used(row);
    return label;
}

QLabel* FormGrid::add(int row, int column, const QString& text, QLayout* fields, QWidget* buddy, int span)
{
    // Only the buddy is widened; the other controls in the layout keep their own widths.
    showLongest(buddy);
    QLabel* l = caption(m_grid->parentWidget(), text, buddy);
    m_grid->addWidget(l, row, column);
    m_grid->addLayout(fields, row, column + 1, 1, span);
    used(row);
    return l;
}

void FormGrid::place(int row, int column, QWidget* widget, int span)
{
    m_grid->addWidget(widget, row, column, 1, span);
    used(row);
}

void FormGrid::place(int row, int column, QLayout* layout, int span)
{
    m_grid->addLayout(layout, row, column, 1, span);
    used(row);
}

// Starts from the place moveTwips gives, read back in pixels, and corrects that. Controls that are
// neither text box, combo box nor button keep the design's place.
void placeTwips(QWidget* control, double left, double top, double width, double height)
{
    moveTwips(control, left, top, width, height);
    QRect place = control->geometry();
    const QSize need = control->minimumSizeHint();
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
        place.setHeight(std::max(place.height(), need.height()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const int width = widthToShow(button, button->text());
        // right() is left + width - 1, hence the + 1. A button at 100 and 60 wide has its right
        // edge at 159; if its caption needs 80, left becomes 160 - 80 = 80 and the right edge
        // stays at 159.
        if (place.width() < width)
            place.setLeft(place.right() + 1 - width);
        // The height grows only to the smaller of the two hints: a line of 20 with hints of 25 and
        // 23 becomes 23.
        place.setHeight(std::max(place.height(), std::min(control->sizeHint().height(), need.height())));
    }
    control->setGeometry(place);
}

} // namespace quorvel::ui
