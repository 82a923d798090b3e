/*
 * Serves the projects window: grid rows, reading, adding, changing and deleting projects, and
 * checks on the entered fields. A new project gets its code from GetProjectcode inside the
 * transaction that inserts it. Validation and the refusal to delete are separate functions that
 * return messages, and the writing functions do not call them, so the caller must ask before it
 * calls AddProject, UpdateProject or DeleteProject. Passwords are stored as key texts, and an
 * update can leave the stored one untouched.
 */
#include "tables/ProjectStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/PasswordKey.h"

namespace quorvel {

namespace {

bool special(const QString& code)
{
    return code == QLatin1String("####") || code == QLatin1String("@@@@");
}

double codeNumber(const QVariant& code)
{
    return runtime::Val(NullToString(code));
}

// Fixed notation without decimals keeps large codes plain: 1000000 becomes "1000000", where the
// default format would give "1e+06".
QString numberText(double value)
{
    return QString::number(value, 'f', 0);
}

// An empty budget is stored as 0, not as Null. Other text must be numeric, which
// ProjectFieldProblems tests beforehand.
double budgetOf(const QString& text)
{
    return text.isEmpty() ? 0.0 : runtime::CDbl(text);
}

} // namespace

QStringList ProjectGridItems(db::Database& db)
{
    QStringList items;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Project ORDER BY ProjectCode ASC"));
         !rs.eof(); rs.moveNext()) {
        const QString code = NullToString(rs.field(QStringLiteral("PROJECTCODE")));
        if (special(code))
            continue;
        items << QStringList{QStringLiteral(" "), code,
                             QStringLiteral(" ") + NullToString(rs.field(QStringLiteral("ProjectName"))),
                             QStringLiteral(" ") + NullToString(rs.field(QStringLiteral("Operating")))}
                     .join(QLatin1Char('\t'));
    }
    return items;
}

// Counts the special projects too, so it can be true while ProjectGridItems returns an empty list.
bool AnyProjectRow(db::Database& db)
{
    return !db.openRecordset(QStringLiteral("Project")).eof();
}

std::optional<ProjectRecord> ReadProject(db::Database& db, const QString& code)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Project] WHERE [ProjectCode] = ?"), {code});
    if (rs.eof())
        return std::nullopt;
    const QVariant budget = rs.field(QStringLiteral("Budget"));
    // A Null budget is shown as empty text, which keeps it apart from a stored 0.
    return ProjectRecord{NullToString(rs.field(QStringLiteral("ProjectCode"))),
                         NullToString(rs.field(QStringLiteral("ProjectName"))),
                         NullToString(rs.field(QStringLiteral("Operating"))),
                         IsNull(budget) ? QString() : runtime::CStr(budget)};
}

bool ProjectHasPassword(db::Database& db, const QString& code)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT PasswordProj FROM [Project] WHERE [ProjectCode] = ?"), {code});
    if (rs.eof())
        return false;
    const QVariant stored = rs.field(0);
    // A Null opens to no password, so it must not be taken for "no password set".
    if (IsNull(stored))
        return true;
    const QString text = stored.toString();
    // A key cannot be read back, so the empty password is tried against it: a match means the
    // project has none. Plain text only needs to be non-empty.
    return sys::IsPasswordKeyText(text) ? !sys::PasswordMatchesKeyText(QString(), text) : !text.isEmpty();
}

// Proposes one more than the code of the last row by rowid, and returns it if it is free.
// Otherwise the loop raises the candidate above every code in the table. With the codes 5, 9, 8 in
// row order the candidate is 9, which is taken; the row with 9 lifts it to 10, the 8 leaves it,
// and the result is "10". An empty table gives "0".
QString GetProjectcode(db::Database& db)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT [PROJECTCODE] FROM PROJECT ORDER BY rowid"));
    if (rs.eof())
        return QStringLiteral("0");
    rs.moveLast();
    double candidate = codeNumber(rs.field(0)) + 1;
    if (db.openRecordset(QStringLiteral("SELECT [PROJECTCODE] FROM PROJECT WHERE [PROJECTCODE] = ?"),
                         {numberText(candidate)})
            .eof())
        return numberText(candidate);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double value = codeNumber(rs.field(0));
        // The candidate only ever rises, so after the loop it is greater than each code number,
        // whatever the order of the rows.
        if (candidate <= value)
            candidate = value + 1;
    }
    return numberText(candidate);
}

