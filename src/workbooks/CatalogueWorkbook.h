#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::xl {
class Worksheet;
}

// The spare-part catalogue workbook a supplier prepares: its first sheet, the header cells that mark
// it, the data rows from sheet row 5 down to the first row whose column A is empty, the checks over
// the whole file and the values and checks of one row.
namespace quorvel {

inline constexpr int CatalogueFirstRow = 5;

// Sheet row of a log line number, and back (line 1 is sheet row 5).
inline qint32 CatalogueSheetRow(qint32 line)
{
    return line + CatalogueFirstRow - 1;
}

// True when Q2 holds exactly "Material" and S2 is empty.
bool IsCatalogueHeader(const xl::Worksheet& sheet);

// The last data row (the row before the first from row 5 on whose column A is empty); 4 when there
// is none.
qint32 CatalogueLastRow(const xl::Worksheet& sheet);

// A problem of the whole-file checks: the message box it gives when it is the first, and its line
// in the import log.
struct CatalogueProblem {
    QString message;
    QString logLine;
};

// The checks over all data rows, in the order they are reported: for each row a manufacturer
// without part number, an old unit, an old currency; then for each pair of rows a repeated original
// or supplier part number, named with the later row. Empty when the file may be imported.
std::vector<CatalogueProblem> CheckCatalogueFile(const xl::Worksheet& sheet);

// The header, the end of the data and the whole-file checks, worked out from the sheet's rows handed
// in one after the other (a large file is read a row at a time): what IsCatalogueHeader,
// CatalogueLastRow and CheckCatalogueFile give for the whole sheet.
class CatalogueScan {
public:
    CatalogueScan();
    CatalogueScan(CatalogueScan&&) noexcept;
    CatalogueScan& operator=(CatalogueScan&&) noexcept;
    ~CatalogueScan();
    // The sheet holds the row; rows the file leaves out are empty. True when the row is one of the
    // data rows.
    bool addRow(const xl::Worksheet& sheet, qint32 row);
    bool isHeader() const { return m_header; }
    qint32 lastRow() const { return m_next - 1; }
    std::vector<CatalogueProblem> problems() const;
    // False when a row came before one with a lower number: such a file must be read whole.
    bool inOrder() const { return m_inOrder; }

private:
    struct Seen;
    std::unique_ptr<Seen> m_seen; // the part numbers of the rows so far
    std::vector<CatalogueProblem> m_rowProblems, m_duplicates;
    qint32 m_previous = 0;
    qint32 m_next = CatalogueFirstRow;
    bool m_header = false;
    bool m_ended = false;
    bool m_inOrder = true;
};

// One data row as the import writes it. Texts are cut to their column's length and cleaned as a
// literal of the SQL text would be (a "|" becomes a blank, characters outside the allowed set and
// trailing blanks go); a single quote stays one quote.
struct CatalogueRow {
    qint32 line = 0;
    QString description;                 // A
    QString manufacturer;                // B
    QString manufacturerPartNo;          // C
    QString unit;                        // E: after validation the stored Measure code, or "" for none
    QString dimension;                   // F
    QString hazardous;                   // G
    QString shelfLife;                   // H
    QString supplierPartNo;              // I
    QString currency;                    // J: after validation the stored Currencie code
    double price = 0;                    // K / 100
    QString companyName;                 // L
    QString userDef1;                    // M
    std::optional<double> deliveryWeeks; // O; none when it holds no number
    QString material;                    // Q
};

// The row's values from the sheet. A price that is no number raises runtime::Error 13.
CatalogueRow ReadCatalogueRow(const xl::Worksheet& sheet, qint32 line);

// The data rows of a file as ReadCatalogueRow reads them, kept from the checks over the whole file
// until they are written, so that the file is read once. A row's texts are kept as UTF-8, one after
// the other, each ended by a zero (the cleaned texts hold none), in blocks shared by many rows.
class CatalogueRows {
public:
    // Reads the row of the line from the sheet; what the reading raises is kept for row().
    void add(const xl::Worksheet& sheet, qint32 line);
    bool empty() const { return m_rows.empty(); }
    // Takes the first row kept, as ReadCatalogueRow gave it, or raises what reading it raised; the
    // memory of the rows taken goes back as they are taken.
    CatalogueRow takeFirst();
    void clear();

private:
    struct Kept {
        quint32 block = 0;
        quint32 offset = 0; // of the row's texts in the block
        double price = 0;
        std::optional<double> deliveryWeeks;
        qint32 line = 0;
        quint16 nulls = 0; // the texts that are null rather than empty
    };
    std::deque<Kept> m_rows; // grows without moving what it holds
    std::vector<QByteArray> m_blocks;
    std::map<std::size_t, std::exception_ptr> m_failures; // by the number of the row
    std::size_t m_added = 0;
    std::size_t m_taken = 0;
};

// The stored codes the unit and currency of a row must equal.
struct CatalogueCodes {
    QStringList measures;
    QStringList currencies;
};

// Checks the row. Returns the log lines of its faults (empty: the row is accepted); an accepted row's
// unit and currency become the stored codes they equal (trimmed, without regard to case).
QStringList ValidateCatalogueRow(CatalogueRow& row, const CatalogueCodes& codes);

// "Line", two blanks, the line number, two blanks: how a row's log lines begin.
QString CatalogueLinePrefix(qint32 line);

} // namespace quorvel
