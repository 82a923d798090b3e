// Writing the supplier exchange file of a SPIR with 10,000 part lines (100 equipment, each with 10
// units and 10 spare-part links) against a bare loop doing the same work with sqlite3, iconv and
// stdio (the export's statements, Windows-1252, the file placed safely, the history row).
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
#include "BenchSupport.h"
#include "exchange/ExchangeStore.h"
#include "exchange/SupplierExport.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iconv.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

using namespace quorvel;

namespace {

constexpr int kSpir = 1;
constexpr int kEquipment = 100;
constexpr int kUnits = 10;
constexpr int kLinks = 10;
constexpr int kLines = kEquipment * kUnits * kLinks;

class Fixture {
public:
    Fixture()
    {
        m_path = m_dir.filePath(QStringLiteral("bench.mdb"));
        CreateNewDatabase(m_path);
        database = db::Database::open(m_path);
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        const auto run = [&](const QString& sql) { database->execute(sql); };
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        run(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        run(QStringLiteral(
            "INSERT INTO COMPANY (COMPANYID, Name, Address1, Address2, Country, Phone, EMail) VALUES "
            "(1, 'Pump Works; Ltd', 'Harbour Road 12', 'Rotterdam', 'NL', '+31 10 555', 'info@pump.example'), "
            "(2, 'Motor Makers', 'Mill Lane 3', 'Leeds', 'UK', '+44 113 555', 'sales@motor.example')"));
        run(QStringLiteral(
                "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, FocalPointSuppl, SupplRef, "
                "SPIRDescrip, Remarks, LastRevision) VALUES (%1, '####', 'PO-4711', 1, 'J. Doe', 'REF-1', "
                "'Pump package', 'Remarks of the SPIR', '3.00')")
                .arg(kSpir));
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, NumberUnits, "
                               "EquipType, EquipModel, EquipManuf, BulkIndicator) SELECT i, %2, i, 'ORD-' || i, %3, "
                               "'Centrifugal pump type ' || i, 'CP-' || i, 2, 0 FROM n"))
                .arg(kEquipment)
                .arg(kSpir)
                .arg(kUnits));
        run(QString(numbers +
                    QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) "
                                   "SELECT i, (i + %2 - 1) / %2, 'SN-' || i, 'TAG-' || i FROM n"))
                .arg(kEquipment * kUnits)
                .arg(kUnits));
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Dimension, "
                               "Measure, SparePartMaterial) SELECT i, 'Impeller seal ring ' || i, 'Flowtec', "
                               "'FT-' || i, '200 x 30 mm', 'EA', 'Bronze' FROM n"))
                .arg(kEquipment * kLinks));
        run(QStringLiteral(
                "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                "SupplPrice, Currency, SupplDelivTime, LeadTime, LeadTimeType) SELECT SparePartID, SparePartID, "
                "%1, 1, 'PW-' || SparePartID, 12.5 + SparePartID, 'USD', 6, 2, 'weeks' FROM SparePart")
                .arg(kSpir));
        run(QStringLiteral(
                "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status) "
                "SELECT %1, SparePartID, SparePartID, '1', '2', '3', -1 FROM SparePart")
                .arg(kSpir));
        run(QStringLiteral(
                "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                "SELECT (SparePartID + %1 - 1) / %1, SparePartID, 2, 'DRW-' || SparePartID, '1' FROM SparePart")
                .arg(kLinks));
        transaction.commit();
        SetExportSpirID(kSpir);
    }

    const SupplierExportInput input{QStringLiteral("EUR"), QStringLiteral("5"), QStringLiteral("Revision"),
                                    QStringLiteral("Project"), QStringLiteral("Company")};

    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    std::shared_ptr<db::Database> database;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void SupplierFileOf10000Lines(benchmark::State& state)
{
    const QString target = fixture().file(QStringLiteral("supplier.asc"));
    QString revision;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(target);
        state.ResumeTiming();
        if (!ExportSupplierSpir(*fixture().database, target, fixture().input, revision))
            state.SkipWithError("the export failed");
    }
    state.counters["lines"] = kLines;
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(SupplierFileOf10000Lines)->Unit(benchmark::kMillisecond);

// A statement prepared once on the bare connection; rows() steps it with the SPIR bound to every
// parameter.
class Query {
public:
    Query(sqlite3* db, const QString& sql) { sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr); }
    ~Query() { sqlite3_finalize(m_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    template <class F>
    void rows(const std::function<void(sqlite3_stmt*)>& bind, F&& row)
    {
        sqlite3_reset(m_stmt);
        bind(m_stmt);
        while (sqlite3_step(m_stmt) == SQLITE_ROW)
            row(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Column c of the row as text ("" for Null), with every ";" escaped as the file wants.
void appendField(std::string& line, sqlite3_stmt* stmt, int c)
{
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))) {
        for (const char* p = text; *p; ++p) {
            if (*p == ';')
                line += "@#@#";
            else
                line += *p;
        }
    }
    line += ';';
}

// UTF-8 to Windows-1252 with iconv; a character the code page lacks becomes "?".
void appendWindows1252(std::string& out, iconv_t cd, std::string& line)
{
    char* in = line.data();
    size_t inLeft = line.size();
    const size_t start = out.size();
    out.resize(start + inLeft);
    char* to = out.data() + start;
    size_t toLeft = inLeft;
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &toLeft) == size_t(-1)) {
        *to++ = '?';
        --toLeft;
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    out.resize(size_t(to - out.data()));
}

