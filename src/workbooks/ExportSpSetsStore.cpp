/*
 * Reads, writes and deletes rows of the ExportSpSets table, one row for each saved set. Values are
 * bound as parameters, but the flag columns of a store have to be spliced into the SQL text, so
 * their names pass through flagColumn first. The set id ties the calls together: ReadColumnSets
 * supplies it, the calls on a single set take it, and StoreColumnSet returns the id of a row it
 * has just inserted.
 */
#include "workbooks/ExportSpSetsStore.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

// A flag column as the statement names it. The names come from the window's own check boxes; anything
// else is refused rather than put into the statement.
QString flagColumn(const QString& name)
{
    for (const QChar c : name) {
        // isLetterOrNumber alone accepts letters of other scripts, hence the limit to ASCII.
        // Brackets and blanks are refused as well, so a name cannot end the bracketed identifier
        // early.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            throw db::Error(3265, QStringLiteral("Item not found in this collection."));
    }
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

QList<ColumnSet> ReadColumnSets(db::Database& database)
{
    QList<ColumnSet> sets;
    for (db::Recordset rs =
             database.openRecordset(QStringLiteral("SELECT SET_ID, Name FROM ExportSpSets ORDER BY Name"));
         !rs.eof(); rs.moveNext())
        sets.append({rs.field(0).toInt(), rs.field(1).toString()});
    return sets;
}

QList<QPair<QString, QVariant>> ReadColumnSetFields(db::Database& database, qint32 setId)
{
    QList<QPair<QString, QVariant>> fields;
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * FROM ExportSpSets WHERE SET_ID = ?"), {setId});
    if (rs.eof())
        return fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields.append({rs.fieldName(i), rs.field(i)});
    return fields;
}

qint32 StoreColumnSet(db::Database& database, db::Workspace& workspace, qint32 setId, const QString& name,
                      const QList<QPair<QString, bool>>& flags)
{
    // columns and values grow in step, because the placeholders are matched to the values by
    // position.
    QStringList columns{QStringLiteral("[Name]")};
    QVariantList values{name};
    for (const auto& [column, ticked] : flags) {
        columns << flagColumn(column);
        // A ticked flag is stored as -1, not 1.
        values << (ticked ? -1 : 0);
    }
    // Begun only after the flag names have been checked, so a refused name throws before there is
    // a transaction. An exception from execute skips the commit below.
    db::TransactionGuard transaction(workspace);
    if (setId != -1) {
        QStringList items;
        for (const QString& column : columns)
            items << column + QStringLiteral(" = ?");
        // The id goes last because the placeholder of the WHERE clause follows those of the SET
        // list.
        values << setId;
        database.execute(QStringLiteral("UPDATE ExportSpSets SET ") + items.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE SET_ID = ?"),
                         values);
    } else {
        // With two flags there are three columns, name included, and the statement ends in "VALUES
        // (?, ?, ?)".
        database.execute(QStringLiteral("INSERT INTO ExportSpSets (") + columns.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES (") +
                             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                             QLatin1Char(')'),
                         values);
        setId = qint32(database.lastInsertId());
    }
    transaction.commit();
    return setId;
}

void DeleteColumnSet(db::Database& database, qint32 setId)
{
    database.execute(QStringLiteral("DELETE FROM [ExportSpSets] WHERE [SET_ID] = ?"), {setId});
}

} // namespace quorvel
