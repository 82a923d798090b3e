/*
 * Gives the conversion one way to read old tables, whether they sit in an open database or in a
 * legacy file. A database that is not legacy is queried directly; a legacy one is first written
 * into a scratch database in a temporary folder, which is then queried by the same code. The
 * source returned owns or shares what it reads from, so it can outlive the call that made it.
 */
#include "upgrade/LegacySource.h"

#include "platform/db/Database.h"
#include "platform/db/LegacyReader.h"
#include "platform/db/RowReader.h"
#include "platform/db/Schema.h"
#include "platform/db/Values.h"

#include <QDir>
#include <QTemporaryDir>

namespace quorvel {

namespace {

class DatabaseTables : public LegacySource {
public:
    DatabaseTables(std::shared_ptr<db::Database> database, QString name)
        : m_database(std::move(database)), m_name(std::move(name))
    {
    }

    QString name() const override { return m_name; }
    // For a legacy file this is the scratch database, while name() gives the path of the legacy
    // file itself.
    QString databaseFile() const override { return m_database->path(); }
    bool hasTable(const QString& table) override { return db::tableExists(*m_database, table); }
    QStringList columns(const QString& table) override
    {
        QStringList names;
        for (const db::FieldDef& f : db::readTableDef(*m_database, table).fields)
            names.append(f.name);
        return names;
    }
    // Hands over each row with its values in the order of columns(table), sorted ascending by the
    // orderBy columns, the first one leading, or by rowid when orderBy is empty.
    void forEachRow(const QString& table, const QStringList& orderBy,
                    const std::function<void(const QVariantList&)>& row) override
    {
        const QStringList names = columns(table);
        QStringList selected, order;
        for (const QString& c : names)
            selected.append(db::quotedName(c));
        for (const QString& c : orderBy)
            order.append(db::quotedName(c) + QStringLiteral(" ASC"));
        QString sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                      db::quotedName(table);
        sql += order.isEmpty() ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        QVariantList values;
        for (db::RowReader rows(*m_database, sql); rows.next();) {
            // The same list is refilled for each row, so a callback that wants to keep a row must
            // copy it.
            values.clear();
            for (int i = 0; i < rows.columnCount(); ++i)
                values.append(rows.value(i));
            row(values);
        }
    }

protected:
    std::shared_ptr<db::Database> m_database;
    QString m_name;
};

// Closes the scratch database before its folder goes.
class JetTables : public DatabaseTables {
public:
    JetTables(std::unique_ptr<QTemporaryDir> folder, std::shared_ptr<db::Database> scratch, const QString& path,
              std::optional<db::JetReading> read)
        : DatabaseTables(std::move(scratch), path), m_folder(std::move(folder)), m_read(std::move(read))
    {
    }
    // Members of this class are destroyed before those of the base, so m_folder would go while
    // m_database was still open; the close has to be done here.
    ~JetTables() override { m_database->close(); }
    std::optional<db::JetReading> reading() const override { return m_read; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::optional<db::JetReading> m_read;
};

// The tables of the legacy file at path, which `fill` writes into a new scratch database (its path given)
// in a temporary folder, giving the reading they come from.
std::unique_ptr<LegacySource> ScratchSource(const QString& path,
                                            const std::function<std::optional<db::JetReading>(const QString&)>& fill)
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quorvel-conversion-XXXXXX")));
    const QString scratch = folder->filePath(QStringLiteral("scratch.db"));
    // The scratch file must be filled before it is opened below. If fill throws, the folder is
    // removed with its unique_ptr.
    std::optional<db::JetReading> read = fill(scratch);
    return std::make_unique<JetTables>(std::move(folder), db::Database::open(scratch, true), path, std::move(read));
}

} // namespace

std::unique_ptr<LegacySource> DatabaseSource(std::shared_ptr<db::Database> database)
{
    // The path is copied first because database is moved from in the next return.
    const QString path = database->path();
    if (!database->isLegacy())
        return std::make_unique<DatabaseTables>(std::move(database), path);
    // What the open read stands for the file while no one has written it since; otherwise it is read again.
    if (!database->legacyFileUnchanged())
        return JetFileSource(path);
    // Capturing by reference is enough: ScratchSource calls the lambda before it returns. The
    // source then reads the scratch copy and keeps no hold on the caller's database.
    return ScratchSource(path, [&](const QString& scratch) {
        database->compactInto(scratch);
        return database->legacyReading();
    });
}

std::unique_ptr<LegacySource> JetFileSource(const QString& path)
{
    return ScratchSource(
        path, [&](const QString& scratch) -> std::optional<db::JetReading> {
            // The temporary from create lives until readJetFile has returned, which keeps its
            // handle usable for the whole read.
            return db::readJetFile(path, db::Database::create(scratch)->handle(), db::DoubtfulTimes::WaitOut);
        });
}

} // namespace quorvel
