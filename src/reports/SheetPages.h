#pragma once

#include "platform/xl/Workbook.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

// The pieces the printed sheets share: the project's logo in its box, the zoom that fits one page
// block on the paper, and for the sheets of 35-row page blocks (order requisition, stock proposal,
// generic requisition) their page numbers, frames, repeated header block and page breaks.
namespace quorvel {

class WorkbookWriter;

// The values of one page block, written to the sheet in one assignment.
using PageBlock = xl::Table;
PageBlock EmptyPageBlock(int rows, int columns);
// The cell at an address of the block ("D2": row 2, column D of the block).
void PutCell(PageBlock& block, const char* address, const QVariant& value);

// A fixed text of a page block.
struct SheetLabel {
    const char* cell;
    const char* text;
};
void PutLabels(PageBlock& block, std::span<const SheetLabel> labels);

// Runs set on each area of the sheet (SheetArea), as one setting of several areas.
void ForEachArea(xl::Worksheet& sheet, const QStringList& areas, const std::function<void(const xl::Range&)>& set);

// The settings the sheets make on several areas at once.
void SetColumnWidths(xl::Worksheet& sheet, const QStringList& columns, double width);
void SetBold(xl::Worksheet& sheet, const QStringList& areas);
void SetHorizontalAlignment(xl::Worksheet& sheet, const QStringList& areas, int alignment);
// A thin black frame around each area.
void FrameAreas(xl::Worksheet& sheet, const QStringList& areas);

// An area of the sheet: letters alone ("B") mean the whole column.
QString SheetArea(const QString& text);
// A cell value as a formula of the sheet reads it: a text as Excel reads typed input, Null and
// other text as 0.
double CellNumber(const QVariant& value);
// A number the program keeps as text (a quantity, a work-table value) as its cell receives it: the
// number, read in the form it was stored in, so that the cell holds the same number in every locale;
// a text that is no number ("**", "Err") as it stands, Null as the empty text.
QVariant StoredNumberCell(const QVariant& value);

// Where a logo goes: the cell selected for the insertion, the box it is centred in, and the largest
// height and then width it may keep (points; each keeps the picture's proportions).
struct LogoPlacement {
    const char* insertAt;
    const char* box;
    double maxHeight;
    double maxWidth;
};

enum class LogoResult {
    Placed,
    NoLogo,      // the path is empty
    NotInserted, // the file is missing or no picture
};

// Inserts the picture at the path, shrinks it to the limits and centres it in the box. A picture that
// cannot be inserted is passed over (logged); the caller writes its placeholder text.
LogoResult PlaceLogo(xl::Worksheet& sheet, const QString& path, const LogoPlacement& where);

// How far the first printed page falls short of the printed area: each ratio is the zoom (the
// current one scaled) at which the columns 1 to `columns`, or the rows 1 to `rows`, would fit. A
// direction that fits already has none. A marker cell, when given, is written below the page for
// the measurement and cleared afterwards, so that the sheet always reaches a second page down.
struct PageFit {
    std::optional<double> byWidth;
    std::optional<double> byHeight;
};
struct MarkerCell {
    int row = 0; // 0: none
    int column = 0;
};
PageFit MeasurePageFit(xl::Worksheet& sheet, int columns, int rows, MarkerCell marker = {});

// Removes the manual page breaks and shrinks the zoom, when the first page falls short, until the
// columns 1 to `columns` and the rows 1 to `rows` print on one page (MeasurePageFit).
void FitZoomToPage(xl::Worksheet& sheet, int columns, int rows, MarkerCell marker = {});

// A zoom as the page set-up keeps it: whole percent (rounded down, so that the page still fits),
// from 10 to 400.
int PrintableZoom(double zoom);

// --- Sheets of 35-row page blocks ---

inline constexpr int kSheetPageRows = 35;

// The sheet row of row r of page block p.
int SheetRow(int page, int row);

// The page-number row of each page block and its frames.
struct PageNumbering {
    int lastColumn;       // the sheet's width: the page-number row is framed from A to here
    int numberColumn;     // where "Sheet no:   p  of  n" stands
    bool alignWholeRow;   // the whole row right-aligned, else the number cell alone
    bool centreItemColumn;
    int firstItemFrameEnd; // the item-number column frame of page 1 ends here (34: above the number row)
};
void NumberPages(xl::Worksheet& sheet, int pages, const PageNumbering& numbering);

// Rows 1 to 5 of page 1 (columns A to copyLastColumn) copied to the top of every further page
// block; the copied title row gets its height and its title cells A to titleLastColumn merged,
// centred and set at the bottom; rows 2 to 5 get bodyHeight and centred vertically when it is given.
struct HeaderBlock {
    int copyLastColumn;
    int titleLastColumn;
    double titleHeight;
    std::optional<double> bodyHeight;
};
void RepeatHeaderBlock(xl::Worksheet& sheet, int pages, const HeaderBlock& header);

// Page fitting of a sheet of `columns` used columns: the zoom at which a page block fits the paper
// across and down (unchanged when it fits), a manual break below every page block and one after the
// used columns, centred on the paper.
void FitSheetPages(xl::Worksheet& sheet, int columns, int pages);

// Runs the writer of a sheet that is printed or previewed (see RunWorkbookWriter): build writes the
// sheet and gives its work file name; then one collated copy is printed unless it is a preview, A1 is
// selected, and the workbook captioned, saved in the work folder under that name and shown. True once
// a preview was shown, or once the print system took the print, also when its preview fails after
// it: then its lines count as printed. A failure is told through showFailure.
bool PrintOrPreviewSheet(bool preview, const std::function<QString(WorkbookWriter&)>& build,
                         const std::function<void(int, const QString&)>& showFailure);
bool PrintOrPreviewSheet(bool preview, const std::function<QString(WorkbookWriter&)>& build);

// The 16-bit row arithmetic of the sheets: a page count whose rows pass 32767 is refused with the
// run-time's overflow error.
void CheckPageCount(int pages);

} // namespace quorvel
