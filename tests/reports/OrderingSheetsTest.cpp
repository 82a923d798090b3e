/*
 * Checks the ordering sheets, which are the order requisition, the stock proposal and the generic
 * requisition, by reading back the workbook that each writer shows. A test puts parts on a SPIR
 * with line or lines, calls a writer, and compares cells, formulas, formats and page breaks. A
 * flag chooses between a preview and a printout, and the print recorder tells which of the two
 * took place. A page is 35 rows high, so a cell of the first page is found again on page 2 by
 * adding 35 to its row.
 */
#include "SpirFormFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/xl/Workbook.h"
#include "reports/Reports.h"
#include "support/DocumentRecorder.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// The SPIR of the fixture with a purchase order, a description and its form row; parts are added by
// each test.
class OrderingSheetsTest : public SpirFormFixture {
protected:
    void SetUp() override
    {
        SpirFormFixture::SetUp();
        // The slash and the dot of the order number must not reach the file name: 'PO/1.2' is
        // expected there as PO-1-2, while the sheet itself shows it unchanged.
        exec("UPDATE SPIR SET PurchaseOrder = 'PO/1.2', SPIRDescrip = 'Pumps', SupplRef = 'SR1'");
        exec("INSERT INTO TypeIndicator ([INDEX], DESCRIPTION) VALUES ('C', 'Capital')");
        // Bob has no department and no phone, so his signature box shows the labels with nothing
        // after them.
        exec("INSERT INTO Person (PersonsID, PersonsName, Department, Phone) VALUES (5, 'Ann', 'MNT', '123'), "
             "(6, 'Bob', NULL, NULL)");
        // The roles cover the three ways a person can be given: an existing id (5 and 6), 0, and
        // NULL. The last two mean that nobody is named and are no error.
        exec("INSERT INTO StockProposFrm (SPIRID, EquipmentNo, OPCONUMBER, DateRequired, StoreNumber, ReasonProposal, "
             "Originator, AppSuppDepartm, Standardiser, Buyer) VALUES (70000, 'REQ-9', 'Supplier A', 'ASAP', '77', "
             "'Wear', 5, 0, NULL, 6)");
    }

    void spir(qint32 id, const char* purchaseOrder, const char* description)
    {
        exec(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, PurchaseOrder, SPIRDescrip, SupplRef) "
                            "VALUES (?, 'P1', 1, ?, ?, 'SR1')"),
             {id, QString::fromLatin1(purchaseOrder), QString::fromLatin1(description)});
    }

    // A part on a line of a SPIR with its supplier record.
    void line(qint32 partId, int itemNo, const QVariant& orderQnty, qint32 spirId = kSpir, double price = 2.5,
              const QVariant& ordered = QVariant())
    {
        // The part is inserted just the first time, so a test can put it on a second SPIR or use
        // it again after deleting the lines. The price belongs to the supplier record below and
        // can differ per SPIR.
        if (db->openRecordset(QStringLiteral("SELECT 1 FROM SparePart WHERE SparePartID = ?"), {partId}).eof()) {
            exec(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Measure, "
                                "AdvArtNo, MinimalStock, TypeIndicator) VALUES (?, ?, 'Orig', ?, 'EA', ?, 3, 'C')"),
                 {partId, QStringLiteral("Part %1").arg(partId), QStringLiteral("00%1").arg(partId),
                  partId % 2 ? QVariant(QStringLiteral("A%1").arg(partId)) : QVariant()});
        }
        // Makes the key unique for a part on each of the SPIRs used here: the remainder is 0 for
        // 70000 and 4 for 80000, so part 11 gets 110 and 114. It stays below 10, so it cannot run
        // into the keys of the next part.
        const qint32 supplId = partId * 10 + spirId % 7;
        exec(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                            "SupplPrice, Currency, SupplDelivTime) VALUES (?, ?, ?, 1, ?, ?, 'XXA', 4)"),
             {supplId, partId, spirId, QStringLiteral("0M-%1").arg(partId), price});
        exec(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo, OrderQnty, Ordered) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {spirId, partId, supplId, itemNo, orderQnty, ordered});
    }

    void lines(int count, int firstItem = 1)
    {
        // With the default price of 2.5 and a quantity of 2, each line is worth 5, which the
        // totals in the tests build on. lines(3) gives parts 1001 to 1003 as items 1 to 3.
        for (int i = 0; i < count; ++i)
            line(1000 + firstItem + i, firstItem + i, QStringLiteral("2"));
    }

    // The workbook the writer showed.
    std::unique_ptr<xl::Workbook> shown()
    {
        // Meant for tests that make one sheet. Those that call a writer several times open the
        // last file themselves.
        EXPECT_EQ(recorder.files().size(), 1);
        return recorder.files().isEmpty() ? nullptr : xl::Workbook::Open(recorder.files().first());
    }

    // Keeps the type of the cell, so the tables below tell the number 3.0 from the text "3".
    static QVariant at(xl::Worksheet& s, const QString& address) { return s.range(address).value(); }
    static QString text(xl::Worksheet& s, const QString& address) { return at(s, address).toString(); }
    static QString formula(xl::Worksheet& s, const QString& address) { return s.range(address).formula(); }

    DocumentRecorder recorder;
    PrintRecorder printer;
    ScopedClock clock{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2))};
};

