#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The grid rows of the projects by code, the supplier's own and the administrator's left out: " ",
// the code, " " + name, " " + operating company.
QStringList ProjectGridItems(db::Database& db);
// True when the table holds any row, the two special ones included.
bool AnyProjectRow(db::Database& db);

struct ProjectRecord {
    QString code;
    QString name;
    QString operating;
    QString budget; // empty for Null
};
std::optional<ProjectRecord> ReadProject(db::Database& db, const QString& code);
// True when opening the project asks for a password that is not empty (Null asks for one nobody has).
bool ProjectHasPassword(db::Database& db, const QString& code);

// The code of a new project: one more than the last row's number when no code is that text, else one
// more than the largest number of all codes. Raises db::Error when the codes cannot be read.
QString GetProjectcode(db::Database& db);

// What the editor saves. The budget as typed in the user's number format ("" for 0). The password is
// stored as its key, an empty one too (the project then opens with an empty password); an edit with
// keepPassword leaves the stored one as it is.
struct ProjectInput {
    QString name;
    QString operating;
    QString budget;
    QString password;
    bool keepPassword = false;
};
// Adds a project under a new code, in one transaction; returns the code. A refused statement raises
// db::Error after the rollback.
QString AddProject(db::Database& db, db::Workspace& wsp, const ProjectInput& input);
void UpdateProject(db::Database& db, db::Workspace& wsp, const QString& code, const ProjectInput& input);

// Why a project may not be deleted (empty: it may): "Administrator cannot be deleted" or "You cannot
// delete a project containing SPIR's".
QString ProjectDeleteRefusal(db::Database& db, const ProjectRecord& project);
bool DeleteProject(db::Database& db, const QString& code);

// The items of the editor's check, the last check's first (each followed by a line feed); focus
// receives the box of the last failed check: 1 name, 2 company, 3 budget, 4 verify password (0 none).
QString ProjectFieldProblems(const ProjectInput& input, const QString& verify, int& focus);

} // namespace quorvel
