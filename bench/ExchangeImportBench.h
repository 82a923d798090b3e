#pragma once
// What the benchmarks of the exchange imports share: the fixture of a written file and a new database
// with the supplier's project, the program's run of an import in a session of its own, the bare
// loaders' connection and splitting of the file, the check that both sides store the same rows, and
// the program's modes.
//
// Before either side is timed, each is run once and the two databases are compared table by table
// (every table, all rows and columns: StoredRows.h); after its timed runs each side's last database is
// compared with them again. A benchmark whose sides differ reports the tables that differ as its error
// and no time. A bare side throws SqlError on any engine error, which ends its benchmark the same way.
//
// Modes, one at a time, instead of the benchmarks:
//   --once=LINES          imports a file of LINES lines once in this process: time and peak memory
//   --reader-wait=LINES   the same, while another process reads the database every 2 ms: how long it
//                         was kept out (longest and total)
//   --statements=LINES    the statements each side runs for a file of LINES lines, by their text
// With --once: --keep=PATH copies the imported database to PATH, to open it in the program.
// and with any of them, or the benchmarks:
//   --pragmas='TEXT'      statements run on the program's connection once it is open (e.g.
//                         'PRAGMA cache_size = -2000'), to compare engine settings without a build

#include "BareSql.h"
#include "BenchSupport.h"
#include "ComparedSides.h"
#include "StoredRows.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FormsRegistry.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace quorvel::bench {

// The two sides of an import's benchmark.
struct ImportSides {
    const char* name;     // of the file and the once-mode's line
    QString fileName;
    std::function<void(const QString& path, int lines)> write;
    // The program's import of the file into the session's database; true when it completed.
    std::function<bool(const QString& file)> program;
    // The bare loader on an open connection; the part lines it stored. Throws SqlError.
    std::function<int(sqlite3* db, const QString& file)> bare;
};

// Statements run on the program's connection once it is open (--pragmas).
inline QString& ProgramPragmas()
{
    static QString pragmas;
    return pragmas;
}

// Counts the statements a connection runs, by their text.
class StatementCount {
public:
    void attach(sqlite3* db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementCount::traced, this); }
    int total = 0;
    std::map<std::string, int> byText;

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        const std::string_view text(static_cast<const char*>(sql));
        if (text.substr(0, 2) == "--") // a trigger's statement
            return 0;
        auto* count = static_cast<StatementCount*>(self);
        ++count->total;
        ++count->byText[std::string(text)];
        return 0;
    }
};

// The program's import in a session of the supplier's project on the database; true when it completed.
// `opened` sees the connection before the import runs.
inline bool ImportInSession(const QString& databasePath, const std::function<bool()>& import,
                            const std::function<void(sqlite3*)>& opened = {})
{
    cdata() = CApplication();
    cdata().dbCurrent = db::Database::open(databasePath);
    if (!ProgramPragmas().isEmpty())
        Exec(cdata().dbCurrent->handle(), ProgramPragmas().toStdString());
    if (opened)
        opened(cdata().dbCurrent->handle());
    cdata().wspCurrent = std::make_shared<db::Workspace>(cdata().dbCurrent);
    cdata().strDbName = databasePath;
    cdata().strProjectCode = QStringLiteral("####");
    cdata().strProject = QStringLiteral("Supplier");
    const bool completed = import();
    ui::UnloadForm(QStringLiteral("frmProgress"));
    cdata() = CApplication();
    return completed;
}

// The bare side's connection as plain code has it, with the program's durability (a rollback journal,
// synchronous FULL, the relations enforced), and its load on it; the part lines it stored.
inline int BareLoadInto(const ImportSides& sides, const QString& databasePath, const QString& file,
                        const std::function<void(sqlite3*)>& opened = {})
{
    const Connection db = Open(databasePath.toStdString(), SQLITE_OPEN_READWRITE);
    Exec(db.get(), kProgramsSettings);
    if (opened)
        opened(db.get());
    return sides.bare(db.get(), file);
}

