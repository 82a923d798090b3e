/*
 * Builds the order requisition sheet of a SPIR and prints or previews it. OrderRequisition
 * collects the lines still to be ordered in a page block in memory, writes a block to the sheet in
 * one go, and adds formulas for the item values and the total. writeContent must run first: it
 * opens the SPIR record and settles the page count, which writePages, pages and purchaseOrder then
 * use. The amounts are also computed here, so that a formula is written together with its result.
 */
#include "reports/Reports.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/runtime/Runtime.h"
#include "reports/RequisitionStore.h"
#include "reports/SheetPages.h"

namespace quorvel {

namespace {

constexpr int kColumns = 19;      // A to S
constexpr int kBlockColumns = 18; // A to R reach the sheet from the page block
// Agrees with the row index in writeContent: 33 - 6 + 1 = 28, which leaves row 34 free for the
// total.
constexpr int kItemRows = 28;     // rows 6 to 33 of a page block
constexpr int kTotalRow = 34;

// Fixed texts of the page block. The currency in P5 and R5 is not among them, because it comes
// from a supplier record while the lines are read.
const SheetLabel kLabels[] = {
    {"A2", "Description"},
    {"A3", "Requisition No."},
    {"C2", ":"},
    {"C3", ":"},
    {"F2", "Project"},
    {"F3", "Original Eqpt P.O."},
    {"G2", ":"},
    {"G3", ":"},
    {"I2", "Supplier"},
    {"I3", "Supplier SPIR ref."},
    {"J2", ":"},
    {"J3", ":"},
    {"L2", "Date Required"},
    {"L3", "Originator"},
    {"M2", ":"},
    {"M3", ":"},
    {"A4", " ITEM"},
    {"A5", " NO"},
    {"B4", "OPERATOR'S"},
    {"B5", "ARTICLE NO."},
    {"E4", "DESCRIPTION"},
    {"H4", "PART NO. EQUIP. MANUF."},
    {"K4", "PART NO. ORIG. MANUF."},
    {"L4", "ORDER QTY."},
    {"N4", "UOM"},
    {"P4", "UNIT PRICE"},
    {"R4", "ITEM VALUE"},
};

// Holds references to the sheet and the current database, so an object must not outlive either.
// m_block, m_values and m_pages describe the page being filled and move on together in closeBlock.
// m_supplier keeps the supplier of the last line taken, whose currency is printed above the price
// columns.
class OrderRequisition {
public:
    OrderRequisition(xl::Worksheet& sheet, qint32 spirId, bool preview)
        : m_sheet(sheet), m_spirId(spirId), m_preview(preview)
    {
    }

    void writeContent();
    void writePages();
    int pages() const { return m_pages; }
    QString purchaseOrder() const { return NullToString(m_spir.field(QStringLiteral("PurchaseOrder"))); }

private:
    void closeBlock(int itemRows);
    void writeFormulas(int page, int itemRows);
    void layOut();

