/*
 * Builds a database file from the declared schema and the seed rows. Both public makers run
 * CreateDatabase, which creates the file and then makes tables, statistics and rows in one
 * transaction; they differ only in whether the version table and its row are included.
 */
#include "schema/NewDatabase.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"
#include "schema/SchemaTables.h"
#include "schema/SeedRows.h"

#include <QFile>

namespace quorvel {

namespace {

const QString VersionTable = QStringLiteral("Defaults_dbVersion");

// Names stand in brackets because some columns, such as INDEX, are SQL keywords; values travel as
// parameters.
void InsertRow(db::Database& database, const SeedRow& row)
{
    QStringList columns, marks;
    QVariantList values;
    for (const auto& [column, value] : row.values) {
        columns << QLatin1Char('[') + column + QLatin1Char(']');
        marks << QStringLiteral("?");
        values << value;
    }
    database.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                         .arg(row.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

void CreateDatabase(const QString& path, bool withVersionTable)
{
    // Stands outside the try block: when it raises because a file exists, the handler must not
    // delete that file.
    const std::shared_ptr<db::Database> database = db::Database::create(path);
    try {
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        const QList<db::TableDef>& tables = SchemaTables();
        for (const db::TableDef& table : tables)
            if (withVersionTable || table.name != VersionTable)
                db::createTable(*database, table);
        db::declareStatistics(*database, tables);
        for (const SeedRow& row : SeedRows())
            if (withVersionTable || row.table != VersionTable)
                InsertRow(*database, row);
        transaction.commit();
    } catch (...) {
        // Unwinding has already destroyed the guard and the workspace here; closing comes before
        // the remove so that the file is no longer held open.
        database->close();
        QFile::remove(path);
        throw;
    }
    database->close();
}

} // namespace

QString TemplateDatabaseFileName()
{
    return QStringLiteral("Quorvel_S.MDB");
}

void CreateNewDatabase(const QString& path)
{
    CreateDatabase(path, true);
}

void CreateTemplateDatabase(const QString& path)
{
    CreateDatabase(path, false);
}

} // namespace quorvel
