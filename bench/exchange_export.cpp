// Writing the supplier exchange file of a SPIR with 10,000 part lines (100 equipment, each with 10
// units and 10 spare-part links) against a bare loop doing the same work with sqlite3 and
// stdio (the export's statements, the same file placed safely, the history row).
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
#include "BareSql.h"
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
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

using namespace quorvel;

namespace {

// The fixture stores its one SPIR under this id, and the bare side binds the same id in its
// queries, so both exports read the same rows.
constexpr int kSpir = 1;
constexpr int kEquipment = 100;
constexpr int kUnits = 10;
constexpr int kLinks = 10;
// The lines come out of a join: an equipment's 10 spare-part links pair with each of its 10 serial
// numbers, so 100 * 10 * 10 = 10,000. Changing one factor also changes the number of rows the
// inserts below create.
constexpr int kLines = kEquipment * kUnits * kLinks;

// The database and folder that both sides share. Construction fills the database once;
// destruction, at the end of the program, compares the two files the sides left behind.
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
        // Yields the whole numbers 1 to %1 as n(i), so that one INSERT ... SELECT creates a whole
        // set of rows. A statement that starts with it must give the row count as its first arg().
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        run(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        // Company 1 supplies the SPIR and its parts, company 2 makes the equipment. The ";" in the
        // first name makes both sides go through the escaping of the field separator.
        run(QStringLiteral(
            "INSERT INTO COMPANY (COMPANYID, Name, Address1, Address2, Country, Phone, EMail) VALUES "
            "(1, 'Pump Works; Ltd', 'Harbour Road 12', 'Rotterdam', 'NL', '+31 10 555', 'info@pump.example'), "
            "(2, 'Motor Makers', 'Mill Lane 3', 'Leeds', 'UK', '+44 113 555', 'sales@motor.example')"));
        run(QStringLiteral(
                "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, FocalPointSuppl, SupplRef, "
                "SPIRDescrip, Remarks, LastRevision) VALUES (%1, '####', 'PO-4711', 1, 'J. Doe', 'REF-1', "
                "'Pump package', 'Remarks of the SPIR', '3.00')")
                .arg(kSpir));
        // arg() fills the lowest place marker left, so the order of the calls matters: 100 rows,
        // then the SPIR's id, then 10 units. ParentEquip is the row's own id.
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, NumberUnits, "
                               "EquipType, EquipModel, EquipManuf, BulkIndicator) SELECT i, %2, i, 'ORD-' || i, %3, "
                               "'Centrifugal pump type ' || i, 'CP-' || i, 2, 0 FROM n"))
                .arg(kEquipment)
                .arg(kSpir)
                .arg(kUnits));
        // The integer division hands out the serial numbers in blocks of 10: i = 1 to 10 gives (i
        // + 9) / 10 = 1, i = 11 gives 2, and i = 1000 gives 100, the last equipment.
        run(QString(numbers +
                    QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) "
                                   "SELECT i, (i + %2 - 1) / %2, 'SN-' || i, 'TAG-' || i FROM n"))
                .arg(kEquipment * kUnits)
                .arg(kUnits));
        // 1,000 parts, one for each link, so no part is shared between two pieces of equipment.
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Dimension, "
                               "Measure, SparePartMaterial) SELECT i, 'Impeller seal ring ' || i, 'Flowtec', "
                               "'FT-' || i, '200 x 30 mm', 'EA', 'Bronze' FROM n"))
                .arg(kEquipment * kLinks));
        // SupplSpirID has to be the SPIR's id, because the bare side's query for the parts filters
        // on it. The price differs from part to part, 13.5 for part 1 and 14.5 for part 2, and is
        // in USD so that the export to EUR has to convert it.
        run(QStringLiteral(
                "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                "SupplPrice, Currency, SupplDelivTime, LeadTime, LeadTimeType) SELECT SparePartID, SparePartID, "
                "%1, 1, 'PW-' || SparePartID, 12.5 + SparePartID, 'USD', 6, 2, 'weeks' FROM SparePart")
                .arg(kSpir));
        // Ties the parts to the SPIR; the bare side's query for the parts drops a part that has no
        // such row for this SPIR.
        run(QStringLiteral(
                "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status) "
                "SELECT %1, SparePartID, SparePartID, '1', '2', '3', -1 FROM SparePart")
                .arg(kSpir));
        // The same block division as for the serial numbers: parts 1 to 10 go to equipment 1,
        // parts 11 to 20 to equipment 2, up to part 1000 on equipment 100.
        run(QStringLiteral(
                "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                "SELECT (SparePartID + %1 - 1) / %1, SparePartID, 2, 'DRW-' || SparePartID, '1' FROM SparePart")
                .arg(kLinks));
        transaction.commit();
        // The export call takes no SPIR id as an argument, so the SPIR is chosen here, once,
        // before the first measurement.
        SetExportSpirID(kSpir);
    }

    // The bare loop has these five values written into its own code (EUR, the adjustment of 5, and
    // the three texts). A change here has to be made there too, or the comparison at the end
    // fails.
    const SupplierExportInput input{QStringLiteral("EUR"), QStringLiteral("5"), QStringLiteral("Revision"),
                                    QStringLiteral("Project"), QStringLiteral("Company")};

    // The two sides must write the same file: a run whose files differ fails (exit 1) and leaves both
    // files in place for a look.
    ~Fixture()
    {
        // The body runs before the members are destroyed, so the temporary folder still exists. If
        // only one side was run, its counterpart cannot be opened and nothing is compared.
        QFile program(file(QStringLiteral("supplier.asc"))), bare(file(QStringLiteral("bare.asc")));
        if (program.open(QIODevice::ReadOnly) && bare.open(QIODevice::ReadOnly) && program.readAll() != bare.readAll()) {
            std::fprintf(stderr, "error: the program and the bare loop wrote different files (%s, %s)\n",
                         qPrintable(program.fileName()), qPrintable(bare.fileName()));
            // Ends the process without running further destructors. A normal return would destroy
            // m_dir, which deletes the folder and with it the two files named in the message.
            std::_Exit(1);
        }
    }

    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    std::shared_ptr<db::Database> database;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Built on the first call and destroyed at program exit. Both benchmarks call it ahead of their
