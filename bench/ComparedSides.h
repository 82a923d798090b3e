#pragma once
// One side of a benchmark whose two sides, the program's and a bare one, must store the same rows.

#include "BareSql.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace quorvel::bench {

// Runs one side: refused before it runs when the sides differ, and after its runs when its last
// database differs from what both stored. The fixture gives:
//   const QString& difference()           why the sides, each run once, differ; empty when they do not
//   QString fresh(bool program)            the side's database restored for a run, its path
//   bool run(bool program, path)           the side's work; false when it did not complete (a bare side
//                                          throws SqlError on an engine error)
//   const char* failure(bool program)      what a run that did not complete reports
//   QString differenceFromReference(path)  why the database differs from what both stored; empty if not
template <class Fixture>
void RunComparedSide(benchmark::State& state, Fixture& f, bool program)
{
    if (const QString& difference = f.difference(); !difference.isEmpty()) {
        state.SkipWithError(qPrintable(difference));
        return;
    }
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = f.fresh(program);
        state.ResumeTiming();
        try {
            if (!f.run(program, path)) {
                state.SkipWithError(f.failure(program));
                return;
            }
        } catch (const SqlError& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    if (const QString difference = f.differenceFromReference(path); !difference.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("this run stored other rows: ") + difference));
}

} // namespace quorvel::bench
