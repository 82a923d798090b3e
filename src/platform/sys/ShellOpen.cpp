#include "platform/sys/ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

namespace quorvel::sys {

namespace {

// The desktop's opener of files, xdg-open, answers at once with a failure when no program is
// registered for the type or the program cannot be started, but may also stay until the program
// it started ends. It runs in a shell that waits for it two seconds at most: a failure within that
// time is one; a program still running is taken as shown.
bool openFile(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    static const QString script = QStringLiteral(
        "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 & p=$!\n"
        "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do\n"
        "  kill -0 $p 2>/dev/null || { wait $p; exit $?; }\n"
        "  sleep 0.1\n"
        "done\n"
        "exit 0\n");
    QProcess shell;
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, opener, path});
    if (!shell.waitForFinished(10000))
        return true; // still waiting: something runs
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

class DesktopOpener final : public DocumentOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        return url.isLocalFile() ? openFile(url.toLocalFile()) : QDesktopServices::openUrl(url);
    }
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
