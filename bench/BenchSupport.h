#pragma once

#include "platform/db/Database.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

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

} // namespace quorvel::bench

// The main of a benchmark program whose work makes widgets: they live on the offscreen platform.
#define QUORVEL_WIDGET_BENCHMARK_MAIN()                                                                      \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        QApplication app(argc, argv);                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                              \
            return 1;                                                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
