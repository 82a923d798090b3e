#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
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

// Runs the program's benchmarks; without arguments both sides of a pair run alternately in random order,
// nine times each, so their medians are measured in one run.
inline int RunInterleaved(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=9";
    if (argc == 1) {
        args.push_back(interleave);
        args.push_back(repetitions);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorvel::bench

// The main of a benchmark program whose work makes widgets: they live on the offscreen platform.
#define QUORVEL_WIDGET_BENCHMARK_MAIN()                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QApplication app(argc, argv);                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
