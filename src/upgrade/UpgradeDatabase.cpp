#include "upgrade/Patch.h"
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeLog.h"
#include "upgrade/UpgradeSteps.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/frmBusy.h"
#include "app/frmWaitForDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileLock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/WaitCursor.h"
#include "schema/SchemaTables.h"
#include "tables/Tables.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

using db::FieldDef;
using db::FieldType;

db::Database& Db()
{
    return *cdata().dbCurrent;
}

// A statement of a step: a field that is there already (3380) and an index that is not (3372) are
// passed over, and the step goes on with its next statement.
template <class Statement>
void Run(Statement&& statement)
{
    try {
        statement();
    } catch (const db::Error& e) {
        if (e.number() != db::err::FieldExists && e.number() != db::err::NoSuchIndex)
            throw;
        LogIgnoredError(lcUpgrade(), e);
    }
}

// A statement whose every engine error is passed over.
template <class Statement>
void RunUnchecked(Statement&& statement)
{
    IgnoreErrors<db::Error>(lcUpgrade(), std::forward<Statement>(statement));
}

void Execute(const QString& sql)
{
    Run([&] { Db().execute(sql); });
}

void AddColumn(const QString& table, const QString& name, FieldType type, int size = 0)
{
    Run([&] { db::addField(Db(), table, FieldDef{name, type, size}); });
}

// Changes a column's type or width; its other properties stay. A missing column raises 3265.
void AlterColumn(const QString& table, const QString& name, FieldType type, int size = 0)
{
    Run([&] {
        const db::TableDef def = db::readTableDef(Db(), table);
        const FieldDef* field = def.field(name);
        if (!field)
            throw db::Error(db::err::ItemNotFound, db::errorText(db::err::ItemNotFound));
        if (field->type == type && field->size == size)
            return;
        FieldDef changed = *field;
        changed.type = type;
        changed.size = size;
        db::alterField(Db(), table, changed);
    });
}

void SetDefault(const QString& table, const QString& name, const QVariant& value)
{
    const db::TableDef def = db::readTableDef(Db(), table);
    const FieldDef* field = def.field(name);
    if (!field)
        throw db::Error(db::err::ItemNotFound, db::errorText(db::err::ItemNotFound));
    if (field->defaultValue == value)
        return;
    FieldDef changed = *field;
    changed.defaultValue = value;
    db::alterField(Db(), table, changed);
}

// Every text field of the table takes the empty text; a field that refuses is passed over.
void AllowZeroLength(const QString& table)
{
    const db::TableDef def = db::readTableDef(Db(), table);
    for (const FieldDef& field : def.fields)
        if (!field.allowZeroLength)
            RunUnchecked([&] {
                FieldDef changed = field;
                changed.allowZeroLength = true;
                db::alterField(Db(), table, changed);
            });
}

// Creates a table as the schema declares it.
void CreateDeclaredTable(const QString& name)
{
    db::createTable(Db(), *SchemaTable(name));
}

bool Exists(const QString& sql, const QVariantList& params = {})
{
    return !Db().openRecordset(sql, params).eof();
}

// A store that holds the version already is not written again: opening a current database writes
// nothing, so that other users who open it at the same moment are not locked out.
void RecordInDefaults(int version)
{
    if (Exists(QStringLiteral("SELECT 1 FROM DEFAULTS WHERE DBVERSION IS NOT ?"), {version}))
        Db().execute(QStringLiteral("UPDATE DEFAULTS SET DBVERSION = ?"), {version});
}

void RecordInBoth(int version)
{
    RecordInDefaults(version);
    const db::Recordset rows = Db().openRecordset(
        QStringLiteral("SELECT count(*), sum(DBVERSION IS NOT ?) FROM DEFAULTS_DBVERSION"), {double(version)});
    if (rows.field(0).toInt() == 1 && rows.field(1).toInt() == 0)
        return;
    Db().execute(QStringLiteral("DELETE FROM DEFAULTS_DBVERSION"));
    Db().execute(QStringLiteral("INSERT INTO DEFAULTS_DBVERSION (DBVERSION) VALUES (?)"), {double(version)});
}

