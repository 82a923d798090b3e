// The program at a supplier's scale: one operation on an installation of N realistic SPIRs (5 equipment
// of 3 units and 40 lines each; see FillRealisticSpirs), timed once in a process of its own so that the
// process's peak memory is the operation's. bench/scale.sh runs every operation for every size and
// prints the table; bench/README.md says how.
//
//   scale --make=N FOLDER   makes an installation of N SPIRs in FOLDER
//   scale --run=OP FOLDER   runs OP on the installation in FOLDER and prints one line:
//                           OP, milliseconds, peak resident MiB of the process, and what the peak grew
//                           during the operation
// OP is one of open, startup, tree, expand, export, form, search, proposal, requisition, copy, delete.
// proposal stores the middle SPIR's stock proposal form, makes its sheet (as a preview: no printer)
// and marks its lines ordered, as OK in the Stock Proposal window does; requisition makes the order
// requisition sheet. The SPIR worked on is
// the one in the middle (copy adds a SPIR, delete removes the middle one: run them last).
// Two more run the largest statements the program has inside a transaction, as the upgrade runs
// them, and undo them at the end: currency (every supplier price converted to another currency row
// by row, then relabelled back by one statement per table) and rebuild (the spare-part table
// rebuilt with a wider column, as the version-8 step does).
//
//   scale --make-copy=LINES FOLDER
//                           makes an installation in FOLDER with the one SPIR of LINES lines that Copy
//                           SPIR copies below, to try in the program
//   scale --copy[=LINES,...] [benchmark flags]
//                           Copy SPIR of one SPIR of 10,000 and 100,000 lines (or the sizes given):
//                           the program against a bare copy, alternating (SpirCopyBench.h)
#include "BenchSupport.h"
#include "Installation.h"
#include "SpirCopyBench.h"
#include "advice/StockProposalStore.h"
#include "app/CApplication.h"
#include "app/CascadeDeletes.h"
#include "app/OpenDB.h"
#include "app/mdiMainForm.h"
#include "exchange/Exchange.h"
#include "exchange/SupplierExport.h"
#include "overview/OverviewRegistration.h"
#include "overview/OverviewStore.h"
#include "overview/OverviewTree.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "records/RecordsRegistration.h"
#include "records/SpirCopy.h"
#include "reports/PrintSpirForm.h"
#include "reports/Reports.h"
#include "reports/SearchStore.h"
#include "reports/mdiSearch.h"
#include "schema/Installation.h"
#include "spareparts/SparePartsRegistration.h"
#include "tables/TablesRegistration.h"
#include "upgrade/Upgrade.h"
#include "workbooks/WorkbooksRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <map>

using namespace quorvel;

namespace {

constexpr int kEquipmentPerSpir = 5;

QString DatabaseIn(const QString& folder)
{
    return QDir(folder).filePath(InstalledDatabaseFileName());
}

int Make(int spirs, const QString& folder)
{
    auto database = db::Database::open(bench::MakeInstallation(folder));
    if (database->openRecordset(QStringLiteral("DEFAULTS")).eof())
        database->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)"));
    bench::FillRealisticSpirs(*database, spirs);
    // The id counters continue after the rows made, as the program's own counters would.
    database->execute(QStringLiteral(
        "UPDATE Rec_Config_ID SET SpirId = (SELECT max(SPIRID) FROM SPIR), SpirEquipID = (SELECT max(SPIREQUIPID) "
        "FROM SPIREQUIP), SparePartID = (SELECT max(SparePartID) FROM SparePart), SupplId = (SELECT "
        "max(SpareSupplID) FROM SpareSuppl)"));
    database->execute(QStringLiteral("ANALYZE"));
    return 0;
}

// The desktop never sees the form: its file is only kept.
class KeptFiles final : public sys::DocumentOpener {
public:
    bool openUrl(const QUrl&) override { return true; }
};

// Runs the work inside a transaction of the session's database and undoes it; false when the work
// failed or raised (the engine's error is printed).
bool Undone(const std::function<bool()>& work)
{
    db::Workspace& workspace = *cdata().wspCurrent;
    workspace.beginTrans();
    bool done = false;
    try {
        done = work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scale: %s\n", e.what());
    }
    workspace.rollback();
    return done;
}

// The operations, each on the session's open database and the middle SPIR; false when it failed.
struct Operation {
    bool opensFirst = true; // the database is opened before the clock starts
    std::function<bool(const QString& folder, qint32 spir)> run;
};

