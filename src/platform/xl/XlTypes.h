#pragma once

#include <QMetaType>
#include <QString>
#include <stdexcept>

namespace quorvel::xl {

// Excel's own constants, so callers read like automation code.
inline constexpr int xlNone = -4142;
inline constexpr int xlAutomatic = -4105;

// Horizontal and vertical alignment.
inline constexpr int xlGeneral = 1;
inline constexpr int xlLeft = -4131;
inline constexpr int xlCenter = -4108;
inline constexpr int xlRight = -4152;
inline constexpr int xlFill = 5;
inline constexpr int xlJustify = -4130;
inline constexpr int xlCenterAcrossSelection = 7;
inline constexpr int xlDistributed = -4117;
inline constexpr int xlTop = -4160;
inline constexpr int xlBottom = -4107;

// Text orientation (besides an angle from -90 to 90).
inline constexpr int xlHorizontal = -4128;
inline constexpr int xlVertical = -4166;
inline constexpr int xlUpward = -4171;
inline constexpr int xlDownward = -4170;

// Border edges, line styles and weights.
inline constexpr int xlDiagonalDown = 5;
inline constexpr int xlDiagonalUp = 6;
inline constexpr int xlEdgeLeft = 7;
inline constexpr int xlEdgeTop = 8;
inline constexpr int xlEdgeBottom = 9;
inline constexpr int xlEdgeRight = 10;
inline constexpr int xlInsideVertical = 11;
inline constexpr int xlInsideHorizontal = 12;
inline constexpr int xlContinuous = 1;
inline constexpr int xlDash = -4115;
inline constexpr int xlDot = -4118;
inline constexpr int xlDouble = -4119;
inline constexpr int xlDashDot = 4;
inline constexpr int xlDashDotDot = 5;
inline constexpr int xlSlantDashDot = 13;
inline constexpr int xlHairline = 1;
inline constexpr int xlThin = 2;
inline constexpr int xlMedium = -4138;
inline constexpr int xlThick = 4;

// Font underline.
inline constexpr int xlUnderlineStyleNone = -4142;
inline constexpr int xlUnderlineStyleSingle = 2;
inline constexpr int xlUnderlineStyleDouble = -4119;

// Interior patterns.
inline constexpr int xlSolid = 1;
inline constexpr int xlGray75 = -4126;
inline constexpr int xlGray50 = -4125;
inline constexpr int xlGray25 = -4124;
inline constexpr int xlGray16 = 17;
inline constexpr int xlGray8 = 18;

// Page set-up.
inline constexpr int xlPortrait = 1;
inline constexpr int xlLandscape = 2;
inline constexpr int xlPaperLetter = 1;
inline constexpr int xlPaperLegal = 5;
inline constexpr int xlPaperA3 = 8;
inline constexpr int xlPaperA4 = 9;

// The error number Excel raises for a failed method (open, save, a bad range).
inline constexpr int xlErrMethodFailed = 1004;

// The grid's size.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

// A failure of the workbook layer, with the number a caller reports.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The value of an error cell (#N/A, #DIV/0!, ...), with VB's CVErr number (2042 for #N/A).
struct CellError {
    int code = 2042;
    QString text() const;
    static CellError fromText(const QString& text);
    bool operator==(const CellError&) const = default;
};

// A rectangle of cells, 1-based and inclusive.
struct Area {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    int rows() const { return row2 - row1 + 1; }
    int cols() const { return col2 - col1 + 1; }
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool intersects(const Area& o) const
    {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool entireColumns() const { return row1 == 1 && row2 == kMaxRows; }
    bool entireRows() const { return col1 == 1 && col2 == kMaxCols; }
    bool operator==(const Area&) const = default;
};

// "A" -> 1, "AR" -> 44; 0 when the text is no column name.
int ColumnNumber(const QString& letters);
// 1 -> "A", 44 -> "AR".
QString ColumnLetters(int col);
// "A1", or "A1:B2" for an area of more than one cell.
QString AddressOf(const Area& area);
// Reads "A1", "$A$1", "A1:AR49", "W:X", "3:5" (also joined by ":" in any corner order).
// Returns false when the text is no address.
bool ParseAddress(const QString& text, Area& area);

} // namespace quorvel::xl

Q_DECLARE_METATYPE(quorvel::xl::CellError)