// The stored version: the version table's when there is one, else the defaults' (which then seeds
// the version table). Null or no row is 0.
int VersionOf(const db::Recordset& rs)
{
    if (rs.eof() || IsNull(rs.field(0)))
        return 0;
    return int(runtime::Round(runtime::Val(NullToString(rs.field(0)))));
}

int VersionInTable()
{
    return VersionOf(Db().openRecordset(QStringLiteral("SELECT dbVersion FROM defaults_dbVersion")));
}

// What the two stores hold: steps 1 to 7 record their version in DEFAULTS only, the later steps in
// the version table too.
struct StoredVersions {
    int defaults = 0;
    int table = 0;
    bool operator==(const StoredVersions&) const = default;
    int of(int step) const { return step < 8 ? defaults : table; }
};

StoredVersions ReadStores()
{
    StoredVersions stores;
    if (db::fieldExists(Db(), QStringLiteral("defaults"), QStringLiteral("dbVersion")))
        stores.defaults = VersionOf(Db().openRecordset(QStringLiteral("SELECT max(dbVersion) FROM defaults")));
    if (TableExists(QStringLiteral("Defaults_dbVersion")))
        stores.table = VersionInTable();
    return stores;
}

// The version the upgrade starts from, and the stores as they stood when it was read.
struct Start {
    int version = 0;
    StoredVersions seen;
};

// The start as the version table holds it, read without writing; none without the table.
std::optional<Start> ReadStoredStart()
{
    db::Workspace workspace(cdata().dbCurrent);
    db::TransactionGuard reading(workspace, db::TransactionGuard::Begin::ForReading);
    if (!TableExists(QStringLiteral("Defaults_dbVersion")))
        return std::nullopt;
    const Start start{VersionInTable(), ReadStores()};
    reading.commit();
    return start;
}

// Another program may open the database at the same moment: the version table is made, and DEFAULTS
// given its version column, inside a transaction that holds the database for writing, after looking
// again whether the other program has made them.
Start ReadStart()
{
    if (const std::optional<Start> stored = ReadStoredStart())
        return *stored;
    db::Workspace workspace(cdata().dbCurrent);
    db::TransactionGuard transaction(workspace);
    if (!TableExists(QStringLiteral("Defaults_dbVersion"))) {
        // DEFAULTS without its version column: added, and read as Null (0).
        if (!db::fieldExists(Db(), QStringLiteral("defaults"), QStringLiteral("dbVersion")))
            db::addField(Db(), QStringLiteral("defaults"), FieldDef{QStringLiteral("dbVersion"), FieldType::Long});
        const int version = VersionOf(Db().openRecordset(QStringLiteral("SELECT dbVersion FROM defaults")));
        db::createTable(Db(), db::TableDef{QStringLiteral("Defaults_dbVersion"),
                                           {FieldDef{QStringLiteral("dbVersion"), FieldType::Double}},
                                           {},
                                           {}});
        Db().execute(QStringLiteral("INSERT INTO DEFAULTS_DBVERSION (DBVERSION) VALUES (?)"), {double(version)});
    }
    const Start start{VersionInTable(), ReadStores()};
    transaction.commit();
    return start;
}

// The start of a database at the current version (or above), read without writing; none for one that
// is to be upgraded.
std::optional<Start> ReadCurrentStart()
{
    const std::optional<Start> stored = ReadStoredStart();
    if (stored && stored->version >= SchemaVersion)
        return stored;
    return std::nullopt;
}

// Runs work, and runs it again while it meets a lock that another program holds: most often one that
// upgrades the same database at the same moment, whose user reads the upgrade's messages. It waits as
// long as the program waits for another program's write, in the same window.
template <class Work>
void WaitingForOtherPrograms(Work&& work)
{
    QElapsedTimer waiting;
    waiting.start();
    const auto endWait = qScopeGuard([] { EndWaitForOtherProgram(); });
    for (;;) {
        try {
            work();
            return;
        } catch (const db::Error& e) {
            if (!e.busy() || !WaitForOtherProgram(int(waiting.elapsed())))
                throw;
            LogIgnoredError(lcUpgrade(), e);
            QThread::msleep(100);
        }
    }
}

