#include "platform/ui/TextBox.h"

#include "platform/ui/ControlEvents.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QValidator>
#include <utility>

namespace quorvel::ui {

class TextBox::InputFilter : public QValidator {
public:
    explicit InputFilter(TextBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int& pos) const override
    {
        const std::optional<QString> filtered = m_box->filterInput(input, pos);
        if (!filtered)
            return Invalid;
        input = *filtered;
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
        m_lastAccepted.clear();
        // Input the filter refused whole without a key (a paste from a menu that KeyPress dropped) changed nothing.
        if (std::exchange(m_refusedWhole, false) && text == m_shown)
            return;
        m_shown = text;
        Q_EMIT Change();
    });
    // Where the next change will go: the line edit reports its caret and selection once a change is made.
    const auto noteSelection = [this] { m_changeStart = hasSelectedText() ? selectionStart() : cursorPosition(); };
    connect(this, &QLineEdit::cursorPositionChanged, this, noteSelection);
    connect(this, &QLineEdit::selectionChanged, this, noteSelection);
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
    if (m_pasting)
        return m_pasting->caret;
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

QString TextBox::taken(QString inserted, const QString& before, const QString& after, qsizetype oldSize, bool typed)
{
    const bool grows = before.size() + inserted.size() + after.size() > oldSize;
    if (!typed) {
        // A box of one line takes a paste up to its first line break: the first line of what was copied.
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            if (inserted[i] == u'\r' || inserted[i] == u'\n') {
                inserted.truncate(i);
                break;
            }
        }
        // Each character meets the handler as if typed after the ones passed before it.
        QString passed;
        const auto done = qScopeGuard([this] { m_pasting.reset(); });
        for (QChar c : std::as_const(inserted)) {
            m_pasting = Pasting{before + passed + after, static_cast<int>(before.size() + passed.size())};
            int code = c.unicode();
            Q_EMIT KeyPress(code);
            if (code != 0)
                passed += QChar(code);
        }
        inserted = passed;
    }
    const qsizetype kept = before.size() + after.size();
    if (m_maxLength > 0 && kept + inserted.size() > m_maxLength && grows)
        inserted.truncate(qMax<qsizetype>(0, m_maxLength - kept));
    return inserted;
}

void TextBox::setSelText(const QString& text)
{
    if (!m_filtering) {
        insert(text);
        return;
    }
    const QString shown = QLineEdit::text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = start + selectedText().size();
    const QString inserted = taken(text, shown.left(start), shown.mid(end), shown.size(), false);
    if (inserted.isEmpty() && start == end)
        return;
    // One step of its own for Ctrl+Z, as a paste of the line edit's own is.
    separateUndoStep();
    m_takenWhole = true;
    insert(inserted);
    m_takenWhole = false;
    separateUndoStep();
}

// The line edit ends its undo step when the caret moves: away and back, with the selection as it was.
void TextBox::separateUndoStep()
{
    const bool selected = hasSelectedText();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    const int caret = cursorPosition();
    if (QLineEdit::text().isEmpty())
        return;
    setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    if (selected)
        setSelection(start, length);
    else
        setCursorPosition(caret);
}

std::optional<QString> TextBox::filterInput(const QString& input, int& pos)
{
    if (!m_filtering || m_setByCode || m_takenWhole || input == m_shown || input == m_lastAccepted)
        return input;
    const QString& old = m_shown;
    // The line edit put what now stands from the start of the selection (or from where Backspace took the
    // caret) up to the caret it reports in place of what stood there; the text after the caret is the old
    // text's end.
    qsizetype start = qMin<qsizetype>(m_changeStart, pos);
    qsizetype end = pos;
    const qsizetype tail = input.size() - end;
    const bool seen = start >= 0 && end <= input.size() && old.size() - tail >= start &&
                      QStringView(input).left(start) == QStringView(old).left(start) &&
                      QStringView(input).right(tail) == QStringView(old).right(tail);
    if (!seen) {
        // A change made otherwise (an undo, a drop): what differs between the common start and end.
        start = 0;
        while (start < input.size() && start < old.size() && input[start] == old[start])
            ++start;
        qsizetype suffix = 0;
        while (suffix < input.size() - start && suffix < old.size() - start &&
               input[input.size() - 1 - suffix] == old[old.size() - 1 - suffix])
            ++suffix;
        end = input.size() - suffix;
    }
    const QString before = input.left(start);
    const QString after = input.mid(end);
    const QString inserted = taken(input.mid(start, end - start), before, after, old.size(), m_typing);
    const QString result = before + inserted + after;
    // A key's edit refused whole the line edit takes back itself, so that its undo history stays whole.
    if (result == old && m_keyEdit)
        return std::nullopt;
    pos = static_cast<int>(start + inserted.size());
    m_lastAccepted = result;
    m_refusedWhole = result == old;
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
    if (m_filtering && !isReadOnly() && event->matches(QKeySequence::Paste)) {
        // What the box takes of the paste goes in as one edit, which Ctrl+Z takes back whole.
        const QString pasted = QGuiApplication::clipboard()->text();
        if (!pasted.isEmpty() || hasSelectedText())
            setSelText(pasted);
        event->accept();
        return;
    }
    m_typing = outcome.typedCharacter;
    m_keyEdit = !event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo);
    if (outcome.replacement) {
        QLineEdit::keyPressEvent(outcome.replacement.get());
        event->setAccepted(outcome.replacement->isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }
    m_typing = false;
    m_keyEdit = false;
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

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the text selected elsewhere where it was pressed: as the box's other pastes, so that
    // what the box takes of it is one step for Ctrl+Z and the typing before it keeps its own.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_filtering && !isReadOnly() && event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        deselect();
        setSelText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

} // namespace quorvel::ui
