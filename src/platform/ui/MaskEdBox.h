#pragma once

#include "platform/ui/TextBox.h"

namespace quorvel::ui {

// A text box with an input mask: "#" takes a digit, "A" and "a" a letter, every other mask character is
// a literal that stands in the text. Positions not filled in show as blanks. Whenever the box gets the
// focus, and when a click lands right of what is filled in, the caret goes to the first blank position,
// so typing starts there.
class MaskEdBox : public TextBox {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    QString Mask() const { return m_mask; }
    void setMask(const QString& mask);
    int MaxLength() const;
    void setMaxLength(int length);

    // The text with the mask's literals; setting it lays the characters into the mask's positions.
    QString Text() const override;
    void setText(const QString& text);
    // The text without the literals and without unfilled positions.
    QString ClipText() const;
    // The text as the box shows it without the focus (the article number's display form).
    QString FormattedText() const { return Text(); }

Q_SIGNALS:
    // A typed character did not fit the mask and was refused.
    void ValidationError(const QString& invalidText, int startPosition);

protected:
    bool acceptsTyped(QChar c) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static bool isPlaceholder(QChar c) { return c == u'#' || c == u'A' || c == u'a'; }
    // The first position of the mask not filled in; the first input position when all are filled.
    int firstFreePosition() const;
    QString m_mask;
};

} // namespace quorvel::ui
