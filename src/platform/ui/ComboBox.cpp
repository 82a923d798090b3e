/*
 * Separates what code does to a QComboBox from what the user does, so that events are raised at
 * defined points. List and index changes made by calls run with the box's signals blocked, and
 * setListIndex and setText then raise Click or Change themselves; the user's choice arrives
 * through activated and typing through textEdited. Key presses go through ControlEvents first,
 * whose outcome decides whether QComboBox gets the key, a replacement or nothing. The lock is
 * checked in the popup, key and wheel handlers and mirrored in the editor's read-only state.
 */
#include "platform/ui/ComboBox.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ControlEvents.h"

#include <QLineEdit>

namespace quorvel::ui {

ComboBox::ComboBox(QWidget* parent, Style style) : QComboBox(parent)
{
    ControlEvents::finishClicksOverLeavingBoxes();
    setComboStyle(style);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!m_quiet)
            Q_EMIT Click();
    });
}

void ComboBox::setComboStyle(Style style)
{
    // Read before the switch, since setEditable creates or drops the line edit that holds the
    // text.
    const QString text = currentText();
    setEditable(style == Dropdown);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        wireEditor();
        lineEdit()->setText(text);
    }
}

// textEdited reports the user's typing but not setText() calls, which is why setText raises Change
// itself. A box turned editable gets a new line edit, which has neither this connection nor the
// lock until they are applied here.
void ComboBox::wireEditor()
{
    QLineEdit* edit = lineEdit();
    connect(edit, &QLineEdit::textEdited, this, [this](const QString&) { Q_EMIT Change(); });
    edit->setReadOnly(m_locked);
}

void ComboBox::setIndexQuietly(int index)
{
    m_quiet = true;
    const bool blocked = blockSignals(true);
    setCurrentIndex(index);
    blockSignals(blocked);
    m_quiet = false;
}

void ComboBox::AddItem(const QString& text, int index)
{
    // Qt selects the first item put into an empty list-only box, and setting the index can
    // overwrite typed text, so both are saved. With item 2 selected, inserting at 1 moves the
    // selection to 3; inserting at 3 leaves it at 2.
    const int keep = currentIndex();
    const QString keepText = currentText();
    const bool blocked = blockSignals(true);
    if (index < 0 || index > count())
        index = count();
    insertItem(index, text);
    // The list gains an item; what is selected and shown stays as it was.
    setCurrentIndex(keep < 0 ? -1 : (keep >= index ? keep + 1 : keep));
    if (isEditable())
        lineEdit()->setText(keepText);
    blockSignals(blocked);
    m_newIndex = index;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw runtime::Error(runtime::Error::InvalidProcedureCall);
    const bool blocked = blockSignals(true);
    removeItem(index);
    blockSignals(blocked);
}

void ComboBox::Clear()
{
    const bool blocked = blockSignals(true);
    clear();
    blockSignals(blocked);
    m_newIndex = -1;
}

qint32 ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= count())
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex);
    return itemData(index, Qt::UserRole).toInt();
}

void ComboBox::setItemData(int index, qint32 value)
{
    if (index < 0 || index >= count())
        throw runtime::Error(runtime::Error::InvalidPropertyArrayIndex);
    QComboBox::setItemData(index, value, Qt::UserRole);
}

// Typed text that differs from the current item counts as no selection: with "Oak" current and
// "Oaks" in the editor the result is -1.
int ComboBox::ListIndex() const
{
    const int index = currentIndex();
    if (isEditable() && index >= 0 && itemText(index) != currentText())
        return -1;
    return index;
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw runtime::Error(runtime::Error::InvalidPropertyValue);
    setIndexQuietly(index);
    if (index < 0 && isEditable())
        lineEdit()->clear();
    // Selecting an item raises Click even when it was already current; -1 raises none.
    if (index >= 0)
        Q_EMIT Click();
}

void ComboBox::setText(const QString& text)
{
    if (isEditable()) {
        // Compared before setIndexQuietly, which may already put the new text in the editor and
        // hide the change.
        const bool changed = text != currentText();
        const int exact = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (exact >= 0)
            setIndexQuietly(exact);
        lineEdit()->setText(text);
        if (changed)
            Q_EMIT Change();
        return;
    }
    if (text.isEmpty() && currentIndex() < 0)
        return;
    // This match ignores case, so "oak" selects "Oak" and raises Click through setListIndex; the
    // editable branch needs the exact case and raises no Click.
    const int index = findText(text, Qt::MatchFixedString);
    if (index < 0)
        throw runtime::Error(runtime::Error::PropertyIsReadOnly);
    setListIndex(index);
}

void ComboBox::setLocked(bool locked)
{
    m_locked = locked;
    if (isEditable())
        lineEdit()->setReadOnly(locked);
}

QColor ComboBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void ComboBox::setBackColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

int ComboBox::SelStart() const
{
    if (!isEditable())
        return 0;
    const QLineEdit* edit = lineEdit();
    // Selecting moves the cursor to the far end: 3 characters from 2 leave it at 5, yet the start
    // must still read 2.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void ComboBox::setSelStart(int start)
{
    if (!isEditable())
        return;
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(start);
}

int ComboBox::SelLength() const
{
    return isEditable() ? lineEdit()->selectedText().length() : 0;
}

void ComboBox::setSelLength(int length)
{
    if (isEditable())
        lineEdit()->setSelection(SelStart(), length);
}

void ComboBox::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (ControlEvents::typesCharacter(event))
        m_typedKeys.insert(event->key());
    else
        m_typedKeys.remove(event->key());
    ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    if (outcome.swallowed) {
        event->accept();
        return;
    }
    // Tab and Backtab still pass, so the focus can leave a locked box.
    if (m_locked && !outcome.typedCharacter && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        // A locked list does not move its selection by key; the text box part is read-only already.
        if (!isEditable() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
            event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown || event->key() == Qt::Key_F4) {
            event->accept();
            return;
        }
    }
    if (m_locked && !isEditable() && outcome.typedCharacter) {
        event->accept();
        return;
    }
    if (!outcome.replacement) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // The base class answers the replacement, so its accepted state is copied back for Qt to
    // decide whether the original event goes on to the parent.
    QComboBox::keyPressEvent(outcome.replacement.get());
    event->setAccepted(outcome.replacement->isAccepted());
}

void ComboBox::keyReleaseEvent(QKeyEvent* event)
{
    // True only while the KeyUp handlers run, and only if this key's last press typed a character.
    m_releasedTyped = m_typedKeys.remove(event->key());
    ControlEvents::keyUp(event, [this](int& code, int shift) { Q_EMIT KeyUp(code, shift); });
    m_releasedTyped = false;
    QComboBox::keyReleaseEvent(event);
}

void ComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (ControlEvents::isControlFocusChange(event))
        Q_EMIT GotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (ControlEvents::isLeaving(this, event))
        Q_EMIT LostFocus();
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    if (m_locked)
        return;
    QComboBox::wheelEvent(event);
}

} // namespace quorvel::ui