// The same file written with sqlite3, iconv and stdio: the export's statements prepared once on one
// connection, each part's fields kept for its lines, every line encoded in Windows-1252, the file
// written beside the target, flushed to the disk, made read-only and renamed over it, and the
// history row written in a transaction.
void BareLoopOf10000Lines(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QString target = fixture().file(QStringLiteral("bare.asc"));
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray partName = QFile::encodeName(fixture().file(QStringLiteral(".bare.asc.part")));
    const QByteArray folderName = QFile::encodeName(fixture().file(QString()));
    const QString company = QStringLiteral("Name, Address1, Address2, Address3, Fax, FocalPoint, Country, Phone, EMail");
    const auto columnsOf = [&](const QString& alias) {
        QString columns = company;
        return columns.replace(QStringLiteral("Name"), alias + QStringLiteral(".Name"))
            .replace(QStringLiteral(", "), QStringLiteral(", ") + alias + QLatin1Char('.'));
    };
    Query plant(db, QStringLiteral("SELECT Hist_Plant_No, Hist_Plant FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"));
    Query rate(db, QStringLiteral("SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = 'EUR'"));
    Query rates(db, QStringLiteral("SELECT ISOCODE, EXCHANGERATE FROM Currencie"));
    Query order(db, QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"));
    Query spir(db, QStringLiteral("SELECT SPIR.FocalPointSuppl, SPIR.SupplRef, SPIR.SPIRDescrip, SPIR.Remarks, "
                                  "SPIR.LastRevision, SPIR.SpareItems, ") +
                       columnsOf(QStringLiteral("Company_Spir")) +
                       QStringLiteral(" FROM SPIR LEFT JOIN COMPANY AS Company_Spir ON SPIR.EquipmSuppl = "
                                      "Company_Spir.COMPANYID WHERE SPIR.SPIRID = ?"));
    Query lines(
        db, QStringLiteral(
                "SELECT SPIREQUIP.EquipOrderRef, SPIREQUIP.NumberUnits, SPIREQUIP.EquipType, SPIREQUIP.EquipModel, "
                "SPIREQUIP.PathToDoc, SPIREQUIP.EquipManuf, SPIREQUIP.SPIREQUIPID, SPIREQUIP.ParentEquip, "
                "SPIREQUIP.BulkIndicator, SerialSpirEquip.SerialNumber, SerialSpirEquip.TAGNumber, "
                "SerialSpirEquip.SerialID, SerialSpirEquip.ParentID, SPARESPIREQUIP.SpareSpirEquipID, "
                "SPARESPIREQUIP.SparePartID, SPARESPIREQUIP.NoPartsEquip, SPARESPIREQUIP.DrawNo, "
                "SPARESPIREQUIP.PosNo, SPARESPIREQUIP.URLTechSpec, SPARESPIREQUIP.URLManufDraw, "
                "SPARESPIREQUIP.URLTechManual, ") +
                   columnsOf(QStringLiteral("Company_Equip")) +
                   QStringLiteral(" FROM ((SPIREQUIP "
                                  "LEFT JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID) "
                                  "LEFT JOIN SerialSpirEquip ON SPIREQUIP.SPIREQUIPID = SerialSpirEquip.SpirEquipID) "
                                  "LEFT JOIN COMPANY AS Company_Equip ON SPIREQUIP.EquipManuf = "
                                  "Company_Equip.COMPANYID WHERE SPIREQUIP.SPIRID = ? ORDER BY SPIREQUIP.SPIREQUIPID, "
                                  "SPARESPIREQUIP.SpareSpirEquipID, SerialSpirEquip.SerialID"));
    Query parts(db,
                QStringLiteral("SELECT SparePart.SparePartID, SparePart.SpareDescr, SparePart.Manufact, "
                               "SparePart.ManufactOrderNo, SparePart.Dimension, SparePart.Hazardous, "
                               "SparePart.ShelfLife, SparePart.UserDef1, SparePart.UserDef2, SparePart.Measure, "
                               "SparePart.Material, SparePart.SparePartMaterial, SpareSuppl.SupplPrice, "
                               "SpareSuppl.Currency, SpareSuppl.SupplOrderNumb, SpareSuppl.SupplSpareID, "
                               "SpareSuppl.SupplDelivTime, SpareSuppl.LeadTime, SpareSuppl.LeadTimeType, "
                               "SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.SPIRItemNo, ") +
                    columnsOf(QStringLiteral("COMPANY")) +
                    QStringLiteral(" FROM ((SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = "
                                   "SpareSuppl.SparePartID) LEFT JOIN SpirSpare ON SparePart.SparePartID = "
                                   "SpirSpare.SparePartID) INNER JOIN COMPANY ON SpareSuppl.CompanyID = "
                                   "COMPANY.COMPANYID WHERE SpirSpare.SPIRID = ? AND SpareSuppl.SupplSpirID <> 0 AND "
                                   "SpareSuppl.SupplSpirID = ? ORDER BY SpareSuppl.SpareSupplID"));
    Query historyRow(db, QStringLiteral("SELECT SPIRID FROM HistSpir WHERE SPIRID = ?"));
    Query updateHistory(db, QStringLiteral("UPDATE HistSpir SET dDate = ?, Remark = ?, OldRevision = ?, "
                                           "Hist_Currency = ?, Hist_ExchangeRate = ?, Hist_Project = ?, "
                                           "Hist_Oper_Company = ?, Hist_Plant = ?, Hist_Plant_No = ?, "
                                           "Price_adjustment = ? WHERE SPIRID = ?"));
    Query insertHistory(db, QStringLiteral("INSERT INTO HistSpir (dDate, Remark, OldRevision, Hist_Currency, "
                                           "Hist_ExchangeRate, Hist_Project, Hist_Oper_Company, Hist_Plant, "
                                           "Hist_Plant_No, Price_adjustment, SPIRID) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto spirId = [](sqlite3_stmt* stmt) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
            sqlite3_bind_int(stmt, i, kSpir);
    };
    const auto history = [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 1, "2026-01-01", -1, SQLITE_STATIC);
        for (int i = 2; i <= 9; ++i)
            sqlite3_bind_text(stmt, i, "text", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 5, 1.0);
        sqlite3_bind_double(stmt, 10, 5.0);
        sqlite3_bind_int(stmt, 11, kSpir);
    };
    const auto none = [](sqlite3_stmt*) {};
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8");
    std::unordered_map<sqlite3_int64, std::string> partFields; // a part's fields, escaped, ";" after each
    std::unordered_map<std::string, double> currencyRates;
    std::string line, encoded;
    int written = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* out = std::fopen(partName.constData(), "wb");
        bytes = 0;
        line = "0001;Version;7;0;\r\n";
        plant.rows(spirId, [&](sqlite3_stmt* stmt) {
            appendField(line, stmt, 0);
            appendField(line, stmt, 1);
        });
        double eurRate = 0;
        rate.rows(none, [&](sqlite3_stmt* stmt) { eurRate = sqlite3_column_double(stmt, 0); });
        line += "0010;;;Project;Company;" + std::to_string(eurRate * 1000) + ";EUR;Revision;";
        order.rows(spirId, [&](sqlite3_stmt* stmt) { appendField(line, stmt, 0); });
        line += "\r\n0020;";
        spir.rows(spirId, [&](sqlite3_stmt* stmt) {
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                appendField(line, stmt, c);
        });
        line += today + ";\r\n";
        encoded.clear();
        appendWindows1252(encoded, cd, line);
        partFields.clear();
        parts.rows(spirId, [&](sqlite3_stmt* stmt) {
            std::string& fields = partFields[sqlite3_column_int64(stmt, 0)];
            if (!fields.empty())
                return;
            for (int c = 1, n = sqlite3_column_count(stmt); c < n; ++c)
                appendField(fields, stmt, c);
            // The converted price, in the chosen currency with the adjustment.
            fields += std::to_string(sqlite3_column_double(stmt, 12) * 1.05) + ';';
        });
        currencyRates.clear();
        rates.rows(none, [&](sqlite3_stmt* stmt) {
            if (const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                currencyRates[code] = sqlite3_column_double(stmt, 1);
        });
        written = 0;
        lines.rows(spirId, [&](sqlite3_stmt* stmt) {
            line = "0030;";
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                appendField(line, stmt, c);
            const auto part = partFields.find(sqlite3_column_int64(stmt, 14));
            if (part != partFields.end())
                line += part->second;
            line += today + ";\r\n";
            appendWindows1252(encoded, cd, line);
            if (encoded.size() > 65536) {
                bytes += std::fwrite(encoded.data(), 1, encoded.size(), out);
                encoded.clear();
            }
            ++written;
        });
        bytes += std::fwrite(encoded.data(), 1, encoded.size(), out);
        std::fflush(out);
        ::fsync(::fileno(out));
        std::fclose(out);
        ::chmod(partName.constData(), 0444);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        bool exists = false;
        historyRow.rows(spirId, [&](sqlite3_stmt*) { exists = true; });
        (exists ? updateHistory : insertHistory).rows(history, none);
        std::rename(partName.constData(), targetName.constData());
        const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        ::unlink(targetName.constData());
        state.ResumeTiming();
    }
    iconv_close(cd);
    state.counters["lines"] = written;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BareLoopOf10000Lines)->Unit(benchmark::kMillisecond);

} // namespace

QUORVEL_WIDGET_BENCHMARK_MAIN()
