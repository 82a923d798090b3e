#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace quorvel::test {

// A user of a test of several users: numeric ids, no entries of the system's user list needed.
struct User {
    uid_t uid;
    gid_t gid;                 // the primary group
    std::vector<gid_t> groups; // the other groups
};

// Two users of the group that shares a database (kSharedGroup), each with a primary group of its own,
// and one outside that group.
inline constexpr gid_t kSharedGroup = 61100;
inline const User kUserX{61001, 61001, {kSharedGroup}};
inline const User kUserY{61002, 61002, {kSharedGroup}};
inline const User kOutsider{61003, 61003, {}};

// True when the test may act as other users in a process forked from its own: it runs as root.
bool RunsAsRoot();

// Gives a file or folder an owner, a group and a mode (chown and chmod); false when it cannot.
bool SetOwner(const QString& path, uid_t uid, gid_t gid, mode_t mode);

// A program of another user: `body` runs in a child process of the test's own (forked, not started
// again) as that user, with the umask given, and talks with the test through two pipes, one line at a
// time: say() and hear() in the body, heard() and tell() in the test. The child ends when the body
// returns. It holds none of the test's open files (nor their locks).
//
//     OtherUsersProgram y(kUserY, 022, [&](OtherUsersProgram& me) {
//         auto db = db::Database::open(path);
//         me.say("open");
//         me.hear(); // until the test tells it to close
//     });
//     EXPECT_EQ(y.heard(), "open");
//     ...
//     y.tell("close");
class OtherUsersProgram {
public:
    OtherUsersProgram(const User& user, mode_t umask, const std::function<void(OtherUsersProgram&)>& body);
    // Kills the child when it has not ended.
    ~OtherUsersProgram();
    OtherUsersProgram(const OtherUsersProgram&) = delete;
    OtherUsersProgram& operator=(const OtherUsersProgram&) = delete;

    // In the body: a line to the test; the next line the test told (empty when it told nothing more);
    // whether the test has told a line that hear() has not read yet.
    void say(const QByteArray& line);
    QByteArray hear();
    bool told();

    // In the test: the next line the program said (empty when it ended without one); a line to the
    // program; waits for the program's end, true when it ended by itself with exit code 0.
    QByteArray heard();
    void tell(const QByteArray& line);
    bool finish();

private:
    static QByteArray readLine(int fd);

    pid_t m_child = -1;
    int m_read = -1;  // in the test: what the child says; in the child: what the test tells
    int m_write = -1; // the other way
};

} // namespace quorvel::test
