#pragma once

#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::bench {

// A new database of the current schema in a temporary folder, open, for a benchmark to fill.
class BenchDatabase {
public:
    BenchDatabase() : m_path(m_dir.filePath(QStringLiteral("bench.mdb")))
    {
        CreateNewDatabase(m_path);
        database = db::Database::open(m_path);
    }

    QString path() const { return m_path; }
    std::shared_ptr<db::Database> database;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Fills the project "####" with realistic SPIRs: each with 5 equipment of 40 spare-part lines (200
// lines), every other line complete.
inline void FillRealisticSpirs(db::Database& database, int spirs)
{
    constexpr int kEquipment = 5, kLinesPerEquipment = 40, kLinesPerSpir = kEquipment * kLinesPerEquipment;
    db::Workspace workspace(database.shared_from_this());
    db::TransactionGuard transaction(workspace);
    database.execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
    database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) "
                                    "SELECT i, '####', 'REF-' || i, 'SPIR number ' || i FROM n")
                         .arg(spirs));
    database.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) "
                                    "SELECT i, (i - 1) / %2 + 1, i, 'Model ' || i, 'T' FROM n")
                         .arg(spirs * kEquipment)
                         .arg(kEquipment));
    database.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO SparePart (SparePartID, SpareDescr) SELECT i, 'Spare part ' || i FROM n")
            .arg(spirs * kLinesPerSpir));
    database.execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, "
                                    "SupplNorm) SELECT (SparePartID - 1) / %1 + 1, SparePartID, "
                                    "(SparePartID - 1) % %1 + 1, '1', CASE WHEN SparePartID % 2 = 0 THEN '2' END, "
                                    "'1' FROM SparePart")
                         .arg(kLinesPerSpir));
    database.execute(QStringLiteral("INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID) "
                                    "SELECT (SparePartID - 1) / %1 + 1, SparePartID FROM SparePart")
                         .arg(kLinesPerEquipment));
    transaction.commit();
}

// One T(size) for each size, made on first use and kept for the run: fixtures take long to fill.
template <class T>
T& FixtureOfSize(int size)
{
    static std::map<int, std::unique_ptr<T>> made;
    auto& found = made[size];
    if (!found)
        found = std::make_unique<T>(size);
    return *found;
}

// Message boxes would stop a run: they are printed and answered at once.
class SilentDialogs final : public ui::DialogService {
public:
    int messageBox(const QString& text, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override {}
};

// Runs the program's benchmarks with both sides of each pair alternating in random order, nine times
// each, so their medians are measured in one run; flags given on the command line come after these
// and override them (--benchmark_repetitions=1 for a quick look).
inline int RunInterleaved(int argc, char** argv)
{
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=9";
    std::vector<char*> args{argv[0], interleave, repetitions};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark whose work makes widgets: they live on the offscreen platform, message boxes
// answer themselves, and the pairs run interleaved. `mode` may first run a mode of the program's own
// (a single start-up, writing a test file) and give its exit code; without one the benchmarks run.
inline int RunWithWidgets(int argc, char** argv, const std::function<std::optional<int>(QApplication&)>& mode = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    ui::setDialogService(&dialogs);
    std::optional<int> result;
    if (mode)
        result = mode(app);
    if (!result)
        result = RunInterleaved(argc, argv);
    ui::setDialogService(nullptr);
    return *result;
}

} // namespace quorvel::bench

// The main of a benchmark program whose work makes widgets.
#define QUORVEL_WIDGET_BENCHMARK_MAIN()                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return quorvel::bench::RunWithWidgets(argc, argv);                                                             \
    }
