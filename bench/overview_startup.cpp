// Start-up to the shown overview as the user gets it: a process of its own makes the main window on an
// installation whose supplier project has 100 or 10,000 realistic SPIRs (200 lines each), loads it,
// opens the overview, paints it and ends. Both sizes run alternately; compare their medians. With
// "--once DATABASE" the program starts once on that database and ends: that is the process timed.
// (Start-ups repeated inside one process would time how the allocator reuses the previous window's
// memory rather than what a user waits for.)
#include "BenchSupport.h"
#include "Installation.h"
#include "app/mdiMainForm.h"
#include "exchange/Exchange.h"
#include "overview/OverviewRegistration.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Settings.h"
#include "platform/sys/WorkFolder.h"
#include "records/RecordsRegistration.h"
#include "schema/Installation.h"
#include "spareparts/SparePartsRegistration.h"
#include "tables/TablesRegistration.h"
#include "workbooks/WorkbooksRegistration.h"

#include <QDir>
#include <QProcess>

using namespace quorvel;

namespace {

// An installation with its company, defaults and SPIRs, in a folder of its own.
class Installation {
public:
    explicit Installation(int spirs)
    {
        auto database = db::Database::open(bench::MakeInstallation(m_dir.path()));
        database->execute(QStringLiteral("INSERT INTO COMPANY (Name) VALUES ('Acme')"));
        if (database->openRecordset(QStringLiteral("DEFAULTS")).eof())
            database->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)"));
        bench::FillRealisticSpirs(*database, spirs);
    }
    QString path() const { return QDir(m_dir.path()).filePath(InstalledDatabaseFileName()); }

private:
    QTemporaryDir m_dir;
};

// The main window as the program starts it, on the database at location, once it shows the overview.
std::unique_ptr<mdiMainForm> StartUp(const QString& location)
{
    sys::SaveSetting(QStringLiteral("Database Supplier V600"), QStringLiteral("Location"), location);
    auto form = std::make_unique<mdiMainForm>();
    RegisterTables(*form);
    RegisterRecords(*form);
    RegisterSpareParts(*form);
    RegisterExchange(*form);
    RegisterWorkbooks(*form);
    RegisterOverview(*form);
    form->MDIForm_Load();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form->grab());
    return form;
}

void StartUpToTheShownOverview(benchmark::State& state)
{
    const QString location = bench::FixtureOfSize<Installation>(int(state.range(0))).path();
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once"), location});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("the start-up failed");
            break;
        }
    }
}
BENCHMARK(StartUpToTheShownOverview)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir settings;
    sys::setSettingsFolder(settings.filePath(QStringLiteral("settings")));
    sys::setTempFolder(settings.filePath(QStringLiteral("temp")));
    QDir(settings.path()).mkpath(QStringLiteral("settings"));
    QDir(settings.path()).mkpath(QStringLiteral("temp"));
    return bench::RunWithWidgets(argc, argv, [&](QApplication&) -> std::optional<int> {
        // "--once DATABASE": one start-up on an installation's database, to time the whole process.
        if (argc == 3 && qstrcmp(argv[1], "--once") == 0) {
            StartUp(QString::fromLocal8Bit(argv[2]));
            return 0;
        }
        return std::nullopt;
    });
}
