/*
 * Fills the form template with one 49-row page for each page row of a print job and opens the
 * result for preview. PrintSpirForm checks that the template exists, lets FormSheet lay out page
 * one and fill the pages, then protects the sheet. layOutBlock must run before fillPages, because
 * the laid-out but still unfilled first page is copied aside as the pattern for later ones. Page
 * rows and part lines are two recordsets walked in step, so both rely on the same page order.
 */
#include "reports/PrintSpirForm.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/SupDrawTemplate.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "app/frmBusy.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/Workbook.h"
#include "reports/SheetPages.h"

#include <QFileInfo>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int kPageRows = 49;
constexpr int kBlockColumns = 44;    // A to AR
// Column AS stays empty between the form and its copy. The copy is as wide as the block, so its
// last column must be 46 + 44 - 1 = 89.
constexpr int kSpareColumn = 46;     // AT: the spare block's first column
constexpr int kSpareLastColumn = 89; // CK
constexpr int kPartRow = 15;         // the part-line area's first block row
// Sheet rows 15 to 42 on page one; a larger area would overwrite the remarks labels that begin in
// row 43.
constexpr int kPartRows = 28;        // 14 lines of two rows
constexpr int kEquipmentRow = 5;     // the equipment area's first block row
constexpr int kEquipmentRows = 7;
constexpr int kEquipmentColumns = 30; // A to AD
constexpr int kPrintedColumns = 35;   // A to AI
constexpr int kPageNumberColumn = 32; // AF

struct Label {
    const char* cell;
    const char* text;
};

const Label kLabels[] = {
    {"E3", "Equipment"},
    {"L3", "Equipment"},
    {"X3", "Equipment"},
    {"A4", "No. of Units"},
    {"E4", "Description"},
    {"L4", "Model/Type No."},
    {"X4", "1st TAG Number"},
    {"AG10", "Supplier's SPIR data"},
    {"H12", "Total No. of Identical Parts Installed"},
    {"AF12", "Delivery"},
    {"AH12", "Spare Parts"},
    {"I13", "Item"},
    {"J13", "Part Description"},
    {"P13", "Eqpt. Manufacturer (M)"},
    {"W13", "Part No (M)"},
    {"AE13", "Unit Price"},
    {"AF13", "Time"},
    {"AH13", "Manufacturer"},
    {"I14", "No"},
    {"K14", "Drawing No / Position No"},
    {"Q14", "Original Manufacturer (O)"},
    {"X14", "Part No (O)"},
    {"AB14", "UOM"},
    {"AF14", "(weeks)"},
    {"AG14", "C"},
    {"AH14", "I"},
    {"AI14", "N"},
    {"B43", "Remarks:"},
    {"M43", "Description"},
    {"X43", "Project"},
    {"AE43", "Purchase Order"},
    {"M44", "Supplier"},
    {"X44", "Plant"},
    {"AE44", "Revision Number"},
    {"M45", "Address"},
    {"X45", "Company"},
    {"AE45", "Supplier Reference"},
    {"X46", "Supplier Contact"},
    {"B47", "Signature:"},
    {"X47", "Name"},
    {"M48", "Country"},
    {"X48", "Phone/Fax"},
    {"X49", "E-mail"},
    {"AE49", "Sheet no :"},
    {"AG49", "Print date :"},
    {"O43", ":"},
    {"O44", ":"},
    {"O45", ":"},
    {"O48", ":"},
    {"Z43", ":"},
    {"Z44", ":"},
    {"Z45", ":"},
    {"Z47", ":"},
    {"Z48", ":"},
    {"Z49", ":"},
    {"AG43", ":"},
    {"AG44", ":"},
    {"AG45", ":"},
};

// Where the header texts stand, by index.
const char* const kHeaderCells[] = {"AA43", "AA44", "AA45", "AH45", "P43",  "AA47", "P45",  "P46",  "P47",
                                    "P48",  "AA48", "AA49", "B44",  "AE14", "P44",  "AH43", "AH44", "AE46"};

using Block = PageBlock;

// A value passed as text: Null becomes an empty text.
QVariant asText(const QVariant& value)
{
    return NullToString(value);
}

