#pragma once

class QLabel;
class QWidget;

// Widths of the control kit's controls taken from the font they show, where a layout or a design in
// twips would leave them too narrow for what they show.
namespace quorvel::ui {

// Keeps a control wide enough to show `characters` characters of its font whole, each as wide as a
// capital X (as Qt counts the characters a combo box shows), with its frame and margins: a text box,
// combo box or label that shows a value of that length. A layout gives it no less; a control placed
// where a design puts it grows to the right.
void showCharacters(QWidget* control, int characters);
// A caption placed where a design puts it grows to the right until its whole text shows.
void fitCaption(QLabel* caption);

} // namespace quorvel::ui
