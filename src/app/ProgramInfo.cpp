/*
 * Supplies the version text and the program folder, which Qt knows only once the application
 * object exists.
 */
#include "app/ProgramInfo.h"

#include <QCoreApplication>

namespace quorvel {

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace quorvel