// The file of `lines` part lines written by the sides, a new database with the supplier's project,
// and a copy of it to restore before each run.
class ImportFixture {
public:
    ImportFixture(int lines, const ImportSides& sides) : m_lines(lines), m_sides(sides)
    {
        sys::setSettingsFolder(file(QStringLiteral("settings")));
        exchangeFile = file(sides.fileName);
        sides.write(exchangeFile, lines);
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

    bool importByProgram(const QString& path, const std::function<void(sqlite3*)>& opened = {}) const
    {
        return ImportInSession(path, [&] { return m_sides.program(exchangeFile); }, opened);
    }
    // The part lines the bare side stored.
    int loadBare(const QString& path, const std::function<void(sqlite3*)>& opened = {}) const
    {
        return BareLoadInto(m_sides, path, exchangeFile, opened);
    }

    // What a side's run in a benchmark (RunComparedSide) needs.
    QString fresh(bool program) const
    {
        return freshDatabase(file(program ? QStringLiteral("program.mdb") : QStringLiteral("bare.mdb")));
    }
    bool run(bool program, const QString& path) const
    {
        return program ? importByProgram(path) : loadBare(path) == m_lines;
    }
    static const char* failure(bool program)
    {
        return program ? "the import did not complete" : "the bare loader stored other lines";
    }

    // Both sides run once and compared: empty when they store the same rows, else why not.
    const QString& difference()
    {
        if (!m_checked) {
            m_checked = true;
            m_difference = check();
        }
        return m_difference;
    }
    // What both sides store, table by table (after difference() found no difference).
    const StoredTables& reference() const { return m_reference; }

    // Why the rows of the database differ from the reference; empty when they do not.
    QString differenceFromReference(const QString& path) const
    {
        return StoredDifference(m_referencePath, m_reference, path, ReadStoredTables(path));
    }

    QString exchangeFile;

private:
    QString check()
    {
        m_referencePath = freshDatabase(file(QStringLiteral("check-program.mdb")));
        const QString bare = freshDatabase(file(QStringLiteral("check-bare.mdb")));
        if (!importByProgram(m_referencePath))
            return QStringLiteral("the import did not complete");
        try {
            const int stored = loadBare(bare);
            if (stored != m_lines)
                return QStringLiteral("the bare loader stored %1 lines of %2").arg(stored).arg(m_lines);
        } catch (const SqlError& e) {
            return QStringLiteral("the bare loader failed: ") + QString::fromStdString(e.what());
        }
        m_reference = ReadStoredTables(m_referencePath);
        const QString difference = StoredDifference(m_referencePath, m_reference, bare, ReadStoredTables(bare));
        if (!difference.isEmpty())
            return QStringLiteral("the sides store different rows (program / bare): ") + difference;
        // Which tables the import wrote, for the record of the run.
        const StoredTables empty = ReadStoredTables(file(QStringLiteral("empty.mdb")));
        QString written;
        for (const auto& [name, rows] : m_reference)
            if (const auto before = empty.find(name); before == empty.end() || !(before->second == rows))
                written += QStringLiteral(" %1 (%2)").arg(QString::fromStdString(name)).arg(rows.rows);
        std::fprintf(stderr, "%d lines: both sides store the same rows in every table; written:%s\n", m_lines,
                     qPrintable(written));
        return QString();
    }

    int m_lines;
    const ImportSides& m_sides;
    QTemporaryDir m_dir;
    bool m_checked = false;
    QString m_difference;
    QString m_referencePath;
    StoredTables m_reference;
};

// The part lines of the file; one import a repetition.
inline void ImportSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// --- The modes -------------------------------------------------------------------------------

// Reads the database every 2 ms until terminated, then prints the longest time and the total time it
// was kept out, in ms, and the reads. Runs in a process of its own (--poll=PATH).
inline volatile std::sig_atomic_t g_pollStop = 0;
inline int PollDatabase(const QString& path)
{
    std::signal(SIGTERM, [](int) { g_pollStop = 1; });
    const Connection db = Open(path.toStdString(), SQLITE_OPEN_READONLY);
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    qint64 outSince = -1, longest = 0, total = 0, reads = 0;
    while (!g_pollStop) {
        const qint64 now = clock.elapsed();
        const bool read = sqlite3_exec(db.get(), "SELECT COUNT(*) FROM SPIR", nullptr, nullptr, nullptr) == SQLITE_OK;
        ++reads;
        if (!read && outSince < 0)
            outSince = now;
        if (read && outSince >= 0) {
            longest = std::max(longest, now - outSince);
            total += now - outSince;
            outSince = -1;
        }
        QThread::msleep(2);
    }
    if (outSince >= 0) {
        longest = std::max(longest, clock.elapsed() - outSince);
        total += clock.elapsed() - outSince;
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(longest), static_cast<long long>(total),
                static_cast<long long>(reads));
    return 0;
}

// Imports a file of `lines` lines once into a new database, printing its time and peak memory as
// bench/scale.sh reads them; with `reader`, while another process reads the database.
inline int ImportOnce(const ImportSides& sides, int lines, bool reader, const QString& keep = QString())
{
    ImportFixture f(lines, sides);
    const QString database = f.freshDatabase(f.file(QStringLiteral("Quorvel.mdb")));
    QProcess poll;
    if (reader) {
        poll.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--poll=") + database});
        if (!poll.waitForReadyRead(10000))
            return 1;
        poll.readAll();
    }
    const long before = PeakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const bool completed = f.importByProgram(database);
    const qint64 elapsed = clock.elapsed();
    QString note = QStringLiteral("%1 lines").arg(lines);
    if (reader) {
        poll.terminate();
        poll.waitForFinished(10000);
        const QList<QByteArray> out = poll.readAll().trimmed().split(' ');
        if (out.size() == 3)
            note += QStringLiteral("; a reader every 2 ms was kept out %1 ms at most, %2 ms in all, of %3 reads")
                        .arg(QString::fromLatin1(out[0]), QString::fromLatin1(out[1]), QString::fromLatin1(out[2]));
    }
    if (!ProgramPragmas().isEmpty())
        note += QStringLiteral("; ") + ProgramPragmas();
    if (!keep.isEmpty() && !QFile::copy(database, keep))
        note += QStringLiteral("; not kept: ") + keep + QStringLiteral(" exists or cannot be written");
    return PrintOnce(sides.name, elapsed, before, completed, note);
}

// The statements each side runs for a file of `lines` lines, most frequent first.
inline int CountStatements(const ImportSides& sides, int lines)
{
    ImportFixture f(lines, sides);
    StatementCount program, bare;
    const bool done = f.importByProgram(f.freshDatabase(f.file(QStringLiteral("program.mdb"))),
                                        [&](sqlite3* db) { program.attach(db); });
    try {
        f.loadBare(f.freshDatabase(f.file(QStringLiteral("bare.mdb"))), [&](sqlite3* db) { bare.attach(db); });
    } catch (const SqlError& e) {
        std::printf("the bare loader failed: %s\n", e.what());
    }
    for (const auto& [side, count] : {std::pair{"program", &program}, std::pair{"bare", &bare}}) {
        std::printf("%s: %d statements for %d lines%s\n", side, count->total, lines, done ? "" : " (FAILED)");
        std::vector<std::pair<int, std::string>> sorted;
        for (const auto& [text, n] : count->byText)
            sorted.emplace_back(n, text);
        std::sort(sorted.rbegin(), sorted.rend());
        for (const auto& [n, text] : sorted)
            std::printf("%8d  %s\n", n, text.c_str());
    }
    const QString& difference = f.difference();
    std::printf("%s\n", difference.isEmpty() ? "both sides store the same rows" : qPrintable(difference));
    return done && difference.isEmpty() ? 0 : 1;
}

// The main of an import's benchmark program: a mode when one is given, else both sides of each size
// alternately.
inline int RunImportBenchmarks(int argc, char** argv, const ImportSides& sides)
{
    std::vector<char*> rest{argv[0]};
    std::optional<int> once, readerWait, statements;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString value = arg.section(QLatin1Char('='), 1);
        if (arg.startsWith(QStringLiteral("--poll=")))
            return PollDatabase(value);
        if (arg.startsWith(QStringLiteral("--once=")) || arg.startsWith(QStringLiteral("--peak-rss=")))
            once = value.toInt();
        else if (arg.startsWith(QStringLiteral("--reader-wait=")))
            readerWait = value.toInt();
        else if (arg.startsWith(QStringLiteral("--statements=")))
            statements = value.toInt();
        else if (arg.startsWith(QStringLiteral("--pragmas=")))
            ProgramPragmas() = value;
        else if (arg.startsWith(QStringLiteral("--keep=")))
            keep = value;
        else
            rest.push_back(argv[i]);
    }
    return RunWithWidgets(int(rest.size()), rest.data(), [&](QApplication&) -> std::optional<int> {
        if (once || readerWait)
            return ImportOnce(sides, once ? *once : *readerWait, bool(readerWait), keep);
        if (statements)
            return CountStatements(sides, *statements);
        static std::map<int, std::unique_ptr<ImportFixture>> fixtures;
        const auto fixture = [&](benchmark::State& state) -> ImportFixture& {
            auto& made = fixtures[int(state.range(0))];
            if (!made)
                made = std::make_unique<ImportFixture>(int(state.range(0)), sides);
            return *made;
        };
        benchmark::RegisterBenchmark("ProgramImport", [=](benchmark::State& state) {
            RunComparedSide(state, fixture(state), true);
        })->Apply(ImportSizes);
        benchmark::RegisterBenchmark("BareLoader", [=](benchmark::State& state) {
            RunComparedSide(state, fixture(state), false);
        })->Apply(ImportSizes);
        return std::nullopt;
    });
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

// The import's transaction begun as the imports begin it (the file's unit ids of an earlier run
// cleared), and the key counters as they take them: read once, the last key given out of each, and
// written once with the rows; the SPIR numbered one ahead of its counter, as the program numbers it.
struct BareKeys {
    explicit BareKeys(sqlite3* db) : m_db(db)
    {
        Exec(db, "BEGIN IMMEDIATE");
        Statement(db, "SELECT SpirEquipID, SparePartID, SpirId, SupplId FROM Rec_Config_ID").step([&](sqlite3_stmt* row) {
            equipment = sqlite3_column_int64(row, 0);
            part = sqlite3_column_int64(row, 1);
            spirCounter = sqlite3_column_int64(row, 2);
            record = sqlite3_column_int64(row, 3);
        });
        Exec(db, "UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SerialID_Temp IS NOT NULL");
    }
    sqlite3_int64 spir() const { return spirCounter + 2; }
    // The counters written and the transaction committed.
    void commit() const
    {
        Statement(m_db, "UPDATE Rec_Config_ID SET SpirEquipID = ?, SparePartID = ?, SpirId = ?, SupplId = ?")
            .integer(1, equipment)
            .integer(2, part)
            .integer(3, spirCounter + 1)
            .integer(4, record)
            .step();
        Exec(m_db, "COMMIT");
    }

