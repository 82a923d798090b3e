/*
 * Edits a grid cell through a text box or combo laid over it. open() loads the cell's text and
 * focuses the editor; losing the focus runs leave(), which writes the value back, hides the editor
 * and emits written. m_open is set between the two, so other focus losses do nothing.
 */
#include "platform/ui/GridEditor.h"

#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

namespace quorvel::ui {

// The editor is the QObject parent, so this object is deleted with it. Each constructor sets
// either m_text or m_combo, and later code branches on which is set.
GridEditor::GridEditor(FlexGrid* grid, TextBox* editor)
    : QObject(editor), m_grid(grid), m_text(editor), m_editor(editor)
{
    keepCellEditorKeys({editor});
    editor->hide();
    editor->setSelectAllOnFocus(true);
    connect(editor, &TextBox::LostFocus, this, &GridEditor::leave);
}

GridEditor::GridEditor(FlexGrid* grid, ComboBox* editor)
    : QObject(editor), m_grid(grid), m_combo(editor), m_editor(editor)
{
    keepCellEditorKeys({editor});
    editor->hide();
    connect(editor, &ComboBox::LostFocus, this, &GridEditor::leave);
}

QString GridEditor::value() const
{
    return m_text ? m_text->Text() : m_combo->Text();
}

void GridEditor::setValue(const QString& text)
{
    if (m_text) {
        m_text->setText(text);
        return;
    }
    // The match ignores case; a combo that is not editable gets index -1 when no entry matches.
    const int index = m_combo->findText(text, Qt::MatchFixedString);
    if (m_combo->isEditable() || index >= 0)
        m_combo->setText(text);
    else
        m_combo->setListIndex(-1);
}

void GridEditor::open(int maxLength)
{
    // Remembered because a click makes another cell current before LostFocus arrives.
    m_row = m_grid->Row();
    m_col = m_grid->Col();
    const QString text = m_grid->Text();
    setValue(clean ? clean(text) : text);
    if (m_text && maxLength > 0)
        m_text->setMaxLength(maxLength);
    place();
    m_open = true;
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void GridEditor::place()
{
    // The editor is a sibling of the grid, so the grid's position counts.
    const QPoint origin =
        m_grid->parentWidget() == m_editor->parentWidget()
            ? m_grid->pos()
            : m_editor->parentWidget()->mapFrom(m_grid->window(), m_grid->mapTo(m_grid->window(), QPoint()));
    const double left = pixelsToTwips(origin.x()) + m_grid->CellLeft();
    const double top = pixelsToTwips(origin.y()) + m_grid->CellTop() - 36;
    // With the grid at 0, CellTop 300 and row height 240, a text box starts at 264 and is 276
    // high, so it ends with the row at 540.
    const int height = m_combo ? heightTwips(m_combo) : m_grid->CellHeight() + 36;
    moveTwips(m_editor, left, top, m_grid->CellPaintedWidth(), height);
}

void GridEditor::leave()
{
    if (!m_open)
        return;
    if (mayLeave && !mayLeave()) {
        // m_open stays true, so the next focus loss asks again.
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Cleared before hiding, so a further LostFocus cannot write the value twice.
    m_open = false;
    const QString text = clean ? clean(value()) : value();
    m_grid->setTextMatrix(m_row, m_col, text);
    m_grid->fitColWidth(m_col);
    if (m_text)
        m_text->setText(QString());
    m_editor->hide();
    Q_EMIT written(m_row, m_col, text);
}

} // namespace quorvel::ui
