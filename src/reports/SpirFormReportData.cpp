/*
 * Lays out the equipment and part lines of one SPIR as rows of two report work tables and returns
 * the number of the print job they stand under, or 0 when nothing was built.
 * BuildSpirFormReportData takes the job number, opens a transaction and lets FormBuilder walk
 * through the equipment. Equipment with parts takes a column, its parts become lines, and
 * completeGroup writes the page headers once the columns are full or the equipment ends. Column,
 * line and page are carried in the builder's members from one equipment to the next, so a builder
 * serves a single run.
 */
#include "reports/SpirFormReportData.h"

#include "app/CApplication.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/frmBusy.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "reports/PrintJobs.h"
#include "tables/Tables.h"

#include <QHash>
#include <QSet>
#include <limits>
#include <optional>

namespace quorvel {

namespace {

// The number is bound to the work tables: their fields run from NoEq1 and NoUnits1 up to this
// count.
constexpr int kColumns = 7;       // equipment columns of a page group
constexpr int kLinesPerPage = 14; // part lines of a page
constexpr qint32 kMaxInteger = 32767;

// A value the build needs; Null raises "Invalid use of Null".
QVariant required(const QVariant& value)
{
    if (IsNull(value))
        throw runtime::Error(runtime::Error::InvalidUseOfNull);
    return value;
}

// Item and page numbers and the count of equipment are small integers.
qint32 smallInteger(qint64 value)
{
    // The argument has 64 bits so that a sum such as page 32767 + 1 arrives whole and is refused
    // here instead of being cut by the cast. The limits -32768 and 32767 themselves pass.
    if (value > kMaxInteger || value < -kMaxInteger - 1)
        throw runtime::Error(runtime::Error::Overflow);
    return qint32(value);
}

// Texts go into the work tables as the shared quote helper leaves them: a "|" becomes a blank.
QString tableText(const QVariant& value)
{
    return SqlStoredText(NullToString(value));
}

// A supplier's quantity as the work table keeps it, in the point form: the stored number (a window of
// an older version may have stored the user's form), else the number its text begins with, else 0.
QString quantityText(const QVariant& value)
{
    const std::optional<double> stored = runtime::ReadStoredNumber(value);
    return runtime::StoredNumberText(stored ? *stored : runtime::Val(NullToString(value)));
}

// One equipment column of a page group.
struct Column {
    qint32 units = 0;
    QString tag, model, type, orderRef, marker, classification;
};

// Writes through the caller's database without a transaction of its own, so its rows last only if
// the caller commits after run.
class FormBuilder {
public:
    FormBuilder(db::Database& database, qint32 spirId, const QString& currency, double adjustment, bool shortForm)
        : m_db(database), m_spirId(spirId), m_currency(currency), m_adjustment(adjustment), m_short(shortForm)
    {
    }

    void run(qint32 job, BusyStatus& busy);
    // True when the build ended because the report currency is not in Currencie.
    bool unknownCurrency() const { return m_unknownCurrency; }

private:
    void loadRates();
    void addLine(const db::Recordset& row, int column);
    void completeGroup();
    qint32 unitsOf(qint32 equipmentId);
    QString firstTag(qint32 equipmentId);
    QString priceText(const db::Recordset& row, double& converted, bool& known);

    db::Database& m_db;
    qint32 m_spirId;
    QString m_currency;
    double m_adjustment;
    bool m_short;
    bool m_unknownCurrency = false;
    qint32 m_job = 0;
    // Read once at the start of a run, so that all lines of a job are converted with the same
    // rates.
    QHash<QString, QVariant> m_rates; // by upper-case ISO code