    sqlite3_int64 equipment = 0, part = 0, spirCounter = 0, record = 0;

private:
    sqlite3* m_db;
};

// The statements of the SPIR and its equipment that both imports run.
inline constexpr const char* FindSpirSql = "SELECT SPIR.SPIRID FROM Project INNER JOIN SPIR ON Project.ProjectCode = "
                                           "SPIR.ProjectCode WHERE SPIR.PurchaseOrder = ? AND SPIR.ProjectCode = ?";
inline constexpr const char* AddSpirSql =
    "INSERT INTO SPIR (EquipmSuppl, FocalPointSuppl, SupplRef, SpirDescrip, Remarks, SubmitDateSuppl, LastRevision, "
    "SPIRIDSuppl, SPIRID, ProjectCode, PurchaseOrder, SpareItems, AdvSpirNo, SparePartAdvisor, OrgCurrency) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '####', ?, ?, ?, ?, ?)";
inline constexpr const char* FindEquipmentSql = "SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = ? AND "
                                                "EquipModel = ? AND EquipType = ? ORDER BY SPIREQUIPID";

// The equipment of the SPIR by model and type (main equipment: the files of the benchmarks have no
// sub-equipment), looked up once as the imports do: a row found stays the one found until one is
// added.
class BareEquipment {
public:
    explicit BareEquipment(sqlite3* db) : m_find(db, FindEquipmentSql) {}

