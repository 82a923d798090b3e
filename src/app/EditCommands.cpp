/*
 * Carries out copy, cut, paste and delete on the control it is handed, finding the control's kind
 * at run time by qobject_cast. Each command first replaces a combo's inner line edit by the combo
 * itself; all but copy then stop at a read-only or disabled text or combo box, and one branch per
 * kind does the work. Text boxes go through a small wrapper that gives the three Qt text classes
 * one interface of text, start and length. Cut runs the copy command before it removes anything,
 * so the selection is still there to be copied.
 */
#include "app/EditCommands.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace quorvel {

namespace {

// VB's Trim: blanks only, at both ends.
QString trimBlanks(const QString& text)
{
    // b and e bound the part that is kept, e exclusive. The second loop stops at b, so a text of
    // three blanks ends with b = e = 3 and gives "". Tabs and line breaks stay.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

// Null for a label without a picture, so copy and cut pass over it. Paste casts to QLabel itself,
// because an empty label must be able to take a picture.
QLabel* pictureBox(QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(control);
    return label && !label->pixmap().isNull() ? label : nullptr;
}

// A text or combo box that may not be changed: the command only beeps.
bool refused(QWidget* control)
{
    // A combo that is not editable never counts as locked, but it is still refused when disabled.
    // Labels and lists return false before the enabled test is reached.
    bool locked = false;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        locked = edit->isReadOnly();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        locked = plain->isReadOnly();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        locked = rich->isReadOnly();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        locked = combo->isEditable() && combo->lineEdit() && combo->lineEdit()->isReadOnly();
    else
        return false;
    if (locked || !control->isEnabled()) {
        ui::Beep();
        return true;
    }
    return false;
}

// The text, selection and cursor of a one- or multi-line text box, edited alike.
struct TextBox {
    // Must be a control that isTextBox accepts: the methods fall back to QTextEdit and use that
    // last cast without testing it for null.
    QWidget* control;
    QString text() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(control))
            return e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(control))
            return p->toPlainText();
        return qobject_cast<QTextEdit*>(control)->toPlainText();
    }
    // For the multi-line boxes only, as a QLineEdit has no QTextCursor; callers deal with the line
    // edit first. The cursor returned is a copy, so a moved position or selection shows in the box
    // only after setCursor.
    QTextCursor cursor() const
    {
        if (auto* p = qobject_cast<QPlainTextEdit*>(control))
            return p->textCursor();
        return qobject_cast<QTextEdit*>(control)->textCursor();
    }
    void setCursor(const QTextCursor& c) const
    {
        if (auto* p = qobject_cast<QPlainTextEdit*>(control))
            p->setTextCursor(c);
        else
            qobject_cast<QTextEdit*>(control)->setTextCursor(c);
    }
    QString selectedText() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(control))
            return e->selectedText();
        // Goes through the fragment because QTextCursor::selectedText() would give Unicode
        // paragraph separators in place of line feeds.
        return cursor().selection().toPlainText();
    }
    // Start and length of the selection, or the cursor and 0.
    std::pair<int, int> selection() const
    {
        // selectionStart() is -1 in a line edit without a selection, hence the cursor position in
        // that case.
        if (auto* e = qobject_cast<QLineEdit*>(control))
            return e->hasSelectedText() ? std::pair{e->selectionStart(), static_cast<int>(e->selectedText().size())}
                                        : std::pair{e->cursorPosition(), 0};
        const QTextCursor c = cursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }
    void setText(const QString& t) const
    {
        if (auto* e = qobject_cast<QLineEdit*>(control))
            e->setText(t);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
            p->setPlainText(t);
        else
            qobject_cast<QTextEdit*>(control)->setPlainText(t);
    }
    void replaceSelection(const QString& t) const
    {
        // A box of the program's takes the text as a paste of its own: what it takes is one step for Ctrl+Z.
        if (auto* box = qobject_cast<ui::TextBox*>(control)) {
            box->setSelText(t);
            return;
        }
        if (auto* box = qobject_cast<ui::MultiLineTextBox*>(control)) {
            box->setSelText(t);
            return;
        }
        if (auto* e = qobject_cast<QLineEdit*>(control)) {
            e->insert(t);
            return;
        }
        // insertText replaces the selection if there is one and otherwise inserts at the cursor,
        // as QLineEdit::insert does above.
        QTextCursor c = cursor();
        c.insertText(t);
        setCursor(c);
    }
    // Removes count characters at start and leaves the cursor there.
    void remove(int start, int count) const
    {
        // setText moves the cursor to the end of the line, so it has to be put back at start
        // afterwards.
        if (auto* e = qobject_cast<QLineEdit*>(control)) {
            QString t = e->text();
            t.remove(start, count);
            e->setText(t);
            e->setCursorPosition(start);
            return;
        }
        QTextCursor c = cursor();
        // The first call sets anchor and position together, the second moves only the position:
        // start 2 and count 3 select characters 2 to 4.
        c.setPosition(start);
        c.setPosition(start + count, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        setCursor(c);
    }
};

