/*
 * Builds and prints sheets laid out in page blocks of 35 rows, on top of a worksheet that the
 * caller passes in and that holds all the state. Cell values are first gathered in a PageBlock in
 * memory, while fonts, frames, logo and widths are set on the sheet directly. For paged sheets the
 * page count drives everything: it is checked first, then turned into row numbers for page
 * numbers, frames, repeated headers and breaks. RepeatHeaderBlock copies from page 1, so that
 * header must be finished before the call. Zoom fitting measures the breaks of the sheet as it
 * stands, so it belongs after the widths and heights are set. PrintOrPreviewSheet wraps the whole
 * run and reports whether it counts as done.
 */
#include "reports/SheetPages.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WorkbookWriter.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/xl/Workbook.h"
#include "reports/ReportSheets.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvel {

namespace {

Q_LOGGING_CATEGORY(lcPages, "quorvel.reports.pages")

constexpr int kMaxSheetRow = 32767;

// Points the columns 1 to last take on the printed page at 100 %.
double PrintedWidth(const xl::Worksheet& sheet, int last)
{
    double width = 0;
    for (int c = 1; c <= last; ++c)
        width += sheet.columnPrintWidth(c);
    return width;
}

} // namespace

PageBlock EmptyPageBlock(int rows, int columns)
{
    // Each row starts as the same list of null values; Qt's lists detach on writing, so filling
    // one row leaves the others alone.
    return PageBlock(rows, QList<QVariant>(columns));
}

void PutCell(PageBlock& block, const char* address, const QVariant& value)
{
    xl::Area a;
    xl::ParseAddress(QString::fromLatin1(address), a);
    // Addresses count from 1 and the block from 0: "D2" goes to block[1][3]. The block must
    // already be large enough, as it is not extended here.
    block[a.row1 - 1][a.col1 - 1] = value;
}

void PutLabels(PageBlock& block, std::span<const SheetLabel> labels)
{
    for (const SheetLabel& label : labels)
        PutCell(block, label.cell, QString::fromLatin1(label.text));
}

void ForEachArea(xl::Worksheet& sheet, const QStringList& areas, const std::function<void(const xl::Range&)>& set)
{
    for (const QString& area : areas)
        set(sheet.range(SheetArea(area)));
}

void SetColumnWidths(xl::Worksheet& sheet, const QStringList& columns, double width)
{
    ForEachArea(sheet, columns, [width](const xl::Range& r) { r.setColumnWidth(width); });
}

void SetBold(xl::Worksheet& sheet, const QStringList& areas)
{
    ForEachArea(sheet, areas, [](const xl::Range& r) { r.font().setBold(true); });
}

void SetHorizontalAlignment(xl::Worksheet& sheet, const QStringList& areas, int alignment)
{
    ForEachArea(sheet, areas, [alignment](const xl::Range& r) { r.setHorizontalAlignment(alignment); });
}

void FrameAreas(xl::Worksheet& sheet, const QStringList& areas)
{
    ForEachArea(sheet, areas, [](const xl::Range& r) { r.borderAround(xl::xlContinuous, xl::xlThin, 1); });
}

QString SheetArea(const QString& text)
{
    // One character that is no letter is enough to keep the text: "B" becomes "B:B", while "A1:C3"
    // stays.
    for (const QChar c : text)
        if (!c.isLetter())
            return text;
    return text + QLatin1Char(':') + text;
}

double CellNumber(const QVariant& value)
{
    if (value.isNull())
        return 0;
    const QVariant typed = value.typeId() == QMetaType::QString ? xl::ReadTypedText(value.toString()) : value;
    bool ok = false;
    // QVariant would convert some texts to a number by itself, so a value still a text after
    // ReadTypedText is counted as 0 below, whatever ok says.
    const double number = typed.toDouble(&ok);
    return ok && typed.typeId() != QMetaType::QString ? number : 0;
}

QVariant StoredNumberCell(const QVariant& value)
{
    if (const std::optional<double> number = runtime::ReadStoredNumber(value))
        return *number;
    return NullToString(value);
}

LogoResult PlaceLogo(xl::Worksheet& sheet, const QString& path, const LogoPlacement& where)
{
    if (path.isEmpty())
        return LogoResult::NoLogo;
    sheet.select(QString::fromLatin1(where.insertAt));
    xl::Picture* picture = nullptr;
    // The pointer is set only when the insertion succeeds, so a failure has to return before the
    // picture is used.
    if (!IgnoreErrors<xl::Error>(lcPages(), [&] { picture = &sheet.insertPicture(path); }))
        return LogoResult::NotInserted;
    // Height first, then width on the already reduced picture. With limits of 50 high and 100
    // wide, a picture 100 high and 400 wide becomes 50 by 200, then 25 by 100; the second step can
    // only lower the height further.
    if (picture->height > where.maxHeight)
        sheet.setPictureHeight(*picture, where.maxHeight);
    if (picture->width > where.maxWidth)
        sheet.setPictureWidth(*picture, where.maxWidth);
    const xl::Range box = sheet.range(QString::fromLatin1(where.box));
    // Half the space left over goes on each side; this needs the final size, so it follows the
    // shrinking.
    sheet.setPictureLeft(*picture, box.left() + (box.width() - picture->width) / 2);
    sheet.setPictureTop(*picture, box.top() + (box.height() - picture->height) / 2);
    return LogoResult::Placed;
}

