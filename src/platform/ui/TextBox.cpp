#include "platform/ui/TextBox.h"

#include "platform/ui/ControlEvents.h"

#include <QValidator>

namespace quorvel::ui {

class TextBox::InputFilter : public QValidator {
public:
    explicit InputFilter(TextBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int& pos) const override
    {
        input = m_box->filterInput(input, pos);
        return Acceptable;
    }

private:
    TextBox* m_box;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    ControlEvents::finishClicksOverLeavingBoxes();
    QLineEdit::setMaxLength(32767);
    setValidator(new InputFilter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_shown = text;
        Q_EMIT Change();
    });
}

void TextBox::setText(const QString& text)
{
    m_setByCode = true;
    QLineEdit::setText(text);
    m_setByCode = false;
    m_shown = QLineEdit::text();
}

void TextBox::setMaxLength(int length)
{
    m_maxLength = length < 0 ? 0 : length;
}

QColor TextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void TextBox::setBackColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start)
{
    deselect();
    setCursorPosition(start);
}

void TextBox::setSelLength(int length)
{
    setSelection(SelStart(), length);
}

QString TextBox::filterInput(const QString& input, int& pos)
{
    if (!m_filtering || m_setByCode || input == m_shown || input == m_lastAccepted)
        return input;
    const QString& old = m_shown;
    int prefix = 0;
    while (prefix < input.size() && prefix < old.size() && input[prefix] == old[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < input.size() - prefix && suffix < old.size() - prefix &&
           input[input.size() - 1 - suffix] == old[old.size() - 1 - suffix])
        ++suffix;
    QString inserted = input.mid(prefix, input.size() - prefix - suffix);
    const int kept = prefix + suffix;
    if (!m_typing) {
        QString passed;
        for (QChar c : inserted) {
            int code = c.unicode();
            Q_EMIT KeyPress(code);
            if (code != 0)
                passed += QChar(code);
        }
        inserted = passed;
    }
    if (m_maxLength > 0 && kept + inserted.size() > m_maxLength && input.size() > old.size())
        inserted.truncate(qMax(0, m_maxLength - kept));
    const QString result = input.left(prefix) + inserted + input.right(suffix);
    pos = prefix + inserted.size();
    m_lastAccepted = result;
    return result;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    ControlEvents::Outcome outcome = ControlEvents::keyDownAndPress(
        event, [this](int& code, int shift) { Q_EMIT KeyDown(code, shift); },
        [this](int& ascii) { Q_EMIT KeyPress(ascii); });
    if (outcome.swallowed) {
        event->accept();
        return;
    }
    if (outcome.typedCharacter) {
        const QString typed = outcome.replacement ? outcome.replacement->text() : event->text();
        if (!acceptsTyped(typed.at(0))) {
            event->accept();
            return;
        }
    }
    m_typing = outcome.typedCharacter;
    if (outcome.replacement)
        QLineEdit::keyPressEvent(outcome.replacement.get());
    else
        QLineEdit::keyPressEvent(event);
    m_typing = false;
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    ControlEvents::keyUp(event, [this](int& code, int shift) { Q_EMIT KeyUp(code, shift); });
    QLineEdit::keyReleaseEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!ControlEvents::isControlFocusChange(event))
        return;
    if (m_selectAllOnFocus)
        selectAll();
    Q_EMIT GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (ControlEvents::isLeaving(this, event))
        Q_EMIT LostFocus();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

} // namespace quorvel::ui
