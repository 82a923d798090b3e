// The workbook layer against the bare libraries: writing 50,000 styled cells and reading a
// 20,000-row workbook. The sides run interleaved; compare medians. Also a sheet of wide rows read
// whole and row by row (as the catalogue import reads): the row reader should take no longer.
#include "BenchSupport.h"
#include "PlainTable.h"
#include "platform/xl/SheetRows.h"
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace quorvel::xl;

namespace {

// Both writing cases loop over these sizes, so their items per second count the same cells. Row 1
// is the heading row, which leaves 4,999 rows of data.
constexpr int kWriteRows = 5000;
constexpr int kWriteCols = 10; // 50,000 cells
constexpr int kReadRows = 20000;
constexpr int kReadCols = 8;

QString benchPath(const char* name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

// Both writing cases take their texts from here, so they store equal strings. Row and column make
// each text distinct: text(2, 3) gives "Part 2-3".
QString text(int r, int c)
{
    return QStringLiteral("Part %1-%2").arg(r).arg(c);
}

void BM_WriteModel(benchmark::State& state)
{
    const QString path = benchPath("bench_model.xlsx");
    for (auto _ : state) {
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        Range all = s.range(1, 1, kWriteRows, kWriteCols);
        all.borders().setLineStyle(xlContinuous);
        s.range(1, 1, 1, kWriteCols).font().setBold(true);
        s.range(1, 1, 1, kWriteCols).interior().setColor(RGB(200, 200, 200));
        // The number formats start at row 2, so the headings keep only the border, bold and fill
        // set above. The bare side needs the same split to write a comparable sheet.
        s.range(2, 1, kWriteRows, 1).setNumberFormat(QStringLiteral("@"));
        s.range(2, 2, kWriteRows, 2).setNumberFormat(QStringLiteral("#,##0.00"));
        Table t;
        t.reserve(kWriteRows);
        for (int r = 1; r <= kWriteRows; ++r) {
            QList<QVariant> row;
            row.reserve(kWriteCols);
            // Row 1 holds headings, column 2 numbers and the other columns text: row 4 starts
            // "Part 4-1", 5.0, "Part 4-3".
            for (int c = 1; c <= kWriteCols; ++c)
                row.push_back(r == 1   ? QVariant(QStringLiteral("Heading %1").arg(c))
                              : c == 2 ? QVariant(r * 1.25)
                                       : QVariant(text(r, c)));
            t.push_back(std::move(row));
        }
        all.setValues(t);
        book->saveAs(path);
    }
    // The iteration count comes first, so the product is computed in its 64-bit type and not in
    // int.
    state.SetItemsProcessed(state.iterations() * kWriteRows * kWriteCols);
}
BENCHMARK(BM_WriteModel)->Unit(benchmark::kMillisecond);

void BM_WriteBareLibxlsxwriter(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(benchPath("bench_bare.xlsx"));
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // A cell in libxlsxwriter takes one complete format, so the border is repeated in all four
        // instead of being laid over the range once. The formats belong to the workbook and have
        // to be made again in each iteration.
        lxw_format* head = workbook_add_format(wb);
        format_set_bold(head);
        format_set_pattern(head, LXW_PATTERN_SOLID);
        // The same grey as RGB(200, 200, 200) in the model case, since 200 is 0xC8.
        format_set_bg_color(head, 0xC8C8C8);
        format_set_border(head, LXW_BORDER_THIN);
        lxw_format* textFmt = workbook_add_format(wb);
        format_set_num_format(textFmt, "@");
        format_set_border(textFmt, LXW_BORDER_THIN);
        lxw_format* numFmt = workbook_add_format(wb);
        format_set_num_format(numFmt, "#,##0.00");
        format_set_border(numFmt, LXW_BORDER_THIN);
        lxw_format* plain = workbook_add_format(wb);
        format_set_border(plain, LXW_BORDER_THIN);
        for (int r = 1; r <= kWriteRows; ++r)
            for (int c = 1; c <= kWriteCols; ++c) {
                // libxlsxwriter counts from 0, while the loops count from 1 to give the same texts
                // and numbers as the model: r = 1, c = 1 is written at 0, 0.
                const lxw_row_t row = lxw_row_t(r - 1);
                const lxw_col_t col = lxw_col_t(c - 1);
                if (r == 1)
                    worksheet_write_string(ws, row, col, QStringLiteral("Heading %1").arg(c).toUtf8().constData(),
                                           head);
                else if (c == 2)
                    worksheet_write_number(ws, row, col, r * 1.25, numFmt);
                else
                    worksheet_write_string(ws, row, col, text(r, c).toUtf8().constData(), c == 1 ? textFmt : plain);
            }
        // Closing assembles and writes the file, then frees the workbook with its sheet and
        // formats. It must stay inside the timed loop, as the counterpart of saveAs.
        workbook_close(wb);
    }
    state.SetItemsProcessed(state.iterations() * kWriteRows * kWriteCols);
}
BENCHMARK(BM_WriteBareLibxlsxwriter)->Unit(benchmark::kMillisecond);

// The workbook is written on the first call only; later calls return the stored path. Callers
// fetch it before their timed loop, so the writing is not measured.
const QString& readFixture()
{
    static const QString path = [] {
        const QString p = benchPath("bench_read.xlsx");
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        Table t;
        for (int r = 1; r <= kReadRows; ++r) {
            QList<QVariant> row;
            // Odd columns hold text and even ones numbers, four of each: row 3, column 4 is 3.4.
            for (int c = 1; c <= kReadCols; ++c)
                row.push_back(c % 2 ? QVariant(text(r, c)) : QVariant(r + c / 10.0));
            t.push_back(std::move(row));
        }
        s.range(1, 1, kReadRows, kReadCols).setValues(t);
        s.range(1, 1, 1, kReadCols).font().setBold(true);
        book->saveAs(p);
        return p;
    }();
    return path;
}

// The workbook opened whole, rows by cols cells.
void ReadWhole(benchmark::State& state, const QString& path, int rows, int cols)
{
    for (auto _ : state) {
        auto book = Workbook::Open(path);
        // Fetching the far corner cell and passing it to DoNotOptimize gives the read a result the
        // compiler must keep. The sizes passed in must be those of the workbook, as the item count
        // uses them too.
        benchmark::DoNotOptimize(book->worksheet(1).value(rows, cols));
    }
    state.SetItemsProcessed(state.iterations() * rows * cols);
}

void BM_ReadModel(benchmark::State& state)
{
    ReadWhole(state, readFixture(), kReadRows, kReadCols);
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

void BM_ReadBare(benchmark::State& state)
{
    const std::string path = QFile::encodeName(readFixture()).toStdString();
    for (auto _ : state) {
        // A new table in each iteration keeps rows from one read out of the next and puts its
        // allocation within the measured time.
        quorvel::bench::PlainTable table;
        table.read(path);
        benchmark::DoNotOptimize(table.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kReadRows * kReadCols);
}
BENCHMARK(BM_ReadBare)->Unit(benchmark::kMillisecond);

constexpr int kWideRows = 2000;
constexpr int kWideCols = 200;

const QString& wideFixture()
{
    static const QString path = [] {
        const QString p = benchPath("bench_read_wide.xlsx");
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        // Every cell is a number, row times column; the largest, 2000 * 200 = 400,000, fits in int
        // before it becomes a double.
        for (int r = 1; r <= kWideRows; ++r)
            for (int c = 1; c <= kWideCols; ++c)
                s.setCellValue(r, c, double(r * c));
        book->saveAs(p);
        return p;
    }();
    return path;
}

void BM_ReadWideWhole(benchmark::State& state)
{
    ReadWhole(state, wideFixture(), kWideRows, kWideCols);
}
BENCHMARK(BM_ReadWideWhole)->Unit(benchmark::kMillisecond);

void BM_ReadWideRowByRow(benchmark::State& state)
{
    const QString path = wideFixture();
    for (auto _ : state) {
        QVariant last;
        // The callback takes one cell per row, so nearly all the time measured is the reader's.
        // Each call overwrites the value of the call before, and only the final one is kept.
        ReadSheetRows(path, [&](const Worksheet& sheet, int row) { last = sheet.value(row, kWideCols); });
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * kWideRows * kWideCols);
}
BENCHMARK(BM_ReadWideRowByRow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The BENCHMARK lines register their cases during static initialisation, so they are known
    // before main starts; a new case needs no change here.
    return quorvel::bench::RunInterleaved(argc, argv);
}
