#include "platform/xl/Preview.h"

#include "platform/runtime/Error.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>

namespace quorvel::xl {

namespace {

Q_LOGGING_CATEGORY(lcPreview, "quorvel.xl.preview")

// A failed save is ignored on purpose: the workbook is shown from a copy.
void logIgnored(const Error& e)
{
    qCInfo(lcPreview) << "save failed, shown from a copy:" << e.number() << e.description();
}

// Saves a copy of the workbook into a new file of the work folder; raises the save's error when even
// that fails (61 on a full disk), leaving no file.
QString saveCopy(const Workbook& book)
{
    const std::optional<QString> usable = sys::usableWorkFolder();
    if (!usable)
        throw Error(runtime::Error::PathFileAccessError,
                    QStringLiteral("No folder of the user's own can be made to save the workbook in."));
    const QString folder = *usable;
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Quorvel_XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        throw Error(xlErrMethodFailed,
                    QStringLiteral("A copy of the workbook cannot be saved in the folder %1.").arg(folder));
    const QString path = file.fileName();
    file.close();
    try {
        book.saveCopyAs(path);
    } catch (const Error&) {
        QFile::remove(path);
        throw;
    }
    return path;
}

bool leadsOutOfFolder(const QString& name)
{
    return name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name == QLatin1String(".") || name == QLatin1String("..");
}

QString showFile(Workbook& book, const QString& savedPath)
{
    const QString path = savedPath.isEmpty() ? saveCopy(book) : savedPath;
    if (sys::ShellOpen(path) != sys::ShellResult::Opened)
        throw NotShownError(path);
    return path;
}

} // namespace

QString Show(Workbook& book, const QString& path)
{
    QString saved;
    try {
        saved = book.saveAs(path);
    } catch (const Error& e) {
        logIgnored(e);
    }
    return showFile(book, saved);
}

QString Preview(Workbook& book, const QString& folder, const QString& name)
{
    QString saved;
    if (!folder.isEmpty() && !leadsOutOfFolder(name)) {
        try {
            saved = book.saveAs(QDir(folder).filePath(name));
        } catch (const Error& e) {
            logIgnored(e);
        }
    }
    book.setCaption(name);
    return showFile(book, saved);
}

QString Preview(Workbook& book, const QString& name)
{
    // A work folder that cannot be used is never saved in: the workbook is shown from a copy, which
    // then fails as well.
    return Preview(book, sys::usableWorkFolder().value_or(QString()), name);
}

} // namespace quorvel::xl
