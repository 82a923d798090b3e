/*
 * Collects the figures of the progress report for the current project's SPIRs and stores them in
 * two work tables under a print job number. A first pass fills one shared set of counters and
 * notes each SPIR's items. A second pass works out the money values and writes one row per SPIR to
 * Temp_Report_4, then the totals to Temp_Report_3, in a single transaction.
 * BuildProgressReportAllSpirs runs both, prints the job if it was written and then has the job's
 * rows deleted.
 */
#include "reports/ReportData.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/WaitCursor.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QtGlobal>
#include <optional>
#include <set>
#include <tuple>

namespace quorvel {

namespace {

// Null, empty, or nothing but spaces.
bool isBlank(const QVariant& value)
{
    return IsNull(value) || runtime::Trim(value.toString()).isEmpty();
}

// Totals over the whole run. classifyLines raises exactly one of the first three for each SPIR, so
// spirTotal equals the number of SPIRs classified.
struct Counters {
    qint32 spirReceived = 0, spirUnderReview = 0, spirWithAdvice = 0;
    qint32 itemsWithAdvice = 0;
    qint32 spirWithArticle = 0, spareWithArticle = 0;

    qint32 spirTotal() const { return spirReceived + spirUnderReview + spirWithAdvice; }
    // The total is the number of items with advice, so ITEMSTOTAAL and ItemsWithAdvice receive the
    // same number.
    qint32 itemsTotal() const { return itemsWithAdvice; }
};

struct SpirValues {
    QString purchaseOrder, supplier, comments;
    double purchased = 0, supplierValue = 0;
};

// Puts a SPIR into one of three states by how many of its lines have SupplCom, SupplInit and
// SupplNorm all filled in. Of three lines, none complete means received, one or two under review,
// three with advice. A SPIR without lines counts as received, which is why the test for 0 comes
// before complete == all.
void classifyLines(db::Database& database, qint32 spirId, Counters& counters)
{
    const db::Recordset lines = database.openRecordset(
        QStringLiteral("SELECT SupplCom, SupplInit, SupplNorm FROM SpirSpare WHERE SPIRID = ?"), {spirId});
    int all = 0, complete = 0;
    for (db::Recordset rs = lines; !rs.eof(); rs.moveNext()) {
        ++all;
        if (!isBlank(rs[0]) && !isBlank(rs[1]) && !isBlank(rs[2]))
            ++complete;
    }
    if (complete == 0)
        ++counters.spirReceived;
    else if (complete == all)
        ++counters.spirWithAdvice;
    else
        ++counters.spirUnderReview;
}

// The items of a SPIR: a part used by its equipment whose line of this SPIR points at one of the
// part's supplier records; a part used on several equipment is one item.
void countItems(db::Database& database, qint32 spirId, Counters& counters)
{
    // DISTINCT compares the whole selected row, so a part becomes one item only where its line
    // values agree too; lines of one part that differ in OrderQnty, for example, stay separate
    // items. Adding a column to the list can therefore change the counts.
    const db::Recordset items = database.openRecordset(
        QStringLiteral(
            "SELECT DISTINCT SPARESPIREQUIP.SparePartID, SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, "
            "SpirSpare.AdvCom, SpirSpare.AdvInit, SpirSpare.AdvNorm, SpirSpare.OrderQnty, SpirSpare.Status, "
            "SpirSpare.Ordered, SparePart.AdvArtNo "
            "FROM SPIR INNER JOIN SPIREQUIP ON SPIR.SPIRID = SPIREQUIP.SPIRID "
            "INNER JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
            "INNER JOIN SparePart ON SparePart.SparePartID = SPARESPIREQUIP.SparePartID "
            "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
            "INNER JOIN SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID AND SPIR.SPIRID = SpirSpare.SPIRID "
            "WHERE SPIR.SPIRID = ?"),
        {spirId});
    int count = 0, withArticle = 0;
    for (db::Recordset rs = items; !rs.eof(); rs.moveNext()) {
        ++count;
        if (!isBlank(rs[QStringLiteral("AdvArtNo")]))
            ++withArticle;
        // An item has advice when at least one supplier field is filled and Status is not 0; a
        // null Status reads as 0 and does not count.
        const bool supplied = !isBlank(rs[QStringLiteral("SupplCom")]) || !isBlank(rs[QStringLiteral("SupplInit")]) ||
                              !isBlank(rs[QStringLiteral("SupplNorm")]);
        if (supplied && rs[QStringLiteral("Status")].toInt() != 0)
            ++counters.itemsWithAdvice;
    }
    // True when no item lacks an article number. For a SPIR without items 0 == 0 holds as well, so
    // it is counted.
    if (withArticle == count)
        ++counters.spirWithArticle;
    counters.spareWithArticle += withArticle;
}

// A quantity text as the value query reads it: the stored number when the text is one, else 0.
double quantityOf(const QVariant& value)
{
    return runtime::ReadStoredNumber(value).value_or(0.0);
}

// A quantity's value in US dollars. A record without price, or in a currency that has no rate, is
// worth nothing here; a rate of 0 cannot convert.
double dollars(const QVariant& price, double quantity, const QVariant& rate)
{
    if (IsNull(price) || IsNull(rate))
        return 0;
    const double perDollar = runtime::StoredDbl(rate);
    if (perDollar == 0)
        throw runtime::Error(runtime::Error::DivisionByZero);
    // The rate is the amount of currency for one dollar, hence the division: price 100, quantity 2
    // and rate 0.8 give 250 dollars.
    return runtime::StoredDbl(price) * quantity / perDollar;
}

// Reads the texts for one SPIR's row and adds up its parts in dollars twice, with OrderQnty for
// purchased and with SupplInit for supplierValue, both at the same price and rate.
SpirValues valuesOf(db::Database& database, qint32 spirId)
{
    SpirValues values;
    // The left joins keep the SPIR when it has no progress control or company record; those
    // columns are then null. Only the first record is used.
    const db::Recordset head = database.openRecordset(
        QStringLiteral("SELECT SPIR.PurchaseOrder, ProgressControl.Status0, COMPANY.Name FROM SPIR "
                       "LEFT JOIN ProgressControl ON SPIR.SPIRID = ProgressControl.SpirId "
                       "LEFT JOIN COMPANY ON COMPANY.COMPANYID = SPIR.EquipmSuppl WHERE SPIR.SPIRID = ?"),
        {spirId});
    if (!head.eof()) {
        values.purchaseOrder = NullToString(head[0]);
        values.comments = NullToString(head[1]);
        values.supplier = NullToString(head[2]);
    }
    // One value per spare part of the SPIR with the SPIR's own supplier record; a part used on
    // several equipment counts once.
    const db::Recordset parts = database.openRecordset(
        QStringLiteral("SELECT DISTINCT SPARESPIREQUIP.SparePartID, SpareSuppl.SpareSupplID, SpareSuppl.SupplPrice, "
                       "Currencie.EXCHANGERATE, SpirSpare.OrderQnty, SpirSpare.SupplInit "
                       "FROM SPIREQUIP INNER JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                       "INNER JOIN SparePart ON SparePart.SparePartID = SPARESPIREQUIP.SparePartID "
                       "INNER JOIN SpareSuppl ON SpareSuppl.SparePartID = SparePart.SparePartID "
                       "AND SpareSuppl.SupplSPIRID = SPIREQUIP.SPIRID "
                       "LEFT JOIN Currencie ON Currencie.ISOCODE = SpareSuppl.Currency "
                       "LEFT JOIN SpirSpare ON SpirSpare.SupplierID = SpareSuppl.SpareSupplID "
                       "WHERE SPIREQUIP.SPIRID = ?"),
        {spirId});
    // The query can still return a part several times, when the supplier record or the line
    // differs. The set folds rows of a part whose two dollar values are equal: 250 and 200 found
    // twice counts once, but 250 and 200 followed by 250 and 300 adds 500 to purchased.
    std::set<std::tuple<qint64, double, double>> seen;
    for (db::Recordset rs = parts; !rs.eof(); rs.moveNext()) {
        const QVariant price = rs[QStringLiteral("SupplPrice")];
        const QVariant rate = rs[QStringLiteral("EXCHANGERATE")];
        const double purchased = dollars(price, quantityOf(rs[QStringLiteral("OrderQnty")]), rate);
        const double supplied = dollars(price, quantityOf(rs[QStringLiteral("SupplInit")]), rate);
        const auto key = std::make_tuple(rs[QStringLiteral("SparePartID")].toLongLong(), purchased, supplied);
        if (!seen.insert(key).second)
            continue;
        values.purchased += purchased;
        values.supplierValue += supplied;
    }
    return values;
}

double money(double value)
{
    return FormatNumberText(value, 2).toDouble();
}

// The status window of the second pass; closed when the run ends.
class ProgressWindow {
public:
    explicit ProgressWindow(int spirs) : m_window(new frmProgress)
    {
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(QStringLiteral("Collecting Progress Report Data"));
        m_window->lblTeller1->setText(QStringLiteral("SPIRS to report"));
        m_window->lblTeller12->setText(QString::number(spirs));
        m_window->lblTeller2->setText(QStringLiteral("SPIRS done"));
        m_window->show();
    }
    ~ProgressWindow() { close(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void done(int count)
    {
        if (m_window)
            m_window->lblTeller22->setText(QString::number(count));
        // The loop over the SPIRs holds the thread, so pending window events, the repaint of the
        // count among them, get their turn here.
        ui::DoEvents();
    }
    void close()
    {
        if (m_window)
            m_window->close();
    }

private:
    // The window deletes itself when closed, which the user can do during the run. The pointer
    // then turns null and the run goes on without a window.
    QPointer<frmProgress> m_window;
};

} // namespace

// Empties both work tables before the transaction opens, so a failure later on does not bring
// their earlier rows back. The first pass lies outside ReportErrorsWith, so its errors go to the
// caller.
ReportRun WriteProgressReportData()
{
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    ui::WaitCursor wait;
    database.execute(QStringLiteral("DELETE FROM [Temp_Report_3]"), true);
    database.execute(QStringLiteral("DELETE FROM [Temp_Report_4]"), true);

    QList<qint32> spirs;
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT SPIRID, SPIRDESCRIP FROM SPIR WHERE PROJECTCODE = ? ORDER BY SPIRID ASC"),
             {app.strProjectCode});
         !rs.eof(); rs.moveNext())
        spirs.append(rs[0].toInt());
    if (spirs.isEmpty()) {
        wait.normal();
        ui::MsgBox(QStringLiteral("No SPIR's in the database."), ui::vbInformation);
        return {};
    }

