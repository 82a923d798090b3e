#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// What the code-table editor maintains: the nine values its opener sets before showing it.
struct CodeTableConfig {
    QString TableDesc;
    QString TableName;
    qint16 FieldCount = 0;
    QString CodeField;
    QString CodeLabel;
    QString DescField;
    QString DescLabel;
    QString ExtraField;
    QString ExtraLabel;
};

// The six code tables the Tables menu opens in the editor.
enum class CodeTable { Classification, Currency, MaterialGroup, PartIndicator, SparePartIndicator, UnitsOfMeasure };
const CodeTableConfig& codeTableConfig(CodeTable table);

// True for the configurations the editor treats apart (TableName compared in upper case).
bool isCurrencyTable(const CodeTableConfig& config);
bool isMeasureTable(const CodeTableConfig& config);

// One stored record of a code table.
struct CodeTableRecord {
    QString code;
    QVariant description; // Null when the column is Null
    QVariant extra;       // the third column (the rate), Null without one
};

// The grid rows of the table in code order, each a tab-separated item: " ", " " + code,
// " " + description, and for the currency table " " + rate ("#####0.00") and " " + the date.
QStringList ConfigGridItems(db::Database& db, const CodeTableConfig& config);

// True when the table holds no record.
bool ConfigTableEmpty(db::Database& db, const CodeTableConfig& config);

// The record with this code (trimmed), if any.
std::optional<CodeTableRecord> FindConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code);

// Adds a record of code and description in one transaction; a refusal raises db::Error after the
// rollback.
void InsertConfigRecord(db::Database& db, db::Workspace& wsp, const CodeTableConfig& config, const QString& code,
                        const QString& description);
// The same in the caller's transaction; a table without a description column takes the code only.
void InsertConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code,
                        const QString& description);

// Writes the description of a stored record in one transaction. For the currency table also the
// rate (when it differs from the stored one) and the date of the change.
void UpdateConfigRecord(db::Database& db, db::Workspace& wsp, const CodeTableConfig& config,
                        const CodeTableRecord& stored, const QString& description, const QString& rateText,
                        const QDate& today);

// Deletes the record with this code, without a transaction; false when there is none. A record
// other records still refer to raises db::Error 3200.
bool DeleteConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code);

// The fields of the editor, as ValidateConfigFields sees them.
enum class ConfigField { None, Code, Description, Extra };

// The problems of an entry, one per line with the topmost field's first; empty when it may be saved.
// focus receives the field that should take the focus (the topmost failing one).
QString ConfigFieldProblems(const CodeTableConfig& config, const QString& code, const QString& description,
                            const QString& extra, ConfigField& focus);

// The key filter of a numeric box. A selection is first removed from text (selStart then gives the
// caret). Returns the key code to pass on: keyAscii, or 0 when the key is refused.
int FilterNumericKey(QString& text, int& selStart, int selLength, int keyAscii, int maxIntegerDigits, int maxDecimals);

} // namespace quorvel