class FormSheet {
public:
    FormSheet(xl::Worksheet& sheet, const QStringList& header, qint32 spirId, qint32 job)
        : m_sheet(sheet), m_header(header), m_spirId(spirId), m_job(job)
    {
    }

    // The first page block: labels, header values, remarks box, text columns, logo.
    void layOutBlock();
    // The job's pages, their numbers, scaling, breaks and protection.
    void fillPages(BusyStatus& busy);

private:
    void placeLogo(Block& block);
    void fillPage(int page, const db::Recordset& header, db::Recordset& lines);
    void scaleToPage();

    xl::Worksheet& m_sheet;
    const QStringList& m_header;
    qint32 m_spirId;
    qint32 m_job;
    QString m_logo;
    // The page being filled and, after the loop in fillPages, the total. Starting at 1 means that
    // a job without page rows still gives one laid-out page.
    int m_pages = 1;
};

void FormSheet::layOutBlock()
{
    Block block = EmptyPageBlock(kPageRows, kBlockColumns);
    PutCell(block, "A1",
        QString(QString(47, QLatin1Char(' ')) + QStringLiteral("SPARE PARTS LIST AND INTERCHANGEABILITY RECORD")));
    for (const Label& label : kLabels)
        PutCell(block, label.cell, QString::fromLatin1(label.text));
    PutCell(block, "AI49", runtime::Now().date());
    // The position in the list decides the cell: entry 0 goes to AA43, entry 12 to the remarks box
    // at B44. A shorter list is accepted, and entries past the eighteenth are ignored.
    for (int i = 0; i < int(std::size(kHeaderCells)) && i < m_header.size(); ++i)
        PutCell(block, kHeaderCells[i], m_header[i]);

    const xl::Range remarks = m_sheet.range(QStringLiteral("B44:K46"));
    remarks.setVerticalAlignment(xl::xlCenter);
    remarks.setWrapText(true);
    remarks.setMergeCells(true);
    // W and X take the part numbers. The text format must be set before the values arrive, or an
    // entry such as 00123 could turn into the number 123.
    m_sheet.columns(QStringLiteral("W:X")).setNumberFormat(QStringLiteral("@"));

    const db::Recordset logo = cdata().dbCurrent->openRecordset(
        QStringLiteral("SELECT LOGO FROM SPIR INNER JOIN PROJECT ON SPIR.PROJECTCODE = PROJECT.PROJECTCODE "
                       "WHERE SPIRID = ?"),
        {m_spirId});
    m_sheet.range(QStringLiteral("AG1:AI4")).borderAround(xl::xlContinuous, xl::xlThin, 1);
    m_logo = logo.eof() ? QString() : NullToString(logo.field(0));
    placeLogo(block);
    m_sheet.range(1, 1, kPageRows, kBlockColumns).setValues(block);
}

// The project's logo, at most 42 points high and 96 wide, centred in the box AG1:AI4. A logo that
// cannot be shown leaves the box with its caption.
void FormSheet::placeLogo(Block& block)
{
    // The caption goes into the block, not onto the sheet, because the setValues that follows in
    // layOutBlock would overwrite a cell written directly.
    switch (PlaceLogo(m_sheet, m_logo, {"AL1:AL1", "AG1:AI4", 42, 96})) {
    case LogoResult::NoLogo:
        PutCell(block, "AH2", QStringLiteral("Company Logo"));
        break;
    case LogoResult::NotInserted:
        PutCell(block, "AH2", QStringLiteral(" Company Logo"));
        break;
    case LogoResult::Placed:
        break;
    }
}

