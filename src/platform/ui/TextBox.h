#pragma once

#include <QColor>
#include <QLineEdit>
#include <optional>

namespace quorvel::ui {

// The background of a field the user must fill in.
inline const QColor RequiredFieldColour(235, 240, 250);

// A one-line text box with the events and properties the windows' handlers use.
// Change fires on every change of the text, also when code sets it. MaxLength limits what the user
// types or pastes, not what code sets. KeyPress sees each typed character code and may change it or set
// it to 0 to drop it. Of pasted and dropped text the box takes the first line, which passes the same handler
// character by character; while a pasted character passes it, the box shows the text, caret and selection it
// would have had the characters before it been typed. A paste with Ctrl+V, Shift+Insert, Edit > Paste or the middle
// button (the text selected elsewhere) is one step for Ctrl+Z, however much of it the box takes.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // What the box holds as its value (a masked box: with its literals and blank positions).
    virtual QString Text() const { return m_pasting ? m_pasting->text : text(); }
    void setText(const QString& text);

    int MaxLength() const { return m_maxLength; } // 0: no limit
    void setMaxLength(int length);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const { return m_pasting ? 0 : static_cast<int>(selectedText().length()); }
    void setSelLength(int length);
    QString SelText() const { return m_pasting ? QString() : selectedText(); }
    // Replaces the selection as a paste does: what the box takes of the text goes in as one step for Ctrl+Z.
    void setSelText(const QString& text);

    // Selects the whole text whenever the box receives the focus.
    void setSelectAllOnFocus(bool on) { m_selectAllOnFocus = on; }

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void DblClick();

protected:
    // A masked box leaves length and pasted characters to its mask.
    void setInputFiltering(bool on) { m_filtering = on; }
    // Whether a typed character that passed KeyPress may go in; a refused one is dropped.
    virtual bool acceptsTyped(QChar) { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class InputFilter;
    friend class InputFilter;
    // What the line edit is to hold after a change; none for a key's edit refused whole, which it takes back.
    std::optional<QString> filterInput(const QString& input, int& pos);
    // What goes in of text put between before and after in place of what stood there, in a text that had oldSize
    // characters: a typed character as it is, a paste's first line as KeyPress passes it, as far as MaxLength
    // leaves room where the text grows.
    QString taken(QString inserted, const QString& before, const QString& after, qsizetype oldSize, bool typed);
    void separateUndoStep();

    int m_maxLength = 0;
    bool m_filtering = true;
    bool m_selectAllOnFocus = false;
    bool m_typing = false; // a typed character already passed KeyPress
    bool m_keyEdit = false; // a key other than undo or redo is changing the text
    bool m_setByCode = false;
    bool m_takenWhole = false;   // what goes in was taken already
    QString m_shown;             // the text before the change being validated
    QString m_lastAccepted;      // what the filter returned last, so its own re-validation passes
    bool m_refusedWhole = false; // the filter gave back the text as it was
    int m_changeStart = 0;       // the selection's start, or the caret, before the change being validated
    struct Pasting {
        QString text;
        int caret;
    };
    std::optional<Pasting> m_pasting; // the box as typed so far, while a pasted character passes KeyPress
};

} // namespace quorvel::ui
