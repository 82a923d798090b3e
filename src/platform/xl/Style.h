#pragma once

#include "platform/xl/XlTypes.h"

#include <QString>
#include <unordered_map>
#include <vector>

namespace quorvel::xl {

struct FontStyle {
    QString name = QStringLiteral("Calibri");
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    int underline = xlUnderlineStyleNone;
    int color = -1; // RGB; -1 automatic
    bool operator==(const FontStyle&) const = default;
};

struct BorderStyle {
    int lineStyle = xlNone;
    int weight = xlThin;
    int color = -1; // RGB; -1 automatic
    bool operator==(const BorderStyle&) const = default;
    bool present() const { return lineStyle != xlNone; }
};

// Edges stored per cell.
enum BorderEdge { EdgeLeft, EdgeTop, EdgeBottom, EdgeRight, EdgeCount };

// Everything a cell shows besides its value; shared by all cells that look alike.
struct Style {
    QString numberFormat = QStringLiteral("General");
    FontStyle font;
    int interiorColor = -1; // RGB; -1 no fill
    int interiorPattern = xlNone;
    BorderStyle borders[EdgeCount];
    int horizontalAlignment = xlGeneral;
    int verticalAlignment = xlBottom;
    bool wrapText = false;
    int orientation = 0; // degrees -90..90, or xlVertical for stacked letters
    int indentLevel = 0;
    bool shrinkToFit = false;
    bool locked = true;
    bool formulaHidden = false;
    bool operator==(const Style&) const = default;
};

size_t HashStyle(const Style& s);

// The workbook's table of distinct styles; id 0 is the default style.
class StylePool {
public:
    StylePool();
    int intern(const Style& s);
    const Style& at(int id) const { return m_styles[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(m_styles.size()); }

private:
    std::vector<Style> m_styles;
    std::unordered_multimap<size_t, int> m_index;
};

// True when a number format shows dates or times (its codes outside quotes and brackets hold
// d, m, y, h or s).
bool IsDateFormat(const QString& format);
// The format code of one of Excel's built-in number format ids; empty when unknown.
QString BuiltinNumberFormat(int id);
// The built-in id of the short date (14) or short date and time (22) when the format is one of them,
// else 0: saved by its id, such a cell shows in the reader's own date order (31.01.2024 on a German
// desktop), which a format code of its own would not.
int BuiltinDateFormatId(const QString& format);

} // namespace quorvel::xl