const std::map<QString, Operation>& Operations()
{
    static const std::map<QString, Operation> operations{
        {QStringLiteral("open"),
         {false, [](const QString& folder, qint32) { return OpenDB(DatabaseIn(folder), true); }}},
        {QStringLiteral("startup"), {false, [](const QString& folder, qint32) {
             sys::SaveSetting(QStringLiteral("Database Supplier V600"), QStringLiteral("Location"), DatabaseIn(folder));
             mdiMainForm form;
             RegisterTables(form);
             RegisterRecords(form);
             RegisterSpareParts(form);
             RegisterExchange(form);
             RegisterWorkbooks(form);
             RegisterOverview(form);
             form.MDIForm_Load();
             QApplication::processEvents();
             const bool shown = !form.grab().isNull();
             form.CloseForm = true;
             form.close();
             return shown;
         }}},
        {QStringLiteral("tree"), {true, [](const QString&, qint32) {
             ui::TreeView view;
             OverviewTree tree(view);
             tree.setSource(cdata().dbCurrent, QString::fromLatin1(SupplierProjectCode));
             tree.InitSpirTreeView(true);
             return view.Count() > 0;
         }}},
        {QStringLiteral("expand"), {true, [](const QString&, qint32 spir) {
             // The SPIR's node, then its first equipment's node with its 40 lines.
             ui::TreeView view;
             OverviewTree tree(view);
             tree.setSource(cdata().dbCurrent, QString::fromLatin1(SupplierProjectCode));
             const QString spirKey = QStringLiteral("S%1").arg(spir);
             const QString equipmentKey = QStringLiteral("E%1").arg((spir - 1) * kEquipmentPerSpir + 1);
             view.Add(spirKey, QStringLiteral("SPIR"));
             tree.ExpandNode(QString::number(spir), spirKey);
             tree.ExpandNode(QString::number(spir), equipmentKey);
             return view.Node(equipmentKey).Children() > 0;
         }}},
        {QStringLiteral("export"), {true, [](const QString& folder, qint32 spir) {
             SetExportSpirID(spir);
             QString revision;
             const SupplierExportInput input{QStringLiteral("XXA"), QStringLiteral("0"), QStringLiteral("Revision"),
                                             QStringLiteral("Project"), QStringLiteral("Company")};
             const QString target = QDir(folder).filePath(QStringLiteral("scale-export.asc"));
             QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
             QFile::remove(target);
             return ExportSupplierSpir(*cdata().dbCurrent, target, input, revision);
         }}},
        {QStringLiteral("form"), {true, [](const QString&, qint32 spir) {
             QStringList header(spirform::Count);
             header[spirform::Project] = QStringLiteral("Supplier");
             header[spirform::SupplierReference] = QStringLiteral("REF-%1").arg(spir);
             header[spirform::Currency] = QStringLiteral("XXA");
             header[spirform::Supplier] = QStringLiteral("Pump Works");
             header[spirform::Revision] = QStringLiteral("1.00");
             const qint32 job = BuildSpirFormReportData(spir, QStringLiteral("XXA"), 0, false);
             return !PrintSpirForm(header, spir, job).isEmpty();
         }}},
        {QStringLiteral("search"), {true, [](const QString&, qint32) {
             ui::FlexGrid grid;
             SearchCriteria criteria;
             criteria.partDescription = QStringLiteral("pump seal");
             ShowSearchResult(RunSearch(*cdata().dbCurrent, SearchKind::SparePart, criteria), grid);
             return grid.Rows() > 1;
         }}},
        {QStringLiteral("proposal"), {true, [](const QString&, qint32 spir) {
             db::Database& database = *cdata().dbCurrent;
             SaveStockProposalForm(database, *cdata().wspCurrent, spir, {{QStringLiteral("Status"), QStringLiteral("A")}});
             return PrintStockProposal(spir, true) &&
                    MarkSpirLinesOrdered(database, *cdata().wspCurrent, spir, QDate::currentDate()) >= 0;
         }}},
        {QStringLiteral("requisition"),
         {true, [](const QString&, qint32 spir) { return PrintOrderRequisition(spir, true); }}},
        {QStringLiteral("copy"), {true, [](const QString&, qint32 spir) {
             return CopySpir(spir, QStringLiteral("Copy"), QDate::currentDate()).outcome ==
                    SpirCopyOutcome::Copied;
         }}},
        {QStringLiteral("delete"), {true, [](const QString&, qint32 spir) {
             return RunCascadeDelete(*cdata().wspCurrent, [spir] { return DeleteSpir(spir, false); });
         }}},
        {QStringLiteral("currency"), {true, [](const QString&, qint32) {
             db::Database& database = *cdata().dbCurrent;
             return Undone([&] {
                 database.execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXB', 2)"));
                 ConvertCurrency(QStringLiteral("XXA"), 1.0, QStringLiteral("XXB"), 2.0);
                 const bool converted =
                     database.openRecordset(QStringLiteral("SELECT count(*) FROM SpareSuppl WHERE Currency = 'XXA'"))
                         .field(0)
                         .toInt() == 0;
                 ReplaceCurrencyCode(QStringLiteral("XXB"), QStringLiteral("XXA"), QStringLiteral("A"), 1.0, QVariant());
                 return converted;
             });
         }}},
        {QStringLiteral("rebuild"), {true, [](const QString&, qint32) {
             db::Database& database = *cdata().dbCurrent;
             return Undone([&] {
                 db::FieldDef wider = *db::readTableDef(database, QStringLiteral("SparePart"))
                                           .field(QStringLiteral("ManufactOrderNo"));
                 ++wider.size;
                 db::alterField(database, QStringLiteral("SparePart"), wider);
                 return true;
             });
         }}},
    };
    return operations;
}

