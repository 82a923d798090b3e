/*
 * Reads the whole log from the path that ImportLog itself derives from the imported file's name.
 */
#include "support/ImportLogFile.h"

#include "app/ImportLog.h"

#include <QFile>

namespace quorvel::test {

QString ReadImportLog(const QString& importedFile)
{
    QFile file(ImportLog::pathFor(importedFile));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace quorvel::test
