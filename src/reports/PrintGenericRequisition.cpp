/*
 * Prints or previews a requisition sheet for a chosen list of spare parts, page under page on one
 * worksheet. writeContent fills a page block in memory and hands each full one to the sheet
 * through writeBlock, counting pages and remembering the quantities that need decimals. writePages
 * must follow it, since numbering, layout, header repetition and number formats depend on that
 * page count and those remembered rows. PrintGenericRequisition keeps this order and fits the
 * pages last.
 */
#include "reports/Reports.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/Runtime.h"
#include "reports/RequisitionStore.h"
#include "reports/SheetPages.h"

#include <optional>
#include <utility>

namespace quorvel {

namespace {

constexpr int kColumns = 17;      // A to Q
constexpr int kBlockColumns = 18; // A to R reach the sheet from the page block
// Items fill rows 6 to 33 of a page, so 28 fit and the 29th starts the next page.
constexpr int kLastItemRow = 33;

// The format of a quantity with decimals in the quantity column, whose "#,##0" would round it (0.5
// printed as 1): as many decimals as it has of CStr's 15 significant digits. None for a whole
// quantity, which keeps the column's format and prints without a separator after it.
std::optional<QString> DecimalQuantityFormat(const QVariant& cell)
{
    // Only a cell that holds a double can need decimals here. For 12.25 the digits are 1225 with
    // the point after the second, so 4 - 2 gives two decimals and "#,##0.##"; 0.5 gives "#,##0.#".
    if (cell.typeId() != QMetaType::Double)
        return std::nullopt;
    const runtime::DecimalDigits number = runtime::decimalDigits(cell.toDouble());
    const int decimals = int(number.digits.size()) - number.pointPosition;
    if (decimals <= 0)
        return std::nullopt;
    return QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('#'));
}

const SheetLabel kLabels[] = {
    {"B3", "Date required"}, {"C3", ":"},           {"F3", "Requisitioner"},
    {"G3", ":"},             {"A4", " ITEM"},       {"A5", " NO"},
    {"B4", "OPERATOR'S ARTICLE NO."},               {"E4", "DESCRIPTION"},
    {"H4", "ORIGINAL MANUF."},                      {"J4", "PART NO. ORIG. MANUF."},
    {"L4", "UOM"},           {"N4", "UNIT PRICE"},  {"P4", "ITEM QTY."},
};

class GenericRequisition {
public:
    GenericRequisition(xl::Worksheet& sheet, const QList<SpirPart>& lines, bool preview,
                       const QStringList& headerValues)
        : m_sheet(sheet), m_lines(lines), m_preview(preview), m_header(headerValues)
    {
    }

    void writeContent();
    void layOut();
    void writePages();
    int pages() const { return m_pages; }

private:
    void writeBlock();

