/*
 * Builds the stock proposal of one SPIR as a sheet of one or more pages, to be printed or
 * previewed. The order writeHeader, writeItems, writePages is fixed: the first opens the
 * recordsets the others read, and the second settles the page count the third needs. Items collect
 * in a block the size of one page, which writeBlock puts on the sheet and then empties. The
 * supplier of the item written last also provides the currency shown for the whole proposal.
 */
#include "reports/Reports.h"

#include "app/ErrorInfo.h"
#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/db/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "reports/RequisitionStore.h"
#include "reports/SheetPages.h"

namespace quorvel {

namespace {

constexpr int kColumns = 22; // A to V
// The row directly above the signature boxes, which start in row 29. Items on page one stop before
// it even when more pages follow.
constexpr int kReasonRowOfOnePage = 28;

const SheetLabel kLabels[] = {
    {"A2", " Description"},
    {"C2", ":"},
    {"A3", " Requisition No."},
    {"C3", ":"},
    {"H2", "Project"},
    {"I2", ":"},
    {"H3", "Original Eqpt P.O."},
    {"I3", ":"},
    {"L2", "Supplier"},
    {"M2", ":"},
    {"L3", "Supplier SPIR ref."},
    {"M3", ":"},
    {"Q2", "Required on Site date"},
    {"R2", ":"},
    {"Q3", "Store No."},
    {"R3", ":"},
    {"A4", " ITEM"},
    {"A5", " NO."},
    {"B4", "OPERATOR'S"},
    {"B5", "ARTICLE NO."},
    {"E4", "DESCRIPTION"},
    {"G4", "PART NO. EQUIP. MANUF."},
    {"H5", "PART NO. ORIG. MANUF."},
    {"K4", "Unit of"},
    {"K5", "Measure"},
    {"L4", "Estim. Annual"},
    {"L5", "Consumption"},
    {"N4", "Stock"},
    {"N5", "Min."},
    {"O4", "Spare Part"},
    {"O5", "Indicator"},
    {"P4", "Del. Time"},
    {"P5", "weeks"},
    {"Q4", "Order"},
    {"Q5", "Quantity"},
    {"S4", "UNIT PRICE"},
    {"U4", "ITEM VALUE"},
};

// The four signature boxes: frame, first column, title and the form's person column.
struct SignatureBox {
    const char* frame;
    int column;
    const char* title;
    const char* person;
};

// The index ties a box to persons[i] in writeHeader, whose loops count to four. The column must
// match the left edge of the frame: F is 6, K is 11, P is 16.
const SignatureBox kBoxes[] = {
    {"A29:E34", 1, " Originator:", "Originator"},
    {"F29:J34", 6, " Approved by:", "AppSuppDepartm"},
    {"K29:O34", 11, " Standardiser:", "Standardiser"},
    {"P29:V34", 16, " Buyer:", "Buyer"},
};

class StockProposal {
public:
    StockProposal(xl::Worksheet& sheet, qint32 spirId, bool preview) : m_sheet(sheet), m_spirId(spirId), m_preview(preview)
    {
    }

    void writeHeader();
    void writeItems();
    void writePages();
    int pages() const { return m_pages; }
    QString purchaseOrder() const { return NullToString(m_spir.field(QStringLiteral("PurchaseOrder"))); }

private:
    void writeItem(int row, int arrayRow);
    void writeBlock(int page);
    void writeReasonAndTotal(bool written, int lastItemRow);

