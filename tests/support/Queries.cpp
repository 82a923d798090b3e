/*
 * Runs SQL against a test's database and turns the result into plain Qt values that a test can
 * compare. Reads go through a recordset that is checked for its end before a field is touched, so
 * a query without rows gives an empty result. Changes meant to come from elsewhere run on a second
 * connection opened from the given database.
 */
#include "support/Queries.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace quorvel::test {

QVariant Scalar(db::Database& database, const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = database.openRecordset(sql, params);
    return rs.eof() ? QVariant() : rs.field(0);
}

int CountRows(db::Database& database, const QString& tableAndWhere, const QVariantList& params)
{
    return Scalar(database, QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere, params).toInt();
}

QVariantList FirstRow(db::Database& database, const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = database.openRecordset(sql, params);
    QVariantList values;
    if (!rs.eof())
        for (int i = 0; i < rs.fieldCount(); ++i)
            values.append(rs.field(i));
    return values;
}

void RunAsAnotherProgram(const db::Database& database, const QStringList& statements)
{
    const std::shared_ptr<db::Database> another = database.openAnother(false);
    for (const QString& sql : statements)
        another->execute(sql);
}

QStringList SpirDeletion(qint32 spirId)
{
    // Order matters: the first two statements find their rows through SPIREQUIP, so they must run
    // before its rows are deleted, or their subqueries would find nothing. The SPIR row goes last.
    QStringList statements;
    for (const char* sql :
         {"DELETE FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = %1)",
          "DELETE FROM SerialSpirEquip WHERE SpirEquipID IN (SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = %1)",
          "DELETE FROM SpirSpare WHERE SPIRID = %1", "DELETE FROM SpareSuppl WHERE SupplSpirID = %1",
          "DELETE FROM SPIREQUIP WHERE SPIRID = %1", "DELETE FROM ProgressControl WHERE SPIRID = %1",
          "DELETE FROM SPIR WHERE SPIRID = %1"})
        statements << QString::fromLatin1(sql).arg(spirId);
    return statements;
}

QStringList Rows(db::Database& database, const QString& sql, const QVariantList& params, const QString& nullText)
{
    QStringList rows;
    for (db::Recordset rs = database.openRecordset(sql, params); !rs.eof(); rs.moveNext()) {
        QStringList fields;
        // A row of 5, Null and "a" becomes "5|<null>|a" with the default nullText, which keeps a
        // Null apart from an empty text.
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields.append(rs.field(i).isNull() ? nullText : rs.field(i).toString());
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace quorvel::test