bool isTextBox(QWidget* control)
{
    return qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
           qobject_cast<QTextEdit*>(control);
}

// The combo box of an editable combo's line edit, so the command works on the combo as a whole.
QWidget* controlOf(QWidget* control)
{
    // Only the combo's own edit line is mapped. A null control fails the cast and comes back as
    // null, so the commands can test for it after this call.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            return combo;
    return control;
}

} // namespace

void EditCopy(QWidget* control)
{
    control = controlOf(control);
    if (!control)
        return;
    // Cleared before the kind is known, so a label without a picture or a list without a current
    // item puts nothing in its place.
    ui::Clipboard::Clear();
    if (isTextBox(control))
        ui::Clipboard::SetText(TextBox{control}.selectedText());
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        ui::Clipboard::SetText(combo->currentText());
    else if (QLabel* picture = pictureBox(control))
        ui::Clipboard::SetData(picture->pixmap());
    else if (auto* list = qobject_cast<QListWidget*>(control); list && list->currentItem())
        ui::Clipboard::SetText(list->currentItem()->text());
}

void EditCut(QWidget* control)
{
    control = controlOf(control);
    if (!control || refused(control))
        return;
    // Comes after the refusal, so a locked box leaves the clipboard alone, and before the removal,
    // which would take away what is to be copied.
    EditCopy(control);
    if (isTextBox(control)) {
        const TextBox box{control};
        const auto [start, length] = box.selection();
        const QString text = box.text();
        // The trim covers the whole remaining text, not just the seam: cutting "green" (start 4,
        // length 5) from "red green" leaves "red ", which becomes "red".
        box.setText(trimBlanks(text.left(start) + text.mid(start + length)));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only an editable combo loses text; with a fixed list the entry has been copied and stays
        // selected.
        if (combo->isEditable() && combo->lineEdit()) {
            QLineEdit* edit = combo->lineEdit();
            const QString text = edit->text();
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int length = static_cast<int>(edit->selectedText().size());
            combo->setEditText(trimBlanks(text.left(start) + text.mid(start + length)));
        }
    } else if (QLabel* picture = pictureBox(control)) {
        picture->setPixmap(QPixmap());
    } else if (auto* list = qobject_cast<QListWidget*>(control); list && list->currentItem()) {
        // takeItem hands the item over to the caller, so it must be deleted here or it would leak.
        delete list->takeItem(list->currentRow());
    }
}

void EditPaste(QWidget* control)
{
    control = controlOf(control);
    if (!control || refused(control))
        return;
    if (isTextBox(control)) {
        TextBox{control}.replaceSelection(ui::Clipboard::GetText());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo has its whole text replaced, not just the selection. In a fixed list
        // setCurrentText selects the entry with that text and changes nothing when there is none.
        if (combo->isEditable())
            combo->setEditText(ui::Clipboard::GetText());
        else
            combo->setCurrentText(ui::Clipboard::GetText());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A null pixmap leaves the label as it is, so pasting without a picture does not wipe the
        // one it shows.
        const QPixmap picture = ui::Clipboard::GetData();
        if (!picture.isNull())
            label->setPixmap(picture);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->addItem(ui::Clipboard::GetText());
    }
}

// Works on text only: fixed-list combos, pictures and list boxes are left unchanged. Without a
// selection the character after the cursor goes, and at the end of the text nothing does.
void EditDelete(QWidget* control)
{
    control = controlOf(control);
    if (!control || refused(control))
        return;
    if (isTextBox(control)) {
        const TextBox box{control};
        const auto [start, length] = box.selection();
        if (length > 0)
            box.remove(start, length);
        else if (!box.text().isEmpty() && start < box.text().size())
            box.remove(start, 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable() && combo->lineEdit()) {
        QLineEdit* edit = combo->lineEdit();
        if (edit->hasSelectedText()) {
            edit->del();
        } else if (!edit->text().isEmpty() && edit->cursorPosition() < edit->text().size()) {
            const int at = edit->cursorPosition();
            edit->del();
            edit->setCursorPosition(at);
        }
    }
}

} // namespace quorvel
