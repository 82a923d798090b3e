// Every sheet writer of the reports on a disk too full for its workbook: the user is told so once, and
// nothing is shown, printed or left behind.
#include "SpirFormFixture.h"

#include "platform/sys/WorkFolder.h"
#include "reports/ProgressTracking.h"
#include "reports/Reports.h"
#include "support/DocumentRecorder.h"
#include "support/FullDisk.h"
#include "support/ScopedClock.h"

#include <functional>

namespace quorvel::test {
namespace {

// The job numbers tie the rows that SetUp puts in the temporary report tables to the calls that
// print them. They differ, so the progress and savings data stay apart.
constexpr qint32 kProgressJob = 1;
constexpr qint32 kSavingsJob = 7;

class FullDiskSheetsTest : public SpirFormFixture {
protected:
    // Gives each writer enough data to get as far as saving its workbook. A writer that stopped
    // earlier, for want of a record, would show another message than the one for the full disk.
    void SetUp() override
    {
        SpirFormFixture::SetUp();
        cdata().strProjectCode = QStringLiteral("P1");
        exec("UPDATE SPIR SET PurchaseOrder = 'PO/1', SPIRDescrip = 'Pumps'");
        exec("INSERT INTO Person (PersonsID, PersonsName) VALUES (5, 'Ann')");
        // The three roles point to person 5, inserted just above, because the stock proposal fails
        // on a person who does not exist.
        exec("INSERT INTO StockProposFrm (SPIRID, EquipmentNo, Originator, AppSuppDepartm, Buyer) "
             "VALUES (70000, 'REQ-9', 5, 5, 5)");
        equipment(1, QStringLiteral("Pump"), 1, 0, {QStringLiteral("TAG-1")});
        for (int item = 1; item <= 3; ++item) {
            part(1000 + item, item);
            use(1, 1000 + item, 1);
        }
        // The quantity of 2 makes the three parts lines to order.
        exec("UPDATE SpirSpare SET OrderQnty = '2', SupplInit = 1, AdvInit = 1, SupplNorm = 2, AdvNorm = 1");
        exec(QStringLiteral("INSERT INTO Temp_Report_3 (SpirNotReceived, SpirReceived, SpirUnderReview, SpirWithAdvice, "
                            "SpirWithOrderQty, SpirCompleted, SPIRTOTAAL, SpareWithArticle, ItemsReceived, "
                            "ItemsWithAdvice, ItemsWithOrderQty, ItemsCompleted, ITEMSTOTAAL, ProjectName, PrintJobId) "
                            "VALUES (1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, 3, 'Plant', ?)"),
             {kProgressJob});
        exec(QStringLiteral("INSERT INTO Temp_Report_4 (Eqpt_Order_No, Supplier, NoItems, SupplierValue, "
                            "SupplierPurchased, PrintJobId) VALUES ('PO/1', 'Maker', 3, 10, 5, ?)"),
             {kProgressJob});
        exec(QStringLiteral("INSERT INTO Temp_Report_5 (SpirId, PrintJobId, SupplInit, SupplNorm, AdvInit, AdvNorm, "
                            "SavingsInit) VALUES (?, ?, 1, 2, 3, 4, 5)"),
             {kSpir, kSavingsJob});
        // Built here while the disk still has room, so that the later failure comes from writing
        // the form and not from collecting its data. A fatal failure in SetUp keeps the test body
        // from running.
        spirFormJob = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);
        ASSERT_GT(spirFormJob, 0);
    }

    qint32 spirFormJob = 0;
    DocumentRecorder recorder;
    PrintRecorder printer;
    ScopedClock clock{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2))};
};

} // namespace

TEST_F(FullDiskSheetsTest, EveryWriterSaysSoAndHandsNothingOn)
{
    // One text per field of the form's header; the fields not set below stay empty.
    QStringList header(spirform::Count);
    header[spirform::SupplierReference] = QStringLiteral("SR/1");
    header[spirform::Currency] = QStringLiteral("XXA");
    QStringList savingsCurrency(21);
    const xl::Table trackingRows = {{QStringLiteral("SPIR"), QStringLiteral("Order"), QStringLiteral("Supplier"),
                                     QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("Date")},
                                    {QStringLiteral("SR/1"), QStringLiteral("PO/1"), QStringLiteral("Maker"),
                                     QStringLiteral("Pumps"), QStringLiteral("Received"), QDate(2024, 1, 2)}};
    // The writers report failure in different ways: false, an empty path, or no result. For those
    // without a result, the message and the missing output are the whole check. The search list
    // needs no rows, as an empty list still gives a sheet of headings.
    const struct {
        const char* writer;
        std::function<void()> write;
    } cases[] = {
        {"order requisition, printed", [] { EXPECT_FALSE(PrintOrderRequisition(kSpir, false)); }},
        {"order requisition, preview", [] { EXPECT_FALSE(PrintOrderRequisition(kSpir, true)); }},
        {"stock proposal", [] { EXPECT_FALSE(PrintStockProposal(kSpir, false)); }},
        {"generic requisition",
         [] { EXPECT_FALSE(PrintGenericRequisition({{kSpir, 1001}}, false, {QString(), QString()})); }},
        {"progress report", [] { PrintProgressReport(kProgressJob); }},
        {"savings overview", [&] { PrintSavingsOverview(kSpir, savingsCurrency); }},
        {"total savings", [] { PrintTotalSavings(kSavingsJob); }},
        {"search result", [] { ExportSearchResult(QStringLiteral("S")); }},
        {"SPIR form", [&] { EXPECT_EQ(PrintSpirForm(header, kSpir, spirFormJob), QString()); }},
        {"progress tracking", [&] { EXPECT_EQ(WriteTrackingSheet(trackingRows, QStringLiteral("All")), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        // The message is announced before the call, and verify below checks it for this writer
        // before the next one starts.
        dialogs.expectMsgBox(QStringLiteral("61: Disk full"), ui::vbOKOnly | ui::vbCritical, ui::vbOK);
        {
            // The limit holds within this block and is lifted before the checks below look at what
            // was left on disk.
            FullDisk full(4 * 1024);
            c.write();
        }
        dialogs.verify();
        // The recorders are shared by the cases, so a document handed on by one writer also fails
        // the cases after it; the first trace names the culprit.
        EXPECT_EQ(recorder.urls().size(), 0);
        EXPECT_EQ(printer.jobs().size(), 0);
        // Nothing anywhere in the temporary folder or the work folder.
        EXPECT_EQ(FilesLeft(sys::tempFolder()) + FilesLeft(sys::workFolder()), QStringList());
    }
}

} // namespace quorvel::test
