// Start-up of the main window to the shown overview, on an installation whose supplier project has
// 100 and 10,000 realistic SPIRs (200 lines each): the window is made, loads, opens the overview and
// paints, then closes. Without arguments both sizes run alternately; compare their medians. With
// "--once DATABASE" it starts once on that database and ends, for timing start-up as a whole process.
#include "BenchSupport.h"
#include "Installation.h"
#include "app/CApplication.h"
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
        state.PauseTiming();
        cdata() = CApplication();
        state.ResumeTiming();
        auto form = StartUp(location);
        state.PauseTiming();
        form->CloseForm = true;
        form->close();
        form.reset();
        cdata() = CApplication();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToTheShownOverview)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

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
