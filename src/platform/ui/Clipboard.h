#pragma once

#include <QPixmap>
#include <QString>

// The system clipboard, holding a text or a picture.
namespace quorvel::ui::Clipboard {

void Clear();
void SetText(const QString& text);
QString GetText();
// Puts a picture on the clipboard in place of what it held.
void SetData(const QPixmap& picture);
// The clipboard's picture; a null pixmap when it holds none.
QPixmap GetData();

} // namespace quorvel::ui::Clipboard
