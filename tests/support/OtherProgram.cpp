/*
 * Runs a chosen test of this same executable in a second process, with extra environment variables
 * and, if asked, as another user. The two sides talk through standard output: the child prints
 * whole lines with Say, and the parent collects them in m_output through waitForLine and finish,
 * where LastSaid can pick out a value.
 */
#include "support/OtherProgram.h"

#include "support/OtherUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

bool CanActAsOtherUsers()
{
    if (!RunsAsRoot())
        return false;
    // Another user must reach this program: it, and every folder on its way, open to others.
    for (QString path = QCoreApplication::applicationFilePath();; path = QFileInfo(path).absolutePath()) {
        struct stat found;
        if (::stat(QFile::encodeName(path).constData(), &found) != 0 || !(found.st_mode & S_IXOTH))
            return false;
        // The parent of "/" is "/" again, so this ends the climb. For /b/t/run the paths checked
        // are /b/t/run, /b/t, /b and /.
        if (path == QStringLiteral("/"))
            return true;
    }
}

OtherProgram::OtherProgram(const QString& test, const QProcessEnvironment& added, const std::optional<UserIds>& user)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An added variable replaces an inherited one of the same name.
    environment.insert(added);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (user) {
        // In the new process, before the program starts: nothing of this user is left to it.
        m_process.setChildProcessModifier([ids = *user] {
            // The user id goes last: once root is given up, the groups can no longer be changed.
            // Exit code 111 then fails the check in finish().
            if (::setgroups(ids.groups.size(), ids.groups.data()) != 0 || ::setgid(ids.group) != 0 ||
                ::setuid(ids.uid) != 0)
                ::_exit(111);
            ::umask(ids.umask);
        });
    }
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    EXPECT_TRUE(m_process.waitForStarted(10000));
}

OtherProgram::~OtherProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool OtherProgram::waitForLine(const QString& start)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Lines already received are read before the state is checked, so the last words of an
        // ended process still count. Lines passed over stay in m_output, and a later call starts
        // after the match.
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output << line;
            if (line.startsWith(start))
                return true;
        }
        if (waited.elapsed() > 30000 || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(100);
    }
}

QStringList OtherProgram::finish()
{
    if (m_process.state() != QProcess::NotRunning) {
        EXPECT_TRUE(m_process.waitForFinished(60000));
    }
    while (m_process.canReadLine())
        m_output << QString::fromUtf8(m_process.readLine()).trimmed();
    // Takes a last line without a newline; the entry is empty when there is none.
    m_output << QString::fromUtf8(m_process.readAll()).trimmed();
    EXPECT_EQ(m_process.exitCode(), 0) << m_output.join('\n').toStdString();
    return m_output;
}

InOtherProgram::~InOtherProgram()
{
    for (const QString& text : dialogs.shown)
        Say(QStringLiteral("box: ") + OneLine(text));
}

QProcessEnvironment Variables(std::initializer_list<std::pair<const char*, QString>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), value);
    return environment;
}

// With "size 3" and "size 7" in the output, "size " gives "7"; without a match the result is a
// null string.
QString LastSaid(const QStringList& output, const QString& start)
{
    QString last;
    for (const QString& line : output)
        if (line.startsWith(start))
            last = line.mid(start.size());
    return last;
}

QString OneLine(QString text)
{
    // Backslashes are doubled first, or those added for line breaks would be doubled too.
    return text.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n");
}

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered in blocks, so without the flush a waiting parent would not see
    // the line.
    std::fflush(stdout);
}

bool WaitForFile(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 30000)
        QThread::msleep(1);
    // Looks once more, for a file that appeared just as the 30 seconds ran out. Only its existence
    // is checked, not that its content is complete.
    return QFile::exists(path);
}

} // namespace quorvel::test
