// Converting an old database of 1,000 realistic SPIRs (200,000 spare-part lines, version 7) into a copy
// of the template database through the legacy source, against a bare copy of the same rows: sqlite3
// alone, the source attached and each listed table copied by one INSERT ... SELECT in one transaction.
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
// The same conversion from the old database written as a legacy Jet 3 file, as an old installation
// keeps it and the program converts it: the file opened (read whole through the legacy reader), then
// copied from what the open read.
// Peak memory: `convert_database --peak-rss=SPIRS` makes a source of SPIRS SPIRs in a child process,
// converts it once and prints the process's peak resident size (run it for 100 and 1000).
// `convert_database --make-jet-source=SPIRS PATH` writes such a legacy Jet file of SPIRS SPIRs at PATH,
// to open and convert in the program; `convert_database --make-source=SPIRS OLD` the old database
// itself, and `convert_database --jet-from OLD PATH [CODEPAGE]` writes an old database (changed as a
// test needs it) as a legacy Jet file, its text in that Windows code page (1252 where none is given).
#include "BareSql.h"
#include "BenchSupport.h"
#include "platform/db/Database.h"
#include "schema/NewDatabase.h"
#include "support/LegacyJetFile.h"
#include "upgrade/Conversion.h"
#include "upgrade/LegacySource.h"
#include "upgrade/OldDatabase.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

using namespace quorvel;

namespace {

constexpr int kSpirs = 1000;

// The tables a conversion copies, as the bare side names them.
const char* const kTables[] = {"TypeIndicator", "Classif", "Company", "ConsumptionRate", "Currencie",
                               "Defaults", "project", "Spir", "HistSpir", "LeadTime", "Material", "Measure",
                               "OrigSpareManuf", "PartIndicator", "Person", "PenaltyCost", "PurchaseCost",
                               "Rec_Config_ID", "Secure_Advisor", "SpirEquip", "SerialSpirEquip", "SparePart",
                               "SpareSpirEquip", "SpareSuppl", "SpirSpare", "StockProposFrm", "Temp_Report_1",
                               "Temp_Report_2"};

void MakeSource(const QString& path, int spirs)
{
    test::CreateOldDatabase(path, 7);
    bench::FillRealisticSpirs(*db::Database::open(path), spirs);
}

void MakeJetSource(const QString& path, int spirs)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb"));
    MakeSource(source, spirs);
    test::WriteJetFile(source, path);
}

class Fixture {
public:
    Fixture()
    {
        MakeSource(source(), kSpirs);
        test::WriteJetFile(source(), jetSource());
        CreateTemplateDatabase(file(QStringLiteral("template.mdb")));
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString source() const { return file(QStringLiteral("old.mdb")); }
    QString jetSource() const { return file(QStringLiteral("old-jet.mdb")); }
    QString target() const { return file(QStringLiteral("New.mdb")); }
    void freshTarget() const
    {
        QFile::remove(target());
        QFile::copy(file(QStringLiteral("template.mdb")), target());
        QFile::setPermissions(target(), QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QTemporaryDir m_dir;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int Count(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    bench::OpenBare(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &stmt, nullptr);
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

void ProgramConversionOf1000Spirs(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.freshTarget();
        state.ResumeTiming();
        const auto source = DatabaseSource(db::Database::open(f.source()));
        if (!ConvertFrom(*source, f.target()))
            state.SkipWithError("the conversion failed");
    }
    state.counters["lines"] = Count(f.target(), "SpirSpare");
}
BENCHMARK(ProgramConversionOf1000Spirs)->Unit(benchmark::kMillisecond);

void ProgramConversionOf1000SpirsFromAJetFile(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.freshTarget();
        state.ResumeTiming();
        // Opened, then converted from what the open read, as the program converts an old file.
        const auto source = DatabaseSource(db::Database::open(f.jetSource()));
        if (!ConvertFrom(*source, f.target()))
            state.SkipWithError("the conversion failed");
    }
    state.counters["lines"] = Count(f.target(), "SpirSpare");
}
BENCHMARK(ProgramConversionOf1000SpirsFromAJetFile)->Unit(benchmark::kMillisecond);

// The bare side: the listed tables copied by the engine itself, columns by name, the template's rows
// of the tables without a kept key removed first.
void BareCopyOf1000Spirs(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.freshTarget();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        bench::OpenBare(f.target().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
        const std::string attach =
            std::string(bench::kProgramsSettings) + "; ATTACH '" + f.source().toStdString() + "' AS old";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        std::string script = "BEGIN; PRAGMA defer_foreign_keys = ON;";
        for (const char* table : kTables) {
            std::string columns;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, (std::string("SELECT name FROM pragma_table_info('") + table + "', 'old')").c_str(), -1,
                               &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                columns += std::string(columns.empty() ? "\"" : ", \"") +
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + "\"";
            sqlite3_finalize(stmt);
            script += std::string("DELETE FROM main.\"") + table + "\"; INSERT INTO main.\"" + table + "\" (" +
                      columns + ") SELECT " + columns + " FROM old.\"" + table + "\";";
        }
        script += "COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            state.SkipWithError(error ? error : "the copy failed");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    state.counters["lines"] = Count(f.target(), "SpirSpare");
}
BENCHMARK(BareCopyOf1000Spirs)->Unit(benchmark::kMillisecond);

// Makes the source in a child process (so its filling does not count), then converts it once.
int PeakRss(const QString& program, int spirs)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb"));
    if (QProcess::execute(program, {QStringLiteral("--make-source=%1").arg(spirs), source}) != 0)
        return 1;
    const QString target = dir.filePath(QStringLiteral("New.mdb"));
    CreateTemplateDatabase(target);
    const long before = bench::PeakKilobytes();
    const auto legacy = DatabaseSource(db::Database::open(source));
    const bool converted = ConvertFrom(*legacy, target);
    std::printf("SPIRs %d: peak RSS before the conversion %ld KiB, after it %ld KiB (%s, %d lines)\n", spirs, before,
                bench::PeakKilobytes(), converted ? "converted" : "NOT converted", Count(target, "SpirSpare"));
    return converted ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--make-source="))) {
            MakeSource(arguments[2], arguments[1].section(QLatin1Char('='), 1).toInt());
            return 0;
        }
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--make-jet-source="))) {
            MakeJetSource(arguments[2], arguments[1].section(QLatin1Char('='), 1).toInt());
            return 0;
        }
        if (arguments.size() >= 4 && arguments.size() <= 5 && arguments[1] == QStringLiteral("--jet-from")) {
            test::WriteJetFile(arguments[2], arguments[3], arguments.value(4).toInt());
            return 0;
        }
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--peak-rss=")))
            return PeakRss(app.applicationFilePath(), arguments[1].section(QLatin1Char('='), 1).toInt());
        return std::nullopt;
    });
}