    // First pass: the counters, and each SPIR's share of the items.
    Counters counters;
    QHash<qint32, qint32> noItems;
    for (qint32 spirId : spirs) {
        const qint32 itemsBefore = counters.itemsTotal();
        classifyLines(database, spirId, counters);
        countItems(database, spirId, counters);
        // The counters run on from SPIR to SPIR, so the difference is this SPIR's share: 12 before
        // and 15 after gives 3.
        noItems.insert(spirId, counters.itemsTotal() - itemsBefore);
    }

    // Second pass: the rows, in one transaction.
    ReportRun run;
    // Declared outside both lambdas so that the error handler can close the window before it shows
    // the message. It is still empty there if the failure came before the window was opened.
    std::optional<ProgressWindow> progress;
    const bool written = ReportErrorsWith(
        [&](int number, const QString& description) {
            if (progress)
                progress->close();
            wait.normal();
            ShowErrorMessage(number, description);
        },
        [&] {
            db::TransactionGuard transaction(*app.wspCurrent);
            run.job = GetNextPrintJobID();
            progress.emplace(int(spirs.size()));
            qint32 id = 0;
            for (qint32 spirId : spirs) {
                ++id;
                progress->done(id);
                // An error in a single SPIR, such as a rate of 0, ends the whole pass and not just
                // this row.
                const SpirValues values = valuesOf(database, spirId);
                database.execute(
                    QStringLiteral("INSERT INTO Temp_Report_4 ([ID], [Eqpt_Order_No], [Supplier], [Comments], "
                                   "[PrintJobId], [SupplierPurchased], [SupplierValue], [NoItems]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, SqlStoredText(values.purchaseOrder), SqlStoredText(values.supplier),
                     SqlStoredText(values.comments), run.job, money(values.purchased), money(values.supplierValue),
                     noItems.value(spirId)});
            }
            progress->close();
            // The ten parameters fill the placeholders by position; the six columns without one
            // are stored as 0.
            database.execute(
                QStringLiteral(
                    "INSERT INTO [Temp_Report_3] ([SpirReceived], [SpirNotReceived], [SpirUnderReview], "
                    "[SpirWithAdvice], [SpirWithOrderQty], [SpirCompleted], [ItemsReceived], [ItemsWithAdvice], "
                    "[ItemsWithOrderQty], [ItemsCompleted], [SPIRTOTAAL], [ITEMSTOTAAL], [SpirWithArticle], "
                    "[SpareWithArticle], [PrintJobId], [ProjectName]) "
                    "VALUES (?, 0, ?, ?, 0, 0, 0, ?, 0, 0, ?, ?, ?, ?, ?, ?)"),
                {counters.spirReceived, counters.spirUnderReview, counters.spirWithAdvice, counters.itemsWithAdvice,
                 counters.spirTotal(), counters.itemsTotal(), counters.spirWithArticle, counters.spareWithArticle,
                 run.job, SqlStoredText(app.strProject)});
            // Has to stay the last step: an exception anywhere above skips it, so rows are not
            // committed without their totals.
            transaction.commit();
        });
    run.outcome = written ? ReportRun::Written : ReportRun::Failed;
    return run;
}

void BuildProgressReportAllSpirs()
{
    const ReportRun run = WriteProgressReportData();
    if (run.outcome == ReportRun::Nothing)
        return;
    if (run.outcome == ReportRun::Written)
        PrintProgressReport(run.job);
    // Reached after a failed run as well as after printing.
    DeletePrintJobRows(run.job);
}

} // namespace quorvel
