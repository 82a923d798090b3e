/*
 * Forks a child that runs a body under other user and group ids, joined to the test by two pipes,
 * one for each direction. After the fork each side has its own copy of the object, with m_read and
 * m_write set to its own pipe ends, so one line protocol serves both. The test then waits for the
 * exit code, or kills the child on destruction.
 */
#include "support/OtherUser.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

bool RunsAsRoot()
{
    return ::geteuid() == 0;
}

bool SetOwner(const QString& path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    // The owner comes first, because chown may clear set-user-ID and set-group-ID bits that the
    // mode asks for.
    return ::chown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

OtherUsersProgram::OtherUsersProgram(const User& user, mode_t umask,
                                     const std::function<void(OtherUsersProgram&)>& body)
{
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0)
        return;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        m_read = toChild[0];
        m_write = fromChild[1];
        // Nothing of the test's own open files: a lock of the test's is not held by the other program.
        const unsigned low = unsigned(std::min(m_read, m_write));
        const unsigned high = unsigned(std::max(m_read, m_write));
        // With pipe ends 4 and 7, this closes 3, then 5 to 6, then 8 and up; the conditions skip
        // empty ranges, which close_range rejects.
        if (low > 3)
            ::close_range(3, low - 1, 0);
        if (high > low + 1)
            ::close_range(low + 1, high - 1, 0);
        ::close_range(high + 1, ~0u, 0);
        // The user id goes last: once root is given up, the groups can no longer be set.
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
            ::setuid(user.uid) != 0)
            ::_exit(3);
        ::umask(umask);
        // Leaving through _exit keeps the child out of the test's own code, exit handlers and
        // destructors.
        try {
            body(*this);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_read = fromChild[0];
    m_write = toChild[1];
}

OtherUsersProgram::~OtherUsersProgram()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    for (int fd : {m_read, m_write})
        if (fd >= 0)
            ::close(fd);
}

QByteArray OtherUsersProgram::readLine(int fd)
{
    QByteArray line;
    char c;
    for (;;) {
        // One byte at a time, so that a later line stays in the pipe, where told() looks for it.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            return line;
        line.append(c);
    }
}

void OtherUsersProgram::say(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    (void)!::write(m_write, text.constData(), size_t(text.size()));
}

QByteArray OtherUsersProgram::hear()
{
    return readLine(m_read);
}

bool OtherUsersProgram::told()
{
    pollfd waiting{m_read, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
}

QByteArray OtherUsersProgram::heard()
{
    return readLine(m_read);
}

void OtherUsersProgram::tell(const QByteArray& line)
{
    say(line);
}

bool OtherUsersProgram::finish()
{
    if (m_child <= 0)
        return false;
    ::close(m_write);
    // The closed pipe ends a hear() still waiting in the body, so the waitpid below is not held up
    // by it.
    m_write = -1;
    int status = 0;
    const bool ended = ::waitpid(m_child, &status, 0) == m_child;
    m_child = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace quorvel::test
