/*
 * Runs the queries behind the requisition sheets and hands back open recordsets. Fixed statements
 * go through a small helper that binds the ids; the two functions for chosen lines put a WITH list
 * of (SPIR, part) pairs before their statement, so one query covers the whole selection.
 */
#include "reports/RequisitionStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "reports/Reports.h"

namespace quorvel {

namespace {

db::Recordset open(db::Database& db, const char* sql, const QVariantList& params)
{
    return db.openRecordset(QString::fromLatin1(sql), params);
}

// "WITH chosen(SpirID, PartID) AS (VALUES (?, ?), ...)" with the pairs bound.
QString chosenPairs(const QList<SpirPart>& lines, QVariantList& params)
{
    // Placeholders and values grow in the same order: the pairs (5, 7) and (5, 9) give "(?, ?),
    // (?, ?)" with 5, 7, 5, 9 bound.
    QStringList values;
    for (const SpirPart& line : lines) {
        values.append(QStringLiteral("(?, ?)"));
        params << line.spirId << line.sparePartId;
    }
    // VALUES needs at least one row. NULL equals nothing, so this pair makes an empty selection
    // find no rows instead of failing as bad SQL.
    if (values.isEmpty()) {
        values.append(QStringLiteral("(NULL, NULL)"));
    }
    return QStringLiteral("WITH chosen(SpirID, PartID) AS (VALUES ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(") ");
}

} // namespace

db::Recordset OpenSpirWithProject(db::Database& db, const QVariant& spirId)
{
    return open(db, "SELECT * FROM SPIR INNER JOIN PROJECT ON SPIR.PROJECTCODE = PROJECT.PROJECTCODE WHERE SPIRID = ?",
                {spirId});
}

db::Recordset OpenStockProposalForm(db::Database& db, const QVariant& spirId)
{
    return open(db, "SELECT * FROM StockProposfrm WHERE SPIRID = ?", {spirId});
}

db::Recordset OpenSpirLines(db::Database& db, const QVariant& spirId)
{
    return open(db, "SELECT * FROM SpirSpare WHERE SPIRID = ? ORDER BY SPIRItemNo ASC", {spirId});
}

std::optional<db::Recordset> OpenChosenPerson(db::Database& db, const QVariant& personId)
{
    // A text that is no number also converts to 0 and so counts as no person.
    if (personId.isNull() || personId.toLongLong() == 0)
        return std::nullopt;
    return open(db, "SELECT * FROM Person WHERE PERSONSID = ?", {personId});
}

db::Recordset OpenSparePart(db::Database& db, const QVariant& sparePartId)
{
    return open(db, "SELECT * FROM SparePart WHERE SparePartID = ?", {sparePartId});
}

db::Recordset OpenSupplierRecord(db::Database& db, const QVariant& spareSupplId)
{
    return open(db, "SELECT * FROM SpareSuppl WHERE SpareSupplID = ?", {spareSupplId});
}

db::Recordset OpenTypeIndicator(db::Database& db, const QVariant& code)
{
    return open(db, "SELECT * FROM TypeIndicator WHERE [Index] = ?", {NullToString(code)});
}

db::Recordset OpenChosenLines(db::Database& db, const QList<SpirPart>& lines)
{
    QVariantList params;
    const QString sql = chosenPairs(lines, params) +
                        QStringLiteral("SELECT * FROM SpirSpare WHERE EXISTS (SELECT 1 FROM chosen WHERE "
                                       "chosen.SpirID = SpirSpare.SPIRID AND chosen.PartID = SpirSpare.SparePartID) "
                                       "ORDER BY SPIRItemNo ASC");
    return db.openRecordset(sql, params);
}

QString ChosenLinesLogo(db::Database& db, const QList<SpirPart>& lines)
{
    QVariantList params;
    const QString sql = chosenPairs(lines, params) +
                        QStringLiteral("SELECT PROJECT.LOGO FROM SPIR INNER JOIN PROJECT ON SPIR.PROJECTCODE = "
                                       "PROJECT.PROJECTCODE WHERE SPIR.SPIRID IN (SELECT SpirID FROM chosen)");
    const db::Recordset logo = db.openRecordset(sql, params);
    // An empty selection finds no row, and reading a field then would fail.
    return logo.eof() ? QString() : NullToString(logo.field(0));
}

} // namespace quorvel
