#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// A project as the login and password windows list it.
struct ProjectChoice {
    QString code;
    QString name;
    QVariant lastOpened;
};

// The projects the login offers after "Administrator", in stored order: every project but the
// supplier's own ("####") and the administrator's ("@@@@").
QList<ProjectChoice> LoginProjects(db::Database& db);
// The projects the password window offers, by code: the administrator's row as it is named with the
// code "-", every other but the supplier's own.
QList<ProjectChoice> PasswordProjects(db::Database& db);
// The entry of the login list to select: the one opened last; -1 when none has been opened.
int LastOpenedIndex(const QList<ProjectChoice>& projects);

enum class ProjectLogin { NoProject, WrongPassword, Accepted };
// Checks a typed password against the project's stored key. A password an older database stored as
// typed is compared as it stands and, when it matches, replaced by its key. A project whose password is
// Null opens to no password.
ProjectLogin CheckProjectPassword(db::Database& db, db::Workspace& wsp, const QString& code, const QString& typed);

// Stores the key of the password (a bar in it stands for a blank, as in every stored text), in one
// transaction. False when no project has the code.
bool SetProjectPassword(db::Database& db, db::Workspace& wsp, const QString& code, const QString& password);

// Records the time of a login in the project, in one transaction.
void RecordProjectOpened(db::Database& db, db::Workspace& wsp, const QString& code, const QDateTime& when);

} // namespace quorvel