    xl::Worksheet& m_sheet;
    db::Database& m_db = *cdata().dbCurrent;
    qint32 m_spirId;
    bool m_preview;
    db::Recordset m_spir;
    db::Recordset m_supplier;
    PageBlock m_block = EmptyPageBlock(kSheetPageRows, kBlockColumns);
    QList<double> m_values; // the item values of the page block being filled
    double m_total = 0;
    int m_pages = 1;
};

void OrderRequisition::writeContent()
{
    PutCell(m_block, "A1",
            m_preview ? QString(runtime::Space(32) + QStringLiteral("REQUISITION - PREVIEW"))
                      : QString(runtime::Space(34) + QStringLiteral("REQUISITION")));
    // Text format has to be set before the values arrive, or Excel would turn a part number such
    // as 00123 into the number 123.
    for (const char* column : {"D:D", "H:H", "K:K"})
        m_sheet.columns(QString::fromLatin1(column)).setNumberFormat(QStringLiteral("@"));
    PutLabels(m_block, kLabels);

    m_spir = OpenSpirWithProject(m_db, m_spirId);
    const db::Recordset form = OpenStockProposalForm(m_db, m_spir.field(QStringLiteral("SPIRID")));
    db::Recordset lines = OpenSpirLines(m_db, m_spirId);
    const std::optional<db::Recordset> originator = OpenChosenPerson(m_db, form.field(QStringLiteral("Originator")));

    PutCell(m_block, "D2", NullToString(m_spir.field(QStringLiteral("SPIRDescrip"))));
    PutCell(m_block, "D3", NullToString(form.field(QStringLiteral("EquipmentNo"))));
    PutCell(m_block, "H2", NullToString(m_spir.field(QStringLiteral("ProjectName"))));
    PutCell(m_block, "H3", NullToString(m_spir.field(QStringLiteral("PurchaseOrder"))));
    PutCell(m_block, "K2", NullToString(form.field(QStringLiteral("OPCONUMBER"))));
    PutCell(m_block, "K3", NullToString(m_spir.field(QStringLiteral("SupplRef"))));
    PutCell(m_block, "N2", NullToString(form.field(QStringLiteral("DateRequired"))));
    if (originator) {
        PutCell(m_block, "N3", NullToString(originator->field(QStringLiteral("PersonsName"))));
        m_sheet.range(QStringLiteral("N3")).setHorizontalAlignment(xl::xlLeft);
    }

    int itemRow = 1; // the next printed line goes to block row itemRow + 5
    bool written = false;
    while (!lines.eof()) {
        // The page is closed when a further line turns up, not when its last row is filled, so 28
        // lines that are all to be ordered stay on one page. The continue skips moveNext, and the
        // same line is then handled with itemRow back at 1.
        if (itemRow == kItemRows + 1) {
            closeBlock(kItemRows);
            itemRow = 1;
            continue;
        }
        if (IsLineToOrder(lines.field(QStringLiteral("OrderQnty")), lines.field(QStringLiteral("Ordered")))) {
            written = true;
            const db::Recordset part = OpenSparePart(m_db, lines.field(QStringLiteral("SparePartID")));
            m_supplier = OpenSupplierRecord(m_db, lines.field(QStringLiteral("SupplierID")));
            // The block counts from 0: itemRow 1 gives index 5, which is row 6 of the page. The
            // cells do the same, so row[11] is column L and row[15] is column P.
            QList<QVariant>& row = m_block[itemRow + 4];
            row[0] = NullToString(lines.field(QStringLiteral("SPIRItemNo")));
            row[1] = QString(QStringLiteral("  ") + NullToString(part.field(QStringLiteral("AdvArtNo"))));
            row[4] = NullToString(part.field(QStringLiteral("SpareDescr")));
            row[7] = NullToString(m_supplier.field(QStringLiteral("SupplOrderNumb")));
            row[10] = NullToString(part.field(QStringLiteral("ManufactOrderNo")));
            row[11] = StoredNumberCell(lines.field(QStringLiteral("OrderQnty")));
            row[13] = NullToString(part.field(QStringLiteral("Measure")));
            row[15] = m_supplier.field(QStringLiteral("SupplPrice"));
            // One value per printed line, in row order, because writeFormulas pairs values and
            // rows by position. A price of 2.50 and a quantity of 4 give 10.
            m_values.append(CellNumber(row[15]) * CellNumber(row[11]));
            ++itemRow;
        }
        lines.moveNext();
    }

    // With more than one page, closeBlock has already put the currency on page 1.
    if (written && m_pages == 1) {
        PutCell(m_block, "P5", NullToString(m_supplier.field(QStringLiteral("Currency"))));
        PutCell(m_block, "R5", NullToString(m_supplier.field(QStringLiteral("Currency"))));
    }
    m_sheet.range(SheetRow(m_pages, 1), 1, SheetRow(m_pages, kSheetPageRows), kBlockColumns).setValues(m_block);
    // itemRow stands one past the last printed line, hence the minus 1; with no lines this is 0
    // and no formula is written.
    writeFormulas(m_pages, itemRow - 1);

    const int totalRow = SheetRow(m_pages, kTotalRow);
    m_sheet.cells(totalRow, 15).setValue(QStringLiteral("Total requisition value:"));
    // The sum runs from row 6 of page 1 to the last item row: three lines on a single page leave
    // itemRow at 4 and give R6:R8. With more pages the range also crosses the rows between the
    // items, where SUM ignores text.
    if (written)
        m_sheet.cells(totalRow, 18).setFormula(
            QStringLiteral("=SUM(R6:R") + QString::number(SheetRow(m_pages, 4 + itemRow)) + QLatin1Char(')'), m_total);
    layOut();
}

// Page block m_pages is full: the currency under the price headings, its values and formulas, and
// a fresh block for the next page.
void OrderRequisition::closeBlock(int itemRows)
{
    PutCell(m_block, "P5", NullToString(m_supplier.field(QStringLiteral("Currency"))));
    PutCell(m_block, "R5", NullToString(m_supplier.field(QStringLiteral("Currency"))));
    m_sheet.range(SheetRow(m_pages, 1), 1, SheetRow(m_pages, kSheetPageRows), kBlockColumns).setValues(m_block);
    writeFormulas(m_pages, itemRows);
    CheckPageCount(++m_pages);
    m_block = EmptyPageBlock(kSheetPageRows, kBlockColumns);
}

// Item value = unit price (P) times order quantity (L), on the block's item rows.
void OrderRequisition::writeFormulas(int page, int itemRows)
{
    for (int i = 0; i < itemRows; ++i) {
        const int row = SheetRow(page, 6 + i);
        const QString r = QString::number(row);
        m_sheet.cells(row, 18).setFormula(QStringLiteral("=P") + r + QStringLiteral("*L") + r, m_values.value(i));
        // m_total grows over all pages, while m_values is emptied below so that the next page
        // starts again at index 0.
        m_total += m_values.value(i);
    }
    m_values.clear();
}

void OrderRequisition::layOut()
{
    const QString t = QString::number(SheetRow(m_pages, kTotalRow));
    const QString e = QString::number(SheetRow(m_pages, kSheetPageRows));
    SetColumnWidths(m_sheet, {"A"}, 4);
    SetColumnWidths(m_sheet, {"B", "H", "P"}, 8);
    SetColumnWidths(m_sheet, {"C", "G", "J", "M", "O", "S"}, 1);
    SetColumnWidths(m_sheet, {"D", "Q"}, 3);
    SetColumnWidths(m_sheet, {"E", "K"}, 20);
    SetColumnWidths(m_sheet, {"F", "I"}, 12);
    SetColumnWidths(m_sheet, {"L", "R"}, 9);
    SetHorizontalAlignment(m_sheet, {"L", "O" + t}, xl::xlCenter);
    SetColumnWidths(m_sheet, {"N"}, 11);
    SetHorizontalAlignment(m_sheet, {"P", "R"}, xl::xlRight);
    SetBold(m_sheet, {"A1:A1", "A2:A3", "F2:F3", "I2:I3", "L2:L3", "A4:S5", "J" + t + ":S" + t});
    FrameAreas(m_sheet, {"A1:S" + e, "A2:O3", "A4:S5"});
    const xl::Range all = m_sheet.range(QStringLiteral("A1:S") + e);
    all.interior().setColor(xl::RGB(255, 255, 255));
    all.entireRow().setRowHeight(16.5);
    all.font().setSize(6);
    SetHorizontalAlignment(m_sheet, {"H", "K", "K2:K3", "N2:N2", "P2:P3"}, xl::xlLeft);
    // The title's size, and its row height below, come after the settings for the whole area,
    // which would otherwise put them back to 6 and 16.5.
    m_sheet.range(QStringLiteral("A1:A1")).font().setSize(14);
    m_sheet.range(QStringLiteral("J") + t + QStringLiteral(":S") + t).setVerticalAlignment(xl::xlCenter);
    const xl::Range title = m_sheet.range(QStringLiteral("A1:O1"));
    title.setHorizontalAlignment(xl::xlCenter);
    title.setVerticalAlignment(xl::xlBottom);
    title.entireRow().setRowHeight(18);
    title.setMergeCells(true);
    m_sheet.columns(QStringLiteral("P:R")).setNumberFormat(QStringLiteral("#,##0.00"));
}

void OrderRequisition::writePages()
{
    NumberPages(m_sheet, m_pages, {kColumns, kColumns, false, true, kSheetPageRows - 1});
    m_sheet.range(QStringLiteral("P1:S3")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    if (PlaceLogo(m_sheet, NullToString(m_spir.field(QStringLiteral("LOGO"))), {"P1:P1", "P1:S3", 41, 116}) !=
        LogoResult::Placed)
        m_sheet.range(QStringLiteral("Q2")).setValue(QStringLiteral("Company Logo"));
    RepeatHeaderBlock(m_sheet, m_pages, {kColumns, 15, 18, std::nullopt});
}

} // namespace

// Decides by exclusion: a value in `ordered`, or a Null, blank or zero quantity, gives false. The
// blank test comes before StoredDbl so that blank text is not read as a number. A quantity of 2
// with a Null `ordered` gives true.
bool IsLineToOrder(const QVariant& orderQnty, const QVariant& ordered)
{
    if (!ordered.isNull() || orderQnty.isNull())
        return false;
    // A quantity stored by an older version may be in the user's form ("0,5"); text that is a number
    // in neither form raises Type mismatch.
    if (orderQnty.typeId() == QMetaType::QString && orderQnty.toString().trimmed().isEmpty())
        return false;
    return runtime::StoredDbl(orderQnty) != 0;
}

// The lambda returns the work file's name. It takes the purchase order from the record that
// writeContent opened, so the name is formed after the sheet is filled.
bool PrintOrderRequisition(qint32 spirId, bool preview)
{
    return PrintOrPreviewSheet(preview, [&](WorkbookWriter& writer) {
        OrderRequisition sheet(writer.sheet(), spirId, preview);
        sheet.writeContent();
        writer.setUpPage(WriterPageSetup::Landscape05cm);
        sheet.writePages();
        FitSheetPages(writer.sheet(), kColumns, sheet.pages());
        return WorkFileName(QStringLiteral("Order_requisition_"), CleanedKey(sheet.purchaseOrder()));
    });
}

} // namespace quorvel
