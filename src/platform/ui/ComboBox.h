#pragma once

#include <QColor>
#include <QComboBox>
#include <QSet>

namespace quorvel::ui {

// A combo box with a 32-bit number per item and the two list styles the windows use.
// Click fires when the user picks an item and whenever code sets ListIndex (or a Text that selects an
// item); Change fires when the text of an editable combo is typed or set by code.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum Style { Dropdown = 0, DropdownList = 2 }; // editable; pick-only

    explicit ComboBox(QWidget* parent = nullptr, Style style = Dropdown);

    Style ComboStyle() const { return isEditable() ? Dropdown : DropdownList; }
    void setComboStyle(Style style);

    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int NewIndex() const { return m_newIndex; } // index of the item added last, -1 when none
    qint32 ItemData(int index) const;
    void setItemData(int index, qint32 value);
    using QComboBox::setItemData;

    int ListIndex() const;
    void setListIndex(int index);
    // The text shown. Setting it on a pick-only list selects the item with that text (compared without
    // regard to case) and fails for a text the list does not hold.
    QString Text() const { return currentText(); }
    void setText(const QString& text);

    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    void showPopup() override;

    // While KeyUp runs: whether the key released typed its character when it went down (a key held with Ctrl
    // or Alt types none, whenever Ctrl or Alt is let go).
    bool KeyUpTyped() const { return m_releasedTyped; }

Q_SIGNALS:
    void Click();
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
    void wheelEvent(QWheelEvent* event) override;

private:
    void setIndexQuietly(int index);
    void wireEditor();

    int m_newIndex = -1;
    bool m_locked = false;
    bool m_quiet = false;
    QSet<int> m_typedKeys; // keys down that typed their character
    bool m_releasedTyped = false;
};

} // namespace quorvel::ui
