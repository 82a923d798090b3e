/*
 * Lets a text box take only characters that fit a mask of digits, letters and literals. The mask
 * is kept as given for the checks here and translated into Qt's own notation for the line edit.
 * Character i of the shown text stands for character i of the mask, and the caret rules, the check
 * of typed characters and the text without literals all rest on that match.
 */
#include "platform/ui/MaskEdBox.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace quorvel::ui {

namespace {

// Qt's input-mask notation for a mask: placeholders become optional digit or letter positions, every
// literal is escaped, and unfilled positions show a blank.
QString qtInputMask(const QString& mask)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    QString result;
    for (QChar c : mask) {
        if (c == u'#')
            result += u'0';
        else if (c == u'A' || c == u'a')
            result += u'a';
        else {
            if (special.contains(c))
                result += u'\\';
            result += c;
        }
    }
    // The part after the semicolon makes a space the blank character, which firstFreePosition and
    // ClipText look for. The mask "#N#" comes out as "0\N0; ".
    return result + QStringLiteral("; ");
}

} // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : TextBox(parent) {}

bool MaskEdBox::acceptsTyped(QChar c)
{
    if (m_mask.isEmpty())
        return true;
    // Typing replaces a selection, so the check starts there, and literals are stepped over: in
    // "##-##" with the caret at 2, "5" is tested against position 3. Past the last placeholder
    // nothing fits.
    int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    while (pos < m_mask.size() && !isPlaceholder(m_mask[pos]))
        ++pos;
    const bool fits = pos < m_mask.size() && (m_mask[pos] == u'#' ? c.isDigit() : c.isLetter());
    if (!fits)
        Q_EMIT ValidationError(Text(), pos);
    return fits;
}

int MaskEdBox::firstFreePosition() const
{
    const QString shown = Text();
    int firstInput = -1;
    for (int i = 0; i < m_mask.size(); ++i) {
        if (!isPlaceholder(m_mask[i]))
            continue;
        // With the mask "##-##" and only "12" filled in, this gives 3.
        if (i >= shown.size() || shown[i] == u' ')
            return i;
        if (firstInput < 0)
            firstInput = i;
    }
    return qMax(firstInput, 0);
}

void MaskEdBox::focusInEvent(QFocusEvent* event)
{
    TextBox::focusInEvent(event);
    if (!m_mask.isEmpty() && event->reason() != Qt::MouseFocusReason && !hasSelectedText())
        setCursorPosition(firstFreePosition());
}

void MaskEdBox::mousePressEvent(QMouseEvent* event)
{
    TextBox::mousePressEvent(event);
    if (!m_mask.isEmpty() && !hasSelectedText() && cursorPosition() > firstFreePosition())
        setCursorPosition(firstFreePosition());
}

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    setInputFiltering(mask.isEmpty());
    setInputMask(mask.isEmpty() ? QString() : qtInputMask(mask));
    if (mask.isEmpty())
        QLineEdit::setMaxLength(32767);
}

int MaskEdBox::MaxLength() const
{
    return m_mask.isEmpty() ? TextBox::MaxLength() : m_mask.size();
}

void MaskEdBox::setMaxLength(int length)
{
    // With a mask the mask's own length rules.
    if (m_mask.isEmpty())
        TextBox::setMaxLength(length);
}

QString MaskEdBox::Text() const
{
    // displayText keeps literals and blanks, where Qt's text() drops the blanks and would shift
    // positions.
    return m_mask.isEmpty() ? TextBox::Text() : displayText();
}

void MaskEdBox::setText(const QString& text)
{
    TextBox::setText(text);
}

QString MaskEdBox::ClipText() const
{
    const QString shown = Text();
    if (m_mask.isEmpty())
        return shown;
    QString clip;
    for (int i = 0; i < m_mask.size() && i < shown.size(); ++i)
        if (isPlaceholder(m_mask[i]) && shown[i] != u' ')
            clip += shown[i];
    return clip;
}

} // namespace quorvel::ui
