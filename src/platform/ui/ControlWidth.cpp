/*
 * Works out how many pixels a control needs to show a text whole, and stores such widths as
 * minimum widths. widthToShow picks a measure by control type: text boxes and combo boxes turn the
 * text's advance into an outer width through their style, buttons and frames add up style metrics,
 * and labels and check boxes are asked for their own size hint. showsWhole goes the other way and
 * tests the present width. A control's longest length comes from its own limits or from a dynamic
 * property that showCharacters leaves on it, which shownCharacters reads back.
 */
#include "platform/ui/ControlWidth.h"

#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace quorvel::ui {

namespace {

// Where showCharacters keeps the length it was given.
constexpr char kShownCharacters[] = "shownCharacters";

// QLineEdit keeps two pixels free at each side of its text, and its cursor takes one.
constexpr int kLineEditTextMargins = 2 * 2 + 1;
// The style draws a list's text one pixel inside the edit field at each side.
constexpr int kComboTextMargins = 2;

// QLineEdit's own initStyleOption is protected, so the option is filled by hand. lineEditWidth and
// lineEditTextArea share it so that both directions assume the same frame.
QStyleOptionFrame lineEditOption(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    // A box without a frame gets line width 0, so that no frame is reckoned in for it.
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return option;
}

// The width of a text box whose text area takes textWidth pixels, as QLineEdit lays out its text.
int lineEditWidth(const QLineEdit* box, int textWidth)
{
    const QStyleOptionFrame option = lineEditOption(box);
    const QMargins text = box->textMargins();
    const QMargins contents = box->contentsMargins();
    // A text 100 pixels wide in a box with no extra margins gives 100 + 5 = 105; the style then
    // adds its frame around that.
    const int inner =
        textWidth + kLineEditTextMargins + text.left() + text.right() + contents.left() + contents.right();
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box->fontMetrics().height()), box)
        .width();
}

// The pixels of a text box's text area at its present width.
int lineEditTextArea(const QLineEdit* box)
{
    const QStyleOptionFrame option = lineEditOption(box);
    const QRect area =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
    return area.width() - kLineEditTextMargins;
}

QStyleOptionComboBox comboOption(const QComboBox* combo, const QRect& rect)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.rect = rect;
    return option;
}

// The part of the combo box left for text once the style has taken its frame and arrow, for the
// rectangle held in option. That need not be the combo's present size, which lets comboWidth try
// out a width.
int comboField(const QComboBox* combo, const QStyleOptionComboBox& option)
{
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

// The width of a combo box whose edit field shows textWidth pixels.
int comboWidth(const QComboBox* combo, int textWidth)
{
    // The trial rectangle is roomy, so the edit field does not collapse. What the style keeps for
    // frame and arrow is the trial width less the field: for a text of 100 the trial is 300, and
    // if the field came out as 270 the result is 100 + 2 + 30 = 132.
    const QStyleOptionComboBox option =
        comboOption(combo, QRect(0, 0, 2 * textWidth + 100, combo->sizeHint().height()));
    return textWidth + kComboTextMargins + option.rect.width() - comboField(combo, option);
}

// The width a label or a check or option box needs for a text, as it measures its own.
template <class Control>
int ownMeasure(const Control* control, const QString& text)
{
    // The text already shown needs no swap, so the control stays untouched.
    if (control->text() == text)
        return control->sizeHint().width();
    // The control is const only for the caller: it takes the other text for one measurement and
    // gets its own back before the return. Signals are blocked meanwhile, so that no slot sees the
    // passing text. The object itself must not have been defined const.
    auto* measured = const_cast<Control*>(control);
    const QSignalBlocker quiet(measured);
    const QString shown = measured->text();
    measured->setText(text);
    const int width = measured->sizeHint().width();
    measured->setText(shown);
    return width;
}

// A push button's caption with its margins and frame, as the style lays the button out, without the
// least width some styles give every button that has a caption.
int pushButtonWidth(const QPushButton* button, const QString& text)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const QStyle* style = button->style();
    // TextShowMnemonic leaves the access key's marker out of the width, so "&OK" measures as "OK".
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    width += style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    // The default indicator surrounds the button, hence twice its metric. An autoDefault button
    // needs the room even while it is not the default, as it can become so with the focus.
    if (button->autoDefault() || button->isDefault())
        width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
    if (button->menu())
        width += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
    return width;
}

