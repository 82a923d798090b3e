#pragma once

#include <initializer_list>

class QComboBox;
class QHeaderView;
class QLabel;
class QString;
class QWidget;

// Widths of the control kit's controls taken from the font they show, where a layout or a design in
// twips would leave them too narrow for what they show. The one measure of whether a control shows a
// text whole: windows size their controls by it, and the tests of windows check them by it.
namespace quorvel::ui {

// Keeps a control wide enough to show `characters` characters of its font whole, each as wide as a
// capital X (as Qt counts the characters a combo box shows), and the ordinary value of that length,
// with its frame and margins: a text box, combo box or label that shows a value of that length. A
// layout gives it no less; a control placed where a design puts it grows to the right.
void showCharacters(QWidget* control, int characters);
// The length of the longest value a control is made to show: a text box's MaxLength (a masked box's
// mask), a combo box's minimum contents length, else what showCharacters gave it; 0 when none says.
int shownCharacters(const QWidget* control);
// The most characters a one-line box is made wide enough for; a longer value scrolls in its box.
inline constexpr int LongestShownValue = 30;
// A value of ordinary width with `length` characters (at most LongestShownValue): the start of a
// supplier's name and number, mixed capitals, small letters, blanks and digits.
QString ordinaryValue(int length);
// Keeps each control wide enough for its longest value (shownCharacters; a control that says none
// may hold any), at most LongestShownValue characters, as showCharacters does.
void showLongestValues(std::initializer_list<QWidget*> controls);
// Keeps a list wide enough for its widest entry, which is all a pick-only list shows; one placed where
// a design puts it grows to the right.
void showEntries(QComboBox* list);
// A caption placed where a design puts it grows to the right until its whole text shows.
void fitCaption(QLabel* caption);

// The width a control needs to show a text whole in its font: the edit field of a text box or combo
// box, a label (a caption or a value), the caption of a button, check box or option box, the title of a
// frame.
int widthToShow(const QWidget* control, const QString& text);
// Whether the control shows the text whole at its present width.
bool showsWhole(const QWidget* control, const QString& text);
// The width a column of a list needs to show its header caption whole.
int headerWidthToShow(const QHeaderView* header, int section);

} // namespace quorvel::ui
