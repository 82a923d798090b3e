#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// The SPIR exchange file: numbered records of fields, each field closed by ";", field 0 the record
// code. Text fields are encoded (";" written as "@#@#", cleaned to printable ASCII); numbers always
// carry "." as decimal point, whatever the regional settings, because the readers accept only ".".
// The files are Windows-1252 with CR LF line ends (sys::TextFileWriter / TextFileReader).
namespace quorvel {

// The escape of ";" inside an encoded text.
inline const QString ExchangeSemicolonEscape = QStringLiteral("@#@#");
// The marker of a line break inside the text fields that may hold several lines.
inline const QString ExchangeLineBreakMarker = QStringLiteral("<CRLF>");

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
// A number kept as text (a quantity) in the point form: a text that is a number in the user's form
// only, as older windows stored it, is written in the point form; any other text as TextField.
QString StoredNumberField(const QVariant& value);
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

// A text field as the program stores it: trimmed, every "|" a blank, cleaned to the allowed set,
// trimmed again, and each "@#@#" turned back into ";". Not quoted for SQL: the value is bound.
QString DecodeText(const QString& field);

// One record line of an exchange file, split into the fields the reader expects of its kind (the
// record code included). Values come out typed and ready to bind; a field the line lacks reads as an
// empty field. The line is trusted for nothing: a short line is told by complete() and
// missingField(), text after the last ";" is never a field, fields beyond the expected count are
// ignored.
class ExchangeRecord {
public:
    ExchangeRecord() = default;
    ExchangeRecord(const QString& line, int fieldCount);
    ExchangeRecord(QStringView line, int fieldCount) : ExchangeRecord(line.toString(), fieldCount) {}

    // The number of fields expected and the number the line holds (at most the former).
    int fieldCount() const { return m_count; }
    int size() const { return int(m_fields.size()); }
    bool complete() const { return size() == m_count; }
    // The first expected field the line lacks; -1 for a complete record.
    int missingField() const { return complete() ? -1 : size(); }

    // Field 0 trimmed.
    QString code() const;
    // The field as it stands in the line.
    QString raw(int i) const;
    // The field as stored text (DecodeText).
    QString text(int i) const;
    // The same for a text of several lines: each "<CRLF>" marker becomes a line break (CR LF).
    QString lines(int i) const;
    // The field's leading number, "." as decimal point, blanks ignored; 0 without one. Never fails.
    double number(int i) const;
    // The field as a number: blanks around it, an optional sign, digits with "." or "," as the decimal
    // point and an optional exponent. An empty field or any other text raises runtime::Error 13.
    double decimal(int i) const;
    // The same rounded to a whole number (half to even); beyond 32 bits runtime::Error 6.
    qint32 whole(int i) const;
    // The same for a field that may be empty: Null then.
    QVariant decimalOrNull(int i) const;
    QVariant wholeOrNull(int i) const;
    // The date of a "yyyy/mm/dd" field; Null for an empty field; any other text raises
    // runtime::Error 13 (type mismatch).
    QVariant date(int i) const;
    // True for a field whose number is not 0 (the files write "-1" and "0").
    bool flag(int i) const { return number(i) != 0; }

private:
    // The field as it stands in the line; empty beyond the fields the line holds.
    QStringView view(int i) const;

    QString m_line;
    // Where each field of the line begins and how long it is: a field becomes a text only when read.
    std::vector<std::pair<qsizetype, qsizetype>> m_fields;
    int m_count = 0;
};

// The version code of a header record (record code, title, major version, build): its hundreds are
// the file's version (3 for version 3 and older), its last digit the kind (1 supplier, 2 advisor);
// 0 for no exchange file or an unknown version. A major or build that is no number, or a title of
// fewer than two characters, shows the error and gives 0.
int GetImportFileVersion(const QString& code, const QString& title, const QString& major, const QString& build);

} // namespace quorvel
