#pragma once

#include "platform/ui/ComboBox.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;

// The control kit every window is built with. A window holds its controls as members under their own
// names, and each control carries the same name as its objectName, which is how tests and the forms
// registry find it:
//
//     txtName = ui::textBox(this, "txtName", 30);
//     cmbSupplier = ui::comboBox(this, "cmbSupplier", ui::ComboBox::DropdownList);
//     cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
//
//     ui::FormGrid form(frame);                             // captions beside their fields
//     form.addRow(QStringLiteral("&Name:"), txtName);       // the caption's access key focuses txtName
//     form.add(0, 2, QStringLiteral("&Plant:"), txtPlant);  // or placed by row and column pair
//
// A constructor reads as one short function per frame, each making its controls and laying them out.
namespace quorvel::ui {

class TextBox;

// A control of any type under its name, a child of parent. Extra arguments go to the control's
// constructor before the parent, as Qt's constructors take them (a QScrollBar's orientation).
template <class Control, class... Args>
Control* named(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A text box taking at most maxLength characters (0: no limit).
TextBox* textBox(QWidget* parent, const char* name, int maxLength = 0);
// A combo box: Dropdown is typed into, DropdownList only picks.
ComboBox* comboBox(QWidget* parent, const char* name, ComboBox::Style style);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// The small "..." button that opens the editor of what stands beside it.
QPushButton* dotsButton(QWidget* parent, const char* name);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
QGroupBox* frame(QWidget* parent, const char* name, const QString& title = QString());

// A named label; with a buddy its access key ("&Name:") moves the focus to the buddy.
QLabel* label(QWidget* parent, const char* name, const QString& text = QString(), QWidget* buddy = nullptr);
// A caption nobody refers to by name, with its buddy when it has one.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
// A label that shows a stored value: sunken like a read-only field, its text selectable.
QLabel* valueLabel(QWidget* parent, const char* name);

// A control with a button at its right (a "..." or "Go" button); the control takes the width.
QHBoxLayout* beside(QWidget* control, QWidget* button);
// A window's buttons stacked top down, the space below them left empty.
QBoxLayout* buttonColumn(std::initializer_list<QWidget*> buttons);
// Controls side by side from the left, the space after them left empty.
QBoxLayout* controlRow(std::initializer_list<QWidget*> controls);

// The tab order of a window's controls, in the order given.
void setTabOrder(std::initializer_list<QWidget*> controls);

// Places a control where a design gives it in twips, though never smaller than its text needs in the font
// it shows: a text box or list lower than its line grows downwards, a button narrower than its caption
// grows to the left, so that its right edge stays where the design has it.
void placeTwips(QWidget* control, double left, double top, double width, double height);

// A form of captions and fields on a grid. Each caption stands in its column with its field in the
// next one (spanning `span` columns) and is the field's buddy. addRow puts a caption and its field in
// column 0 of the row below the last one used. A text box or combo box added as a field (or as the
// buddy of several) shows its longest value whole (ui::showLongestValues): declare a shorter one with
// ui::showCharacters.
class FormGrid {
public:
    // Lays the frame out as a grid with the frames' margins and spacing.
    explicit FormGrid(QWidget* frame);
    // Fills a grid the window has laid out itself.
    explicit FormGrid(QGridLayout* grid);

    QGridLayout* layout() const { return m_grid; }
    // The row below the last one used.
    int nextRow() const { return m_next; }

    QLabel* add(int row, int column, const QString& caption, QWidget* field, int span = 1);
    QLabel* add(int row, int column, QLabel* caption, QWidget* field, int span = 1);
    // A caption before several controls (a field with its button): the caption's buddy is `buddy`.
    QLabel* add(int row, int column, const QString& caption, QLayout* fields, QWidget* buddy, int span = 1);
    // A widget or layout placed by itself, spanning columns.
    void place(int row, int column, QWidget* widget, int span = 1);
    void place(int row, int column, QLayout* layout, int span = 1);

    QLabel* addRow(const QString& caption, QWidget* field, int span = 1)
    {
        return add(m_next, 0, caption, field, span);
    }
    QLabel* addRow(QLabel* caption, QWidget* field, int span = 1) { return add(m_next, 0, caption, field, span); }
    QLabel* addRow(const QString& caption, QLayout* fields, QWidget* buddy, int span = 1)
    {
        return add(m_next, 0, caption, fields, buddy, span);
    }

private:
    void used(int row);
    static void showLongest(QWidget* field);

    QGridLayout* m_grid;
    int m_next = 0;
};

} // namespace quorvel::ui
