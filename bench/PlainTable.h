#pragma once

// liborcus reading the first sheet of an .xlsx into a plain table of numbers and texts: the bare
// library as a reader that needs the cells (and not liborcus's document model sized to the whole
// sheet) uses it.
#include "platform/xl/XlTypes.h"

#include <QString>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::bench {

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

    // Reads the workbook's first sheet.
    void read(const std::string& path)
    {
        orcus::orcus_xlsx loader(this);
        loader.read_file(path);
    }

    // The text of a cell (0-based), empty for a number or a cell outside the table.
    std::string_view text(size_t row, size_t col) const
    {
        const Value* v = at(row, col);
        return v && v->string >= 0 ? std::string_view(strings[size_t(v->string)]) : std::string_view();
    }
    // The number of a cell, 0 for a text or a cell outside the table.
    double number(size_t row, size_t col) const
    {
        const Value* v = at(row, col);
        return v && v->string < 0 ? v->number : 0;
    }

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
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {xl::kMaxRows, xl::kMaxCols}; }

    // A1 references (the sheet's dimension).
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override
    {
        xl::Area a;
        xl::ParseAddress(QString::fromUtf8(range.data(), qsizetype(range.size())), a);
        return {{0, a.row1 - 1, a.col1 - 1}, {0, a.row2 - 1, a.col2 - 1}};
    }
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override
    {
        return resolve_range(address).first;
    }

private:
    const Value* at(size_t row, size_t col) const
    {
        return row < rows.size() && col < rows[row].size() ? &rows[row][col] : nullptr;
    }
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

} // namespace quorvel::bench
