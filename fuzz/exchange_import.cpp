// The exchange file imports on any bytes. The first byte chooses the import (its value modulo 4): 0 the
// supplier import, 1 the advisor import of one SPIR, 2 the advisor import of several SPIRs that overwrites
// every existing one, 3 the same asking about each; the rest is the file. Each input is imported into a
// fresh copy of a new installation's database (the supplier's project, one SPIR without equipment that a
// file of the purchase order "PO123" overwrites). Message boxes answer OK, input boxes nothing, and any
// other modal form is closed.
// Before the import every line of the file is also read by each record reader, in each version, as
// if it stood where that record stands, so that the readers see every kind of line whatever the lines
// before it hold.
// A finding is a crash, a sanitizer's report, an error of a record reader other than the run-time's
// conversion errors, or a run that breaks what the import promises:
// - a file of one SPIR that does not complete changes no row;
// - any run leaves no marked row, no file unit id and no broken reference.

#include "FuzzSupport.h"
#include "app/CApplication.h"
#include "exchange/AdvisorImport.h"
#include "exchange/AdvisorImportRecords.h"
#include "exchange/ExchangeFile.h"
#include "exchange/SupplierImportRecords.h"
#include "exchange/SupplierImport.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/sys/NumericLocale.h"
#include "platform/sys/Settings.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace quorvel;

namespace {

class SilentDialogs final : public ui::DialogService {
public:
    int messageBox(const QString&, int, const QString&) override { return ui::vbOK; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

const char* const kTables[] = {"SPIR",           "SPIREQUIP",       "SerialSpirEquip", "SparePart",   "SpareSuppl",
                               "SpirSpare",      "SPARESPIREQUIP",  "COMPANY",         "HistSpir",    "OrigSpareManuf",
                               "ProgressControl", "Abbrevsuppl",    "Classif",         "ObjectType",  "Material",
                               "TypeIndicator"};

struct Installation {
    QTemporaryDir dir{QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                          .filePath(QStringLiteral("quorvel-fuzz-XXXXXX"))};
    QString prototype = dir.filePath(QStringLiteral("prototype.mdb"));
    QString work = dir.filePath(QStringLiteral("data/Quorvel.mdb"));

    Installation()
    {
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        QDir(dir.path()).mkpath(QStringLiteral("temp"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        sys::setSettingsFolder(dir.filePath(QStringLiteral("settings")));
        sys::setTempFolder(dir.filePath(QStringLiteral("temp")));
        CreateNewDatabase(prototype);
        auto database = db::Database::open(prototype);
        for (const char* sql : {
                 "INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')",
                 "INSERT INTO COMPANY (COMPANYID, Name, FocalPoint, CleanName) VALUES (11, 'Acme Pumps', 'J. Doe', "
                 "'ACMEPUMPS')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, LastRevision) "
                 "VALUES (50, '####', 'PO123', 11, '0.00')",
             })
            database->execute(QString::fromUtf8(sql));
    }
};

Installation& installation()
{
    static Installation made;
    return made;
}

// A digest of every row of the tables an import writes.
QByteArray digest(db::Database& database)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* table : kTables)
        for (db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(table) +
                                                        QStringLiteral(" ORDER BY 1"));
             !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) {
                hash.addData(rs.field(i).toString().toUtf8());
                hash.addData(rs.field(i).isNull() ? QByteArrayView("\x01") : QByteArrayView("\x02"));
            }
    return hash.result();
}

// A record reader on the line: values it cannot convert raise the run-time's error, anything else is
// a finding.
template <class Read>
void readRecord(const QString& line, int fieldCount, Read read)
{
    const ExchangeRecord record(line, fieldCount);
    try {
        read(record);
    } catch (const runtime::Error&) {
    }
}

void readEveryRecord(const QByteArray& file)
{
    using advisor::ImportVersion;
    for (const QByteArray& bytes : file.split('\n')) {
        const QString line = QString::fromLatin1(bytes).chopped(bytes.endsWith('\r') ? 1 : 0);
        readRecord(line, ProjectRecordFields, [](const ExchangeRecord& r) { ReadSupplierProjectRecord(r); });
        readRecord(line, SpirRecordFields, [](const ExchangeRecord& r) { ReadSupplierSpirRecord(r); });
        readRecord(line, PartLineFields, [](const ExchangeRecord& r) { ReadSupplierPartLine(r); });
        for (const ImportVersion version : {ImportVersion::V502, ImportVersion::V602, ImportVersion::V702}) {
            readRecord(line, advisor::SpirRecordFieldCount(version),
                       [&](const ExchangeRecord& r) { advisor::ReadAdvisorSpirRecord(r, version); });
            readRecord(line, advisor::LineRecordFieldCount(version),
                       [&](const ExchangeRecord& r) { advisor::ReadAdvisorPartLine(r, version); });
        }
    }
}

qint64 count(db::Database& database, const char* sql)
{
    return database.openRecordset(QString::fromUtf8(sql)).field(0).toLongLong();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a window a form left behind outlives Qt's own teardown at exit.
    new QApplication(*argc, *argv);
    sys::UseCNumericLocale();
    static SilentDialogs dialogs;
    ui::setDialogService(&dialogs);
    // A form of our own that asks (the date order of an ambiguous date) is closed as soon as it shows.
    static QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    fuzz::quiet();
    installation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Installation& setup = installation();
    const int kind = data[0] % 4;
    readEveryRecord(QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const QString path = fuzz::scratchFile(data + 1, size - 1, QStringLiteral("asc"));
    cdata() = CApplication();
    QFile::remove(setup.work);
    if (!QFile::copy(setup.prototype, setup.work))
        fuzz::fail("cannot copy the database");
    cdata().dbCurrent = db::Database::open(setup.work);
    cdata().wspCurrent = std::make_shared<db::Workspace>(cdata().dbCurrent);
    cdata().strProjectCode = QStringLiteral("####");
    cdata().strProject = QStringLiteral("Supplier");
    db::Database& database = *cdata().dbCurrent;

    const QByteArray before = digest(database);
    qint32 spirId = 0;
    const SpirImportResult result = kind == 0 ? StartImportSupplierSpir(path, spirId)
                                              : StartImportAdvisorSpir(path, kind != 1, kind == 2, spirId);
    // Several SPIRs keep the groups read before a failing one.
    if (result != SpirImportResult::Completed && kind <= 1 && digest(database) != before)
        fuzz::fail("a file that did not complete changed rows");
    for (const char* sql : {"SELECT COUNT(*) FROM SPIREQUIP WHERE CheckField <> 0",
                            "SELECT COUNT(*) FROM SPARESPIREQUIP WHERE CheckField <> 0",
                            "SELECT COUNT(*) FROM SpirSpare WHERE CheckField <> 0",
                            "SELECT COUNT(*) FROM SpareSuppl WHERE CheckField <> 0",
                            "SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialID_Temp IS NOT NULL"})
        if (count(database, sql) != 0)
            fuzz::fail(sql);
    if (!database.openRecordset(QStringLiteral("PRAGMA foreign_key_check")).eof())
        fuzz::fail("a broken reference");
    cdata() = CApplication();
    return 0;
}
