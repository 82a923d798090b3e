// Upgrading a version-7 database of 1,000 realistic SPIRs (200,000 spare-part lines) to the current
// version, against a bare script of the same statements: the statements the program's upgrade runs,
// recorded once from its connection with their values filled in, replayed through sqlite3 alone on a
// fresh copy of the same file. What the bare side saves is the program's own work around the
// statements (row sets, schema reads, status window, error boundary).
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
// At a larger size: `upgrade_database --once=SPIRS` makes a version-7 database of SPIRS SPIRs, upgrades
// it once through the program and prints the time and the version reached (10000: 2 million lines).
// `upgrade_database --make=SPIRS,PATH` only writes such a database to PATH, to try the program on it.
#include "BareSql.h"
#include "BenchSupport.h"
#include "app/CApplication.h"
#include "app/UpgradeServices.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "upgrade/OldDatabase.h"
#include "upgrade/UpgradeRegistration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

constexpr int kSpirs = 1000;

class Fixture {
public:
    explicit Fixture(int spirs = kSpirs, bool recorded = true)
    {
        RegisterUpgrade();
        test::CreateOldDatabase(pristine(), 7);
        bench::FillRealisticSpirs(*db::Database::open(pristine()), spirs);
        if (recorded)
            record();
    }

    QString pristine() const { return m_dir.filePath(QStringLiteral("pristine.mdb")); }
    QString work() const { return m_dir.filePath(QStringLiteral("work/Quorvel.mdb")); }

    // The version-7 database copied to the working path, the side files of an earlier run removed.
    void restore() const
    {
        QDir(m_dir.filePath(QStringLiteral("work"))).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("work")));
        QFile::copy(pristine(), work());
        QFile::setPermissions(work(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The statements of one upgrade by the program, in the order it ran them.
    std::vector<std::string> script;

private:
    static int trace(unsigned, void* context, void* statement, void* text)
    {
        if (std::string_view(static_cast<const char*>(text)).starts_with("--"))
            return 0; // a trigger's statement: the engine runs it again by itself
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<Fixture*>(context)->script.emplace_back(expanded);
        sqlite3_free(expanded);
        return 0;
    }

    void record()
    {
        restore();
        beginSession();
        sqlite3_trace_v2(cdata().dbCurrent->handle(), SQLITE_TRACE_STMT, trace, this);
        upgradeServices().upgradeDatabase();
        sqlite3_trace_v2(cdata().dbCurrent->handle(), 0, nullptr, nullptr);
        cdata() = CApplication();
    }

public:
    void beginSession() const
    {
        cdata() = CApplication();
        CApplication& app = cdata();
        app.dbCurrent = db::Database::open(work());
        app.wspCurrent = std::make_shared<db::Workspace>(app.dbCurrent);
        app.strDbName = work();
    }

private:
    QTemporaryDir m_dir;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int StoredVersion(const QString& path)
{
    sqlite3* db = nullptr;
    bench::OpenBare(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT dbVersion FROM Defaults_dbVersion", -1, &stmt, nullptr);
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

void ProgramUpgradeOfVersion7(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        f.beginSession();
        state.ResumeTiming();
        const bool upgraded = upgradeServices().upgradeDatabase();
        state.PauseTiming();
        cdata() = CApplication();
        if (!upgraded || StoredVersion(f.work()) != 15) {
            state.SkipWithError("the upgrade did not complete");
            break; // reported as a failed benchmark; the library refuses timing after an error
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = double(f.script.size());
}
BENCHMARK(ProgramUpgradeOfVersion7)->Unit(benchmark::kMillisecond);

// The bare side: the recorded statements, each prepared and stepped to its end on one connection with
// the program's connection settings. Statements the program let fail (a column that is there already)
// fail here too and are passed over the same way.
void BareScriptOfVersion7(benchmark::State& state)
{
    Fixture& f = fixture();
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        sqlite3* db = nullptr;
        bench::OpenBare(f.work().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, bench::kProgramsSettings, nullptr, nullptr, nullptr);
        state.ResumeTiming();
        failed = 0;
        for (const std::string& sql : f.script) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                ++failed;
                continue;
            }
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            failed += rc != SQLITE_DONE;
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        state.PauseTiming();
        if (StoredVersion(f.work()) != 15) {
            state.SkipWithError("the script did not reach version 15");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = double(f.script.size());
    state.counters["failed"] = failed;
}
BENCHMARK(BareScriptOfVersion7)->Unit(benchmark::kMillisecond);

int UpgradeOnce(int spirs)
{
    Fixture f(spirs, false);
    f.restore();
    f.beginSession();
    QElapsedTimer clock;
    clock.start();
    const bool upgraded = upgradeServices().upgradeDatabase();
    const qint64 elapsed = clock.elapsed();
    cdata() = CApplication();
    const int version = StoredVersion(f.work());
    std::printf("upgrade of %d SPIRs from version 7: %lld ms, version %d%s\n", spirs,
                static_cast<long long>(elapsed), version, upgraded && version == 15 ? "" : "  FAILED");
    return upgraded && version == 15 ? 0 : 1;
}

} // namespace

int MakeOnly(int spirs, const QString& path)
{
    const Fixture f(spirs, false);
    const bool made = QFile::copy(f.pristine(), path);
    std::printf("%s\n", made ? "made" : "not made: the path exists or cannot be written");
    return made ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--once=")))
            return UpgradeOnce(arguments[1].section(QLatin1Char('='), 1).toInt());
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--make="))) {
            const QString value = arguments[1].section(QLatin1Char('='), 1);
            return MakeOnly(value.section(QLatin1Char(','), 0, 0).toInt(), value.section(QLatin1Char(','), 1));
        }
        return std::nullopt;
    });
}
