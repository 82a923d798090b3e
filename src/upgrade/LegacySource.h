#pragma once

#include "platform/db/LegacyReader.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

namespace db {
class Database;
}

// An older database that the conversion reads: its tables, their columns in stored order and their
// rows, handed over one at a time.
class LegacySource {
public:
    virtual ~LegacySource() = default;

    // The file the rows come from, as the conversion log names it.
    virtual QString name() const = 0;
    // The SQLite file that holds the tables (the database itself, or the scratch copy of a Jet file):
    // the conversion attaches it and copies whole tables inside the engine.
    virtual QString databaseFile() const = 0;
    // Whether the database has the table (letter case ignored).
    virtual bool hasTable(const QString& table) = 0;
    // The table's column names in stored order.
    virtual QStringList columns(const QString& table) = 0;
    // Of a legacy file: the reading its rows come from (the file's stamp and the digest of what was read).
    virtual std::optional<db::JetReading> reading() const { return std::nullopt; }
    // Calls `row` for each row of the table with the values of columns(table), ordered by the columns
    // of `orderBy` ascending (stored order when empty). An error of `row` ends the walk.
    virtual void forEachRow(const QString& table, const QStringList& orderBy,
                            const std::function<void(const QVariantList&)>& row) = 0;
};

// The tables of an open database; of a legacy one, through a scratch copy of what its open read, or, where
// its file was written since, as JetFileSource reads it.
std::unique_ptr<LegacySource> DatabaseSource(std::shared_ptr<db::Database> database);

// The tables of a legacy Jet file, read first into a scratch database in a temporary folder (removed
// with the source), from which the rows are streamed; a file whose times are too recent to tell a later
// write is read once their step is over (db::DoubtfulTimes). A file that cannot be read raises 3049.
std::unique_ptr<LegacySource> JetFileSource(const QString& path);

} // namespace quorvel
