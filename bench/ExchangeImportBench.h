#pragma once
// What the benchmarks of the exchange imports share: the fixture of a written file and a new database
// with the supplier's project, the program's run of an import in a session of its own, and the bare
// loaders' splitting of the file.

#include "BenchSupport.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FormsRegistry.h"
#include "schema/NewDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvel::bench {

// The file of `lines` part lines written by `write`, a new database with the supplier's project, and a
// copy of it to restore before each run.
class ImportFixture {
public:
    ImportFixture(int lines, const QString& fileName, const std::function<void(const QString&, int)>& write)
    {
        sys::setSettingsFolder(file(QStringLiteral("settings")));
        exchangeFile = file(fileName);
        write(exchangeFile, lines);
        const QString empty = file(QStringLiteral("empty.mdb"));
        CreateNewDatabase(empty);
        db::Database::open(empty)->execute(
            QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // The empty database copied to the path, which is returned.
    QString freshDatabase(const QString& path) const
    {
        QFile::remove(path);
        QFile::copy(file(QStringLiteral("empty.mdb")), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    QString exchangeFile;

private:
    QTemporaryDir m_dir;
};

// The part lines of the file.
inline void ImportSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// The program's import into a session of the supplier's project on the database; true when it completed.
inline bool ImportInSession(const QString& databasePath, const std::function<bool()>& import)
{
    cdata() = CApplication();
    cdata().dbCurrent = db::Database::open(databasePath);
    cdata().wspCurrent = std::make_shared<db::Workspace>(cdata().dbCurrent);
    cdata().strDbName = databasePath;
    cdata().strProjectCode = QStringLiteral("####");
    cdata().strProject = QStringLiteral("Supplier");
    const bool completed = import();
    ui::UnloadForm(QStringLiteral("frmProgress"));
    cdata() = CApplication();
    return completed;
}

// The program's side: each run imports the file into a fresh copy of the empty database; the counters
// of the last run's database are what both sides must store alike.
inline void RunProgramImport(benchmark::State& state, const ImportFixture& f,
                             const std::function<bool(const QString&)>& importOnce,
                             const std::function<void(benchmark::State&, const QString&)>& countStored)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = f.freshDatabase(f.file(QStringLiteral("program.mdb")));
        state.ResumeTiming();
        if (!importOnce(path))
            state.SkipWithError("the import did not complete");
    }
    countStored(state, path);
}

// The bare loaders' reading: the lines of a CR LF file, and the fields of a line up to its last ';'.
inline std::vector<std::string_view> SplitLines(const QByteArray& bytes)
{
    std::vector<std::string_view> lines;
    for (std::string_view rest(bytes.constData(), size_t(bytes.size())); !rest.empty();) {
        const size_t end = rest.find("\r\n");
        lines.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return lines;
}

inline std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t end = line.find(';'); end != std::string_view::npos; end = line.find(';', start)) {
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

} // namespace quorvel::bench