// measuring loop, so filling the database is not part of the measured time.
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
        // The export is measured creating its target, not replacing one, so the previous round's
        // file goes while the clock is stopped. Write permission comes first because some
        // platforms refuse to delete a read-only file.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(target);
        state.ResumeTiming();
        if (!ExportSupplierSpir(*fixture().database, target, fixture().input, revision))
            state.SkipWithError("the export failed");
    }
    // The intended number of lines, not a count taken from the file; the bare side reports the
    // lines it really wrote, so the two counters can be held against each other.
    state.counters["lines"] = kLines;
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(SupplierFileOf10000Lines)->Unit(benchmark::kMillisecond);

// A statement prepared once on the bare connection; rows() steps it with the values that `bind` binds,
// and every engine call is checked (SqlError on anything but success).
class Query {
public:
    Query(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql.toStdString())
    {
        // A failed prepare leaves m_stmt null, so nothing leaks although the destructor does not
        // run when the constructor throws.
        bench::Check(db, sqlite3_prepare_v2(db, m_sql.c_str(), -1, &m_stmt, nullptr), m_sql);
    }
    ~Query() { sqlite3_finalize(m_stmt); }
    // A copy would hold the same statement, and both destructors would finalize it.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // Runs the statement from the start to its end. `row` cannot stop the run, so a caller that
    // wants only the first row has to ignore the rest itself. Statements without a result, such as
    // the history's INSERT and UPDATE, go through here as well, with no call of `row`.
    template <class F>
    void rows(const std::function<void(sqlite3_stmt*)>& bind, F&& row)
    {
        // sqlite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes before the binding. It keeps the old bindings, which is why `bind` has to set each
        // parameter whose value may have changed.
        bench::Check(m_db, sqlite3_reset(m_stmt), m_sql);
        bind(m_stmt);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
            row(m_stmt);
        // The loop ends on SQLITE_DONE or on an error code; only here does a failure in the middle
        // of the rows show.
        bench::Check(m_db, rc, m_sql);
    }

private:
    sqlite3* m_db = nullptr;
    // Kept for the checks in rows(), which pass it along with the result code.
    std::string m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// A text as the file holds it: printable ASCII without "$" (anything else dropped, so the file needs
// no code page), each ";" escaped, blanks trimmed at both ends.
void appendText(std::string& line, const char* text)
{
    // The text is appended to what the line already holds, so "at the start" means at this length,
    // not at 0. `end` marks the position after the last character that is not a blank. For " a; b
    // " the first blank is skipped, "a@#@# b " is collected, and the cut at `end` leaves "a@#@#
    // b". `text` must not be null.
    const size_t start = line.size();
    size_t end = start;
    for (const char* p = text; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (ch == ';') {
            line += "@#@#";
            end = line.size();
        } else if (ch >= 0x20 && ch <= 0x7E && ch != '$' && !(ch == ' ' && line.size() == start)) {
            line += char(ch);
            if (ch != ' ')
                end = line.size();
        }
    }
    line.resize(end);
}

// A number in 15 significant digits with "." as the decimal point.
void appendNumber(std::string& line, double value)
{
    // Room enough: 15 digits with sign, point and a three-digit exponent take 22 characters and
    // the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    line += text;
}

// Column c of the row as a field ("" or the text given for Null), closed by ";".
void appendField(std::string& line, sqlite3_stmt* stmt, int c, const char* null = "")
{
    // Null is handled first because appendText cannot take the null pointer sqlite returns for it.
    // Floating-point values get their own branch, since sqlite's text for 3.0 is "3.0" while
    // appendNumber writes "3". Integers fall under default, where sqlite converts them to text.
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL: line += null; break;
    case SQLITE_FLOAT: appendNumber(line, sqlite3_column_double(stmt, c)); break;
    default: appendText(line, reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    }
    line += ';';
}

// Columns first..last of the row as fields.
void appendFields(std::string& line, sqlite3_stmt* stmt, int first, int last)
{
    for (int c = first; c <= last; ++c)
        appendField(line, stmt, c);
}

// A whole number (Null as 0), closed by ";".
void appendWhole(std::string& line, sqlite3_stmt* stmt, int c)
{
    // sqlite reads Null as 0.0, which gives the 0 for Null. In the default rounding mode llrint
    // rounds halves to even, so 2.5 becomes 2.
    line += std::to_string(std::llrint(sqlite3_column_double(stmt, c)));
    line += ';';
}

// The same file written with sqlite3 and stdio: the export's statements prepared once on one
// connection, each part's fields and converted price kept for its lines, the file written beside the
// target, flushed to the disk, made read-only and renamed over it, and the history row written in a
// transaction. Its text fields are cleaned to printable ASCII, so the file needs no code page. The
// connection has the program's durability, and every engine call is checked: SqlError on a failure.
void BareLoop(benchmark::State& state)
{
    // Opened, and its statements prepared, ahead of the measuring loop; the program's side
    // likewise works on a database that is already open. It is declared before the queries so that
    // they are finalized before the connection closes.
    const bench::Connection connection = bench::Open(fixture().path().toStdString(), SQLITE_OPEN_READWRITE);
    sqlite3* db = connection.get();
    bench::Exec(db, bench::kProgramsSettings);
    const QString target = fixture().file(QStringLiteral("bare.asc"));
    const QByteArray targetName = QFile::encodeName(target);
    // In the same folder as the target, since a rename replaces a file in one step only within one
    // file system.
    const QByteArray partName = QFile::encodeName(fixture().file(QStringLiteral(".bare.asc.part")));
    // An empty name yields the folder itself, which is opened later to flush its entry for the
    // renamed file.
    const QByteArray folderName = QFile::encodeName(fixture().file(QString()));
    const QString company =
        QStringLiteral("Name, Address1, Address2, Address3, Fax, FocalPoint, Country, Phone, EMail");
    // Puts the alias before each of the nine columns: "Name, Address1" becomes "COMPANY.Name,
    // COMPANY.Address1". It relies on "Name" occurring once in the list and on ", " being the
    // separator throughout.
    const auto columnsOf = [&](const QString& alias) {
        QString columns = company;
        return columns.replace(QStringLiteral("Name"), alias + QStringLiteral(".Name"))
            .replace(QStringLiteral(", "), QStringLiteral(", ") + alias + QLatin1Char('.'));
    };
    Query plant(db, QStringLiteral("SELECT Hist_Plant_No, Hist_Plant FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"));
    Query rate(db, QStringLiteral("SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = 'EUR'"));
    Query rates(db, QStringLiteral("SELECT ISOCODE, EXCHANGERATE FROM Currencie"));
    Query order(db, QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"));
    // The fields are read by position: 0 to 5 are the SPIR's own columns, 6 to 14 the nine of its
    // company. Inserting a column shifts the numbers used in the loop; the same holds for the two
    // larger queries below.
    Query spir(db, QStringLiteral("SELECT SPIR.FocalPointSuppl, SPIR.SupplRef, SPIR.SPIRDescrip, SPIR.Remarks, "
                                  "SPIR.LastRevision, SPIR.SpareItems, ") +
                       columnsOf(QStringLiteral("Company_Spir")) +
                       QStringLiteral(" FROM SPIR LEFT JOIN COMPANY AS Company_Spir ON SPIR.EquipmSuppl = "
                                      "Company_Spir.COMPANYID WHERE SPIR.SPIRID = ?"));
    // Positions 0 to 8 are the equipment, 9 to 12 the serial number, 13 to 20 the part link and 21
    // to 29 the manufacturer. Left joins keep equipment that has no link or serial number, with
    // Null in those columns. The ORDER BY fixes the order of the lines, which has to match the
    // program's file.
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
    // Positions 0 to 11 are the part, 12 to 18 its supply, 19 to 22 its entry in the SPIR and 23
    // to 31 the supplying company. The order by SpareSupplID decides which row counts when a part
    // has several.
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
    // Its parameters stand in the same order as those of the INSERT below, with SPIRID last in
    // both, so that one binding function serves the two.
    Query updateHistory(db, QStringLiteral("UPDATE HistSpir SET dDate = ?, Remark = ?, OldRevision = ?, "
                                           "Hist_Currency = ?, Hist_ExchangeRate = ?, Hist_Project = ?, "
                                           "Hist_Oper_Company = ?, Hist_Plant = ?, Hist_Plant_No = ?, "
                                           "Price_adjustment = ? WHERE SPIRID = ?"));
    Query insertHistory(db, QStringLiteral("INSERT INTO HistSpir (dDate, Remark, OldRevision, Hist_Currency, "
                                           "Hist_ExchangeRate, Hist_Project, Hist_Oper_Company, Hist_Plant, "
                                           "Hist_Plant_No, Price_adjustment, SPIRID) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Gives the SPIR's id to each parameter the statement has, so it fits queries with one "?" as
    // well as the parts query with two. sqlite numbers parameters from 1.
    const auto spirId = [&](sqlite3_stmt* stmt) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
            bench::Check(db, sqlite3_bind_int(stmt, i, kSpir), "bind");
    };
    const QDate now = QDate::currentDate();
    // Two forms of the same day: the one with dashes goes into the history row, the one with
    // slashes into the file.
    const std::string isoToday = now.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string today = now.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    // The submission's choices, as the program's benchmark gives them.
    const double adjustment = 5;
    // Set while the SPIR's row is read and used later by the history row, as is the rate below;
    // the two queries therefore have to run before the history is written.
    std::string oldRevision;
    double eurRate = 0;
    // The history row as the program writes it (the plant fields stay empty: the file's are).
    const auto history = [&](sqlite3_stmt* stmt) {
        // The null holds the place of parameter 5: binding it gives Null, which the rate then
        // overwrites as a number. SQLITE_STATIC makes sqlite keep the pointers instead of copying,
        // which works because the strings live outside this function and do not change before the
        // statement has run.
        const char* texts[] = {isoToday.c_str(), "Revision", oldRevision.c_str(), "EUR", nullptr,
                               "Project",        "Company",  "",                  ""};
        for (int i = 0; i < 9; ++i)
            bench::Check(db, sqlite3_bind_text(stmt, i + 1, texts[i], -1, SQLITE_STATIC), "bind");
        bench::Check(db, sqlite3_bind_double(stmt, 5, eurRate), "bind");
        bench::Check(db, sqlite3_bind_double(stmt, 10, adjustment), "bind");
        bench::Check(db, sqlite3_bind_int(stmt, 11, kSpir), "bind");
    };
    const auto none = [](sqlite3_stmt*) {};
    // A part's contribution to its lines, in three runs of fields (see the line below).
    struct PartFields {
        // The line sets fields of the equipment and the link between those of the part, so the
        // part's text cannot be one piece. Each run already contains its closing ";" and is
        // appended as it is.
        std::string first, second, third;
    };
    std::unordered_map<sqlite3_int64, PartFields> partFields;
    // What a line gets when it has no part: the same number of fields as the real runs, 16, 4 and
    // 11, with 0 for the price and the item number. A column added to a run needs its ";" here
    // too, or the later fields of such lines shift.
    const PartFields noPart{";;;;;;;;;0;;;;;;;", ";;;0;", ";;;;;;;;;;;"};
    std::unordered_map<std::string, double> currencyRates;
    std::string line, out;
    int written = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        // Only the old target is removed here. No part file is left over, because the previous
        // round renamed it; a read-only one would otherwise keep fopen from opening it for
        // writing.
        state.PauseTiming();
        ::unlink(targetName.constData());
        state.ResumeTiming();
        FILE* file = std::fopen(partName.constData(), "wb");
        bytes = 0;
        out = "0001;Keldrax Version 7.0.0. Supplier;0006;6001;\r\n0010;";
        // Only the oldest history row counts, by the query's order; the later ones are stepped
        // over. Without a row, two empty fields take its place.
        bool plantSeen = false;
        plant.rows(spirId, [&](sqlite3_stmt* stmt) {
            if (!std::exchange(plantSeen, true))
                appendFields(out, stmt, 0, 1);
        });
        if (!plantSeen)
            out += ";;";
        rate.rows(none, [&](sqlite3_stmt* stmt) { eurRate = sqlite3_column_double(stmt, 0); });
        out += "Project;Company;";
        // The file holds the rate in thousandths, while the history row gets it unscaled.
        appendNumber(out, eurRate * 1000);
        out += ";EUR;Revision;";
        order.rows(spirId, [&](sqlite3_stmt* stmt) { appendField(out, stmt, 0); });
        out += "\r\n0020;";
        spir.rows(spirId, [&](sqlite3_stmt* stmt) {
            appendFields(out, stmt, 0, 3);
            out += today + ';';
            // The new revision: the whole part of the stored one plus one, its decimals kept.
            const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
            oldRevision = stored ? stored : "";
            // For the stored "3.00" the point is at 1: "3" plus one gives 4, and the decimals "00"
            // follow, so the file gets "4.00". A comma in the stored text is accepted as the point
            // too.
            const size_t point = oldRevision.find_first_of(".,");
            appendNumber(out, std::atof(oldRevision.substr(0, point).c_str()) + 1);
            out += '.' + (point == std::string::npos ? oldRevision : oldRevision.substr(point + 1)) + ';';
            out += std::to_string(kSpir) + ';';
            appendWhole(out, stmt, 5);
            appendFields(out, stmt, 6, 14);
        });
        out += "\r\n";
        // The rates and parts are read anew in each round, because reading them is part of the
        // work being measured.
        currencyRates.clear();
        rates.rows(none, [&](sqlite3_stmt* stmt) {
            // A std::string cannot be made from a null pointer, so a currency without a code is
            // passed over.
            if (const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                currencyRates[code] = sqlite3_column_double(stmt, 1);
        });
        partFields.clear();
        parts.rows(spirId, [&](sqlite3_stmt* stmt) {
            // Keeps the first row of a part and ignores further ones. The formatting thus happens
            // once for a part, though the part stands on 10 lines.
            auto [part, added] = partFields.try_emplace(sqlite3_column_int64(stmt, 0));
            if (!added)
                return;
            // The price in the chosen currency with the adjustment, rounded to a whole number (half to
            // even); a price of 0 keeps the part's currency.
            const double thousandths = sqlite3_column_double(stmt, 12) * 1000;
            std::string currency;
            appendText(currency, reinterpret_cast<const char*>(sqlite3_column_text(stmt, 13)));
            std::string& f = part->second.first;
            appendFields(f, stmt, 1, 9);
            if (thousandths == 0) {
                f += "0;";
            } else {
                char text[32];
                // Writing the product in 15 digits and reading it back removes the noise of binary
                // arithmetic, which could otherwise tip a value next to a half the wrong way in
                // the rounding below. The part's currency has to be in the table of rates, since
                // at() throws for one that is missing.
                std::snprintf(text, sizeof text, "%.15g",
                              thousandths * (eurRate * 1000) / (currencyRates.at(currency) * 1000));
                const double converted = std::atof(text);
                // The result is in thousandths. A price of 13.5 at equal rates is 13500; 5 percent
                // of that is 675, so 14175 is written.
                appendNumber(f, std::nearbyint(converted + adjustment / 100 * converted));
                f += ';';
                currency = "EUR";
            }
            appendFields(f, stmt, 14, 18);
            f += currency + ';';
            appendFields(part->second.second, stmt, 19, 21);
            appendWhole(part->second.second, stmt, 22);
            appendFields(part->second.third, stmt, 23, 31);
            // The two material columns are selected near the front but stand behind the company in
            // the file.
            appendFields(part->second.third, stmt, 10, 11);
        });
        written = 0;
        lines.rows(spirId, [&](sqlite3_stmt* stmt) {
            // The test for Null comes first because sqlite would return it as the id 0. A link
            // whose part the parts query left out ends in noPart as well.
            const auto found = sqlite3_column_type(stmt, 14) == SQLITE_NULL
                                   ? partFields.end()
                                   : partFields.find(sqlite3_column_int64(stmt, 14));
            const PartFields& part = found == partFields.end() ? noPart : found->second;
            out += "0030;";
            appendFields(out, stmt, 0, 0);
            // Missing units are written as 0, while the other fields of this group stay empty for
            // Null.
            appendField(out, stmt, 1, "0");
            appendFields(out, stmt, 2, 5);
            appendFields(out, stmt, 9, 10);
            out += part.first;
            out += today + ';';
            appendFields(out, stmt, 15, 17);
            out += part.second;
            appendWhole(out, stmt, 6);
            appendWhole(out, stmt, 7);
            appendFields(out, stmt, 21, 29);
            out += part.third;
            appendFields(out, stmt, 18, 20);
            // Any value but 0 is written as -1, and Null counts as 0.
            out += sqlite3_column_double(stmt, 8) != 0 ? "-1;" : "0;";
            appendFields(out, stmt, 11, 12);
            out += "\r\n";
            // Passes the text on in pieces of a little over 64 KiB instead of holding the whole
            // file in memory; what remains after the last line is written behind the loop.
            if (out.size() > 65536) {
                bytes += std::fwrite(out.data(), 1, out.size(), file);
                out.clear();
            }
            ++written;
        });
        bytes += std::fwrite(out.data(), 1, out.size(), file);
        // fflush only hands stdio's buffer to the system, and fsync then brings it to the disk.
        // Both come before the rename, so that the target's name does not point to incomplete
        // contents after a crash. The file is closed last because fsync needs its descriptor.
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        ::chmod(partName.constData(), 0444);
        // The transaction encloses the rename: the history row is written, the file takes its
        // name, the folder is flushed, and only then is the row committed. A crash in between can
        // leave a file without its row, but not a row without its file.
        bench::Exec(db, "BEGIN");
        // The SPIR's history row stays in the database between rounds, so once one exists the
        // later rounds update it instead of adding more.
        bool exists = false;
        historyRow.rows(spirId, [&](sqlite3_stmt*) { exists = true; });
        (exists ? updateHistory : insertHistory).rows(history, none);
        std::rename(partName.constData(), targetName.constData());
        // The new name is an entry of the folder, not of the file, so the folder needs an fsync of
        // its own for the rename to survive a crash.
        const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
        bench::Exec(db, "COMMIT");
    }
    state.counters["lines"] = written;
    // The count starts at 0 in each round, so this is the size of the last file and not a sum.
    state.counters["bytes"] = double(bytes);
}

// Turns a failed engine call into a skipped benchmark instead of ending the program. By the time
// it is caught, the statements and the connection have been released.
void BareLoopOf10000Lines(benchmark::State& state)
{
    try {
        BareLoop(state);
    } catch (const bench::SqlError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BareLoopOf10000Lines)->Unit(benchmark::kMillisecond);

} // namespace

QUORVEL_WIDGET_BENCHMARK_MAIN()