// ---- The steps ------------------------------------------------------------------------------

void Step1()
{
    AlterColumn(QStringLiteral("temp_report_2"), QStringLiteral("ManufName"), FieldType::Text, 30);
    AlterColumn(QStringLiteral("temp_report_2"), QStringLiteral("OrigManufName"), FieldType::Text, 30);
    AlterColumn(QStringLiteral("OrigSpareManuf"), QStringLiteral("CompanyName"), FieldType::Text, 30);
    AlterColumn(QStringLiteral("company"), QStringLiteral("Name"), FieldType::Text, 30);
    AlterColumn(QStringLiteral("temp_report_4"), QStringLiteral("Supplier"), FieldType::Text, 30);
    RunUnchecked([] { db::addField(Db(), QStringLiteral("temp_report_3"), FieldDef{QStringLiteral("SpirNotReceived"), FieldType::Integer}); });
}

void Step2()
{
    AlterColumn(QStringLiteral("sparepart"), QStringLiteral("dimension"), FieldType::Text, 32);
    AlterColumn(QStringLiteral("sparepart"), QStringLiteral("hazardous"), FieldType::Text, 40);
    AlterColumn(QStringLiteral("material"), QStringLiteral("description"), FieldType::Text, 40);
    AlterColumn(QStringLiteral("sparepart"), QStringLiteral("userdef1"), FieldType::Text, 60);
    AlterColumn(QStringLiteral("sparepart"), QStringLiteral("userdef2"), FieldType::Text, 60);
}

void Step3()
{
    const QString table = QStringLiteral("temp_report_5");
    AddColumn(table, QStringLiteral("SpirId"), FieldType::Long);
    Run([&] { db::dropIndex(Db(), table, QStringLiteral("primarykey")); });
    Run([&] { db::dropIndex(Db(), table, QStringLiteral("PrintJobID")); });
    Run([&] {
        db::createIndex(Db(), table,
                        db::IndexDef{QStringLiteral("PrimaryKey"), {QStringLiteral("PrintjobId"), QStringLiteral("SpirId")},
                                     true, true});
    });
}

void Step4()
{
    AlterColumn(QStringLiteral("sparepart"), QStringLiteral("sparepartmaterial"), FieldType::Text, 40);
}

void Step5()
{
    AddColumn(QStringLiteral("temp_report_2"), QStringLiteral("DrawNo"), FieldType::Text, 12);
    AddColumn(QStringLiteral("temp_report_2"), QStringLiteral("PosNo"), FieldType::Text, 7);
}

void Step6()
{
    AddColumn(QStringLiteral("temp_report_4"), QStringLiteral("SupplierValue"), FieldType::Double);
}

void Step7()
{
    AlterColumn(QStringLiteral("company"), QStringLiteral("cleanname"), FieldType::Text, 30);
}

void Step10()
{
    RunUnchecked([] { AlterColumn(QStringLiteral("Temp_Report_2"), QStringLiteral("DrawNo"), FieldType::Text, 30); });
}

void Step11()
{
    AddColumn(QStringLiteral("SpirSpare"), QStringLiteral("Dubbele"), FieldType::YesNo);
    AddColumn(QStringLiteral("Spir"), QStringLiteral("ExportProgressControl"), FieldType::YesNo);
    for (const char* letter : {"A", "B", "C"})
        AddColumn(QStringLiteral("DEFAULTS"), QStringLiteral("ProgressControlIndicator") + QLatin1String(letter),
                  FieldType::Text, 20);
    Execute(QStringLiteral("UPDATE DEFAULTS SET ProgressControlIndicatorA = 'Suppliers'"));
    Execute(QStringLiteral("UPDATE DEFAULTS SET ProgressControlIndicatorB = 'Specialists'"));
    Execute(QStringLiteral("UPDATE DEFAULTS SET ProgressControlIndicatorC = 'Customer'"));
    for (const char* table : {"ProgressControlIndicator", "ProgressControlDate", "ExportSpSets"})
        if (!TableExists(QLatin1String(table)))
            CreateDeclaredTable(QLatin1String(table));
}