PageFit MeasurePageFit(xl::Worksheet& sheet, int columns, int rows, MarkerCell marker)
{
    if (marker.row > 0)
        sheet.cells(marker.row, marker.column).setValue(QStringLiteral("###"));
    const double zoom = sheet.printZoom();
    PageFit fit;
    const std::vector<int> across = sheet.vPageBreaks();
    // A break is named by the first column after it. With ten equal columns at zoom 100 and a
    // break at column 9, eight fit, giving 100 * 8 / 10 = 80. A break at columns + 1 means that
    // all of them fit.
    if (!across.empty() && across.front() <= columns)
        fit.byWidth = zoom * PrintedWidth(sheet, across.front() - 1) / PrintedWidth(sheet, columns);
    const std::vector<int> down = sheet.hPageBreaks();
    if (!down.empty() && down.front() <= rows)
        fit.byHeight = zoom * sheet.range(1, 1, down.front() - 1, 1).height() / sheet.range(1, 1, rows, 1).height();
    if (marker.row > 0)
        sheet.cells(marker.row, marker.column).clearContents();
    return fit;
}

void FitZoomToPage(xl::Worksheet& sheet, int columns, int rows, MarkerCell marker)
{
    sheet.resetAllPageBreaks();
    // A direction without a ratio counts as 400, the upper zoom limit, so it never decides: 85.7
    // by width alone gives 85.
    const PageFit fit = MeasurePageFit(sheet, columns, rows, marker);
    // Both directions must fit: the smaller zoom wins.
    if (fit.byWidth || fit.byHeight)
        sheet.pageSetup().zoom = PrintableZoom(std::min(fit.byWidth.value_or(400), fit.byHeight.value_or(400)));
}

int PrintableZoom(double zoom)
{
    return std::clamp(int(std::floor(zoom)), 10, 400);
}

void CheckPageCount(int pages)
{
    // 32767 / 35 is 936 in whole numbers: page 936 ends at row 32760, page 937 would end at 32795.
    if (pages < 1 || pages > kMaxSheetRow / kSheetPageRows)
        throw runtime::Error(runtime::Error::Overflow);
}

int SheetRow(int page, int row)
{
    // Both arguments count from 1: row 4 of page 2 is sheet row 39.
    return (page - 1) * kSheetPageRows + row;
}

void NumberPages(xl::Worksheet& sheet, int pages, const PageNumbering& numbering)
{
    CheckPageCount(pages);
    for (int p = 1; p <= pages; ++p) {
        const int row = SheetRow(p, kSheetPageRows);
        sheet.cells(row, numbering.numberColumn)
            .setValue(QString(QStringLiteral("Sheet no:   ") + QString::number(p) + QStringLiteral("  of  ") +
                              QString::number(pages)));
        const xl::Range numberRow = sheet.range(row, 1, row, numbering.lastColumn);
        numberRow.borderAround(xl::xlContinuous, xl::xlThin, 1);
        // Only page 1 may end its item frame early; later pages run it down to row 34, just above
        // the number row.
        const int frameEnd = p == 1 ? numbering.firstItemFrameEnd : kSheetPageRows - 1;
        const xl::Range items = sheet.range(SheetRow(p, 4), 1, SheetRow(p, frameEnd), 1);
        items.borderAround(xl::xlContinuous, xl::xlThin, 1);
        if (numbering.centreItemColumn)
            items.setHorizontalAlignment(xl::xlCenter);
        (numbering.alignWholeRow ? numberRow : sheet.cells(row, numbering.numberColumn))
            .setHorizontalAlignment(xl::xlRight);
    }
}

void RepeatHeaderBlock(xl::Worksheet& sheet, int pages, const HeaderBlock& header)
{
    CheckPageCount(pages);
    const xl::Range block = sheet.range(1, 1, 5, header.copyLastColumn);
    for (int p = 1; p < pages; ++p) {
        // Here p counts the blocks above the target: three pages give rows 36 and 71, a single
        // page gives no copy.
        const int top = p * kSheetPageRows + 1;
        block.copy(sheet.cells(top, 1));
        sheet.rows(top).setRowHeight(header.titleHeight);
        const xl::Range title = sheet.range(top, 1, top, header.titleLastColumn);
        // Set after the copy, so that these settings replace those that came with the copied
        // cells.
        title.setHorizontalAlignment(xl::xlCenter);
        title.setVerticalAlignment(xl::xlBottom);
        title.setMergeCells(true);
        if (header.bodyHeight) {
            sheet.range(top + 1, 1, top + 4, 1).entireRow().setRowHeight(*header.bodyHeight);
            sheet.range(top + 1, 1, top + 4, header.titleLastColumn).setVerticalAlignment(xl::xlCenter);
        }
    }
}

void FitSheetPages(xl::Worksheet& sheet, int columns, int pages)
{
    CheckPageCount(pages);
    // A page block fits across and down, also where the printing program lays columns out wider.
    std::vector<int> breaks;
    // Each entry is the first row below a block, the last block included: two pages give 36 and
    // 71.
    for (int p = 1; p <= pages; ++p)
        breaks.push_back(p * kSheetPageRows + 1);
    reportsheet::FitAndBreakPages(sheet, columns, kSheetPageRows, breaks);
}

bool PrintOrPreviewSheet(bool preview, const std::function<QString(WorkbookWriter&)>& build,
                         const std::function<void(int, const QString&)>& showFailure)
{
    bool printed = false;
    const bool produced = RunWorkbookWriter(
        [&](WorkbookWriter& writer) {
            const QString workFileName = build(writer);
            if (!preview) {
                writer.printOut();
                // Reached only when printOut has returned, so an error while building or printing
                // leaves it false, and a later one in the preview cannot take it back.
                printed = true;
            }
            writer.sheet().select(QStringLiteral("A1:A1"));
            writer.previewEnding(workFileName);
        },
        showFailure);
    return preview ? produced : printed;
}

bool PrintOrPreviewSheet(bool preview, const std::function<QString(WorkbookWriter&)>& build)
{
    return PrintOrPreviewSheet(preview, build, ShowWriterFailure);
}

} // namespace quorvel
