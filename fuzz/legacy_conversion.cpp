// The conversion of a legacy Jet file on any bytes that announce one: the file is opened as a database,
// what the open read is taken through the legacy source, every table it holds is walked row by row as
// the source hands the rows out, and the conversion copies it into a fresh copy of the template
// database. Message boxes answer OK.
// A finding is a crash, a sanitizer's report, an error other than the engine's or the program's
// own, or a conversion that failed and still changed the target.

#include "FuzzSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/LegacyReader.h"
#include "platform/db/RowReader.h"
#include "platform/db/Values.h"
#include "platform/runtime/Error.h"
#include "platform/sys/NumericLocale.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"
#include "upgrade/Conversion.h"
#include "upgrade/LegacySource.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorvel;

namespace {

class SilentDialogs final : public ui::DialogService {
public:
    int messageBox(const QString&, int, const QString&) override { return ui::vbOK; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

struct Installation {
    QTemporaryDir dir{QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                          .filePath(QStringLiteral("quorvel-fuzz-XXXXXX"))};
    QString prototype = dir.filePath(QStringLiteral("template.mdb"));
    QString target = dir.filePath(QStringLiteral("New.mdb"));

    Installation() { CreateTemplateDatabase(prototype); }
};

Installation& installation()
{
    static Installation made;
    return made;
}

QStringList tables(db::Database& database)
{
    QStringList names;
    for (db::RowReader rows(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "AND name NOT LIKE 'sqlite#_%' ESCAPE '#' ORDER BY name"));
         rows.next();)
        names.append(rows.text(0));
    return names;
}

// A digest of every row of every table.
QByteArray digest(const QString& path)
{
    auto database = db::Database::open(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& table : tables(*database))
        for (db::RowReader rows(*database, QStringLiteral("SELECT * FROM ") + db::quotedName(table) +
                                               QStringLiteral(" ORDER BY rowid"));
             rows.next();)
            for (int i = 0; i < rows.columnCount(); ++i) {
                hash.addData(rows.text(i).toUtf8());
                hash.addData(rows.isNull(i) ? QByteArrayView("\x01") : QByteArrayView("\x02"));
            }
    return hash.result();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    sys::UseCNumericLocale();
    static SilentDialogs dialogs;
    ui::setDialogService(&dialogs);
    fuzz::quiet();
    installation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray header = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 0x15)));
    const db::FileKind kind = db::fileKindOf(header);
    if (kind != db::FileKind::Jet3 && kind != db::FileKind::Jet4)
        return 0;
    Installation& setup = installation();
    const QString path = fuzz::scratchFile(data, size, QStringLiteral("mdb"));
    std::unique_ptr<LegacySource> source;
    try {
        // As the program converts the database it opened: from what the open read.
        source = DatabaseSource(db::Database::open(path));
    } catch (const db::Error&) {
        return 0;
    }
    try {
        // Every table as the source hands it out.
        QStringList names;
        {
            auto scratch = db::Database::open(source->databaseFile(), true);
            names = tables(*scratch);
        }
        for (const QString& table : std::as_const(names)) {
            if (!source->hasTable(table))
                fuzz::fail("a table that the source does not have");
            const qsizetype columns = source->columns(table).size();
            source->forEachRow(table, {}, [&](const QVariantList& row) {
                if (row.size() != columns)
                    fuzz::fail("a row whose length is not its table's");
            });
        }
    } catch (const db::Error&) {
    } catch (const runtime::Error&) {
    }

    QFile::remove(setup.target);
    if (!QFile::copy(setup.prototype, setup.target) ||
        !QFile::setPermissions(setup.target, QFile::ReadOwner | QFile::WriteOwner))
        fuzz::fail("cannot copy the template");
    const QByteArray before = digest(setup.target);
    if (!ConvertFrom(*source, setup.target) && digest(setup.target) != before)
        fuzz::fail("a failed conversion changed the target");
    return 0;
}
