#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The SPIR exchange file: numbered records of fields, each field closed by ";", field 0 the record
// code. Text fields are encoded (";" written as "@#@#", cleaned to printable ASCII); numbers always
// carry "." as decimal point, whatever the regional settings, because the readers accept only ".".
// The files are Windows-1252 with CR LF line ends (sys::TextFileWriter / TextFileReader).
namespace quorvel {

// The escape of ";" inside an encoded text.
inline const QString ExchangeSemicolonEscape = QStringLiteral("@#@#");

// --- Writing ---------------------------------------------------------------------------------

// A text value as an encoded field: each ";" becomes "@#@#", then the text is cleaned (every character
// outside the allowed set and every line break, tab, form feed and vertical tab removed) and trimmed.
QString EncodeText(const QString& value);

// A number as the standard conversion writes it (15 significant digits, no grouping), with "." as the
// decimal point.
QString NumberField(double value);

// The value's default text: numbers as NumberField, anything else as the run-time writes it.
QString DefaultText(const QVariant& value);

// The field forms of the records. Null gives an empty field (text), "0" (text or 0, whole number).
QString TextField(const QVariant& value);
QString TextOrZeroField(const QVariant& value);
QString WholeNumberField(const QVariant& value);
// "-1" for yes, "0" for no (and for Null).
QString FlagField(const QVariant& value);
// "yyyy/mm/dd".
QString DateField(const QDate& date);

// One record line: the record code and the fields, each followed by ";".
class RecordLine {
public:
    explicit RecordLine(const QString& code);
    RecordLine& operator<<(const QString& field);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// --- Reading ---------------------------------------------------------------------------------

// Position of the next field that GetImportField reads; a reader sets it to 0 before each record.
extern int gintImportFieldIndex;

// Takes count fields from the start of the line, each ended by the separator, into fields[0] to
// fields[count - 1] (the list grows when it is shorter); the line keeps what follows the last field
// taken. False when the line holds fewer terminated fields: the fields found are stored and the line
// keeps the unterminated tail.
bool SplitImportLine(QString& line, QStringList& fields, int count, const QString& separator = QStringLiteral(";"));

// One field of a split record, as text ready to stand in SQL:
//  - numeric: the field's leading number ("." as decimal point) as number text, "0" for none;
//  - trimOnly: the field without leading and trailing blanks;
//  - text: trimmed, quotes doubled and "|" made blank, cleaned, and "@#@#" turned back into ";".
// Advances gintImportFieldIndex.
QString GetImportField(const QString& field, bool numeric, bool trimOnly);

// The version code of a header record (record code, title, major version, build): its hundreds are
// the file's version (3 for version 3 and older), its last digit the kind (1 supplier, 2 advisor);
// 0 for no exchange file or an unknown version. A major or build that is no number, or a title of
// fewer than two characters, shows the error and gives 0.
int GetImportFileVersion(const QString& code, const QString& title, const QString& major, const QString& build);

} // namespace quorvel
