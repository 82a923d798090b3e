/*
 * Brings an open database up to the declared tables by adding what it lacks: tables, fields and
 * indexes, wider text fields and changed defaults. Nothing is removed or narrowed, and tables or
 * fields that the declaration does not name are left alone. Within a table the fields come before
 * the indexes, since a new index may cover a field just added. Each change is made only where a
 * difference is found, because the last upgrade step runs this on a database of the current
 * version too.
 */
#include "upgrade/UpgradeSteps.h"
#include "upgrade/UpgradeLog.h"

#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "schema/SchemaTables.h"

namespace quorvel {

namespace {

using db::FieldDef;
using db::FieldType;

// A Yes/No field without a default holds False: the same as a default of 0.
QString defaultText(const FieldDef& f)
{
    // Other types without a default give a null string, which Qt compares as equal to an empty
    // one, so a missing and an empty default do not count as a difference.
    if (!f.defaultValue.isValid() || f.defaultValue.isNull())
        return f.type == FieldType::YesNo ? QStringLiteral("0") : QString();
    return f.defaultValue.toString();
}

// A primary key on a single AutoNumber field is the table's own row key, so bringIndexes does not
// ask for an index of its own for it.
bool isRowKey(const db::TableDef& table, const db::IndexDef& index)
{
    if (!index.primary || index.fields.size() != 1)
        return false;
    const FieldDef* f = table.field(index.fields.first());
    return f && f->type == FieldType::AutoNumber;
}

void bringFields(db::Database& database, const db::TableDef& declared, const db::TableDef& stored)
{
    for (const FieldDef& want : declared.fields) {
        const FieldDef* have = stored.field(want.name);
        if (!have) {
            if (want.type == FieldType::AutoNumber)
                continue; // a key the engine numbers cannot be added to rows that exist
            FieldDef added = want;
            added.required = false; // the rows there hold nothing for it
            db::addField(database, stored.name, added);
            continue;
        }
        // Starts from the stored field, so only size and default can change; a different type is
        // left as it is.
        FieldDef changed = *have;
        bool differs = false;
        // A stored size of 30 grows to a declared 40, while a stored 60 stays, so that no text is
        // cut off.
        if (want.type == FieldType::Text && have->type == FieldType::Text && have->size < want.size) {
            changed.size = want.size;
            differs = true;
        }
        if (defaultText(*have) != defaultText(want)) {
            changed.defaultValue = want.defaultValue;
            differs = true;
        }
        if (differs)
            db::alterField(database, stored.name, changed);
    }
}

void bringIndexes(db::Database& database, const db::TableDef& declared, const QString& table)
{
    for (const db::IndexDef& index : declared.indexes) {
        // Indexes are matched by name alone: one of the same name over other fields is kept.
        if (isRowKey(declared, index) || db::indexExists(database, table, index.name))
            continue;
        // A unique index that the rows there break is left out rather than the database refused.
        if (index.unique || index.primary)
            IgnoreErrors<db::Error>(lcUpgrade(), [&] { db::createIndex(database, table, index); });
        else
            db::createIndex(database, table, index);
    }
}

} // namespace

void BringToDeclaration(db::Database& database)
{
    const QList<db::TableDef>& tables = SchemaTables();
    for (const db::TableDef& declared : tables) {
        if (!db::tableExists(database, declared.name)) {
            // The new table is made from the whole declaration, so there is nothing left to
            // compare.
            db::createTable(database, declared);
            continue;
        }
        const db::TableDef stored = db::readTableDef(database, declared.name);
        bringFields(database, declared, stored);
        bringIndexes(database, declared, stored.name);
    }
    db::declareStatistics(database, tables);
}

} // namespace quorvel