// A frame's title with the frame's margins (and its check box), as QGroupBox measures its own.
int groupBoxWidth(const QGroupBox* box, const QString& title)
{
    const QFontMetrics metrics = box->fontMetrics();
    // The marker of the access key is not drawn, so it is removed from a copy of the title before
    // measuring.
    int width = metrics.horizontalAdvance(QString(title).remove(QLatin1Char('&')) + QLatin1Char(' '));
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
        width += box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                 box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
    }
    return box->style()->sizeFromContents(QStyle::CT_GroupBox, &option, QSize(width, metrics.height()), box).width();
}

} // namespace

QString ordinaryValue(int length)
{
    // The literal has 30 characters, as many as LongestShownValue; a greater length still gives
    // those 30. A length of 11 gives "Wuppertaler".
    return QStringLiteral("Wuppertaler Pumpenbau GmbH 123").left(length);
}

// The wider of the two samples counts, since in a proportional font neither must win: a single W
// is often wider than an X. The result replaces any minimum width set before, even a greater one.
void showCharacters(QWidget* control, int characters)
{
    control->setProperty(kShownCharacters, characters);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setMinimumContentsLength(characters);
    control->setMinimumWidth(std::max(widthToShow(control, QString(characters, QLatin1Char('X'))),
                                      widthToShow(control, ordinaryValue(characters))));
}

// The control's own limit goes before the length given to showCharacters. A text box with
// MaxLength 50 therefore reports 50 even after showCharacters(box, 12), while a combo box reports
// 12, because showCharacters sets its minimum contents length. A property never set converts to 0.
int shownCharacters(const QWidget* control)
{
    if (const auto* masked = qobject_cast<const MaskEdBox*>(control); masked && masked->MaxLength() > 0)
        return masked->MaxLength();
    if (const auto* box = qobject_cast<const TextBox*>(control); box && box->MaxLength() > 0)
        return box->MaxLength();
    if (const auto* combo = qobject_cast<const QComboBox*>(control); combo && combo->minimumContentsLength() > 0)
        return combo->minimumContentsLength();
    return control->property(kShownCharacters).toInt();
}

void showLongestValues(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        const int longest = shownCharacters(control);
        // Lengths of 12, 50 and 0 become 12, 30 and 30. For a text box with a MaxLength, a
        // narrower showCharacters has to come after this call, which would otherwise overwrite it.
        showCharacters(control, longest > 0 ? std::min(longest, LongestShownValue) : LongestShownValue);
    }
}

// Measures the entries present now, so call it once the list is filled, and again when longer ones
// are added. It starts from the present minimum and so only ever widens; an empty list keeps the
// width it has.
void showEntries(QComboBox* list)
{
    int width = list->minimumWidth();
    for (int i = 0; i < list->count(); ++i)
        width = std::max(width, widthToShow(list, list->itemText(i)));
    list->setMinimumWidth(width);
}

// Takes the text of the moment; a caption changed later needs another call. Qt keeps a widget's
// geometry within its minimum size, which is what makes a placed caption grow with its left edge
// fixed.
void fitCaption(QLabel* caption)
{
    caption->setMinimumWidth(caption->sizeHint().width());
}

// The order of the casts matters for buttons: QPushButton is a QAbstractButton too and must be
// caught first, leaving check and option boxes to ownMeasure. A control of no listed type gets the
// bare text width, with nothing added for frame or margins.
int widthToShow(const QWidget* control, const QString& text)
{
    const int advance = control->fontMetrics().horizontalAdvance(text);
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return comboWidth(combo, advance);
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return lineEditWidth(box, advance);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return ownMeasure(label, text);
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return pushButtonWidth(button, text);
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return groupBoxWidth(box, text);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return ownMeasure(button, text);
    return advance;
}

// Text boxes and combo boxes are judged by the inner area their style leaves at the present size:
// a text of 100 needs a combo field of at least 102. Others compare their outer width with
// widthToShow, which for a label or check box may swap its text for a moment.
bool showsWhole(const QWidget* control, const QString& text)
{
    const int advance = control->fontMetrics().horizontalAdvance(text);
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return comboField(combo, comboOption(combo, combo->rect())) >= advance + kComboTextMargins;
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return lineEditTextArea(box) >= advance;
    return control->width() >= widthToShow(control, text);
}

// section is a logical index, which stays with its column when the user moves columns.
int headerWidthToShow(const QHeaderView* header, int section)
{
    return header->sectionSizeHint(section);
}

} // namespace quorvel::ui
