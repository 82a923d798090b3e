/*
 * Turns cell addresses and error values from text to numbers and back. ParseAddress splits its
 * text at the first colon, has parseCell read each side and joins the two corners into one ordered
 * Area. ColumnNumber goes through the same parser, so both keep the same limits, while AddressOf
 * builds its text from ColumnLetters.
 */
#include "platform/xl/XlTypes.h"

namespace quorvel::xl {

namespace {
struct ErrorName {
    int code;
    const char* text;
};
constexpr ErrorName kErrorNames[] = {{2000, "#NULL!"}, {2007, "#DIV/0!"}, {2015, "#VALUE!"}, {2023, "#REF!"},
                                     {2029, "#NAME?"}, {2036, "#NUM!"},   {2042, "#N/A"}};

bool parseCell(QStringView t, int& row, int& col, bool& hasRow, bool& hasCol)
{
    int i = 0;
    const int n = t.size();
    if (i < n && t[i] == u'$')
        ++i;
    int c = 0;
    int letters = 0;
    while (i < n && t[i].isLetter() && t[i].unicode() < 128) {
        c = c * 26 + (t[i].toUpper().unicode() - 'A' + 1);
        // Checked at every letter, so c can't overflow on a long text: "XFD" reaches 24*676 + 6*26
        // + 4 = 16384 and passes, "XFE" fails.
        if (c > kMaxCols)
            return false;
        ++i;
        ++letters;
    }
    if (i < n && t[i] == u'$')
        ++i;
    int r = 0;
    int digits = 0;
    while (i < n && t[i].isDigit()) {
        r = r * 10 + (t[i].unicode() - '0');
        if (r > kMaxRows)
            return false;
        ++i;
        ++digits;
    }
    if (i != n || (letters == 0 && digits == 0))
        return false;
    // Rows count from 1, so "A0" fails, while "A" passes here with hasRow false.
    if (digits > 0 && r == 0)
        return false;
    hasCol = letters > 0;
    hasRow = digits > 0;
    col = c;
    row = r;
    return true;
}
} // namespace

QString CellError::text() const
{
    for (const auto& e : kErrorNames)
        if (e.code == code)
            return QString::fromLatin1(e.text);
    return QStringLiteral("#N/A");
}

CellError CellError::fromText(const QString& text)
{
    for (const auto& e : kErrorNames)
        if (text.compare(QLatin1String(e.text), Qt::CaseInsensitive) == 0)
            return CellError{e.code};
    return CellError{2042};
}

int ColumnNumber(const QString& letters)
{
    Area a;
    // A lone column is no address, so "AR" is parsed as "AR:AR". "A1" parses too, but spans one
    // row and gives 0.
    if (!ParseAddress(letters + QLatin1Char(':') + letters, a) || !a.entireColumns())
        return 0;
    return a.col1;
}

QString ColumnLetters(int col)
{
    QString s;
    while (col > 0) {
        // No letter stands for zero, hence col - 1: 44 gives 43 % 26 = 17, "R", then 43 / 26 = 1
        // gives "A".
        const int rem = (col - 1) % 26;
        s.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

QString AddressOf(const Area& a)
{
    const QString first = ColumnLetters(a.col1) + QString::number(a.row1);
    if (a.row1 == a.row2 && a.col1 == a.col2)
        return first;
    return first + QLatin1Char(':') + ColumnLetters(a.col2) + QString::number(a.row2);
}

bool ParseAddress(const QString& text, Area& area)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const QStringView first = colon < 0 ? QStringView(t) : QStringView(t).left(colon);
    const QStringView second = colon < 0 ? QStringView(t) : QStringView(t).mid(colon + 1);
    int r1, c1, r2, c2;
    bool hr1, hc1, hr2, hc2;
    if (!parseCell(first, r1, c1, hr1, hc1) || !parseCell(second, r2, c2, hr2, hc2))
        return false;
    // "A1:B" mixes a cell with a column and fails.
    if (hr1 != hr2 || hc1 != hc2)
        return false;
    if (!hr1 || !hc1) {
        if (colon < 0)
            return false; // "A" or "3" alone is no address
        if (!hr1) {
            r1 = 1;
            r2 = kMaxRows;
        }
        if (!hc1) {
            c1 = 1;
            c2 = kMaxCols;
        }
    }
    // "B2:A1" gives the same area as "A1:B2". The caller's area changes only on success.
    area = Area{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

} // namespace quorvel::xl
