#pragma once

#include "support/OtherUser.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace quorvel::test {

// A program of the user is killed in a save of the database at the path, whose table t (a TEXT UNIQUE)
// holds the row 'saved': the row changed and 300 rows added, more than its page cache holds, so that
// the journal is synced and the database half written when it dies. `meanwhile` runs once the save has
// begun (its journal made). The journal stays beside the database.
void KillInASave(const User& user, const QString& path, const std::function<void()>& meanwhile = {});
// The same save, killed in its commit once the database's first page (its header) is written.
void KillOnceTheHeaderIsWritten(const User& user, const QString& path);
// The same save by the engine alone on its own file layer, as a program of an earlier version or the
// engine's own tool makes it: a journal without what the program adds.
void KillInAPlainSave(const User& user, mode_t umask, const QString& path);
// A program of the user opens the database (to read only, or to add the row) and says the rows of t in
// stored order and what the integrity check finds ("saved,y1 | ok"), or the error of its open or save
// ("3045: ...").
QByteArray OpensAndSaves(const User& user, const QString& path, const char* row);
QByteArray OpensToRead(const User& user, const QString& path);
// What a program of the user says that the system call returned (0, or the errno).
int AsUser(const User& user, const std::function<int()>& call);

} // namespace quorvel::test