void Step12()
{
    if (!FieldExists(QStringLiteral("project"), QStringLiteral("Budget")))
        AddColumn(QStringLiteral("Project"), QStringLiteral("Budget"), FieldType::Currency);
    if (!FieldExists(QStringLiteral("ExportSpSets"), QStringLiteral("Measure")))
        AddColumn(QStringLiteral("ExportSpSets"), QStringLiteral("Measure"), FieldType::YesNo);
    if (!FieldExists(QStringLiteral("project"), QStringLiteral("LastOpened")))
        AddColumn(QStringLiteral("Project"), QStringLiteral("LastOpened"), FieldType::DateTime);
    if (!FieldExists(QStringLiteral("Temp_Report_4"), QStringLiteral("SupplierPurchased")))
        AddColumn(QStringLiteral("temp_report_4"), QStringLiteral("SupplierPurchased"), FieldType::Double);
    if (!FieldExists(QStringLiteral("project"), QStringLiteral("LOGO")))
        AddColumn(QStringLiteral("Project"), QStringLiteral("LOGO"), FieldType::Text, 255);
    for (const char* column : {"AdvComm", "advInit", "advNorm", "AdvAdvCom", "AdvAdvInit", "AdvAdvNorm", "Orderqnty"})
        AlterColumn(QStringLiteral("Temp_Report_2"), QLatin1String(column), FieldType::Text, 50);
    AlterColumn(QStringLiteral("SparePart"), QStringLiteral("UserDef1"), FieldType::Text, 255);
    Execute(QStringLiteral("UPDATE DEFAULTS SET UserDefLabel1 = 'Extra parts info'"));
    for (const char* name : {"Temp_Report_6", "Temp_Report_7", "Temp_Report_8", "Temp_Report_9"}) {
        const QString table = QLatin1String(name);
        if (!TableExists(table)) {
            CreateDeclaredTable(table);
        } else {
            if (table == QLatin1String("Temp_Report_8"))
                AlterColumn(table, QStringLiteral("QuantPur"), FieldType::Long);
            AllowZeroLength(table);
        }
    }
    SetDefault(QStringLiteral("Sparepart"), QStringLiteral("MinimalStock"), QVariant());
    SetDefault(QStringLiteral("Sparepart"), QStringLiteral("EmergencyStock"), QVariant());
}

// The retired unit-of-measure codes move to their successors, which are added when missing.
void ReplaceUnitCodes()
{
    const struct {
        const char* oldCode;
        const char* newCode;
        const char* newDescription;
        const char* description;
    } units[] = {
        {"BOX", "BX", "BOX", "Box"},   {"DRM", "DR", "DRUM", "Drum"},
        {"PC", "EA", "EACH", "Piece"}, {"ROL", "RO", "ROLL", "Roll"},
        {"TON", "TNE", "(METRIC TON)", "Metric Ton"},
    };
    for (const auto& u : units) {
        const QString oldCode = QLatin1String(u.oldCode), newCode = QLatin1String(u.newCode);
        if (!Exists(QStringLiteral("SELECT measurecode FROM Measure WHERE MEASURECODE = ?"), {newCode}))
            Db().execute(QStringLiteral("INSERT INTO Measure (MEASURECODE, DESCRIPTION) VALUES (?, ?)"),
                         {newCode, QLatin1String(u.newDescription)});
        UpdateUoM(Db(), QLatin1String(u.description), oldCode, newCode);
        Db().execute(QStringLiteral("DELETE FROM Measure WHERE MEASURECODE = ?"), {oldCode});
    }
}

// What step 13 tells a database below version 13 before it runs.
const QString kStep13Notice =
    QStringLiteral("\rIn the latest version of Quorvel, new Units of Measure and new currency ISO codes\n"
                   "are added to your database in line with most Customer used abbreviations. \n"
                   "The old Units of Measure and currency ISO codes will be automatically converted to "
                   "the new ones.");