int Run(const QString& name, const QString& folder)
{
    const auto found = Operations().find(name);
    if (found == Operations().end()) {
        std::fprintf(stderr, "scale: no operation '%s'\n", name.toUtf8().constData());
        return 2;
    }
    const Operation& operation = found->second;
    sys::setTempFolder(QDir(folder).filePath(QStringLiteral("temp")));
    QDir(folder).mkpath(QStringLiteral("temp"));
    KeptFiles opener;
    sys::setDocumentOpener(&opener);
    if (operation.opensFirst && !OpenDB(DatabaseIn(folder), true)) {
        std::fprintf(stderr, "scale: the database in %s did not open\n", folder.toUtf8().constData());
        return 1;
    }
    cdata().strDbName = DatabaseIn(folder);
    cdata().strProjectCode = QString::fromLatin1(SupplierProjectCode);
    qint32 spir = 0;
    {
        const auto database = db::Database::open(DatabaseIn(folder));
        spir = (database->openRecordset(QStringLiteral("SELECT max(SPIRID) FROM SPIR")).field(0).toInt() + 1) / 2;
    }
    const long before = bench::PeakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const bool done = operation.run(folder, spir);
    const qint64 elapsed = clock.elapsed();
    sys::setDocumentOpener(nullptr);
    return bench::PrintOnce(name.toUtf8().constData(), elapsed, before, done);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settings;
    sys::setSettingsFolder(settings.filePath(QStringLiteral("settings")));
    QDir(settings.path()).mkpath(QStringLiteral("settings"));
    if (argc > 1 && QByteArray(argv[1]).startsWith("--copy")) {
        std::vector<int> sizes{10000, 100000};
        if (const QString given = QString::fromLatin1(argv[1]).section(QLatin1Char('='), 1); !given.isEmpty()) {
            sizes.clear();
            for (const QString& size : given.split(QLatin1Char(',')))
                sizes.push_back(size.toInt());
        }
        std::vector<char*> rest{argv[0]};
        rest.insert(rest.end(), argv + 2, argv + argc);
        return bench::RunWithWidgets(int(rest.size()), rest.data(), [&](QApplication&) -> std::optional<int> {
            bench::RegisterSpirCopyBenchmarks(sizes);
            return std::nullopt;
        });
    }
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--make=")))
            return Make(arguments[1].section(QLatin1Char('='), 1).toInt(), arguments[2]);
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--make-copy="))) {
            const QString path = bench::MakeInstallation(arguments[2]);
            bench::spircopy::Fill(path, arguments[1].section(QLatin1Char('='), 1).toInt());
            // The program starts with the overview.
            db::Database::open(path)->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)"));
            return 0;
        }
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--run=")))
            return Run(arguments[1].section(QLatin1Char('='), 1), arguments[2]);
        std::fprintf(stderr, "usage: scale --make=SPIRS FOLDER | scale --make-copy=LINES FOLDER | scale --run=OPERATION FOLDER\n");
        return 2;
    });
}
