#include "platform/ui/ControlWidth.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace quorvel::ui {

namespace {

// The width of a text box whose text area takes textWidth pixels, as QLineEdit lays out its text.
int lineEditWidth(const QLineEdit* box, int textWidth)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins text = box->textMargins();
    const QMargins contents = box->contentsMargins();
    // QLineEdit keeps two pixels free at each side of its text, and its cursor takes one.
    const int inner = textWidth + 2 * 2 + 1 + text.left() + text.right() + contents.left() + contents.right();
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box->fontMetrics().height()), box)
        .width();
}

// The width of a combo box whose edit field shows textWidth pixels; the style draws a list's text one
// pixel inside the field at each side.
int comboWidth(const QComboBox* combo, int textWidth)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.rect = QRect(0, 0, 2 * textWidth + 100, combo->sizeHint().height());
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return textWidth + 2 + option.rect.width() - field.width();
}

// The width a label needs for a text, as QLabel measures its own.
int labelWidth(QLabel* label, const QString& text)
{
    const QString shown = label->text();
    label->setText(text);
    const int width = label->sizeHint().width();
    label->setText(shown);
    return width;
}

} // namespace

void showCharacters(QWidget* control, int characters)
{
    const QString sample(characters, QLatin1Char('X'));
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setMinimumContentsLength(characters);
        const int text = control->fontMetrics().horizontalAdvance(sample);
        control->setMinimumWidth(std::max(combo->minimumSizeHint().width(), comboWidth(combo, text)));
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(control))
        control->setMinimumWidth(lineEditWidth(box, control->fontMetrics().horizontalAdvance(sample)));
    else if (auto* label = qobject_cast<QLabel*>(control))
        control->setMinimumWidth(labelWidth(label, sample));
}

void fitCaption(QLabel* caption)
{
    caption->setMinimumWidth(caption->sizeHint().width());
}

} // namespace quorvel::ui