void Step13()
{
    if (!FieldExists(QStringLiteral("SpirSpare"), QStringLiteral("sparepartdescr")))
        AddColumn(QStringLiteral("SpirSpare"), QStringLiteral("sparepartdescr"), FieldType::Text, 100);
    for (const char* column : {"AbbrevName", "UCaseDescr", "Preview"})
        if (!FieldExists(QStringLiteral("Project"), QLatin1String(column)))
            AddColumn(QStringLiteral("Project"), QLatin1String(column), FieldType::YesNo);
    for (const char* column : {"NrImportedAdvisorSPIR", "NrImportedSupplierSPIR"})
        if (!FieldExists(QStringLiteral("Defaults"), QLatin1String(column))) {
            AddColumn(QStringLiteral("Defaults"), QLatin1String(column), FieldType::Long);
            Execute(QStringLiteral("UPDATE Defaults SET %1 = 0").arg(QLatin1String(column)));
        }
    AlterColumn(QStringLiteral("SpirEquip"), QStringLiteral("EquipType"), FieldType::Text, 72);
    for (int i = 1; i <= 7; ++i)
        AlterColumn(QStringLiteral("Temp_Report_1"), QStringLiteral("EqType%1").arg(i), FieldType::Text, 72);
    AlterColumn(QStringLiteral("Temp_Report_7"), QStringLiteral("EQUIPTYPE"), FieldType::Text, 72);

    ReplaceUnitCodes();
    RetireCurrencyCodes();

    if (!TableExists(QStringLiteral("Abbrevsuppl")))
        CreateDeclaredTable(QStringLiteral("Abbrevsuppl"));
    else
        AllowZeroLength(QStringLiteral("Abbrevsuppl"));

    RunUnchecked([] {
        if (!Exists(QStringLiteral("SELECT Groupcode FROM Material WHERE Groupcode = '.'")))
            Db().execute(QStringLiteral("INSERT INTO Material ([Groupcode], [Description]) VALUES ('.', '.')"));
    });
    if (Exists(QStringLiteral("SELECT Groupcode FROM Material WHERE Groupcode = ''")))
        RunUnchecked([] {
            Db().execute(QStringLiteral("UPDATE SparePart SET Material = '.' WHERE Material = ''"));
            Db().execute(QStringLiteral("DELETE FROM Material WHERE Groupcode = ''"));
        });
}

void Step14()
{
    if (!FieldExists(QStringLiteral("SpirEquip"), QStringLiteral("ObjectType")))
        AddColumn(QStringLiteral("SpirEquip"), QStringLiteral("ObjectType"), FieldType::Text, 10);
    const QString buttons[] = {QStringLiteral("Object type"), QStringLiteral("Manuf full name"),
                               QStringLiteral("Manuf Model/ Type No."), QStringLiteral("Manuf. Eqpt description")};
    bool added = false;
    for (int i = 1; i <= 4; ++i)
        if (!FieldExists(QStringLiteral("Defaults"), QStringLiteral("ObjButton%1").arg(i))) {
            AddColumn(QStringLiteral("Defaults"), QStringLiteral("ObjButton%1").arg(i), FieldType::Text, 255);
            added = true;
        }
    if (added)
        for (int i = 1; i <= 4; ++i)
            SetDefault(QStringLiteral("Defaults"), QStringLiteral("ObjButton%1").arg(i), buttons[i - 1]);
    if (!FieldExists(QStringLiteral("SpirEquip"), QStringLiteral("EquipBom")))
        AddColumn(QStringLiteral("SpirEquip"), QStringLiteral("EquipBom"), FieldType::Text, 100);
    added = false;
    for (const char* column : {"AbbHeight", "ObjHeight"})
        if (!FieldExists(QStringLiteral("Project"), QLatin1String(column))) {
            AddColumn(QStringLiteral("Project"), QLatin1String(column), FieldType::Long);
            added = true;
            RunUnchecked([&] { Db().execute(QStringLiteral("UPDATE Project SET %1 = 4455").arg(QLatin1String(column))); });
        }
    if (added) {
        SetDefault(QStringLiteral("Project"), QStringLiteral("AbbHeight"), 4455);
        SetDefault(QStringLiteral("Project"), QStringLiteral("ObjHeight"), 4455);
    }
    if (!TableExists(QStringLiteral("ObjectType")))
        CreateDeclaredTable(QStringLiteral("ObjectType"));
}

