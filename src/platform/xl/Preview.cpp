#include "platform/xl/Preview.h"

#include "platform/sys/WorkFolder.h"
#include "platform/ui/ShellOpen.h"
#include "platform/xl/Workbook.h"

#include <QDir>

namespace quorvel::xl {

QString Preview(Workbook& book, const QString& folder, const QString& name)
{
    book.setCaption(name);
    // The name comes from the data (a purchase order, a reference): it names a file in the
    // folder and never a way out of it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        throw Error(xlErrMethodFailed, QStringLiteral("\"%1\" cannot be the name of a file.").arg(name));
    const QString path = book.saveAs(QDir(folder).filePath(name));
    book.setCaption(name);
    if (ui::ShellOpen(path) != ui::ShellResult::Opened)
        throw Error(xlErrMethodFailed,
                    QStringLiteral("The workbook was saved as %1, but no program could show it.").arg(path));
    return path;
}

QString Preview(Workbook& book, const QString& name)
{
    return Preview(book, sys::workFolder(), name);
}

} // namespace quorvel::xl
