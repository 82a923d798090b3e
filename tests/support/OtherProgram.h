#pragma once

#include "support/AnsweringDialogs.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QStringList>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace quorvel::test {

// A user of the machine given by its numbers alone (no account is needed): its user id, its primary
// group, its other groups, and the umask its program runs with.
struct UserIds {
    uid_t uid = 0;
    gid_t group = 0;
    std::vector<gid_t> groups = {};
    mode_t umask = 022;
};

// True where a test may start programs as other users: it runs as root, and other users may run this
// test program.
bool CanActAsOtherUsers();

// Another program: this test program started again with one of its tests (a gtest filter), with
// variables added to its environment; as this user, or as another one.
class OtherProgram {
public:
    OtherProgram(const QString& test, const QProcessEnvironment& added, const std::optional<UserIds>& user = {});
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Waits until the program has said a line that starts with `start`; false after 30 s, or when the
    // program ended without it.
    bool waitForLine(const QString& start);
    // Waits for the program's end (the test fails unless it ends well); its output, all of it.
    QStringList finish();

private:
    QProcess m_process;
    QStringList m_output;
};

// What a test that runs as another program has: a folder of its own for its settings, and its boxes
// answered as closing them would, each said on its output as it ends ("box: " and its text on one
// line).
class InOtherProgram {
public:
    InOtherProgram() = default;
    ~InOtherProgram();
    InOtherProgram(const InOtherProgram&) = delete;
    InOtherProgram& operator=(const InOtherProgram&) = delete;

    TempFolder settings;
    AnsweringDialogs dialogs;
};

// Variables for an OtherProgram's environment.
QProcessEnvironment Variables(std::initializer_list<std::pair<const char*, QString>> variables);

// The last line of a program's output that starts with `start`, without it.
QString LastSaid(const QStringList& output, const QString& start);

// A box's text on one line of a program's output.
QString OneLine(QString text);

// Says a line on the program's output at once.
void Say(const QString& line);

// Waits until the file exists (another program made it); false after 30 s.
bool WaitForFile(const QString& path);

} // namespace quorvel::test
