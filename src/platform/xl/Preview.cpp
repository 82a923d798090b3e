#include "platform/xl/Preview.h"

#include "platform/ui/ShellOpen.h"
#include "platform/xl/Workbook.h"

#include <QDir>

namespace quorvel::xl {

QString Preview(Workbook& book, const QString& folder, const QString& name)
{
    book.setCaption(name);
    const QString path = book.saveAs(QDir(folder).filePath(name));
    book.setCaption(name);
    if (ui::ShellOpen(path) != ui::ShellResult::Opened)
        throw Error(xlErrMethodFailed,
                    QStringLiteral("The workbook was saved as %1, but no program could show it.").arg(path));
    return path;
}

} // namespace quorvel::xl