void Step15()
{
    const struct {
        const char* table;
        const char* column;
        FieldType type;
        int size;
    } columns[] = {
        {"Project", "Srange", FieldType::Text, 17},        {"Project", "Erange", FieldType::Text, 17},
        {"Project", "Addition", FieldType::Integer, 0},    {"Temp_Report_8", "AdvArtNo", FieldType::Text, 18},
        {"Temp_Report_4", "NoItems", FieldType::Long, 0},
    };
    for (const auto& c : columns)
        if (!FieldExists(QLatin1String(c.table), QLatin1String(c.column)))
            AddColumn(QLatin1String(c.table), QLatin1String(c.column), c.type, c.size);
    if (!TableExists(QStringLiteral("SetGridfrmCodeSpParts"))) {
        CreateDeclaredTable(QStringLiteral("SetGridfrmCodeSpParts"));
        RunUnchecked([] {
            Db().execute(QStringLiteral(
                "INSERT INTO SetGridfrmCodeSpParts ([MaterialGroup],[EqMfrPartNo],[NameEqptMfr],[EqptMfrCode],"
                "[EqAbbrevName],[OrgMfrPartNo],[NameOriginalMfr],[OrgMfrCode],[OrgAbbrevName],[AdvisorInfo],[PartInd]) "
                "VALUES (-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)"));
        });
    }
    // What later declarations add (wider columns, new indexes) reaches every older database here.
    BringToDeclaration(Db());
}

const QString kPatched = QStringLiteral("The patch has been succesfully applied to the database.");

QString PatchNotice()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("You selected the folowing database: ") + crlf + QStringLiteral("    ") + Db().path() + crlf +
           QStringLiteral("This database is of a lower version than the current application and ") +
           QStringLiteral("will now be converted.") + crlf + crlf +
           QStringLiteral("This patch will expand the following fields:") + crlf +
           QStringLiteral("- The [EquipmentManufacturerOrderNumber] field will be expanded to 40 characters.") + crlf +
           QStringLiteral("- The [OriginalManufacturerOrderNumber] field will be expanded to 40 characters.") + crlf +
           QStringLiteral("- The [DrawingNumber] field will be expanded to 30 characters.") + crlf +
           QStringLiteral("- The [OperatorEquipNumber] field will be expanded to 40 characters.") + crlf +
           QStringLiteral("- The [Phone] field for a person and company will be expanded to 25 characters.") + crlf +
           QStringLiteral("- The [Fax] field for a person and company will be expanded to 25 characters.") + crlf + crlf +
           QStringLiteral("All illegal characters will be deleted from the database.") + crlf + crlf +
           QStringLiteral("A company-cleanup will be performed to remove duplicate companies in the database.") + crlf +
           crlf + QStringLiteral("The database will be made ready for version 5 implementation of sub-equipments.") +
           crlf + crlf + QStringLiteral("An automatic backup will be created for you.");
}

// A patch step's failure has been shown; the step that ran it is undone.
struct PatchFailed {};

void RequirePatch(bool ok)
{
    if (!ok)
        bPatchError = true;
    if (bPatchError)
        throw PatchFailed{};
}

void reportStepFailure(int step, const std::exception& e)
{
    const ErrorInfo info = ErrorInfoOf(e);
    ui::setMousePointer(ui::MousePointer::Default);
    // Another program held the database for longer than this one could wait: nothing is wrong with it.
    if (const auto* engine = dynamic_cast<const db::Error*>(&e); engine && engine->busy()) {
        ShowDatabaseBusyMessage();
        return;
    }
    ui::MsgBox(QStringLiteral("Error ") + QString::number(info.number) + QStringLiteral(" : ") + info.description +
                   QStringLiteral("\r\n\r\nThe database could not be brought to version %1; it was left at the "
                                  "version before it and is not opened.")
                       .arg(step),
               ui::vbCritical);
}

// Held while a program upgrades the database: a hidden file beside it.
QString UpgradeLockPath()
{
    return sys::LockPathBeside(Db().path(), QStringLiteral(".upgrading"));
}

