#include "platform/sys/WorkFolder.h"

#include <QDir>
#include <QFile>

namespace quorvel::sys {

namespace {

QString& tempOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString tempFolder()
{
    return tempOverride().isEmpty() ? QDir::tempPath() : tempOverride();
}

void setTempFolder(const QString& folder)
{
    tempOverride() = folder;
}

QString workFolder()
{
    return tempFolder() + QStringLiteral("/Quorvel/Temp");
}

bool makeWorkFolder()
{
    return QDir().mkpath(workFolder());
}

QString makeTempFileName(const QString& folder, const QString& prefix)
{
    static quint32 counter = quint32(QDateTime::currentMSecsSinceEpoch());
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        const quint32 unique = ++counter % 0xFFFF + 1; // 1 to FFFF
        const QString path =
            folder + QLatin1Char('/') + prefix + QString::number(unique, 16).toUpper() + QStringLiteral(".tmp");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QDir(folder).exists())
            return QString();
    }
    return QString();
}

} // namespace quorvel::sys
