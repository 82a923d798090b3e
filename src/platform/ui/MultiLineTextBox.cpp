/*
 * Holds line breaks as single line feeds, while callers read and measure the text with CR LF.
 * Typed keys pass through keyPressEvent(), where the handlers may change or swallow them before
 * the space left is checked. Pasted and dropped text goes through insertFromMimeData() to
 * setSelText(), which filters it character by character. Both paths ask room() what still fits;
 * setText() does not, so code may exceed the limit.
 */
#include "platform/ui/MultiLineTextBox.h"

#include "platform/ui/ControlEvents.h"

#include <QMimeData>
#include <QTextBlock>
#include <climits>

namespace quorvel::ui {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    ControlEvents::finishClicksOverLeavingBoxes();
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

QString MultiLineTextBox::Text() const
{
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void MultiLineTextBox::setText(const QString& text)
{
    QString plain = text;
    // CR LF goes first: replacing lone CRs first would turn each pair into two line breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}

QColor MultiLineTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void MultiLineTextBox::setBackColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

int MultiLineTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void MultiLineTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, start, static_cast<int>(Text().size())));
    setTextCursor(cursor);
}

int MultiLineTextBox::SelLength() const
{
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

void MultiLineTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // Puts the anchor at the start, from where KeepAnchor extends the selection; a negative length
    // is raised to start and selects nothing.
    cursor.setPosition(start);
    cursor.setPosition(qBound(start, start + length, static_cast<int>(Text().size())), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int MultiLineTextBox::room() const
{
    if (m_maxLength == 0)
        return INT_MAX;
    // selectedText() marks a line break with U+2029, widened here to match Text(). With a limit of
    // 10, a text of 6 and 4 of them selected, 10 - (6 - 4) leaves 8. The result is negative when
    // code has set a longer text.
    const QString selected = textCursor().selectedText().replace(QChar(0x2029), QStringLiteral("\r\n"));
    return m_maxLength - static_cast<int>(Text().size() - selected.size());
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event)
{
    const ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    if (outcome.swallowed || (!isReadOnly() && outcome.typedCharacter && room() < 1)) {
        event->accept();
        return;
    }
    // A line break counts as two characters, as the stored text holds CR LF.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With room for one character a letter still goes in, but Enter is dropped.
    if (newLine && !isReadOnly() && room() < 2) {
        event->accept();
        return;
    }
    if (!outcome.replacement) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QPlainTextEdit::keyPressEvent(outcome.replacement.get());
    // Qt looks at the original event to decide whether the parent widget gets the key, so the
    // replacement's answer is copied back.
    event->setAccepted(outcome.replacement->isAccepted());
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        setSelText(source->text());
}

void MultiLineTextBox::setSelText(const QString& pasted)
{
    QString text = pasted;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // What does not fit is left out; a line break takes two characters of the room, as the stored text holds CR LF.
    int space = room();
    QString passed;
    for (QChar c : std::as_const(text)) {
        int code = c.unicode();
        Q_EMIT KeyPress(code);
        if (code == 0)
            continue;
        const int width = code == '\n' ? 2 : 1;
        // Stops rather than skips, so that no narrower character further on slips in: with a space
        // of 3, "a", a break and "b" give "a" and the break (1 + 2).
        if (width > space)
            break;
        space -= width;
        passed += QChar(code);
    }
    // One step of its own for Ctrl+Z, apart from what was typed before.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(passed);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void MultiLineTextBox::keyReleaseEvent(QKeyEvent* event)
{
    ControlEvents::keyUp(event, [this](int& code, int shift) { Q_EMIT KeyUp(code, shift); });
    QPlainTextEdit::keyReleaseEvent(event);
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event)
{
    // The base class goes first, so that a GotFocus handler finds its focus handling done.
    QPlainTextEdit::focusInEvent(event);
    if (ControlEvents::isControlFocusChange(event))
        Q_EMIT GotFocus();
}

void MultiLineTextBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (ControlEvents::isLeaving(this, event))
        Q_EMIT LostFocus();
}

} // namespace quorvel::ui