    xl::Worksheet& m_sheet;
    db::Database& m_db = *cdata().dbCurrent;
    qint32 m_spirId;
    bool m_preview;
    db::Recordset m_spir;
    db::Recordset m_form;
    db::Recordset m_lines;
    // Replaced by writeItem for each item, so after the loop it is the last item's supplier.
    // Before the first item it has not been opened and must not be read.
    db::Recordset m_supplier;
    PageBlock m_block = EmptyPageBlock(kSheetPageRows, kColumns);
    // Cells of the items of the block being filled: centred (A and P), left-aligned (N), item values (U).
    QList<int> m_itemRows;
    QList<double> m_values;
    // Grows only in writeBlock, so the last block has to be written before the total is.
    double m_total = 0;
    int m_pages = 1;
};

void StockProposal::writeHeader()
{
    SetColumnWidths(m_sheet, {"A"}, 4);
    SetColumnWidths(m_sheet, {"B", "O", "S"}, 8);
    SetColumnWidths(m_sheet, {"C", "G", "I", "M", "R", "T", "V"}, 1);
    SetColumnWidths(m_sheet, {"D"}, 3);
    SetColumnWidths(m_sheet, {"E"}, 14);
    SetColumnWidths(m_sheet, {"F", "Q", "U"}, 9);
    SetColumnWidths(m_sheet, {"H"}, 12);
    SetColumnWidths(m_sheet, {"J"}, 7);
    SetColumnWidths(m_sheet, {"K"}, 6);
    SetColumnWidths(m_sheet, {"L", "P"}, 11);
    SetColumnWidths(m_sheet, {"N"}, 5);
    SetBold(m_sheet, {"A2:A3", "H2:H3", "L2:L3", "Q2:Q3", "A4:V5", "A29:E34", "F29:J34", "K29:O34", "P29:V34", "A1"});
    SetHorizontalAlignment(m_sheet, {"Q2:Q3", "Q4:U5"}, xl::xlRight);
    FrameAreas(m_sheet, {"A2:V3", "A4:V5", "A29:E34", "F29:J34", "K29:O34", "P29:V34"});
    m_sheet.range(QStringLiteral("P4:P5")).setHorizontalAlignment(xl::xlCenter);
    // The column format comes first and S2, the required date, then gets its own; in the other
    // order the date format would be lost.
    m_sheet.columns(QStringLiteral("S:U")).setNumberFormat(QStringLiteral("#,##0"));
    m_sheet.range(QStringLiteral("S2:S2")).setNumberFormat(QStringLiteral("m/d/yyyy"));
    m_sheet.columns(QStringLiteral("G:H")).setNumberFormat(QStringLiteral("@"));
    m_sheet.range(QStringLiteral("A1")).font().setSize(14);

    PutLabels(m_block, kLabels);

    // Each step needs the one before: the form is found by the SPIRID of this row, and the form's
    // person columns then choose the people for the boxes.
    m_spir = OpenSpirWithProject(m_db, m_spirId);
    m_form = OpenStockProposalForm(m_db, m_spir.field(QStringLiteral("SPIRID")));
    m_lines = OpenSpirLines(m_db, m_spirId);
    std::optional<db::Recordset> persons[4];
    for (int i = 0; i < 4; ++i)
        persons[i] = OpenChosenPerson(m_db, m_form.field(QString::fromLatin1(kBoxes[i].person)));

    PutCell(m_block, "D2", NullToString(m_spir.field(QStringLiteral("SPIRDescrip"))));
    PutCell(m_block, "D3", NullToString(m_form.field(QStringLiteral("EquipmentNo"))));
    PutCell(m_block, "J2", NullToString(m_spir.field(QStringLiteral("ProjectName"))));
    PutCell(m_block, "J3", NullToString(m_spir.field(QStringLiteral("PurchaseOrder"))));
    PutCell(m_block, "N2", NullToString(m_form.field(QStringLiteral("OPCONUMBER"))));
    PutCell(m_block, "N3", NullToString(m_spir.field(QStringLiteral("SupplRef"))));
    PutCell(m_block, "S2", NullToString(m_form.field(QStringLiteral("DateRequired"))));
    PutCell(m_block, "S3", NullToString(m_form.field(QStringLiteral("StoreNumber"))));

    // Block rows count from 0, so 28 to 32 are sheet rows 29 to 33. The prompts are set for every
    // box and overwritten where a person was chosen; a box without one keeps them.
    for (int i = 0; i < 4; ++i) {
        const int c = kBoxes[i].column - 1;
        m_block[28][c] = QString::fromLatin1(kBoxes[i].title);
        m_block[30][c] = QStringLiteral(" Ref. ind.:");
        m_block[31][c] = QStringLiteral(" Tel:");
        m_block[32][c] = QString(QStringLiteral(" Date:") + QString(38, QLatin1Char('.')));
        if (const std::optional<db::Recordset>& person = persons[i]) {
            m_block[29][c] = QString(QLatin1Char(' ') + NullToString(person->field(QStringLiteral("PersonsName"))));
            m_block[30][c] = QString(QStringLiteral(" Ref. ind.:   ") + NullToString(person->field(QStringLiteral("Department"))));
            m_block[31][c] = QString(QStringLiteral(" Tel:   ") + NullToString(person->field(QStringLiteral("Phone"))));
        }
    }
    PutCell(m_block, "A1", m_preview ? QStringLiteral("STOCK PROPOSAL - PREVIEW") : QStringLiteral("STOCK PROPOSAL"));
}

void StockProposal::writeItems()
{
    // nextRow counts rows of the whole sheet, arrayRow those of the current block. Both count from
    // 1 and start below the five header rows, so they are equal on page one.
    int nextRow = 6;
    int arrayRow = 6;
    bool written = false;
    while (!m_lines.eof()) {
        // Page one has room for eleven items, in rows 6 to 27. At row 28 the block is written and
        // 13 added, which gives 41: row 6 of page two when a page has 35 rows. The continue skips
        // moveNext, so the same line is taken up again on the new page.
        if (m_pages == 1 && nextRow >= kReasonRowOfOnePage) {
            writeBlock(1);
            CheckPageCount(m_pages = 2);
            nextRow += 13;
            arrayRow = 6;
            continue;
        }
        // Later blocks carry no signature boxes, so items run on until the last row but one, kept
        // free for the total. With 35 rows to a page, page two ends at row 69, and 69 + 7 = 76 is
        // row 6 of page three.
        if (m_pages > 1 && nextRow >= SheetRow(m_pages, kSheetPageRows - 1)) {
            writeBlock(m_pages);
            CheckPageCount(++m_pages);
            nextRow += 7;
            arrayRow = 6;
            continue;
        }
        // A line that is not to be ordered leaves no gap, since only the cursor moves on.
        if (IsLineToOrder(m_lines.field(QStringLiteral("OrderQnty")), m_lines.field(QStringLiteral("Ordered")))) {
            written = true;
            writeItem(nextRow, arrayRow);
            nextRow += 2;
            arrayRow += 2;
        }
        m_lines.moveNext();
    }

    // The last page is still in memory here. The currency goes into S and U after the blocks,
    // which cover those cells too, and only when an item has opened m_supplier.
    if (written) {
        writeBlock(m_pages);
        for (int q = 1; q <= m_pages; ++q) {
            const QVariant currency = NullToString(m_supplier.field(QStringLiteral("Currency")));
            m_sheet.cells(SheetRow(q, 5), 19).setValue(currency);
            m_sheet.cells(SheetRow(q, 5), 21).setValue(currency);
        }
    } else {
        m_pages = 1;
        writeBlock(1);
    }
    const QString last = QString::number(SheetRow(m_pages, kSheetPageRows));
    // The body starts at row 2, so the title keeps its font size of 14. This must come before the
    // reason line and the header rows get their own sizes and heights, which it would otherwise
    // undo.
    const xl::Range body = m_sheet.range(QStringLiteral("A2:V") + last);
    body.borderAround(xl::xlContinuous, xl::xlThin, 1);
    body.interior().setColor(xl::RGB(255, 255, 255));
    body.entireRow().setRowHeight(16.5);
    body.font().setSize(6);
    m_sheet.range(QStringLiteral("A1:V1")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    // nextRow already points past the last item: after a single item it is 8, and the sum has to
    // end in row 6.
    writeReasonAndTotal(written, nextRow - 2);
}

// row addresses the sheet and arrayRow the block, both counted from 1. An item at row 6 of page
// one fills m_block[5] and m_block[6].
void StockProposal::writeItem(int row, int arrayRow)
{
    const db::Recordset part = OpenSparePart(m_db, m_lines.field(QStringLiteral("SparePartID")));
    const QVariant code = part.field(QStringLiteral("TypeIndicator"));
    const db::Recordset indicator = OpenTypeIndicator(m_db, code);
    m_supplier = OpenSupplierRecord(m_db, m_lines.field(QStringLiteral("SupplierID")));

    QList<QVariant>& first = m_block[arrayRow - 1];
    QList<QVariant>& second = m_block[arrayRow];
    first[0] = NullToString(m_lines.field(QStringLiteral("SPIRItemNo")));
    first[1] = QString(QStringLiteral("  ") + NullToString(part.field(QStringLiteral("AdvArtNo"))));
    first[4] = NullToString(part.field(QStringLiteral("SpareDescr")));
    first[6] = m_supplier.field(QStringLiteral("SupplOrderNumb"));
    second[7] = part.field(QStringLiteral("ManufactOrderNo"));
    first[10] = QString(NullToString(part.field(QStringLiteral("Measure"))) + QLatin1Char(' '));
    first[11] = QString(9, QLatin1Char('.'));
    first[13] = NullToString(part.field(QStringLiteral("MinimalStock")));
    first[14] = code;
    if (!NullToString(code).isEmpty())
        second[14] = indicator.field(QStringLiteral("DESCRIPTION"));
    first[15] = NullToString(m_supplier.field(QStringLiteral("SupplDelivTime")));
    second[15] = QString(9, QLatin1Char(' '));
    first[16] = StoredNumberCell(m_lines.field(QStringLiteral("OrderQnty")));
    first[18] = m_supplier.field(QStringLiteral("SupplPrice"));

    const xl::Range description = m_sheet.range(row, 5, row + 1, 6);
    description.setWrapText(true);
    description.setMergeCells(true);
    description.setVerticalAlignment(xl::xlCenter);
    m_itemRows.append(row);
    // The same product as the formula writeBlock puts in column U: 4 pieces at 25 give 100. The
    // entry must stay in step with m_itemRows.
    m_values.append(CellNumber(first[18]) * CellNumber(first[16]));
}

// Writes the values first, because the block also covers column U and would wipe out the formulas.
// An item in row 8 gets =S8*Q8 together with the value worked out beforehand. Emptying the lists
// afterwards keeps the items from being added to m_total again with the next page.
void StockProposal::writeBlock(int page)
{
    m_sheet.range(SheetRow(page, 1), 1, SheetRow(page, kSheetPageRows), kColumns).setValues(m_block);
    for (int i = 0; i < m_itemRows.size(); ++i) {
        const int row = m_itemRows[i];
        const QString r = QString::number(row);
        m_sheet.cells(row, 14).setHorizontalAlignment(xl::xlLeft);
        m_sheet.cells(row, 21).setFormula(QStringLiteral("=S") + r + QStringLiteral("*Q") + r, m_values[i]);
        m_sheet.cells(row, 1).setHorizontalAlignment(xl::xlCenter);
        m_sheet.cells(row, 16).setHorizontalAlignment(xl::xlCenter);
        m_total += m_values[i];
    }
    m_itemRows.clear();
    m_values.clear();
    m_block = EmptyPageBlock(kSheetPageRows, kColumns);
}

void StockProposal::writeReasonAndTotal(bool written, int lastItemRow)
{
    // Both rows are kept free by the page turns in writeItems. The line must follow the last
    // writeBlock, whose range includes it.
    const int row = m_pages == 1 ? kReasonRowOfOnePage : SheetRow(m_pages, kSheetPageRows - 1);
    m_sheet.cells(row, 2).setValue(QStringLiteral("Reason for Stock Proposal:"));
    m_sheet.cells(row, 6).setValue(NullToString(m_form.field(QStringLiteral("ReasonProposal"))));
    m_sheet.cells(row, 16).setValue(QStringLiteral("Total Stock Proposal Value:"));
    if (written || m_pages > 1) {
        m_sheet.cells(row, 19).setValue(
            QString(QLatin1Char('(') + NullToString(m_supplier.field(QStringLiteral("Currency"))) + QLatin1Char(')')));
        // The range runs from the first item to the last, across the header rows of the pages
        // between, where SUM passes over text such as the currency.
        m_sheet.cells(row, 21).setFormula(
            QStringLiteral("=SUM(U6:U") + QString::number(lastItemRow) + QLatin1Char(')'), m_total);
    }
    const xl::Range line = m_sheet.range(row, 1, row, kColumns);
    line.font().setBold(true);
    line.borderAround(xl::xlContinuous, xl::xlThin, 1);
    line.font().setSize(8);
    line.setVerticalAlignment(xl::xlCenter);
}

void StockProposal::writePages()
{
    NumberPages(m_sheet, m_pages, {kColumns, 21, true, false, 28});
    const xl::Range title = m_sheet.range(QStringLiteral("A1:V1"));
    title.entireRow().setRowHeight(22);
    title.setHorizontalAlignment(xl::xlCenter);
    title.setVerticalAlignment(xl::xlBottom);
    title.setMergeCells(true);
    const xl::Range header = m_sheet.range(QStringLiteral("A2:V5"));
    header.entireRow().setRowHeight(15);
    header.setVerticalAlignment(xl::xlCenter);

    m_sheet.range(QStringLiteral("S32:V34")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    // The logo's area is the lower right part of the buyer's box. Both a missing logo and one that
    // could not be inserted lead to the caption, which needs its bold type removed because
    // writeHeader made the whole box bold.
    if (PlaceLogo(m_sheet, NullToString(m_spir.field(QStringLiteral("LOGO"))), {"T32:T32", "S32:V34", 40, 105}) !=
        LogoResult::Placed) {
        const xl::Range placeholder = m_sheet.range(QStringLiteral("S33"));
        placeholder.setValue(QString(runtime::Space(23) + QStringLiteral("Company Logo")));
        placeholder.font().setBold(false);
    }
    RepeatHeaderBlock(m_sheet, m_pages, {kColumns, kColumns, 22, 15.0});
}

// A row of the sheet that does not exist is told as "Error" alone.
void showFailure(int number, const QString& description)
{
    if (number == db::err::NoCurrentRecord) {
        ui::setMousePointer(ui::MousePointer::Default);
        ui::MsgBox(QStringLiteral("Error"), ui::vbOKOnly);
        return;
    }
    ShowWriterFailure(number, description);
}

} // namespace

bool PrintStockProposal(qint32 spirId, bool preview)
{
    return PrintOrPreviewSheet(
        preview,
        [&](WorkbookWriter& writer) {
            StockProposal sheet(writer.sheet(), spirId, preview);
            sheet.writeHeader();
            sheet.writeItems();
            sheet.writePages();
            writer.setUpPage(WriterPageSetup::Landscape05cm);
            // The page count is final only after writeItems.
            FitSheetPages(writer.sheet(), kColumns, sheet.pages());
            return WorkFileName(QStringLiteral("Stock_Proposal_"), CleanedKey(sheet.purchaseOrder()));
        },
        showFailure);
}

} // namespace quorvel