    // The page group being laid out.
    int m_column = 0;       // c
    int m_line = 0;         // l
    // Pages are numbered through the whole job: a new group goes on after the last page of the
    // group before it, and m_groupPage keeps where it began.
    qint32 m_page = 1;      // p
    qint32 m_groupPage = 1; // g
    QSet<QString> m_groupKeys;
    QHash<QString, qint64> m_lineRows; // line key -> PrintID2
    QList<Column> m_groupColumns;
    QSet<qint32> m_itemsWritten; // item numbers whose totals and quantities stand in the job
};

void FormBuilder::loadRates()
{
    m_rates = CurrencyRates(m_db);
}

void FormBuilder::run(qint32 job, BusyStatus& busy)
{
    m_job = job;
    loadRates();
    db::Recordset equipment = m_db.openRecordset(
        QStringLiteral("SELECT SPIREQUIPID, ParentEquip, EquipModel, EquipType, EquipOrderRef FROM SPIREQUIP "
                       "WHERE SPIRID = ? ORDER BY EquipModel"),
        {m_spirId});
    // The count is needed for the test that closes the last group, not just for the status text,
    // so the cursor visits the last row before the count is read and then returns for the loop.
    equipment.moveLast();
    const qint32 count = smallInteger(equipment.recordCount());
    equipment.moveFirst();

    const QString partsSql = QStringLiteral(
        "SELECT SPIRItemNo, TotalUnits, SupplInit, SupplCom, SupplNorm, NoPartsEquip, DrawNo, PosNo, "
        "SpareDescr, Manufact, ManufactOrderNo, Measure, SupplOrderNumb, SupplPrice, "
        "SpareSuppl.Currency, SupplDelivTime, LeadTimeType, COMPANY.Name "
        "FROM (((SPARESPIREQUIP INNER JOIN SparePart ON SparePart.SparePartID = SPARESPIREQUIP.SparePartID) "
        "INNER JOIN SpirSpare ON SpirSpare.SparePartID = SPARESPIREQUIP.SparePartID AND SpirSpare.SPIRID = ?) "
        "INNER JOIN SpareSuppl ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID "
        "AND SpareSuppl.SparePartID = SpirSpare.SparePartID) "
        "INNER JOIN COMPANY ON COMPANY.COMPANYID = SpareSuppl.CompanyID "
        "WHERE SPARESPIREQUIP.SPIREQUIPID = ? "
        "ORDER BY SpirSpare.SPIRItemNo, SPARESPIREQUIP.DrawNo, SPARESPIREQUIP.PosNo");
    for (qint32 n = 1; !equipment.eof(); ++n, equipment.moveNext()) {
        busy.setStatus(QStringLiteral("Generating data for equipment ") + QString::number(n) + QStringLiteral(" of ") +
                       QString::number(count));
        const qint32 equipmentId = runtime::CLng(required(equipment.field(0)));
        // The SPIR is bound first, in the SpirSpare join, and the equipment second, in the WHERE
        // clause.
        db::Recordset parts = m_db.openRecordset(partsSql, {m_spirId, equipmentId});
        // Equipment without matching parts takes no column, so m_column and the size of
        // m_groupColumns stay equal between rounds.
        if (!parts.eof()) {
            ++m_column;
            for (; !parts.eof(); parts.moveNext())
                addLine(parts, m_column);
            Column column;
            column.units = unitsOf(equipmentId);
            column.tag = firstTag(equipmentId);
            column.model = NullToString(equipment.field(2));
            column.type = NullToString(equipment.field(3));
            column.orderRef = NullToString(equipment.field(4));
            // Main equipment names itself as its parent. A Null parent cannot get this far,
            // because unitsOf has already raised an error for it.
            column.marker =
                equipment.field(1).toLongLong() != equipmentId ? QStringLiteral("subequipment") : QStringLiteral(" ");
            m_groupColumns.append(column);
        }
        // n counts all equipment, with or without parts. The last one therefore closes a partly
        // filled group even when it brings no column itself.
        if (n == count || m_column == kColumns)
            completeGroup();
    }
}

// Puts one part under the given column. The first time a combination of item, drawing and position
// occurs in the group it becomes a new row; after that only the NoEq field of the further column
// is filled in that row.
void FormBuilder::addLine(const db::Recordset& row, int column)
{
    const qint32 itemNo = smallInteger(runtime::CLng(required(row.field(0))));
    const QVariant partsPerUnit = required(row.field(5));
    const QString drawNo = m_short ? QStringLiteral("-") : NullToString(row.field(6));
    const QString posNo = m_short ? QStringLiteral("-") : NullToString(row.field(7));
    // The separator keeps the three parts apart: position "3" on drawing "12" must not give the
    // same key as position "23" on drawing "1". In the short form both texts are "-", so the item
    // number alone decides.
    const QString key = QString::number(itemNo) + QChar(0x1f) + drawNo + QChar(0x1f) + posNo;
    const QString noEq = QStringLiteral("NoEq") + QString::number(column);

    if (CollectionContainsText(m_groupKeys, key)) {
        m_db.execute(QStringLiteral("UPDATE Temp_Report_2 SET ") + noEq + QStringLiteral(" = ? WHERE PrintID2 = ?"),
                     {partsPerUnit, m_lineRows.value(key)});
        return;
    }
    m_groupKeys.insert(key);
    if (++m_line > kLinesPerPage) {
        m_page = smallInteger(qint64(m_page) + 1);
        m_line = 1;
    }

    const QVariant totalUnits = required(row.field(1));
    QString totalNo, advInit, advComm, advNorm;
    // Total and advised quantities belong to the item, not to the line, so they are written once
    // per job. An item that comes back on another drawing or in a later group shows "**", which is
    // why this set outlives the group.
    if (CollectionContainsValue(m_itemsWritten, itemNo)) {
        totalNo = advInit = advComm = advNorm = QStringLiteral("**");
    } else {
        totalNo = runtime::StoredNumberText(runtime::StoredDbl(totalUnits));
        advInit = quantityText(row.field(2));
        advComm = quantityText(row.field(3));
        advNorm = quantityText(row.field(4));
        m_itemsWritten.insert(itemNo);
    }

    double converted = 0;
    bool known = false;
    const QString unitPrice = priceText(row, converted, known);
    // The total starts from the unrounded number, not from the text of the unit price. Without a
    // known rate both price fields carry the same "Err".
    const QString totalPrice =
        known ? runtime::StoredNumberText(converted * runtime::StoredDbl(totalUnits)) : unitPrice;
    const qint32 delivery = DeliveryWeeks(runtime::StoredDbl(required(row.field(15))), NullToString(row.field(16)));

    // The field name NoEq1 to NoEq7 has to be joined into the statement, since a parameter can
    // stand only for a value. The supplier's company and order number go to ManufName and PartNo,
    // the manufacturer's own to the two Orig fields.
    m_db.execute(QStringLiteral("INSERT INTO TEMP_REPORT_2 (PrintJobID2, PageNumber, ") + noEq +
                     QStringLiteral(", TotalNo, ItemNo, DrawNo, PosNo, PartDescription, ManufName, OrigManufName, "
                                    "PartNo, OrigPartNo, UOM, UnitPrice, TotalPrice, Currency, DelivTime, AdvInit, "
                                    "AdvComm, AdvNorm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?)"),
                 {m_job,
                  m_page,
                  partsPerUnit,
                  totalNo,
                  itemNo,
                  tableText(drawNo),
                  tableText(posNo),
                  tableText(row.field(8)),
                  tableText(row.field(17)),
                  tableText(row.field(9)),
                  tableText(row.field(12)),
                  tableText(row.field(10)),
                  tableText(row.field(11)),
                  unitPrice,
                  totalPrice,
                  m_currency,
                  delivery,
                  advInit,
                  advComm,
                  advNorm});
    // The new row's id must be fetched before another insert runs; later columns of the group find
    // the row through it.
    m_lineRows.insert(key, m_db.lastInsertId());
}

// Converts the supplier's price into the report currency by way of a common base and adds the
// adjustment in percent. With price 100, own rate 2, report rate 3 and adjustment 10 this gives
// 50, then 150, then 165.
QString FormBuilder::priceText(const db::Recordset& row, double& converted, bool& known)
{
    const auto own = m_rates.constFind(NullToString(row.field(14)).toUpper());
    // A line in a currency without a rate does not stop the build: it prints "Err", and known
    // stays false for the caller.
    if (own == m_rates.constEnd())
        return QStringLiteral("Err");
    const double ownRate = runtime::StoredDbl(required(own.value()));
    if (ownRate == 0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    const double dollars = runtime::StoredDbl(required(row.field(13))) / ownRate;
    const auto report = m_rates.constFind(m_currency.toUpper());
    if (report == m_rates.constEnd()) {
        // The flag is set before the throw because the error handler sees only a number and a
        // text, and asks the builder which message to show.
        m_unknownCurrency = true;
        throw runtime::Error(runtime::Error::InvalidProcedureCall, QStringLiteral("Unknown currency."));
    }
    const double price = dollars * runtime::StoredDbl(required(report.value()));
    converted = price + price * m_adjustment / 100;
    known = true;
    return runtime::StoredNumberText(converted);
}

// Writes the same equipment header for each page the group has filled, then resets the group's
// state and moves on to a fresh page.
void FormBuilder::completeGroup()
{
    QList<QVariant> header{m_job};
    // Appends one value for each of the seven columns, taking the given filler where the group has
    // fewer, so the number of values never depends on how full the group is.
    const auto series = [&](auto field, const QVariant& none) {
        for (int k = 0; k < kColumns; ++k)
            header.append(k < m_groupColumns.size() ? field(m_groupColumns[k]) : none);
    };
    const QString blank = QStringLiteral(" ");
    series([](const Column& c) { return QVariant(c.units); }, 0);
    series([](const Column& c) { return QVariant(tableText(c.model)); }, blank);
    series([](const Column& c) { return QVariant(tableText(c.type)); }, blank);
    series([](const Column& c) { return QVariant(tableText(c.orderRef)); }, blank);
    series([](const Column& c) { return QVariant(tableText(c.tag)); }, blank);
    series([](const Column& c) { return QVariant(c.marker); }, blank);
    series([](const Column& c) { return QVariant(c.classification); }, blank);

    QString columns = QStringLiteral("PrintJobID1");
    // The names must keep the order of the series calls above. The marker for subequipment goes
    // into OrderNo, while the order reference goes into EqOrderNo.
    for (const char* name : {"NoUnits", "EqModel", "EqType", "EqOrderNo", "EqTagNo", "OrderNo", "Classif"})
        for (int k = 1; k <= kColumns; ++k)
            columns += QStringLiteral(", ") + QLatin1String(name) + QString::number(k);
    // One placeholder for each header value, the job and 7 times 7 fields, and a last one for the
    // page number: 51 in all.
    const QString sql = QStringLiteral("INSERT INTO TEMP_REPORT_1 (") + columns +
                        QStringLiteral(", PageNumber) VALUES (") + QStringLiteral("?, ").repeated(header.size()) +
                        QStringLiteral("?)");
    for (qint32 page = m_groupPage; page <= m_page; ++page) {
        QVariantList values = header;
        values.append(page);
        m_db.execute(sql, values);
    }

    m_column = 0;
    m_line = 0;
    m_page = smallInteger(qint64(m_page) + 1);
    m_groupPage = m_page;
    m_groupKeys.clear();
    m_lineRows.clear();
    m_groupColumns.clear();
}

// The equipment's units, times the units of each parent up to the main equipment.
qint32 FormBuilder::unitsOf(qint32 equipmentId)
{
    const QString sql =
        QStringLiteral("SELECT SPIREQUIPID, ParentEquip, NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?");
    QSet<qint64> seen;
    qint64 units = 1;
    qint64 id = equipmentId;
    while (true) {
        const db::Recordset rs = m_db.openRecordset(sql, {id});
        // A parent that does not exist and a chain that returns to an equipment already visited
        // end with the same error; without the second test a circle would loop forever.
        if (rs.eof() || seen.contains(id))
            throw db::Error(db::err::NoCurrentRecord, db::errorText(db::err::NoCurrentRecord));
        seen.insert(id);
        // Equipment with 2 units below a parent with 3 gives 6. Checking the range after each step
        // keeps the product small enough for the next multiplication in 64 bits.
        units *= runtime::CLng(required(rs.field(2)));
        if (units > std::numeric_limits<qint32>::max() || units < std::numeric_limits<qint32>::min())
            throw runtime::Error(runtime::Error::Overflow);
        const qint64 parent = runtime::CLng(required(rs.field(1)));
        if (parent == id)
            return qint32(units);
        id = parent;
    }
}

// The first non-empty tag number of the equipment's units in tag order; " " when there is none.
QString FormBuilder::firstTag(qint32 equipmentId)
{
    for (db::Recordset rs = m_db.openRecordset(
             QStringLiteral("SELECT TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = ? ORDER BY TAGNumber"),
             {equipmentId});
         !rs.eof(); rs.moveNext()) {
        const QString tag = NullToString(rs.field(0));
        if (!tag.isEmpty())
            return tag;
    }
    return QStringLiteral(" ");
}

void showBuildError(int number, const QString& description)
{
    // An insert that names a field the table lacks is taken as the sign of an outdated database
    // and gets its own message.
    if (number == db::err::UnknownInsertField)
        ui::MsgBox(QStringLiteral("You are currently using an old database, please use a correct database"),
                   ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("Error in buildSPIRReport - ") + QString::number(number) + QStringLiteral(" : ") +
                       description,
                   ui::vbCritical);
}

} // namespace

// Months count as four weeks and are multiplied before rounding, so 1.5 months give 6 weeks and
// not 8.
qint32 DeliveryWeeks(double time, const QString& unit)
{
    if (unit == QLatin1String("Months"))
        return runtime::CLng(time * 4);
    if (unit == QLatin1String("Days")) {
        if (time / 7 < 1)
            return 1;
        // 14 days give 2 weeks; 10 days give 1 full week and a remainder of 3, hence 2.
        return qint32(runtime::Int(time / 7)) + (runtime::CLng(time) % 7 != 0 ? 1 : 0);
    }
    return runtime::CLng(time);
}

qint32 BuildSpirFormReportData(qint32 spirId, const QString& currency, double priceAdjustment, bool shortForm)
{
    ui::WaitCursor wait;
    const qint32 job = GetNextPrintJobID();
    if (job == 0)
        return 0;
    CApplication& app = cdata();
    // Builder and busy window are declared outside the guarded code because the error handler
    // needs both after the build has been abandoned.
    FormBuilder builder(*app.dbCurrent, spirId, currency, priceAdjustment, shortForm);
    std::optional<BusyStatus> busy;
    const bool built = ReportErrorsWith(
        [&](int number, const QString& description) {
            // The busy window and the wait cursor go first, so that the message box appears
            // without them.
            busy.reset();
            wait.normal();
            if (builder.unknownCurrency())
                ui::MsgBox(QStringLiteral("Unknown currency."), ui::vbInformation);
            else
                showBuildError(number, description);
        },
        [&] {
            // One transaction: a build that fails leaves none of its rows behind.
            db::TransactionGuard transaction(*app.wspCurrent);
            busy.emplace();
            builder.run(job, *busy);
            // Reached only when all pages are written; an exception from run skips it.
            transaction.commit();
        });
    return built ? job : 0;
}

} // namespace quorvel
