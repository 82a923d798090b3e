#include "platform/sys/ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel::sys {

namespace {

class DesktopOpener final : public DocumentOpener {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DocumentOpener* g_opener = nullptr;

} // namespace

DocumentOpener& documentOpener()
{
    static DesktopOpener desktop;
    return g_opener ? *g_opener : desktop;
}

DocumentOpener* setDocumentOpener(DocumentOpener* opener)
{
    DocumentOpener* previous = g_opener;
    g_opener = opener;
    return previous;
}

QUrl documentUrl(const QString& fileOrLink)
{
    const QString text = fileOrLink.trimmed();
    if (text.isEmpty())
        return QUrl();
    // A scheme has two letters at least, so "C:\..." stays a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    if (info.isFile() && info.isExecutable())
        return true;
    static const QStringList programTypes = {
        QStringLiteral("exe"),      QStringLiteral("com"), QStringLiteral("bat"),     QStringLiteral("cmd"),
        QStringLiteral("msi"),      QStringLiteral("scr"), QStringLiteral("pif"),     QStringLiteral("vbs"),
        QStringLiteral("ps1"),      QStringLiteral("jar"), QStringLiteral("desktop"), QStringLiteral("sh"),
        QStringLiteral("appimage"),
    };
    return programTypes.contains(info.suffix(), Qt::CaseInsensitive);
}

ShellResult ShellOpen(const QString& fileOrLink)
{
    const QUrl url = documentUrl(fileOrLink);
    if (!url.isValid() || url.isEmpty())
        return ShellResult::NotOpened;
    if (url.isLocalFile() && isExecutableFile(url.toLocalFile()))
        return ShellResult::RefusedExecutable;
    return documentOpener().openUrl(url) ? ShellResult::Opened : ShellResult::NotOpened;
}

} // namespace quorvel::sys
