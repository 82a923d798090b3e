/*
 * Supplies the persons window with its grid rows, reads, saves and deletes single persons, and
 * checks the required fields. An id of 0 stands for a person not stored yet, so it selects the
 * INSERT in SavePerson. Checking and saving are separate steps: SavePerson does not call
 * PersonFieldProblems, so the caller has to do that beforehand.
 */
#include "tables/PersonsStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

QStringList PersonGridItems(db::Database& db)
{
    QStringList items;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM PERSON ORDER BY PERSONSNAME ASC"));
         !rs.eof(); rs.moveNext()) {
        QStringList cells{NullToString(rs.field(QStringLiteral("PERSONSID"))), QStringLiteral(" ")};
        // The cells are joined with tabs, so this order is the column order of the grid. Person 7
        // named Ann begins with the cells "7", " " and " Ann".
        for (const char* field : {"PersonsName", "Department", "Phone", "Fax", "EMail"})
            cells << QStringLiteral(" ") + NullToString(rs.field(QString::fromLatin1(field)));
        items << cells.join(QLatin1Char('\t'));
    }
    return items;
}

std::optional<PersonFields> ReadPerson(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Person] WHERE [PersonsID] = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    auto text = [&](const char* field) { return NullToString(rs.field(QString::fromLatin1(field))); };
    // Positional initialisation: the order here must follow the members of PersonFields, or values
    // land in the wrong field without a compile error.
    return PersonFields{text("PersonsName"), text("Department"), text("Phone"), text("Fax"), text("EMail")};
}

void SavePerson(db::Database& db, db::Workspace& wsp, qint32 id, const PersonFields& f)
{
    QVariantList values;
    for (const QString* text : {&f.name, &f.department, &f.phone, &f.fax, &f.email})
        values << SqlStoredText(*text);
    db::TransactionGuard transaction(wsp);
    if (id == 0) {
        db.execute(QStringLiteral("INSERT INTO PERSON ([PERSONSNAME],[DEPARTMENT],[PHONE],[FAX],[EMAIL]) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   values);
    } else {
        // The id goes last because its placeholder stands in the WHERE clause, after the five
        // columns. An id that matches no row changes nothing and is not reported.
        values << id;
        db.execute(QStringLiteral("UPDATE PERSON SET [PERSONSNAME] = ?, [DEPARTMENT] = ?, [PHONE] = ?, [FAX] = ?, "
                                  "[EMAIL] = ? WHERE [PersonsID] = ?"),
                   values);
    }
    transaction.commit();
}

bool DeletePerson(db::Database& db, qint32 id)
{
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Person] WHERE [PersonsID] = ?"), {id});
    if (rs.eof())
        return false;
    rs.remove();
    return true;
}

QString PersonFieldProblems(const PersonFields& f, int& focus)
{
    QString list;
    focus = 0;
    // Listed from the bottom field up, because each finding is put in front of the list and
    // overwrites focus. With phone and name empty, i = 0 gives "Telephone" and focus 3, then i = 2
    // gives "Name", "Telephone" and focus 1, so the topmost empty field wins. Fax and e-mail may
    // stay empty.
    const std::pair<const QString*, const char*> checks[] = {
        {&f.phone, "Telephone"}, {&f.department, "Department"}, {&f.name, "Name"}};
    for (int i = 0; i < 3; ++i) {
        if (checks[i].first->isEmpty()) {
            list = QString::fromLatin1(checks[i].second) + QLatin1Char('\n') + list;
            focus = 3 - i;
        }
    }
    return list;
}

} // namespace quorvel