    xl::Worksheet& m_sheet;
    db::Database& m_db = *cdata().dbCurrent;
    // The lines and the header values are held by reference, so the caller's lists have to outlive
    // this object.
    const QList<SpirPart>& m_lines;
    bool m_preview;
    const QStringList& m_header;
    QList<std::pair<int, QString>> m_quantityFormats; // sheet row, format of a quantity with decimals
    PageBlock m_block = EmptyPageBlock(kSheetPageRows, kBlockColumns);
    // Starts at 1 because a page is written even when there are no lines.
    int m_pages = 1;
};

// Title, labels and header values go into the first block only; later blocks start empty and leave
// their header rows to RepeatHeaderBlock.
void GenericRequisition::writeContent()
{
    PutCell(m_block, "A1",
            m_preview ? QString(runtime::Space(34) + QStringLiteral("REQUISITION - PREVIEW"))
                      : QString(runtime::Space(36) + QStringLiteral("REQUISITION")));
    PutLabels(m_block, kLabels);
    // value() gives an empty string when the caller passed fewer than two header values.
    PutCell(m_block, "D3", m_header.value(0));
    PutCell(m_block, "H3", m_header.value(1));
    // Set to text before the first block is written, so that a part number such as 00123 is not
    // turned into the number 123.
    m_sheet.columns(QStringLiteral("J:J")).setNumberFormat(QStringLiteral("@"));

    db::Recordset lines = OpenChosenLines(m_db, m_lines);
    int pageRow = 6;
    for (; !lines.eof(); lines.moveNext()) {
        if (pageRow > kLastItemRow) {
            // The block goes out before the count rises, because writeBlock places it by m_pages.
            writeBlock();
            CheckPageCount(++m_pages);
            pageRow = 6;
        }
        const db::Recordset part = OpenSparePart(m_db, lines.field(QStringLiteral("SparePartID")));
        // The block counts from 0 where the sheet counts from 1: row 6 is index 5, and row[15] is
        // column P.
        QList<QVariant>& row = m_block[pageRow - 1];
        row[0] = NullToString(lines.field(QStringLiteral("SPIRItemNo")));
        row[1] = QString(QStringLiteral("  ") + NullToString(part.field(QStringLiteral("AdvArtNo"))));
        row[4] = NullToString(part.field(QStringLiteral("SpareDescr")));
        row[7] = part.field(QStringLiteral("Manufact"));
        row[9] = part.field(QStringLiteral("ManufactOrderNo"));
        row[11] = NullToString(part.field(QStringLiteral("Measure")));
        // No price is read; the underscores leave a line to fill in under UNIT PRICE.
        row[13] = QString(7, QLatin1Char('_'));
        row[15] = StoredNumberCell(lines.field(QStringLiteral("OrderQnty")));
        const int sheetRow = SheetRow(m_pages, pageRow);
        if (const std::optional<QString> format = DecimalQuantityFormat(row[15]))
            m_quantityFormats.append({sheetRow, *format});
        m_sheet.cells(sheetRow, 2).setHorizontalAlignment(xl::xlLeft);
        m_sheet.cells(sheetRow, 1).setHorizontalAlignment(xl::xlCenter);
        ++pageRow;
    }
    // Writes the last page, which the loop leaves pending even when it is full.
    writeBlock();
}

// Hands the block over in one write and then replaces it, so that no item of this page turns up on
// a shorter next one.
void GenericRequisition::writeBlock()
{
    m_sheet.range(SheetRow(m_pages, 1), 1, SheetRow(m_pages, kSheetPageRows), kBlockColumns).setValues(m_block);
    m_block = EmptyPageBlock(kSheetPageRows, kBlockColumns);
}

void GenericRequisition::layOut()
{
    // Reaches down to the last page, so m_pages must be final before the layout starts.
    const QString all = QStringLiteral("A1:Q") + QString::number(SheetRow(m_pages, kSheetPageRows));
    SetColumnWidths(m_sheet, {"A"}, 4);
    SetColumnWidths(m_sheet, {"B", "F", "P"}, 9);
    SetColumnWidths(m_sheet, {"C", "G", "I", "K", "M"}, 1);
    SetColumnWidths(m_sheet, {"D"}, 10);
    SetColumnWidths(m_sheet, {"E"}, 20);
    SetColumnWidths(m_sheet, {"H", "J"}, 24);
    SetColumnWidths(m_sheet, {"L"}, 7);
    SetColumnWidths(m_sheet, {"N"}, 8);
    SetHorizontalAlignment(m_sheet, {"N", "P"}, xl::xlRight);
    m_sheet.range(QStringLiteral("D3")).setHorizontalAlignment(xl::xlLeft);
    SetColumnWidths(m_sheet, {"O", "Q"}, 3);
    FrameAreas(m_sheet, {"A2:M3", "A4:Q5", all});
    const xl::Range sheetArea = m_sheet.range(all);
    sheetArea.interior().setColor(xl::RGB(255, 255, 255));
    sheetArea.entireRow().setRowHeight(16.5);
    sheetArea.font().setSize(6);
    SetBold(m_sheet, {"B3", "F3", "A4:Q5", "A1"});
    m_sheet.range(QStringLiteral("A1")).font().setSize(14);
    const xl::Range title = m_sheet.range(QStringLiteral("A1:M1"));
    title.entireRow().setRowHeight(18);
    title.setHorizontalAlignment(xl::xlCenter);
    title.setVerticalAlignment(xl::xlBottom);
    title.setMergeCells(true);
    // Rows 1 to 3 of columns N to Q form the logo box, beside the title that is merged over A1:M1.
    m_sheet.range(1, 14, 3, 17).borderAround(xl::xlContinuous, xl::xlThin, 1);
}

void GenericRequisition::writePages()
{
    NumberPages(m_sheet, m_pages, {kColumns, kColumns, true, false, kSheetPageRows - 1});
    layOut();
    // Without a placed logo, a text in O2 stands inside that box instead.
    if (PlaceLogo(m_sheet, ChosenLinesLogo(m_db, m_lines), {"P1:P1", "N1:Q3", 41, 116}) != LogoResult::Placed)
        m_sheet.range(QStringLiteral("O2")).setValue(QStringLiteral("Company Logo"));
    RepeatHeaderBlock(m_sheet, m_pages, {19, 13, 18, std::nullopt});
    // The whole-number format covers the columns first and the remembered cells get theirs
    // afterwards; the other way round 0.5 would print as 1 again. Column 16 is P, the quantity.
    m_sheet.columns(QStringLiteral("N:P")).setNumberFormat(QStringLiteral("#,##0"));
    for (const auto& [row, format] : m_quantityFormats)
        m_sheet.cells(row, 16).setNumberFormat(format);
}

} // namespace

bool PrintGenericRequisition(const QList<SpirPart>& lines, bool preview, const QStringList& headerValues)
{
    return PrintOrPreviewSheet(preview, [&](WorkbookWriter& writer) {
        // The same preview flag picks the title in the sheet and the way PrintOrPreviewSheet ends.
        GenericRequisition sheet(writer.sheet(), lines, preview, headerValues);
        writer.setUpPage(WriterPageSetup::Landscape05cm);
        sheet.writeContent();
        sheet.writePages();
        FitSheetPages(writer.sheet(), kColumns, sheet.pages());
        return WorkFileName(QStringLiteral("Generic_Requisition_"));
    });
}

} // namespace quorvel