void FormSheet::fillPages(BusyStatus& busy)
{
    db::Database& database = *cdata().dbCurrent;
    db::Recordset pages = database.openRecordset(
        QStringLiteral("SELECT * FROM Temp_Report_1 WHERE PRINTJOBID1 = ? ORDER BY PageNumber ASC"), {m_job});
    db::Recordset lines = database.openRecordset(
        QStringLiteral("SELECT * FROM Temp_Report_2 WHERE PRINTJOBID2 = ? ORDER BY PageNumber ASC, ItemNo ASC, "
                       "TotalNo DESC"),
        {m_job});

    // The spare block keeps the first page as laid out, the pattern of every further page.
    m_sheet.range(1, 1, kPageRows, kBlockColumns).copy(m_sheet.cells(1, kSpareColumn));
    // fillPage gets the counter, not the PageNumber of the row, so a job's pages must be numbered
    // 1, 2, 3 without a gap to meet their lines. The counter rises only when another row follows:
    // two page rows leave m_pages at 2, not 3.
    while (!pages.eof()) {
        busy.setStatus(QStringLiteral("Preparing Page ") + QString::number(m_pages));
        fillPage(m_pages, pages, lines);
        pages.moveNext();
        if (pages.eof())
            break;
        ++m_pages;
    }
    // The total is known only after the loop. On page 2 of 3 the text "2  of  3" goes into AF98,
    // the page's last row.
    for (int i = 1; i <= m_pages; ++i)
        m_sheet.cells(kPageRows * i, kPageNumberColumn)
            .setValue(QString(QString::number(i) + QStringLiteral("  of  ") + QString::number(m_pages)));

    // The spare block has to stay until the last page has been copied from it. Whole columns are
    // deleted, AS to CK, whatever rows the range names.
    m_sheet.range(1, 45, 50, kSpareLastColumn).entireColumn().deleteEntire();
    if (!m_logo.isEmpty() && m_sheet.shape(QStringLiteral("Picture 2")))
        m_sheet.deleteShape(QStringLiteral("Picture 2"));

    scaleToPage();
    for (int i = 1; i <= m_pages; ++i)
        m_sheet.addHPageBreak(kPageRows * i + 1);
    m_sheet.addVPageBreak(kPrintedColumns + 1);
    // Only the form's columns A to AI print: the columns beyond carry formats alone.
    m_sheet.pageSetup().printArea = QStringLiteral("$A$1:$AI$") + QString::number(kPageRows * m_pages);
    m_sheet.pageSetup().centerHorizontally = true;
    m_sheet.pageSetup().centerVertically = true;
    m_sheet.select(QStringLiteral("A1:A1"));
}