// One run of the upgrade. Programs that open the same database at the same moment take turns
// through the upgrade's lock file. Where that file cannot be made, each step still holds the database
// for writing from its start, and passes over a step that another program has recorded meanwhile, so
// that every step runs once, with its messages.
class UpgradeRun {
public:
    // `upgrading`: the upgrade's lock, let go as a step fails.
    UpgradeRun(const Start& start, sys::FileLock& upgrading)
        : m_version(start.version), m_seen(start.seen), m_upgrading(upgrading)
    {
    }

    int version() const { return m_version; }

    // Runs one step in a transaction of its own and records its version with it. A failing step is
    // undone and shown; false then. A step that meets a lock is undone and run again once the lock
    // is gone.
    // A step that another program has recorded meanwhile is passed over. A step above the version read
    // at the start holds the database for writing from its start; one that runs again on a database
    // that carries its version takes it only when it writes, so that opening a current database does
    // not wait while another program writes.
    // No box shows while the step holds the database: `before` (its notice, its questions) runs before
    // the step begins, unless another program has recorded the step, and ends the step when it gives
    // false; what the step shows (notify, UpgradeStep::showWhenCommitted) is shown once it is committed,
    // and a failure's message once it is undone.
    template <class Body>
    bool step(int n, const std::function<bool()>& before, Body&& body)
    {
        const bool upgrading = n > m_version;
        try {
            if (before) {
                bool done = false;
                WaitingForOtherPrograms([&] { done = doneByAnotherProgram(n); });
                if (!done && !before()) {
                    m_upgrading.unlock();
                    return false;
                }
            }
            std::vector<std::function<void()>> shows;
            WaitingForOtherPrograms([&] {
                db::Workspace workspace(cdata().dbCurrent);
                UpgradeStep files;
                db::TransactionGuard transaction(workspace, upgrading ? db::TransactionGuard::Begin::ForWriting
                                                                      : db::TransactionGuard::Begin::ForReading);
                if (doneByAnotherProgram(n))
                    return; // nothing written: undone
                body();
                const StoredVersions written = ReadStores();
                files.placeFiles();
                transaction.commit();
                shows = files.committed();
                m_seen = written;
            });
            for (const auto& show : shows)
                show();
            return true;
        } catch (const PatchFailed&) {
            m_upgrading.unlock();
            return false;
        } catch (const MessageAfterRollback& message) {
            m_upgrading.unlock();
            message.show();
            return false;
        } catch (const std::exception& e) {
            // Other programs need not wait for the user to read why.
            m_upgrading.unlock();
            reportStepFailure(n, e);
            return false;
        }
    }

    template <class Body>
    bool step(int n, Body&& body)
    {
        return step(n, {}, std::forward<Body>(body));
    }

    // A message of a step, shown once in a run, also when the step runs again after a lock; inside the
    // step once it is committed.
    void notify(const QString& text)
    {
        UpgradeStep::showWhenCommitted([this, text] {
            if (m_shown.contains(text))
                return;
            m_shown.append(text);
            ui::MsgBox(text, ui::vbInformation);
        });
    }

private:
    // The stores have changed since this program last wrote them (or read them at the start), and hold
    // the step.
    bool doneByAnotherProgram(int n) const
    {
        const StoredVersions now = ReadStores();
        return now != m_seen && now.of(n) >= n;
    }

    int m_version;
    StoredVersions m_seen;
    sys::FileLock& m_upgrading;
    QStringList m_shown;
};

bool PatchStep8(UpgradeRun& run)
{
    // The notice, and the clean-up's question about a log it would replace, come before the step holds
    // the database.
    const auto before = [&] {
        run.notify(PatchNotice());
        return ConfirmCleanUpLogForStep();
    };
    const bool ok = run.step(8, before, [&] {
        BusyStatus busy(QStringLiteral("Applying the patch"));
        const auto label = [&](int n, const char* suffix) {
            busy.setStatus(QStringLiteral("Step %1 of 6").arg(n) + QLatin1String(suffix));
        };
        label(1, " (Creating Logfolder)");
        CreatePatchLogFolder();
        RequirePatch(true);
        // The backup is taken before the step changes anything.
        label(2, " (Making backup database)");
        BackupDatabaseV4();
        RequirePatch(true);
        label(3, " (Making modifications database)");
        PatchTablesV8();
        RequirePatch(true);
        label(4, " (Company Cleanup)");
        RequirePatch(CompanyCleanUp(true, true));
        label(5, " (Making relations Main/Sub-equipments)");
        RequirePatch(MakeMainSubRelations());
        label(6, " (Removing illegal characters)");
        RequirePatch(RemoveIllegalCharacters(QStringLiteral("Step 6 of 6")));
        busy.unload();
        run.notify(kPatched);
        RecordInBoth(8);
    });
    ui::setMousePointer(ui::MousePointer::Default);
    return ok;
}

