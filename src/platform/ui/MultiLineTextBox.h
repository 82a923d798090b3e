#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace quorvel::ui {

// A text box of several lines, with the events and properties of TextBox: Change on every change, also
// from code; MaxLength limiting what the user types or pastes; KeyPress seeing every typed or pasted
// character; Locked keeping the text readable and selectable but unchanged.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    // Lines are joined by CR LF, and MaxLength counts a line break as two characters.
    QString Text() const;
    void setText(const QString& text);
    int MaxLength() const { return m_maxLength; } // 0: no limit
    void setMaxLength(int length) { m_maxLength = length < 0 ? 0 : length; }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    QColor BackColor() const;
    void setBackColor(const QColor& colour);
    // Selection positions count a line break as one character.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    // Replaces the selection as a paste does: each character passes KeyPress, what does not fit MaxLength is left
    // out, and what goes in is one step for Ctrl+Z.
    void setSelText(const QString& text);

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const; // characters the user may still add in place of the selection

    int m_maxLength = 0;
};

} // namespace quorvel::ui