// Takes part lines from a cursor shared by all pages and leaves it on the first line of another
// page, so the calls must come in ascending page order. For page 3, top is 98: the equipment
// starts in row 103 and the part lines in row 113.
void FormSheet::fillPage(int page, const db::Recordset& header, db::Recordset& lines)
{
    const int top = kPageRows * (page - 1);
    Block equipment = EmptyPageBlock(kEquipmentRows, kEquipmentColumns);
    // Each unit stands one row lower and one column further right than the one before. On page
    // one, unit 1 fills A5, B5, E5, L5 and X5, and unit 7 fills G11, H11, K11, R11 and AD11.
    for (int k = 1; k <= 7; ++k) {
        QList<QVariant>& row = equipment[k - 1];
        const QString n = QString::number(k);
        row[k - 1] = header.field(QStringLiteral("NoUnits") + n);
        row[k] = header.field(QStringLiteral("OrderNo") + n);
        row[k + 3] = header.field(QStringLiteral("EqModel") + n);
        row[k + 10] = header.field(QStringLiteral("EqType") + n);
        row[k + 22] = header.field(QStringLiteral("EqTagNo") + n);
    }

    Block parts = EmptyPageBlock(kPartRows, kBlockColumns);
    int offset = 0;
    for (; !lines.eof() && lines.field(QStringLiteral("PageNumber")).toInt() == page; lines.moveNext()) {
        // Fourteen lines use the offsets 0 to 26. A fifteenth would index past the block, so the
        // exception comes first, before anything of this page is written to the sheet.
        if (offset >= kPartRows)
            throw runtime::Error(runtime::Error::SubscriptOutOfRange);
        QList<QVariant>& first = parts[offset];
        QList<QVariant>& second = parts[offset + 1];
        for (int k = 1; k <= 7; ++k)
            first[k - 1] = lines.field(QStringLiteral("NoEq") + QString::number(k));
        first[7] = StoredNumberCell(lines.field(QStringLiteral("TotalNo")));
        first[8] = lines.field(QStringLiteral("ItemNo"));
        first[9] = lines.field(QStringLiteral("PartDescription"));
        // The slash is written in any case: D12 and 4 give D12/4, and two Null fields give a slash
        // alone.
        second[10] = QString(NullToString(lines.field(QStringLiteral("DrawNo"))) + QLatin1Char('/') +
                             NullToString(lines.field(QStringLiteral("PosNo"))));
        first[15] = lines.field(QStringLiteral("ManufName"));
        second[16] = lines.field(QStringLiteral("OrigManufName"));
        first[22] = asText(lines.field(QStringLiteral("PartNo")));
        second[23] = asText(lines.field(QStringLiteral("OrigPartNo")));
        first[27] = lines.field(QStringLiteral("UOM"));
        first[30] = StoredNumberCell(lines.field(QStringLiteral("UnitPrice")));
        first[31] = lines.field(QStringLiteral("DelivTime"));
        first[32] = StoredNumberCell(lines.field(QStringLiteral("AdvComm")));
        first[33] = StoredNumberCell(lines.field(QStringLiteral("AdvInit")));
        first[34] = StoredNumberCell(lines.field(QStringLiteral("AdvNorm")));
        offset += 2;
    }

    // Page one is already laid out. A later page needs the pattern before its values, which the
    // copy would otherwise overwrite. Copying a cell range does not bring row heights along, so
    // they are set again: 11.5 for all 49 rows, and only then 18 for the first.
    if (page > 1) {
        m_sheet.range(1, kSpareColumn, kPageRows, kSpareLastColumn).copy(m_sheet.cells(top + 1, 1));
        m_sheet.range(top + 1, 1, top + kPageRows, 1).entireRow().setRowHeight(11.5);
        m_sheet.rows(top + 1).setRowHeight(18);
    }
    m_sheet.range(top + kPartRow, 1, top + kPartRow + kPartRows - 1, kBlockColumns).setValues(parts);
    m_sheet.range(top + kEquipmentRow, 1, top + kEquipmentRow + kEquipmentRows - 1, kEquipmentColumns)
        .setValues(equipment);
    // offset is now twice the number of lines, so three lines align the rows at 0, 2 and 4. The
    // columns are H, the total, and AE, the unit price.
    for (int line = 0; line < offset; line += 2) {
        m_sheet.cells(top + kPartRow + line, 8).setHorizontalAlignment(xl::xlLeft);
        m_sheet.cells(top + kPartRow + line, 31).setHorizontalAlignment(xl::xlRight);
    }
}

// When one form page does not fit on one printed page, the zoom shrinks until it does: across,
// columns A to AI; down, the 49 rows of the first page.
void FormSheet::scaleToPage()
{
    FitZoomToPage(m_sheet, kPrintedColumns, kPageRows, {60, 100});
}

} // namespace

QString SpirFormPassword()
{
    return sys::GetSetting(QStringLiteral("SPIR form"), QStringLiteral("Password"), QStringLiteral("Tamblin"));
}

// Gives back the result of the preview step, or an empty text when the template is missing or the
// preview was not reached.
QString PrintSpirForm(const QStringList& header, qint32 spirId, qint32 job)
{
    // Folder and file name are joined as they stand, so the folder has to end with its separator.
    const QString folder = GetFolderFromPath(cdata().strDbName);
    const QString templatePath = folder + QString::fromLatin1(kFormTemplateName);
    if (!QFileInfo::exists(templatePath)) {
        ui::MsgBox(QStringLiteral("The SPIR form cannot be made: its template ") +
                       QString::fromLatin1(kFormTemplateName) + QStringLiteral(" is missing from the folder ") + folder,
                   ui::vbCritical);
        return {};
    }
    QString shown;
    RunWorkbookWriter(templatePath, [&](WorkbookWriter& writer) {
        FormSheet form(writer.sheet(), header, spirId, job);
        form.layOutBlock();
        {
            BusyStatus busy;
            form.fillPages(busy);
        }
        // Protection follows the last write, because a protected sheet refuses changes to its
        // locked cells.
        writer.sheet().protect(SpirFormPassword(), true, true, true);
        shown = writer.previewEnding(
            WorkFileName(QStringLiteral("SPIR_form_"), CleanedKey(header.value(spirform::SupplierReference))));
    });
    return shown;
}

} // namespace quorvel