QString AddProject(db::Database& db, db::Workspace& wsp, const ProjectInput& input)
{
    db::TransactionGuard transaction(wsp);
    // The code is read inside the transaction, so choosing it and inserting the row belong to one
    // unit. An exception before the commit leaves nothing stored.
    const QString code = GetProjectcode(db);
    if (code.isEmpty())
        throw db::Error(db::err::FieldRequired, QStringLiteral("No code for the new project"));
    db.execute(QStringLiteral("INSERT INTO [Project] ([ProjectCode],[ProjectName],[Operating],[Plant],[PlantNo],"
                              "[PasswordProj],[Budget]) VALUES (?, ?, ?, ' ', ' ', ?, ?)"),
               QVariantList{code, SqlStoredText(input.name), SqlStoredText(input.operating),
                            sys::PasswordKeyText(SqlStoredText(input.password)), budgetOf(input.budget)});
    transaction.commit();
    return code;
}

void UpdateProject(db::Database& db, db::Workspace& wsp, const QString& code, const ProjectInput& input)
{
    QString sql = QStringLiteral("UPDATE [Project] SET [ProjectName] = ?, [Operating] = ?, [Budget] = ?, "
                                 "[Plant] = ' ', [PlantNo] = ' '");
    QVariantList params{SqlStoredText(input.name), SqlStoredText(input.operating), budgetOf(input.budget)};
    // Statement and parameters must grow together. The password placeholder comes after the budget
    // and before the code, so there are four parameters when the password is kept and five when it
    // is replaced.
    if (!input.keepPassword) {
        sql += QStringLiteral(", [PasswordProj] = ?");
        params << sys::PasswordKeyText(SqlStoredText(input.password));
    }
    sql += QStringLiteral(" WHERE [ProjectCode] = ?");
    params << code;
    db::TransactionGuard transaction(wsp);
    db.execute(sql, params);
    transaction.commit();
}

QString ProjectDeleteRefusal(db::Database& db, const ProjectRecord& project)
{
    // The administrator's project is recognised by its name here, not by its code.
    if (project.name == QLatin1String("Administrator"))
        return QStringLiteral("Administrator cannot be deleted");
    if (!db.openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE PROJECTCODE = ?"), {project.code}).eof())
        return QStringLiteral("You cannot delete a project containing SPIR's");
    return {};
}

// Deletes without asking ProjectDeleteRefusal; the caller must have found its answer empty.
bool DeleteProject(db::Database& db, const QString& code)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Project] WHERE [ProjectCode] = ?"), {code});
    if (rs.eof())
        return false;
    rs.remove();
    return true;
}

QString ProjectFieldProblems(const ProjectInput& input, const QString& verify, int& focus)
{
    QString list;
    focus = 0;
    // Each finding goes to the front of the list and takes over the focus, so the last failed
    // check comes first. With company and name both empty the list reads "Name", "Company" and
    // focus is 1; a failed password check, being last, moves it to 4.
    auto note = [&](const QString& item, int box) {
        list = item + QLatin1Char('\n') + list;
        focus = box;
    };
    if (input.operating.isEmpty())
        note(QStringLiteral("Company"), 2);
    if (input.name.isEmpty())
        note(QStringLiteral("Name"), 1);
    // An empty budget is allowed, as budgetOf turns it into 0.
    if (!input.budget.isEmpty() && !runtime::IsNumeric(input.budget))
        note(QStringLiteral("Budget isn't numeric"), 3);
    if (input.password != verify)
        note(QStringLiteral("Password verification failed"), 4);
    return list;
}

} // namespace quorvel
