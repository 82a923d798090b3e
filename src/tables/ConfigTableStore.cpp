/*
 * Lets one set of functions serve six code tables: a CodeTableConfig names the table and its
 * columns, and the SQL is put together from it. The caller gets the configuration from
 * codeTableConfig and passes it to the functions that list, find, check and write records. Names
 * go into the SQL text in brackets, while codes and values are bound as parameters. The currency
 * table gets extra handling for its rate and date, and the classification table refuses numeric
 * codes. FilterNumericKey stands apart and judges single keystrokes in a numeric box.
 */
#include "tables/ConfigTableStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

// Brackets let a reserved word serve as a column name, such as INDEX in TYPEINDICATOR. The name
// must not contain a bracket itself.
QString bracket(const QString& name)
{
    return QStringLiteral("[") + name + QStringLiteral("]");
}

// Finds a record by its code. The code is bound as text: the code columns are text, also for a code
// that looks like a number.
db::Recordset lookup(db::Database& db, const CodeTableConfig& config, const QString& code)
{
    return db.openRecordset(QStringLiteral("SELECT * FROM ") + bracket(config.TableName) + QStringLiteral(" WHERE ") +
                                bracket(config.CodeField) + QStringLiteral(" = ?"),
                            {SqlStoredText(code.trimmed())});
}

QString cellText(const QVariant& value)
{
    return IsNull(value) ? QString() : runtime::CStr(value);
}

QString rateText(const QVariant& value)
{
    return IsNull(value) ? QString() : runtime::Format(value, QStringLiteral("#####0.00"));
}

} // namespace

const CodeTableConfig& codeTableConfig(CodeTable table)
{
    // The rows stand in the order of the CodeTable enumerators, whose value is the index below, so
    // a new table must go to the same place in both. Being static, the array outlives the call and
    // the returned reference stays valid.
    static const CodeTableConfig configs[] = {
        {"Eqpt Classification", "Classif", 2, "CLASSIFCODE", "&Code", "CLASSIFDESCR", "&Description", "", ""},
        {"Currency", "Currencie", 4, "ISOCODE", "&ISOCode", "DESCRIPTION", "&Description", "EXCHANGERATE", "&Rate"},
        {"Material Group", "MATERIAL", 2, "GROUPCODE", "&Material Group", "DESCRIPTION", "&Description", "", ""},
        {"Part Indicator", "PARTINDICATOR", 2, "SIGNIFCODE", "&Code", "SIGNIFDESCR", "&Description", "", ""},
        {"Spare Part Indicator", "TYPEINDICATOR", 2, "INDEX", "&Code", "DESCRIPTION", "&Description", "", ""},
        {"Units of Measure", "Measure", 2, "MEASURECODE", "&Code", "DESCRIPTION", "&Description", "", ""},
    };
    return configs[static_cast<int>(table)];
}

bool isCurrencyTable(const CodeTableConfig& config)
{
    return config.TableName.toUpper() == QLatin1String("CURRENCIE");
}

bool isMeasureTable(const CodeTableConfig& config)
{
    return config.TableName.toUpper() == QLatin1String("MEASURE");
}

QStringList ConfigGridItems(db::Database& db, const CodeTableConfig& config)
{
    QStringList items;
    const bool currency = isCurrencyTable(config);
    db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM ") + bracket(config.TableName) + QStringLiteral(" ORDER BY ") +
                         bracket(config.CodeField) + QStringLiteral(" ASC"));
    for (; !rs.eof(); rs.moveNext()) {
        // A Null column still gives a cell with its blank, so the columns stay aligned: three
        // cells in a row, or five for a currency.
        QStringList cells{QStringLiteral(" "), QStringLiteral(" ") + cellText(rs.field(config.CodeField)),
                          QStringLiteral(" ") + cellText(rs.field(config.DescField))};
        if (currency) {
            cells << QStringLiteral(" ") + rateText(rs.field(config.ExtraField))
                  << QStringLiteral(" ") + cellText(rs.field(QStringLiteral("CURRENCYDATE")));
        }
        items << cells.join(QLatin1Char('\t'));
    }
    return items;
}

bool ConfigTableEmpty(db::Database& db, const CodeTableConfig& config)
{
    return db.openRecordset(config.TableName).eof();
}

std::optional<CodeTableRecord> FindConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code)
{
    db::Recordset rs = lookup(db, config, code);
    if (rs.eof())
        return std::nullopt;
    CodeTableRecord record;
    record.code = cellText(rs.field(config.CodeField));
    // A table without the column leaves the value an invalid QVariant, and the recordset is not
    // asked for a field with an empty name.
    if (!config.DescField.isEmpty())
        record.description = rs.field(config.DescField);
    if (!config.ExtraField.isEmpty())
        record.extra = rs.field(config.ExtraField);
    return record;
}

void InsertConfigRecord(db::Database& db, db::Workspace& wsp, const CodeTableConfig& config, const QString& code,
                        const QString& description)
{
    db::TransactionGuard transaction(wsp);
    // This overload opens no transaction of its own. When it throws, the commit is skipped and the
    // guard rolls back.
    InsertConfigRecord(db, config, code, description);
    transaction.commit();
}

void InsertConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code,
                        const QString& description)
{
    if (config.DescField.isEmpty()) {
        db.execute(QStringLiteral("INSERT INTO ") + bracket(config.TableName) + QStringLiteral(" (") +
                       bracket(config.CodeField) + QStringLiteral(") VALUES (?)"),
                   QVariantList{SqlStoredText(code)});
        return;
    }
    db.execute(QStringLiteral("INSERT INTO ") + bracket(config.TableName) + QStringLiteral(" (") +
                   bracket(config.CodeField) + QStringLiteral(",") + bracket(config.DescField) +
                   QStringLiteral(") VALUES (?, ?)"),
               QVariantList{SqlStoredText(code), SqlStoredText(description)});
}

// The stored record supplies the code that picks the row and the old rate to compare with; the
// code itself is not changed here. Parameters are appended in the order their placeholders join
// the SQL: description, then rate and date for a currency, and the code last.
void UpdateConfigRecord(db::Database& db, db::Workspace& wsp, const CodeTableConfig& config,
                        const CodeTableRecord& stored, const QString& description, const QString& rateText,
                        const QDate& today)
{
    QString sql = QStringLiteral("UPDATE ") + bracket(config.TableName) + QStringLiteral(" SET ") +
                  bracket(config.DescField) + QStringLiteral(" = ?");
    QVariantList params{SqlStoredText(description)};
    if (isCurrencyTable(config)) {
        // The rate is typed in the user's number format; the column holds the number.
        const double rate = runtime::CDbl(rateText);
        // An equal rate is left out of the statement, but the date is set either way. With 1.5
        // stored and 1.5 typed, description and date are written; with 1.6 typed, all three are.
        if (runtime::ReadStoredNumber(stored.extra) != rate) {
            sql += QStringLiteral(" ,") + bracket(config.ExtraField) + QStringLiteral(" = ?");
            params << rate;
        }
        sql += QStringLiteral(",[CurrencyDate] = ?");
        params << today;
    }
    sql += QStringLiteral(" WHERE ") + bracket(config.CodeField) + QStringLiteral(" = ?");
    params << SqlStoredText(stored.code);
    db::TransactionGuard transaction(wsp);
    db.execute(sql, params);
    transaction.commit();
}

bool DeleteConfigRecord(db::Database& db, const CodeTableConfig& config, const QString& code)
{
    // The same trimmed lookup as in FindConfigRecord, so both functions agree on which record a
    // code means.
    db::Recordset rs = lookup(db, config, code);
    if (rs.eof())
        return false;
    rs.remove();
    return true;
}

QString ConfigFieldProblems(const CodeTableConfig& config, const QString& code, const QString& description,
                            const QString& extra, ConfigField& focus)
{
    QString list;
    focus = ConfigField::None;
    // Checks run from the bottom field up, each putting its line in front and taking the focus.
    // For a currency with rate -1 and neither description nor code, the list ends as
    // "ISOCode\nDescription\nInvalid rate\n" with the focus on Code.
    auto note = [&](const QString& entry, ConfigField field) {
        list = entry + QLatin1Char('\n') + list;
        if (field != ConfigField::None)
            focus = field;
    };
    if (isCurrencyTable(config)) {
        // IsNumeric is asked first, so CDbl only converts text that has passed it. A rate of 0 is
        // accepted.
        if (!runtime::IsNumeric(extra) || runtime::CDbl(extra) < 0)
            note(QStringLiteral("Invalid rate"), ConfigField::Extra);
    }
    // Here and below, mid(1) drops the leading "&" of the label, so "&Rate" is reported as "Rate".
    // A label without that mark would lose its first letter.
    if (!config.ExtraField.isEmpty() && extra.isEmpty())
        note(config.ExtraLabel.mid(1), ConfigField::Extra);
    if (description.isEmpty())
        note(config.DescLabel.mid(1), ConfigField::Description);
    if (code.isEmpty())
        note(config.CodeLabel.mid(1), ConfigField::Code);
    if (config.TableName.toUpper() == QLatin1String("CLASSIF") && runtime::IsNumeric(code))
        note(QStringLiteral("Code cannot be numeric"), ConfigField::Code);
    return list;
}

int FilterNumericKey(QString& text, int& selStart, int selLength, int keyAscii, int maxIntegerDigits, int maxDecimals)
{
    // Removal comes first so that the limits below are measured on the text the key would join.
    // The caret is then at selStart, where the selection began.
    if (selLength > 0)
        text.remove(selStart, selLength);
    if (keyAscii < 20)
        return keyAscii;
    const QChar key(keyAscii);
    if (key.isDigit() && key.unicode() < 128) {
        bool refused = false;
        bool separatorFound = false;
        for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
            // A caret at p or beyond is behind the separator, and length minus p counts the
            // decimals. With limits 6 and 2, "123.45" gives p = 4: at caret 4 a third decimal is
            // refused (6 - 4 >= 2), at caret 3 the digit passes (4 < 7). "123456.7" gives p = 7,
            // so one more digit before the separator is refused.
            const int p = text.indexOf(separator) + 1; // 1-based, 0 when absent
            if (p == 0)
                continue;
            separatorFound = true;
            if (selStart >= p) {
                if (text.length() - p >= maxDecimals)
                    refused = true;
            } else if (p >= maxIntegerDigits + 1) {
                refused = true;
            }
        }
        // Without a separator the whole text is the integer part, so its length is held against
        // the limit.
        if (!separatorFound && text.length() >= maxIntegerDigits)
            refused = true;
        return refused ? 0 : keyAscii;
    }
    // One separator at most, comma or point, and only with the caret at 0 to 5. That bound is
    // fixed here and does not follow maxIntegerDigits.
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.')) || selStart > 5)
            return 0;
        return keyAscii;
    }
    return 0;
}

} // namespace quorvel
