#pragma once

#include "app/MdiChild.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include "app/Anchors.h"
#include "app/ErrorInfo.h"

#include <exception>
#include <tuple>

#include <QPushButton>
class QGroupBox;
class QLabel;
class QWidget;

namespace quorvel {

namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// Controls with their window's names (the objectName).
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption);
// A text box that starts disabled, with an input limit.
ui::TextBox* NewTextBox(QWidget* parent, const char* name, int maxLength);
// The list frame of an editor window: Frame1 with ConfigGrid and the buttons cmdAdd, cmdEdit and
// cmdDelete, in that order.
std::tuple<QGroupBox*, ui::FlexGrid*, QPushButton*, QPushButton*, QPushButton*>
NewEditorFrame(QWidget* parent, const QString& caption);

// Enter presses a window's default button and Escape its cancel button, as in a dialog; a button
// that is hidden or disabled does not answer. The roles can move while the window is open.
class ButtonRoles : public QObject {
    Q_OBJECT
public:
    explicit ButtonRoles(QWidget* window);

    void setDefaultButton(QPushButton* button) { m_default = button; }
    void setCancelButton(QPushButton* button) { m_cancel = button; }
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    static void press(QPushButton* button);

    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};

} // namespace quorvel
