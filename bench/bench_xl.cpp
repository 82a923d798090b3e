// The workbook layer against the bare libraries: writing 50,000 styled cells and reading a
// 20,000-row workbook. Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// and compare medians.
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <xlsxwriter.h>

using namespace quorvel::xl;

namespace {

constexpr int kWriteRows = 5000;
constexpr int kWriteCols = 10; // 50,000 cells
constexpr int kReadRows = 20000;
constexpr int kReadCols = 8;

QString benchPath(const char* name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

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
        s.range(2, 1, kWriteRows, 1).setNumberFormat(QStringLiteral("@"));
        s.range(2, 2, kWriteRows, 2).setNumberFormat(QStringLiteral("#,##0.00"));
        Table t;
        t.reserve(kWriteRows);
        for (int r = 1; r <= kWriteRows; ++r) {
            QList<QVariant> row;
            row.reserve(kWriteCols);
            for (int c = 1; c <= kWriteCols; ++c)
                row.push_back(r == 1   ? QVariant(QStringLiteral("Heading %1").arg(c))
                              : c == 2 ? QVariant(r * 1.25)
                                       : QVariant(text(r, c)));
            t.push_back(std::move(row));
        }
        all.setValues(t);
        book->saveAs(path);
    }
    state.SetItemsProcessed(state.iterations() * kWriteRows * kWriteCols);
}
BENCHMARK(BM_WriteModel)->Unit(benchmark::kMillisecond);

void BM_WriteBareLibxlsxwriter(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(benchPath("bench_bare.xlsx"));
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* head = workbook_add_format(wb);
        format_set_bold(head);
        format_set_pattern(head, LXW_PATTERN_SOLID);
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
        workbook_close(wb);
    }
    state.SetItemsProcessed(state.iterations() * kWriteRows * kWriteCols);
}
BENCHMARK(BM_WriteBareLibxlsxwriter)->Unit(benchmark::kMillisecond);

const QString& readFixture()
{
    static const QString path = [] {
        const QString p = benchPath("bench_read.xlsx");
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        Table t;
        for (int r = 1; r <= kReadRows; ++r) {
            QList<QVariant> row;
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

void BM_ReadModel(benchmark::State& state)
{
    const QString path = readFixture();
    for (auto _ : state) {
        auto book = Workbook::Open(path);
        benchmark::DoNotOptimize(book->worksheet(1).value(kReadRows, kReadCols));
    }
    state.SetItemsProcessed(state.iterations() * kReadRows * kReadCols);
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

// liborcus reading the same cells into a plain table of values and texts, as a reader that needs
// the cells (and not liborcus's document model sized to the whole sheet) uses it.
class PlainTable final : public orcus::spreadsheet::iface::import_factory,
                         orcus::spreadsheet::iface::import_shared_strings,
                         orcus::spreadsheet::iface::import_sheet,
                         orcus::spreadsheet::iface::import_reference_resolver {
public:
    struct Value {
        double number = 0;
        int string = -1; // index into strings, -1 for a number
    };
    std::vector<std::string> strings;
    std::vector<std::vector<Value>> rows;

    // The factory.
    import_shared_strings* get_shared_strings() override { return this; }
    import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override
    {
        return this;
    }
    import_sheet* append_sheet(orcus::spreadsheet::sheet_t index, std::string_view) override
    {
        return index == 0 ? this : nullptr;
    }
    import_sheet* get_sheet(std::string_view) override { return this; }
    import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override { return index == 0 ? this : nullptr; }
    void finalize() override {}

    // The shared strings.
    size_t append(std::string_view s) override
    {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {
    }
    void append_segment(std::string_view s) override { m_segments += s; }
    size_t commit_segments() override
    {
        strings.push_back(std::move(m_segments));
        m_segments.clear();
        return strings.size() - 1;
    }

    // The sheet.
    void set_auto(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, std::string_view s) override
    {
        cell(row, col).string = int(append(s));
    }
    void set_string(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col,
                    orcus::spreadsheet::string_id_t id) override
    {
        cell(row, col).string = int(id);
    }
    void set_value(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, double value) override
    {
        cell(row, col).number = value;
    }
    void set_bool(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col, bool value) override
    {
        cell(row, col).number = value;
    }
    void set_date_time(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, int, int, int, int, int, double) override
    {
    }
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, size_t) override {}
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t,
                    orcus::spreadsheet::col_t, size_t) override
    {
    }
    void fill_down_cells(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t) override {}
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {kMaxRows, kMaxCols}; }

    // A1 references (the sheet's dimension).
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override
    {
        Area a;
        ParseAddress(QString::fromUtf8(range.data(), qsizetype(range.size())), a);
        return {{0, a.row1 - 1, a.col1 - 1}, {0, a.row2 - 1, a.col2 - 1}};
    }
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override
    {
        return resolve_range(address).first;
    }

private:
    Value& cell(orcus::spreadsheet::row_t row, orcus::spreadsheet::col_t col)
    {
        if (size_t(row) >= rows.size())
            rows.resize(size_t(row) + 1);
        std::vector<Value>& r = rows[size_t(row)];
        if (size_t(col) >= r.size())
            r.resize(size_t(col) + 1);
        return r[size_t(col)];
    }
    std::string m_segments;
};

void BM_ReadBareLiborcus(benchmark::State& state)
{
    const std::string path = QFile::encodeName(readFixture()).toStdString();
    for (auto _ : state) {
        PlainTable table;
        orcus::orcus_xlsx loader(&table);
        loader.read_file(path);
        benchmark::DoNotOptimize(table.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kReadRows * kReadCols);
}
BENCHMARK(BM_ReadBareLiborcus)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
