/*
 * Asks the database in one COUNT query whether all the listed keys stand in a table's key column,
 * and answers with a bool or, through requireRows, with an error.
 */
#include "platform/db/RequireRow.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace quorvel::db {

bool rowsStored(Database& database, const QString& table, const QString& keyColumn, const QList<qint32>& keys)
{
    // COUNT(*) finds a row once however often its key is listed, so duplicates go first: keys 4,
    // 4, 9 give two placeholders and need a count of 2.
    const QSet<qint32> distinct(keys.cbegin(), keys.cend());
    if (distinct.isEmpty())
        return true;
    QStringList marks;
    QVariantList params;
    for (const qint32 key : distinct) {
        marks << QStringLiteral("?");
        params << key;
    }
    const Recordset found = database.openRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] IN (%3)")
                                                       .arg(table, keyColumn, marks.join(QLatin1Char(','))),
                                                   params);
    return found.field(0).toLongLong() == distinct.size();
}

void requireRows(Database& database, const QString& table, const QString& keyColumn, const QList<qint32>& keys)
{
    if (!rowsStored(database, table, keyColumn, keys))
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
}

} // namespace quorvel::db