bool PatchStep9(UpgradeRun& run)
{
    return run.step(9, [&] {
        BusyStatus busy(QStringLiteral("Applying the patch"));
        busy.setStatus(QStringLiteral("Step 1 of 1 (Removing illegal characters)"));
        RequirePatch(RemoveIllegalCharacters(QStringLiteral("Step 1 of 1")));
        busy.unload();
        run.notify(kPatched);
        RecordInBoth(9);
    });
}

bool Steps(UpgradeRun& run)
{
    const int v = run.version();
    void (*const early[])() = {Step1, Step2, Step3, Step4, Step5, Step6, Step7};
    for (int n = 1; n <= 7; ++n)
        if ((n == 1 ? v == 0 : v < n) && !run.step(n, [&] {
                early[n - 1]();
                RecordInDefaults(n);
            }))
            return false;
    if (v < 8 && !PatchStep8(run))
        return false;
    if (v == 8 && !PatchStep9(run))
        return false;
    const auto later = [&](int n, auto body, const std::function<bool()>& before = {}) {
        return run.step(n, before, [&] {
            body();
            RecordInBoth(n);
        });
    };
    if (v < 10 && !later(10, Step10))
        return false;
    if (v < 11 && !later(11, Step11))
        return false;
    if (v <= 13 && !later(12, Step12))
        return false;
    const auto step13Notice = [&] {
        if (v < 13)
            run.notify(kStep13Notice);
        return true;
    };
    if (v <= 13 && !later(13, Step13, step13Notice))
        return false;
    if (v <= 14 && !later(14, Step14))
        return false;
    return later(15, Step15);
}

} // namespace

bool FieldExists(const QString& table, const QString& field)
{
    return db::fieldExists(Db(), table, field, Qt::CaseSensitive);
}

bool TableExists(const QString& name)
{
    return db::tableExists(Db(), name);
}

bool RunUpgrade()
{
    if (!cdata().dbCurrent)
        return true;
    bPatchError = false;
    std::optional<UpgradeRun> run;
    sys::FileLock upgrading(UpgradeLockPath(), Db().path());
    const auto show = [&](int number, const QString& description) {
        upgrading.unlock();
        ShowErrorMessage(number, description);
    };
    if (!ReportErrorsWith(show, [&] {
            std::optional<Start> current;
            WaitingForOtherPrograms([&] { current = ReadCurrentStart(); });
            if (current) {
                run.emplace(*current, upgrading);
                return;
            }
            // An upgrade that another program runs ends before this one starts, from where that one
            // left the database: between two of its steps the database holds a version that only its
            // own run has passed (version 8 after the patch has also done step 9's cleaning). Nothing
            // is written before this program holds the lock, so that an open that gives up waiting
            // for it leaves the database as it was.
            WaitingForOtherPrograms([&] {
                switch (upgrading.tryLock()) {
                case sys::FileLock::Result::HeldElsewhere:
                    throw db::Error(db::err::ReadLocked, db::errorText(db::err::ReadLocked), true);
                case sys::FileLock::Result::Unusable:
                case sys::FileLock::Result::Refused: db::RaiseLockFailure(upgrading);
                // No lock file can be made in the folder: each step still holds the database for
                // writing from its start (UpgradeRun).
                case sys::FileLock::Result::Unavailable:
                case sys::FileLock::Result::Locked: break;
                }
                run.emplace(ReadStart(), upgrading);
            });
        }))
        return false;
    if (run->version() >= 8)
        KeepCommittedCleanUpLog();
    if (run->version() > SchemaVersion)
        return true;
    return Steps(*run);
}

} // namespace quorvel
