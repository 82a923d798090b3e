/*
 * Passes texts and pictures to and from QGuiApplication's clipboard, fetched afresh in each call,
 * so nothing is kept here and the application object must exist first.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quorvel::ui::Clipboard {

void Clear()
{
    QGuiApplication::clipboard()->clear();
}

void SetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString GetText()
{
    return QGuiApplication::clipboard()->text();
}

void SetData(const QPixmap& picture)
{
    QGuiApplication::clipboard()->setPixmap(picture);
}

QPixmap GetData()
{
    return QGuiApplication::clipboard()->pixmap();
}

} // namespace quorvel::ui::Clipboard
