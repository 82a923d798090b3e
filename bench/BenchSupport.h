#pragma once

#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/NumericLocale.h"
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
#include <sys/resource.h>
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

// Fills the project "####" with realistic SPIRs: each with 5 equipment of 3 units and 40 spare-part
// lines (200 lines), every other line complete; each part with a supplier record of the SPIR, priced in
// the currency "XXA"; every thousandth part is a "Pump seal", the others "Spare part N".
inline void FillRealisticSpirs(db::Database& database, int spirs)
{
    constexpr int kEquipment = 5, kUnits = 3, kLinesPerEquipment = 40, kLinesPerSpir = kEquipment * kLinesPerEquipment;
    db::Workspace workspace(database.shared_from_this());
    db::TransactionGuard transaction(workspace);
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    database.execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
    database.execute(QStringLiteral("INSERT OR IGNORE INTO COMPANY (COMPANYID, Name) VALUES (1, 'Pump Works')"));
    database.execute(QStringLiteral("INSERT OR IGNORE INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XXA', 1)"));
    database.execute(QString(numbers + QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, "
                                                      "EquipmSuppl, FocalPointSuppl, LastRevision) "
                                                      "SELECT i, '####', 'REF-' || i, 'SPIR number ' || i, 1, 'J. Doe', "
                                                      "'1.00' "
                                                      "FROM n"))
                         .arg(spirs));
    database.execute(QString(numbers + QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, "
                                                      "EquipModel, EquipType, EquipManuf, NumberUnits) "
                                                      "SELECT i, (i - 1) / %2 + 1, i, 'Model ' || i, 'T', 1, %3 "
                                                      "FROM n"))
                         .arg(spirs * kEquipment)
                         .arg(kEquipment)
                         .arg(kUnits));
    database.execute(QString(numbers + QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, "
                                                      "SerialNumber, TAGNumber) "
                                                      "SELECT i, (i - 1) / %2 + 1, 'SN-' || i, 'TAG-' || i FROM n"))
                         .arg(spirs * kEquipment * kUnits)
                         .arg(kUnits));
    database.execute(QString(numbers + QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, "
                                                      "ManufactOrderNo) SELECT i, CASE WHEN i % 1000 = 0 "
                                                      "THEN 'Pump seal ' || i ELSE 'Spare part ' || i END, "
                                                      "'Maker ' || (i % 70), 'MO-' || i FROM n"))
                         .arg(spirs * kLinesPerSpir));
    database.execute(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, "
                                    "SupplOrderNumb, SupplPrice, Currency, SupplDelivTime) "
                                    "SELECT SparePartID, SparePartID, (SparePartID - 1) / %1 + 1, 1, "
                                    "'PW-' || SparePartID, 12.5 + SparePartID % 100, 'XXA', 6 FROM SparePart")
                         .arg(kLinesPerSpir));
    database.execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, TotalUnits, "
                                    "SupplCom, SupplInit, SupplNorm) SELECT (SparePartID - 1) / %1 + 1, SparePartID, "
                                    "SparePartID, (SparePartID - 1) % %1 + 1, 3, '1', "
                                    "CASE WHEN SparePartID % 2 = 0 THEN '2' END, '1' FROM SparePart")
                         .arg(kLinesPerSpir));
    database.execute(QStringLiteral("INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID, NoPartsEquip) "
                                    "SELECT (SparePartID - 1) / %1 + 1, SparePartID, 1 FROM SparePart")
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

// The process's peak resident size so far, in KiB.
inline long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Prints the line of one operation timed once in a process of its own, as bench/scale.sh reads it: the
// operation, its milliseconds, the process's peak resident MiB and what the peak grew during the
// operation (from `beforeKilobytes`), then the note. Returns the exit code: 0 when it was done.
inline int PrintOnce(const char* operation, qint64 milliseconds, long beforeKilobytes, bool done,
                     const QString& note = QString())
{
    const long after = PeakKilobytes();
    std::printf("%-16s %10lld ms %10.1f MiB peak %+10.1f MiB%s%s\n", operation,
                static_cast<long long>(milliseconds), double(after) / 1024, double(after - beforeKilobytes) / 1024,
                done ? "" : "  FAILED", note.isEmpty() ? "" : qPrintable(QStringLiteral("  (") + note + u')'));
    return done ? 0 : 1;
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
    sys::UseCNumericLocale();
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