TEST_F(OrderingSheetsTest, LineToOrderReadsTheQuantityAsANumber)
{
    // A line is to be ordered when its quantity is a number other than zero and it has no order
    // date. A negative quantity therefore counts, and a blank one is no error but means nothing to
    // order.
    const struct {
        QVariant quantity;
        QVariant ordered;
        bool expected;
    } cases[] = {
        {QStringLiteral("2"), QVariant(), true},
        {QStringLiteral("-1"), QVariant(), true},
        {QStringLiteral("0"), QVariant(), false},
        {QStringLiteral("0.0"), QVariant(), false},
        {QStringLiteral("0.5"), QVariant(), true},
        {QVariant(), QVariant(), false},
        {QStringLiteral(""), QVariant(), false},
        {QStringLiteral("  "), QVariant(), false},
        {QStringLiteral("2"), QDate(2024, 1, 1), false},
        {3, QVariant(), true},
    };
    // The quantity is database text in the file's form: the user's decimal comma does not change how it
    // reads.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        ScopedLocale scoped(locale);
        SCOPED_TRACE(locale.name().toStdString());
        for (const auto& c : cases)
            EXPECT_EQ(IsLineToOrder(c.quantity, c.ordered), c.expected) << c.quantity.toString().toStdString();
        // Text that is neither blank nor a number is refused with an error, so it cannot pass for
        // a quantity of zero.
        EXPECT_THROW(IsLineToOrder(QStringLiteral("two"), QVariant()), runtime::Error);
    }
    // A quantity a German user typed into an imported workbook is stored in the user's form.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(IsLineToOrder(QStringLiteral("0,5"), QVariant()));
    EXPECT_FALSE(IsLineToOrder(QStringLiteral("0,0"), QVariant()));
}

