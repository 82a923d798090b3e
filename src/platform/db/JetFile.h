#pragma once

#include "platform/sys/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

// The pages, rows and values of a legacy Jet file (Jet 3: pages of 2048 bytes, text in the code page its
// header names; Jet 4: pages of 4096 bytes, text in UCS-2), read by the legacy reader. Every structure is
// checked as it is read: anything that does not hold, or that leads beyond the file's end, makes the
// file damaged (3049, naming the file), so that a file is read whole or not at all.
namespace quorvel::db::jet {

// The column types of a table's definition.
enum ColumnType : int {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,     // up to 255 bytes in the row
    Text = 0x0a,       // up to 255 characters in the row
    LongBinary = 0x0b, // OLE object: on pages of its own
    Memo = 0x0c,       // long text: on pages of its own
    Guid = 0x0f,
    Numeric = 0x10, // Decimal (Jet 4)
};

// A column as its table's definition places it in a row.
struct Column {
    QString name;
    int type = 0;
    int size = 0;          // bytes of a text or binary column
    bool fixed = false;    // in the row's part of fixed-length values, at fixedOffset
    int fixedOffset = 0;   // from that part's start
    int variableIndex = 0; // its place among the row's variable-length values
    int rowIndex = 0;      // its null flag; a row with fewer columns was written before the column was added
    int scale = 0;         // digits after the point, of a Numeric column
};

// The format lays a mask over a file's first page from this byte on (RC4 under a key of its own): each
// byte of the header there is the byte it stands for XORed with the mask's. The mask's first length bytes.
constexpr int kHeaderMaskedFrom = 0x18;
QByteArray headerMask(int length);

// A column's name as its table's definition keeps it, with the number and type of the column's entry.
struct ColumnName {
    int number = 0; // its place in the order of the table's columns (one byte of the entry)
    int type = 0;
    int size = 0; // the entry's length of the column's values
    QString name;
};

// The columns read of a table whose definition begins on definitionPage.
struct Table {
    quint32 definitionPage = 0;
    std::vector<Column> columns;
};

class File {
public:
    // The file open at the descriptor (path: its name in messages), read through it alone: a file of at
    // least two whole pages; otherwise damaged. A Jet 3 file whose header names a code page the program
    // cannot read is refused (3343, naming the file and the code page).
    File(int fd, const QString& path, bool jet3);

    const QString& path() const { return m_path; }
    bool jet3() const { return m_jet3; }
    [[noreturn]] void damaged() const;

    // Checks that the pages of a table's definition and of its usage map are all there, before anything
    // else reads them.
    void checkDefinition(quint32 page);

    // The names of the columns of the table whose definition begins on page, in the definition's order,
    // read as the file's text.
    std::vector<ColumnName> columnNames(quint32 page);

    // Hands out the values of the table's columns, row by row in the order the table holds them: the
    // pages its usage map names, in page order, each page's rows in turn; a deleted row left out, a row
    // moved to another page read where it was. The definition's pages, the places it gives the columns
    // (each its own null flag, variable-length value and fixed-length bytes), the usage map and every row
    // are checked, and the rows counted: fewer than the count the definition keeps are damage, more are not
    // (a writer that was stopped leaves the count behind). A value is Null, a whole number (Yes/No as -1
    // and 0, Byte, Integer, Long), a double (Single, Double, Currency, Decimal), text (Text, Memo; a date
    // as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", a GUID in braces) or bytes (Binary, OLE object).
    void forEachRow(const Table& table, const std::function<void(const QVariantList&)>& row);

    // Jet 4 text: UCS-2, or after the marker FF FE in its compressed form, whose runs of characters
    // below 256 keep one byte a character, a zero byte switching between the two forms. False for
    // bytes that are neither.
    static bool decodeJet4Text(const QByteArray& bytes, QString& text);

private:
    struct Definition;
    struct Row;

    QByteArray page(quint32 number);
    Definition definition(quint32 page);
    std::vector<quint32> usageMap(const Definition& definition);
    void checkPlaces(const Definition& definition, const std::vector<Column>& columns) const;
    QByteArray rowBytes(const QByteArray& page, int row, bool followFlags);
    QByteArray movedRow(quint32 pointer, quint32 table);
    Row split(const QByteArray& bytes, const Definition& definition, bool variable);
    QVariant value(const Column& column, const Row& row);
    QByteArray longValue(const QByteArray& field);
    QByteArray longValuePiece(quint32 pointer);
    QString text(const QByteArray& bytes) const;

    int m_fd;
    QString m_path;
    bool m_jet3;
    int m_pageSize;
    int m_rowCountAt; // where a data page keeps its row count; its rows' offsets follow
    quint32 m_pageCount = 0;
    std::unordered_set<quint32> m_longValuePieces;
    std::unordered_set<quint32> m_moveTargets; // the rows that moved rows have led to
    std::optional<sys::CodePage> m_codePage;   // of Jet 3 text
};

} // namespace quorvel::db::jet
