#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;

// The controls of this folder's windows under their names, until the program's control kit comes to
// the platform layer; the functions have the kit's names and meanings.
namespace quorvel::kit {

template <class Control, class... Args>
Control* named(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

ui::TextBox* textBox(QWidget* parent, const char* name, int maxLength = 0);
ui::ComboBox* comboBox(QWidget* parent, const char* name, ui::ComboBox::Style style);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
QGroupBox* frame(QWidget* parent, const char* name, const QString& title = QString());
// A named label; with a buddy its access key moves the focus to the buddy.
QLabel* label(QWidget* parent, const char* name, const QString& text = QString(), QWidget* buddy = nullptr);
// Buttons stacked top down, controls side by side; the space after them left empty.
QBoxLayout* buttonColumn(std::initializer_list<QWidget*> buttons);
QBoxLayout* controlRow(std::initializer_list<QWidget*> controls);
void setTabOrder(std::initializer_list<QWidget*> controls);

// Captions beside their fields on a grid; addRow puts them in the row below the last one used.
class FormGrid {
public:
    explicit FormGrid(QWidget* frame);
    explicit FormGrid(QGridLayout* grid);

    QGridLayout* layout() const { return m_grid; }
    int nextRow() const { return m_next; }

    QLabel* add(int row, int column, const QString& caption, QWidget* field, int span = 1);
    QLabel* add(int row, int column, QLabel* caption, QWidget* field, int span = 1);
    QLabel* add(int row, int column, const QString& caption, QLayout* fields, QWidget* buddy, int span = 1);
    void place(int row, int column, QWidget* widget, int span = 1);
    void place(int row, int column, QLayout* layout, int span = 1);
    QLabel* addRow(const QString& caption, QWidget* field, int span = 1) { return add(m_next, 0, caption, field, span); }
    QLabel* addRow(QLabel* caption, QWidget* field, int span = 1) { return add(m_next, 0, caption, field, span); }
    QLabel* addRow(const QString& caption, QLayout* fields, QWidget* buddy, int span = 1)
    {
        return add(m_next, 0, caption, fields, buddy, span);
    }

private:
    void used(int row) { m_next = std::max(m_next, row + 1); }

    QGridLayout* m_grid;
    int m_next = 0;
};

// Enter presses the window's default button and Escape its cancel button, when shown and enabled.
class ButtonRoles : public QObject {
public:
    explicit ButtonRoles(QWidget* window, QPushButton* defaultButton = nullptr, QPushButton* cancelButton = nullptr);
    void setDefaultButton(QPushButton* button) { m_default = button; }
    void setCancelButton(QPushButton* button) { m_cancel = button; }

private:
    static void press(QPushButton* button);

    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};

} // namespace quorvel::kit