    // The equipment found for the line; false when there is none, which the caller then adds.
    bool find(sqlite3_int64 spir, std::string_view model, std::string_view type, sqlite3_int64& id)
    {
        const std::string key = std::string(model) + '\0' + std::string(type);
        if (const auto known = m_found.find(key); known != m_found.end()) {
            id = known->second;
            return true;
        }
        if (!m_find.integer(1, spir).text(2, model).text(3, type).step(&id)) {
            m_found.clear();
            return false;
        }
        m_found[key] = id;
        return true;
    }

private:
    Statement m_find;
    std::map<std::string, sqlite3_int64> m_found;
};

// The companies of a file as the imports find or add them, each looked up once: by clean name (cut to
// 30 characters) and contact person, with the fields of a record from `first`: name, address 1 to 3,
// fax, contact person, country, phone, e-mail. The advisor import first looks for the company entered
// without a contact person, which these files never name.
class BareCompanies {
public:
    BareCompanies(sqlite3* db, bool noContactFirst)
        : m_db(db), m_noContactFirst(noContactFirst),
          m_findNoContact(db, "SELECT COMPANYID FROM COMPANY WHERE CleanName = ? AND FocalPoint = ' - ' "
                              "ORDER BY COMPANYID"),
          m_find(db, "SELECT COMPANYID FROM COMPANY WHERE CleanName = ? AND FocalPoint = ? ORDER BY COMPANYID"),
          m_add(db, "INSERT INTO COMPANY (Name, FocalPoint, Address1, Address2, Address3, Country, Phone, Fax, "
                    "EMail, CleanName, SupplierCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)")
    {
    }

    sqlite3_int64 operator()(const std::vector<std::string_view>& f, size_t first)
    {
        const std::string clean = CleanKey(f[first]).substr(0, 30);
        sqlite3_int64& id = m_found[clean + '\0' + std::string(f[first + 5])];
        if (id != 0)
            return id;
        if (m_noContactFirst && m_findNoContact.text(1, clean).step())
            throw SqlError("a company entered without a contact person, which the file does not name");
        if (m_find.text(1, clean).text(2, f[first + 5]).step(&id))
            return id;
        m_add.text(1, f[first])
            .text(2, f[first + 5])
            .text(3, f[first + 1])
            .text(4, f[first + 2])
            .text(5, f[first + 3])
            .text(6, f[first + 6])
            .text(7, f[first + 7])
            .text(8, f[first + 4])
            .text(9, f[first + 8])
            .text(10, CleanKey(f[first]))
            .step();
        return id = sqlite3_last_insert_rowid(m_db);
    }

private:
    sqlite3* m_db;
    bool m_noContactFirst;
    Statement m_findNoContact, m_find, m_add;
    std::map<std::string, sqlite3_int64> m_found;
};

// The bytes of the file; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace quorvel::bench
