/*
 * Lists projects for the login and password windows, checks and sets project passwords, and
 * records when a project was opened. Passwords are written as key texts made by the PasswordKey
 * functions; a plain text found in the table is still accepted and converted at the first login
 * that matches it. Both ways of writing a password go through storeKey, which expects a finished
 * key. The two special codes "####" and "@@@@" are treated differently by each list.
 */
#include "tables/ProjectPasswordStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/sys/PasswordKey.h"

namespace quorvel {

namespace {

const QString kSupplierProject = QStringLiteral("####");
const QString kAdministrator = QStringLiteral("@@@@");

// Takes the key, not the password. A code without a project updates no row and raises nothing, so
// callers confirm first that the project exists.
void storeKey(db::Database& db, db::Workspace& wsp, const QString& code, const QString& key)
{
    db::TransactionGuard transaction(wsp);
    db.execute(QStringLiteral("UPDATE PROJECT SET [PASSWORDPROJ] = ? WHERE [PROJECTCODE] = ?"),
               QVariantList{key, code});
    transaction.commit();
}

} // namespace

QList<ProjectChoice> LoginProjects(db::Database& db)
{
    QList<ProjectChoice> projects;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("Project")); !rs.eof(); rs.moveNext()) {
        const QString code = NullToString(rs.field(QStringLiteral("ProjectCode")));
        if (code == kSupplierProject || code == kAdministrator)
            continue;
        projects.append({code, NullToString(rs.field(QStringLiteral("ProjectName"))),
                         rs.field(QStringLiteral("LastOpened"))});
    }
    return projects;
}

QList<ProjectChoice> PasswordProjects(db::Database& db)
{
    QList<ProjectChoice> projects;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM PROJECT ORDER BY PROJECTCODE ASC"));
         !rs.eof(); rs.moveNext()) {
        const QString code = NullToString(rs.field(QStringLiteral("ProjectCode")));
        if (code == kSupplierProject)
            continue;
        // The last opening time is left empty here, so LastOpenedIndex finds nothing in this list;
        // it is meant for the one from LoginProjects.
        projects.append({code == kAdministrator ? QStringLiteral("-") : code,
                         NullToString(rs.field(QStringLiteral("ProjectName"))), QVariant()});
    }
    return projects;
}

int LastOpenedIndex(const QList<ProjectChoice>& projects)
{
    int index = -1;
    QDateTime latest;
    for (int i = 0; i < projects.size(); ++i) {
        const QDateTime when = projects[i].lastOpened.toDateTime();
        // Projects never opened give an invalid time and are skipped. The strict comparison keeps
        // the earlier entry on a tie: for the times none, 09:00, 09:00 the result is 1.
        if (when.isValid() && (!latest.isValid() || when > latest)) {
            latest = when;
            index = i;
        }
    }
    return index;
}

ProjectLogin CheckProjectPassword(db::Database& db, db::Workspace& wsp, const QString& code, const QString& typed)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT PASSWORDPROJ FROM PROJECT WHERE PROJECTCODE = ?"), {code});
    if (rs.eof())
        return ProjectLogin::NoProject;
    const QVariant stored = rs.field(0);
    if (IsNull(stored))
        return ProjectLogin::WrongPassword;
    const QString text = stored.toString();
    // This test must come before the plain comparison; otherwise typing the stored key text itself
    // would open the project.
    if (sys::IsPasswordKeyText(text))
        return sys::PasswordMatchesKeyText(typed, text) ? ProjectLogin::Accepted : ProjectLogin::WrongPassword;
    if (text != typed)
        return ProjectLogin::WrongPassword;
    // Only now is the typed text known to be right, so the key can be made from it. If the write
    // is refused, the error leaves the function before Accepted is returned.
    storeKey(db, wsp, code, sys::PasswordKeyText(typed));
    return ProjectLogin::Accepted;
}

bool SetProjectPassword(db::Database& db, db::Workspace& wsp, const QString& code, const QString& password)
{
    // The UPDATE in storeKey would pass silently over an unknown code, so the project is looked up
    // first to give the caller a result.
    if (db.openRecordset(QStringLiteral("SELECT * FROM [PROJECT] WHERE [PROJECTCODE] = ?"), {code}).eof())
        return false;
    storeKey(db, wsp, code, sys::PasswordKeyText(SqlStoredText(password)));
    return true;
}

void RecordProjectOpened(db::Database& db, db::Workspace& wsp, const QString& code, const QDateTime& when)
{
    db::TransactionGuard transaction(wsp);
    db.execute(QStringLiteral("UPDATE PROJECT SET [LASTOPENED] = ? WHERE [PROJECTCODE] = ?"), QVariantList{when, code});
    transaction.commit();
}

} // namespace quorvel
