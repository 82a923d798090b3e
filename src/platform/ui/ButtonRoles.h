#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <initializer_list>

class QWidget;

namespace quorvel::ui {

// The keyboard roles of a window's buttons, the one way every window answers Enter and Escape:
//
//     new ui::ButtonRoles(this, cmdOK, cmdCancel);   // Enter presses OK, Escape presses Cancel
//     new ui::ButtonRoles(this);                     // neither key presses a button, nor closes a dialog
//     ui::keepEnter({grdUnits});                     // Enter opens the grid's dialog instead
//     ui::keepCellEditorKeys({txtGridEntry});        // Enter ends the cell edit instead, Escape presses nothing
//
// The keys reach the buttons before the focused control sees them, except that an open popup list (a combo
// box's drop-down) keeps both, Enter taking the choice and Escape closing the list, that a control which
// claims Enter for itself (a multi-line text, a control given to keepEnter) keeps it, and that the editor laid
// over a grid's cell keeps both (a GridEditor's editor by itself, another given to keepCellEditorKeys). They work
// whether or not the window is the active one. A button that is hidden or disabled does not answer; a role without a
// button swallows its key, so a dialog's own Enter and Escape handling never runs. A command button that has the focus
// takes Enter instead of the default button, in a window with or without one. The roles can move while the window is
// open; the button Enter presses is drawn as the default.
class ButtonRoles : public QObject {
    Q_OBJECT
public:
    explicit ButtonRoles(QWidget* window, QPushButton* defaultButton = nullptr, QPushButton* cancelButton = nullptr);

    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button) { m_cancel = button; }
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Presses the button of the key's role (Enter: the focused command button, else the default; Escape:
    // cancel) when it is visible and enabled, as a click on it would: the control that has the focus is left
    // first, and a leaving that it refuses ends the key there.
    void answer(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* enterButton() const;
    void drawDefault();

    QWidget* m_window;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
    QPointer<QPushButton> m_drawn;
};

// Enter stays in these controls (a grid that opens a dialog on it, a field whose key handler answers it) instead
// of pressing the window's default button.
void keepEnter(std::initializer_list<QWidget*> controls);

// Enter and Escape stay in these editors laid over a grid's cell: neither presses a button of the window, what
// the editor does with them is all they do.
void keepCellEditorKeys(std::initializer_list<QWidget*> editors);

} // namespace quorvel::ui