TEST_F(OrderingSheetsTest, OrderRequisitionListsTheLinesToOrderWithValuesAndTotal)
{
    // Of these six lines two are printed, items 3 and 6. The others fall out for a quantity of
    // zero, none, an empty text, and an order date already set.
    line(11, 3, QStringLiteral("4"));
    line(12, 1, QStringLiteral("0"));
    line(13, 2, QVariant());
    line(14, 4, QStringLiteral(""));
    line(15, 5, QStringLiteral("1"), kSpir, 2.5, QDate(2023, 5, 1));
    line(16, 6, QStringLiteral("-1"), kSpir, 10);

    ASSERT_TRUE(PrintOrderRequisition(kSpir, false));
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(printer.jobs()[0].copies, 1);
    EXPECT_TRUE(printer.jobs()[0].collate);
    auto book = shown();
    ASSERT_TRUE(book);
    EXPECT_EQ(QFileInfo(book->fullName()).fileName(), QStringLiteral("Order_requisition_PO-1-2_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    EXPECT_EQ(text(s, "A1"), QString(34, QLatin1Char(' ')) + QStringLiteral("REQUISITION"));
    const struct {
        const char* cell;
        QVariant value;
    } cells[] = {
        {"D2", QStringLiteral("Pumps")},      {"D3", QStringLiteral("REQ-9")},
        {"H2", QStringLiteral("Plant")},      {"H3", QStringLiteral("PO/1.2")},
        {"K2", QStringLiteral("Supplier A")}, {"K3", QStringLiteral("SR1")},
        {"N2", QStringLiteral("ASAP")},      {"N3", QStringLiteral("Ann")},
        {"P5", QStringLiteral("XXA")},        {"R5", QStringLiteral("XXA")},
        {"A6", 3.0},                          {"B6", QStringLiteral("  A11")},
        {"E6", QStringLiteral("Part 11")},    {"H6", QStringLiteral("0M-11")},
        {"K6", QStringLiteral("0011")},       {"L6", 4.0},
        {"N6", QStringLiteral("EA")},         {"P6", 2.5},
        {"R6", 10.0},                         {"A7", 6.0},
        {"B7", QStringLiteral("  ")},         {"R7", -10.0},
        {"A8", QVariant()},                   {"O34", QStringLiteral("Total requisition value:")},
        {"R34", 0.0},                         {"S35", QStringLiteral("Sheet no:   1  of  1")},
        {"Q2", QStringLiteral("Company Logo")}, {"S50", QVariant()},
    };
    for (const auto& c : cells)
        EXPECT_EQ(at(s, QString::fromLatin1(c.cell)), c.value) << c.cell;
    EXPECT_EQ(formula(s, "R6"), QStringLiteral("=P6*L6"));
    EXPECT_EQ(formula(s, "R7"), QStringLiteral("=P7*L7"));
    EXPECT_EQ(formula(s, "R8"), QString());
    // The sum ends at the last printed line, row 7, and not at the foot of the page.
    EXPECT_EQ(formula(s, "R34"), QStringLiteral("=SUM(R6:R7)"));
    // A break is kept by the row or column that follows it: the page ends with row 35 and with
    // column S, the nineteenth.
    EXPECT_EQ(s.manualHPageBreaks(), (std::set<int>{36}));
    EXPECT_EQ(s.manualVPageBreaks(), (std::set<int>{20}));
    EXPECT_TRUE(s.pageSetup().centerHorizontally);
    EXPECT_EQ(s.pageSetup().orientation, xl::xlLandscape);
    EXPECT_EQ(s.range(QStringLiteral("H6")).numberFormat(), QStringLiteral("@"));
}

TEST_F(OrderingSheetsTest, OrderRequisitionOfSeveralPagesRepeatsTheHeaderBlock)
{
    // A page has room for 28 lines, in rows 6 to 33, so the last of these 29 opens page 2 in row
    // 41, which is 6 + 35.
    lines(29);
    // Without an originator the name in N3 stays empty and the sheet is still made.
    exec("UPDATE StockProposFrm SET Originator = NULL");
    ASSERT_TRUE(PrintOrderRequisition(kSpir, true));
    EXPECT_TRUE(printer.jobs().isEmpty());
    auto book = shown();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);

    EXPECT_EQ(text(s, "A1"), QString(32, QLatin1Char(' ')) + QStringLiteral("REQUISITION - PREVIEW"));
    EXPECT_EQ(text(s, "N3"), QString());
    EXPECT_EQ(at(s, "A33"), 28.0);
    EXPECT_EQ(at(s, "A41"), 29.0);
    EXPECT_EQ(formula(s, "R41"), QStringLiteral("=P41*L41"));
    EXPECT_EQ(formula(s, "R42"), QString());
    // The total stands on the last page alone, in row 34 + 35 = 69.
    EXPECT_EQ(text(s, "O34"), QString());
    EXPECT_EQ(text(s, "O69"), QStringLiteral("Total requisition value:"));
    // The range runs across the foot of page 1 and the headings of page 2, so those rows must hold
    // no numbers in column R. Then 29 lines of 5 give 145.
    EXPECT_EQ(formula(s, "R69"), QStringLiteral("=SUM(R6:R41)"));
    EXPECT_DOUBLE_EQ(at(s, "R69").toDouble(), 29 * 5.0);
    EXPECT_EQ(text(s, "S35"), QStringLiteral("Sheet no:   1  of  2"));
    EXPECT_EQ(text(s, "S70"), QStringLiteral("Sheet no:   2  of  2"));
    // The header block with its currency on page 2.
    EXPECT_EQ(text(s, "A36"), text(s, "A1"));
    EXPECT_EQ(text(s, "D37"), QStringLiteral("Pumps"));
    EXPECT_EQ(text(s, "P40"), QStringLiteral("XXA"));
    EXPECT_EQ(text(s, "Q37"), QStringLiteral("Company Logo"));
    EXPECT_DOUBLE_EQ(s.rowHeight(36), 18);
    EXPECT_NE(s.mergedAreaAt(36, 1), nullptr);
    EXPECT_EQ(s.manualHPageBreaks(), (std::set<int>{36, 71}));
}

TEST_F(OrderingSheetsTest, OrderRequisitionCountsAFullPageFollowedByUnprintedLines)
{
    // The 28 lines fill page 1 exactly. The line with quantity 0 is not printed but still opens
    // page 2, where the total moves to row 69. The sum then ends in row 40, just above the first
    // line row of that page, which stays empty.
    lines(28);
    line(2000, 40, QStringLiteral("0"));
    ASSERT_TRUE(PrintOrderRequisition(kSpir, true));
    auto book = shown();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(formula(s, "R69"), QStringLiteral("=SUM(R6:R40)"));
    EXPECT_EQ(text(s, "S70"), QStringLiteral("Sheet no:   2  of  2"));
    EXPECT_EQ(formula(s, "R41"), QString());
}

// A logo of any size, shrunk to the box's limits, is centred in its box in the saved file, whatever the
// heights of the rows it lies over.
TEST_F(OrderingSheetsTest, TheLogoIsShrunkAndCentredInItsBox)
{
    lines(1);
    // The limits are 116 wide and 41 high, and the smaller of the two factors counts for both
    // sides. A picture of 300 x 100 is scaled by 116 / 300 to 116 x 38.7, one of 100 x 80 by 41 /
    // 80 to 51.25 x 41. Pictures within the limits are not enlarged.
    struct Case {
        int width, height;          // the picture's natural size
        double shownW, shownH;      // its size on the sheet
    } const cases[] = {
        {300, 100, 116, 116.0 / 3}, // shrunk to the box's width
        {50, 20, 50, 20},           // small: kept, low in its first row
        {20, 10, 20, 10},
        {100, 80, 41 * 100.0 / 80, 41}, // shrunk to the box's height
        {116, 41, 116, 41},             // exactly the limits
        {400, 30, 116, 30 * 116.0 / 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        projectLogo(c.width, c.height);
        // The recorder keeps the files of the earlier cases, so the new one is found by the growth
        // of the list.
        const qsizetype before = recorder.files().size();
        ASSERT_TRUE(PrintOrderRequisition(kSpir, true));
        ASSERT_EQ(recorder.files().size(), before + 1);
        auto book = xl::Workbook::Open(recorder.files().last());
        ASSERT_TRUE(book);
        xl::Worksheet& s = book->worksheet(1);
        ASSERT_EQ(s.pictures().size(), 1u);
        const xl::Picture& p = s.pictures().front();
        EXPECT_NEAR(p.width, c.shownW, 0.5);
        EXPECT_NEAR(p.height, c.shownH, 0.5);
        const xl::Range box = s.range(QStringLiteral("P1:S3"));
        EXPECT_NEAR(s.pictureLeft(p) + p.width / 2, box.left() + box.width() / 2, 1);
        EXPECT_NEAR(s.pictureTop(p) + p.height / 2, box.top() + box.height() / 2, 1);
        // With a picture in the box, the words that otherwise fill it must be gone.
        EXPECT_EQ(text(s, "Q2"), QString());
    }
}

TEST_F(OrderingSheetsTest, AFailedSheetIsReportedOnceAndNotProduced)
{
    // One line to order, so the two failures below are not due to an empty sheet.
    lines(1);
    // A refused printout: one message, nothing shown, and the caller told the sheet was not made.
    printer.failPrinting();
    dialogs.expectMsgBox(QStringLiteral("482: No program to print with."), ui::vbOKOnly | ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(PrintOrderRequisition(kSpir, false));
    EXPECT_TRUE(recorder.files().isEmpty());

    // A SPIR without its form row.
    exec("DELETE FROM StockProposFrm");
    dialogs.expectMsgBox(QStringLiteral("3021: No current record."), ui::vbOKOnly | ui::vbCritical, ui::vbOK);
    // A preview, so the printing that was made to fail above plays no part here.
    EXPECT_FALSE(PrintOrderRequisition(kSpir, true));
    EXPECT_TRUE(recorder.files().isEmpty());
}

TEST_F(OrderingSheetsTest, StockProposalOfOnePageWithItsSignatureBlock)
{
    // Eleven lines are the most that page 1 of a proposal can hold. A line takes two rows, so item
    // n starts in row 6 + 2 * (n - 1), which puts item 11 in row 26, right above the total and the
    // signatures that begin in row 28.
    lines(11);
    ASSERT_TRUE(PrintStockProposal(kSpir, false));
    EXPECT_EQ(printer.jobs().size(), 1);
    auto book = shown();
    ASSERT_TRUE(book);
    EXPECT_EQ(QFileInfo(book->fullName()).fileName(), QStringLiteral("Stock_Proposal_PO-1-2_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);

    const QString dots = QStringLiteral(" Date:") + QString(38, QLatin1Char('.'));
    const struct {
        const char* cell;
        QVariant value;
    } cells[] = {
        {"A1", QStringLiteral("STOCK PROPOSAL")},  {"D2", QStringLiteral("Pumps")},
        {"D3", QStringLiteral("REQ-9")},           {"J2", QStringLiteral("Plant")},
        {"J3", QStringLiteral("PO/1.2")},          {"N2", QStringLiteral("Supplier A")},
        {"N3", QStringLiteral("SR1")},             {"S2", QStringLiteral("ASAP")},
        {"S3", 77.0},                              {"S5", QStringLiteral("XXA")},
        {"U5", QStringLiteral("XXA")},             {"A6", 1.0},
        {"B6", QStringLiteral("  A1001")},         {"B8", QStringLiteral("  ")},
        {"E6", QStringLiteral("Part 1001")},       {"G6", QStringLiteral("0M-1001")},
        {"H7", QStringLiteral("001001")},          {"K6", QStringLiteral("EA ")},
        {"L6", QStringLiteral(".........")},       {"N6", 3.0},
        {"O6", QStringLiteral("C")},               {"O7", QStringLiteral("Capital")},
        {"P6", 4.0},                               {"P7", QString(9, QLatin1Char(' '))},
        {"Q6", 2.0},                               {"S6", 2.5},
        {"U6", 5.0},                               {"A26", 11.0},
        {"B28", QStringLiteral("Reason for Stock Proposal:")}, {"F28", QStringLiteral("Wear")},
        {"P28", QStringLiteral("Total Stock Proposal Value:")}, {"S28", QStringLiteral("(XXA)")},
        {"U28", 55.0},                             {"A29", QStringLiteral(" Originator:")},
        {"A30", QStringLiteral(" Ann")},           {"A31", QStringLiteral(" Ref. ind.:   MNT")},
        {"A32", QStringLiteral(" Tel:   123")},    {"A33", dots},
        {"F29", QStringLiteral(" Approved by:")},  {"F30", QVariant()},
        {"F31", QStringLiteral(" Ref. ind.:")},    {"F32", QStringLiteral(" Tel:")},
        {"K31", QStringLiteral(" Ref. ind.:")},    {"P30", QStringLiteral(" Bob")},
        {"P31", QStringLiteral(" Ref. ind.:   ")}, {"P32", QStringLiteral(" Tel:   ")},
        {"U35", QStringLiteral("Sheet no:   1  of  1")},
        {"S33", QString(QString(23, QLatin1Char(' ')) + QStringLiteral("Company Logo"))},
    };
    for (const auto& c : cells)
        EXPECT_EQ(at(s, QString::fromLatin1(c.cell)), c.value) << c.cell;
    EXPECT_EQ(formula(s, "U6"), QStringLiteral("=S6*Q6"));
    EXPECT_EQ(formula(s, "U28"), QStringLiteral("=SUM(U6:U26)"));
    ASSERT_NE(s.mergedAreaAt(7, 6), nullptr);
    // The description covers both rows of its line and two columns, E6 to F7.
    EXPECT_EQ(*s.mergedAreaAt(7, 6), (xl::Area{6, 5, 7, 6}));
    EXPECT_EQ(s.range(QStringLiteral("S2")).numberFormat(), QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(s.range(QStringLiteral("S3")).numberFormat(), QStringLiteral("#,##0"));
    EXPECT_DOUBLE_EQ(s.rowHeight(1), 22);
    EXPECT_EQ(s.manualHPageBreaks(), (std::set<int>{36}));
    EXPECT_EQ(s.manualVPageBreaks(), (std::set<int>{23}));
}

TEST_F(OrderingSheetsTest, StockProposalPages)
{
    // Page 1 holds 11 lines and each later page 14, as the signatures are not repeated. So 25
    // lines fill two pages and the 26th starts page 3 in row 76. An unprinted line after a full
    // page 1 also opens page 2, and the sum then ends in row 39, two rows above the first line
    // there. With nothing printed there is no formula.
    const struct {
        int printed;
        bool unprintedAfter;
        int pages;
        int totalRow;
        const char* sum;
    } cases[] = {
        {0, true, 1, 28, ""},
        {11, true, 2, 69, "=SUM(U6:U39)"},
        {12, false, 2, 69, "=SUM(U6:U41)"},
        {25, false, 2, 69, "=SUM(U6:U67)"},
        {26, false, 3, 104, "=SUM(U6:U76)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // The parts themselves stay in the database; line finds them again and adds just new
        // supplier records and lines.
        exec("DELETE FROM SpirSpare");
        exec("DELETE FROM SpareSuppl");
        lines(c.printed);
        // Item 500 comes after the printed lines, so it is the one that meets the full page.
        if (c.unprintedAfter)
            line(3000 + c.printed, 500, QStringLiteral("0"));
        const qsizetype before = recorder.files().size();
        ASSERT_TRUE(PrintStockProposal(kSpir, true));
        ASSERT_EQ(recorder.files().size(), before + 1);
        auto book = xl::Workbook::Open(recorder.files().last());
        xl::Worksheet& s = book->worksheet(1);
        const QString total = QString::number(c.totalRow);
        EXPECT_EQ(text(s, "P" + total), QStringLiteral("Total Stock Proposal Value:"));
        EXPECT_EQ(formula(s, "U" + total), QString::fromLatin1(c.sum));
        EXPECT_EQ(text(s, "U" + QString::number(c.pages * 35)),
                  QStringLiteral("Sheet no:   %1  of  %1").arg(c.pages));
        EXPECT_EQ(int(s.manualHPageBreaks().size()), c.pages);
        EXPECT_EQ(text(s, "A1"), QStringLiteral("STOCK PROPOSAL - PREVIEW"));
        // Page q starts in row (q - 1) * 35 + 1, which is 36 for page 2 and 71 for page 3.
        for (int q = 2; q <= c.pages; ++q) {
            const QString top = QString::number((q - 1) * 35 + 1);
            EXPECT_EQ(text(s, "A" + top), QStringLiteral("STOCK PROPOSAL - PREVIEW"));
            EXPECT_DOUBLE_EQ(s.rowHeight((q - 1) * 35 + 1), 22);
            EXPECT_EQ(text(s, "S" + QString::number((q - 1) * 35 + 5)), QStringLiteral("XXA"));
            // The signature block stays on page 1.
            EXPECT_EQ(text(s, "A" + QString::number((q - 1) * 35 + 29)), QString());
        }
        // No printed line means no currency to show, neither in the heading nor beside the total.
        if (c.printed == 0) {
            EXPECT_EQ(text(s, "S5"), QString());
            EXPECT_EQ(text(s, "S28"), QString());
        }
    }
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(OrderingSheetsTest, StockProposalOfAMissingPersonIsAnError)
{
    lines(1);
    // An id without a person record is an error, unlike the 0 and the NULL of the fixture, which
    // leave the signature box empty.
    exec("UPDATE StockProposFrm SET Buyer = 99");
    dialogs.expectMsgBox(QStringLiteral("Error"), ui::vbOKOnly, ui::vbOK);
    EXPECT_FALSE(PrintStockProposal(kSpir, false));
    EXPECT_TRUE(recorder.files().isEmpty());
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(OrderingSheetsTest, GenericRequisitionPrintsExactlyTheChosenLines)
{
    spir(80000, "PO-2", "Valves");
    line(11, 2, QStringLiteral("4"));
    // This line has no quantity and is already ordered, so the order requisition would leave it
    // out. Here the choice alone decides, and it is expected in row 8 with an empty quantity.
    line(12, 3, QVariant(), kSpir, 1, QDate(2023, 1, 1));
    line(11, 1, QStringLiteral("5"), 80000); // the same part on the other SPIR: not chosen
    line(12, 1, QStringLiteral("6"), 80000);
    exec("UPDATE SparePart SET Manufact = NULL WHERE SparePartID = 12");

    // A line is chosen by SPIR and part together. Matching the two numbers separately would also
    // bring in part 11 of SPIR 80000 and fill row 9, which must be empty. The lines come out by
    // item number, not in the order given here: part 12 of SPIR 80000 is item 1 and takes row 6.
    ASSERT_TRUE(PrintGenericRequisition({{kSpir, 11}, {kSpir, 12}, {80000, 12}}, false,
                                        {QStringLiteral("next week"), QStringLiteral("Ann")}));
    EXPECT_EQ(printer.jobs().size(), 1);
    auto book = shown();
    ASSERT_TRUE(book);
    EXPECT_EQ(QFileInfo(book->fullName()).fileName(), QStringLiteral("Generic_Requisition_20240131154502.xlsx"));
    xl::Worksheet& s = book->worksheet(1);
    const struct {
        const char* cell;
        QVariant value;
    } cells[] = {
        {"A1", QString(QString(36, QLatin1Char(' ')) + QStringLiteral("REQUISITION"))},
        {"D3", QStringLiteral("next week")},
        {"H3", QStringLiteral("Ann")},
        {"A6", 1.0},
        {"E6", QStringLiteral("Part 12")},
        {"H6", QVariant()},
        {"P6", 6.0},
        {"A7", 2.0},
        {"B7", QStringLiteral("  A11")},
        {"H7", QStringLiteral("Orig")},
        {"J7", QStringLiteral("0011")},
        {"L7", QStringLiteral("EA")},
        {"N7", QStringLiteral("_______")},
        {"P7", 4.0},
        {"A8", 3.0},
        {"P8", QVariant()},
        {"A9", QVariant()},
        {"Q35", QStringLiteral("Sheet no:   1  of  1")},
        {"O2", QStringLiteral("Company Logo")},
    };
    for (const auto& c : cells)
        EXPECT_EQ(at(s, QString::fromLatin1(c.cell)), c.value) << c.cell;
    EXPECT_EQ(s.manualVPageBreaks(), (std::set<int>{18}));
}

// A quantity with decimals prints with them; a whole one as before, without a separator after it.
TEST_F(OrderingSheetsTest, GenericRequisitionPrintsTheDecimalsOfAQuantity)
{
    // The format gets one # for each decimal that counts: 0.5 takes one, 1234.25 two and -0.125
    // three, while "3.0" is a whole number. In a spreadsheet, "#,##0.#" would show 2 as "2.",
    // hence the plain format for whole values. Text that is no number is printed as it stands.
    const struct {
        const char* stored;
        QVariant value;
        const char* format;
    } cases[] = {
        {"0.5", 0.5, "#,##0.#"},         {"2", 2.0, "#,##0"},          {"3.0", 3.0, "#,##0"},
        {"1234.25", 1234.25, "#,##0.##"}, {"-0.125", -0.125, "#,##0.###"}, {"**", QStringLiteral("**"), "#,##0"},
    };
    QList<SpirPart> chosen;
    int item = 1;
    for (const auto& c : cases) {
        line(1000 + item, item, QString::fromLatin1(c.stored));
        // The item number goes up here, after both the line and the choice have used it, so the
        // two name the same part.
        chosen.append({kSpir, 1000 + item++});
    }
    ASSERT_TRUE(PrintGenericRequisition(chosen, true, {QString(), QString()}));
    auto book = shown();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    int row = 6;
    for (const auto& c : cases) {
        const QString cell = QStringLiteral("P") + QString::number(row++);
        EXPECT_EQ(at(s, cell), c.value) << c.stored;
        EXPECT_EQ(s.range(cell).numberFormat(), QString::fromLatin1(c.format)) << c.stored;
    }
    // A row without a line keeps the format for whole numbers.
    EXPECT_EQ(s.range(QStringLiteral("P40")).numberFormat(), QStringLiteral("#,##0"));
}

TEST_F(OrderingSheetsTest, GenericRequisitionPages)
{
    // Two full pages of 28 lines and one line more: items 1 to 28 stand in rows 6 to 33, items 29
    // to 56 in rows 41 to 68, and item 57 in row 76. The third page ends in row 3 * 35 = 105 with
    // its sheet number.
    lines(57);
    QList<SpirPart> chosen;
    for (int i = 1; i <= 57; ++i)
        chosen.append({kSpir, 1000 + i});
    ASSERT_TRUE(PrintGenericRequisition(chosen, true, {QString(), QString()}));
    auto book = shown();
    ASSERT_TRUE(book);
    xl::Worksheet& s = book->worksheet(1);
    EXPECT_EQ(text(s, "A1"), QString(QString(34, QLatin1Char(' ')) + QStringLiteral("REQUISITION - PREVIEW")));
    EXPECT_EQ(at(s, "A33"), 28.0);
    EXPECT_EQ(at(s, "A41"), 29.0);
    EXPECT_EQ(at(s, "A76"), 57.0);
    EXPECT_EQ(text(s, "Q105"), QStringLiteral("Sheet no:   3  of  3"));
    EXPECT_EQ(text(s, "A36"), text(s, "A1"));
    EXPECT_EQ(text(s, "E39"), QStringLiteral("DESCRIPTION"));
    EXPECT_EQ(s.manualHPageBreaks(), (std::set<int>{36, 71, 106}));
}

} // namespace
} // namespace quorvel::test
