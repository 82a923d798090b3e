#pragma once

class QWidget;

namespace quorvel {

// The Edit menu's commands on a control: a text box (QLineEdit, QPlainTextEdit, QTextEdit), a combo
// box, a picture box (a QLabel holding a picture) or a list box (QListWidget). Other controls are
// passed over. Cut, Paste and Delete only beep on a locked or disabled text or combo box. A text box of the
// program's takes Paste as it takes Ctrl+V: what its length leaves room for, as its KeyPress lets it pass.
void EditCopy(QWidget* control);
void EditCut(QWidget* control);
void EditPaste(QWidget* control);
void EditDelete(QWidget* control);

} // namespace quorvel
