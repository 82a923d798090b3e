#include "upgrade/CurrencyUpdate.h"
#include "upgrade/Upgrade.h"

#include "app/CApplication.h"
#include "app/ImportRun.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "platform/xl/Workbook.h"

#include <cmath>
#include <QSet>

namespace quorvel {

namespace {

const char* const kEuroPredecessors[] = {"BEF", "ATS", "DEM", "ESP", "FIM", "FRF",
                                         "GRD", "IEP", "ITL", "LUF", "NLG", "PTE"};

const struct {
    const char* code;
    const char* description;
} kDescriptions[] = {
    {"AED", "UTD. ARAB EM. DIRHAM"}, {"ANG", "NETH. ANTILLE FLORIN"}, {"YUN", "SERBIAN DINAR"},
    {"ROL", "NEW ROMANIAN LEU"},     {"USD", "US.DOLLAR"},
};

const QString kOldRatesLeft =
    QStringLiteral("The exchange rates of the currencies cannot be updated if the database still contains old exchange "
                   "rates.");

// One currency row of the workbook.
struct RateRow {
    int row = 0;
    QString code;
    QString description;
    double rate = 0;
};

// The rate text of a row: digits in groups of three behind one separator character each, one decimal
// separator and four decimals ("1,234.5678", "0.9234"), whichever two characters the file uses.
// Anything else, and a rate of 0, is refused with the row named.
double ReadRate(const QString& text, int row)
{
    const auto refuse = [&] {
        throw runtime::Error(runtime::Error::TypeMismatch,
                             QStringLiteral("Row %1 in import file has no valid exchange rate (\"%2\")").arg(row).arg(text));
    };
    const qsizetype n = text.size();
    if (n < 5)
        refuse();
    QString digits;
    const QString whole = text.left(n - 5);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Every fourth character from the right of the integer part is a group separator.
        if (i > 0 && (whole.size() - i) % 4 == 0) {
            if (whole.at(i).isDigit())
                refuse();
            continue;
        }
        if (!whole.at(i).isDigit())
            refuse();
        digits += whole.at(i);
    }
    const QString decimals = text.right(4);
    for (const QChar c : decimals)
        if (!c.isDigit())
            refuse();
    if (text.at(n - 5).isDigit())
        refuse();
    const double rate = QString(digits + QLatin1Char('.') + decimals).toDouble();
    if (rate <= 0)
        refuse();
    return rate;
}

// A workbook text as the update uses it.
QString CellValue(const xl::Worksheet& sheet, int row, int column)
{
    return CleanText(CellText(sheet, row, column));
}

// The data rows from row 2 down to the first without a description (the rates pass and the unknowns
// pass end there; the successor rates are looked for down to the first row without a code).
QList<RateRow> ReadRateRows(const xl::Worksheet& sheet, bool toEmptyCode)
{
    QList<RateRow> rows;
    for (int r = 2;; ++r) {
        RateRow row{r, CellValue(sheet, r, 1), CellValue(sheet, r, 2), 0};
        if (toEmptyCode ? row.code.isEmpty() : row.description.isEmpty())
            break;
        row.rate = ReadRate(CellText(sheet, r, 3), r);
        rows.append(row);
    }
    return rows;
}

QDate SheetDate(const xl::Worksheet& sheet)
{
    const QVariant cell = sheet.value(1, 4);
    if (cell.metaType().id() == QMetaType::QDate)
        return cell.toDate();
    if (cell.metaType().id() == QMetaType::QDateTime)
        return cell.toDateTime().date();
    // A date cell read as its serial number, which CDate takes as a date too.
    if (cell.metaType().id() == QMetaType::Double)
        return QDate(1899, 12, 30).addDays(qint64(std::floor(cell.toDouble())));
    if (const std::optional<QDate> date = runtime::ReadShortDate(CleanText(CellText(sheet, 1, 4))))
        return *date;
    throw runtime::Error(runtime::Error::TypeMismatch);
}

// The list of a message: the items joined, as the program's lists are ("a, b").
QString Listed(const QStringList& items)
{
    return items.join(QStringLiteral(", "));
}

} // namespace

bool CheckObsoleteCurrency(const QString& oldCode, const QString& oldDescription, double oldRate,
                           const QString& newCode, double newRate)
{
    db::Database& database = *cdata().dbCurrent;
    const QVariantList old{oldCode};
    const bool inDefaults =
        !database.openRecordset(QStringLiteral("SELECT Currency from Defaults where Currency = ?"), old).eof();
    db::Recordset history =
        database.openRecordset(QStringLiteral("SELECT Hist_Currency, SPIRID from HistSpir where Hist_Currency = ?"), old);
    db::Recordset prices =
        database.openRecordset(QStringLiteral("SELECT SupplSPIRID FROM SPARESUPPL where sparesuppl.Currency = ?"), old);
    db::Recordset spirs = database.openRecordset(QStringLiteral("SELECT OrgCurrency, PurchaseOrder, SPIRDescrip from "
                                                               "Spir where OrgCurrency = ? ORDER BY PurchaseOrder ASC"),
                                                 old);
    const auto spirName = [&](const QVariant& spirId) -> std::optional<QString> {
        db::Recordset spir = database.openRecordset(
            QStringLiteral("SELECT PurchaseOrder, SPIRDescrip from Spir where SPIRID = ?"), {spirId});
        if (spir.eof())
            return std::nullopt;
        return NullToString(spir.field(0)) + QStringLiteral(" - ") + NullToString(spir.field(1));
    };

    // Asks whether the SPIRs named may go over to the new code; No is told what it means.
    const auto convertAsked = [&](const QStringList& names, const QString& holding) {
        if (ui::MsgBox(QStringLiteral("The SPIR(s) ") + Listed(names) + holding + oldDescription +
                           QStringLiteral(". This currency doesn't exist anymore. Do you want to convert this currency "
                                          "into ") +
                           newCode + QStringLiteral(" with exchangerate ") + runtime::CStr(newRate) + QLatin1Char('?'),
                       ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
            return true;
        ui::MsgBox(kOldRatesLeft);
        return false;
    };

    if (inDefaults) {
        ui::MsgBox(QStringLiteral("Your default values contains the currency ") + oldDescription +
                       QStringLiteral(". This currency doesn't exist anymore. The exchange rates of the currencies "
                                      "cannot be updated untill you convert this currency into ") +
                       newCode + QLatin1Char('.'),
                   ui::vbCritical);
        return false;
    }
    if (!prices.eof()) {
        QStringList names;
        for (; !prices.eof(); prices.moveNext())
            if (const std::optional<QString> name = spirName(prices.field(0)); name && !names.contains(*name))
                names.append(*name);
        if (names.isEmpty())
            ui::MsgBox(QStringLiteral("The table Sparesuppl in your database is corrupt. Please contact Keldrax."),
                       ui::vbCritical);
        else
            ui::MsgBox(QStringLiteral("The spare parts of the Spir(s) ") + Listed(names) +
                           QStringLiteral(" contain the currency ") + oldDescription +
                           QStringLiteral(". This currency doesn't exist anymore. The exchange rates of the currencies "
                                          "cannot be updated untill you  convert this currency into ") +
                           newCode + QLatin1Char('.'),
                       ui::vbCritical);
        return false;
    }
    if (!spirs.eof()) {
        QStringList names;
        for (; !spirs.eof(); spirs.moveNext())
            names.append(NullToString(spirs.field(1)) + QStringLiteral(" - ") + NullToString(spirs.field(2)));
        if (!convertAsked(names, QStringLiteral(" contain the (original) currency ")))
            return false;
        database.execute(QStringLiteral("Update Spir Set [OrgCurrency] = ? Where OrgCurrency = ?"), {newCode, oldCode});
    }
    if (!history.eof()) {
        QStringList names;
        for (; !history.eof(); history.moveNext()) {
            // A history row whose SPIR is gone cannot be named; it is converted with the others.
            if (const std::optional<QString> name = spirName(history.field(1)))
                names.append(*name);
        }
        if (!convertAsked(names, QStringLiteral(" contain(s) the (historical) currency ")))
            return false;
        database.execute(QStringLiteral("Update HistSpir Set [Hist_Currency] = ?, [Hist_ExchangeRate] = ? "
                                        "Where Hist_Currency = ?"),
                         {newCode, newRate, oldCode});
    }
    ConvertReportRows(database, oldCode, oldRate, newCode, newRate);
    return true;
}

namespace {

// What the update takes from the workbook: every rate is read before anything changes, so a bad one
// refuses the whole file.
struct RateFile {
    QDate date;
    // The rows down to the first without a description: the rates loaded.
    QList<RateRow> rows;
    // The rates of the currencies that replaced retired codes (0 when the file has none).
    double euroRate = 0;
    double cdfRate = 0;
};

bool HasRateHeader(const xl::Worksheet& sheet)
{
    return CellValue(sheet, 1, 1).toUpper() == QLatin1String("SWIFT CODE") &&
           CellValue(sheet, 1, 2).toUpper() == QLatin1String("CURRENCY") &&
           CellValue(sheet, 1, 3).toUpper() == QLatin1String("EXCHANGE RATE");
}

RateFile ReadRateFile(const xl::Worksheet& sheet)
{
    RateFile file;
    file.date = SheetDate(sheet);
    // The successor rates are looked for down to the first row without a code.
    for (const RateRow& r : ReadRateRows(sheet, true)) {
        if (r.code == QLatin1String("EUR"))
            file.euroRate = r.rate;
        else if (r.code == QLatin1String("CDF"))
            file.cdfRate = r.rate;
    }
    file.rows = ReadRateRows(sheet, false);
    return file;
}

// Converts what still holds a code the euro or CDF replaced (asking where the user decides) and sets
// the fixed descriptions; adds CDF when it is missing. False when the update stops: the user has been
// told why, and what was converted before stays.
bool RetireReplacedCurrencies(ImportRun& run, db::Database& database, const RateFile& file)
{
    bool cdfSeen = false;
    for (db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * from Currencie")); !rs.eof();
         rs.moveNext()) {
        const QString code = NullToString(rs.field("ISOCODE"));
        const QString description = NullToString(rs.field("DESCRIPTION"));
        const bool euro = std::any_of(std::begin(kEuroPredecessors), std::end(kEuroPredecessors),
                                      [&](const char* c) { return code == QLatin1String(c); });
        if (euro || code == QLatin1String("ZRN")) {
            const QString successor = euro ? QStringLiteral("EUR") : QStringLiteral("CDF");
            const double successorRate = euro ? file.euroRate : file.cdfRate;
            if (successorRate == 0) {
                // Converting into a rate of 0 would wipe the prices out.
                run.tell(QStringLiteral("The import file holds no exchange rate for ") + successor +
                             QStringLiteral(", so the currency ") + description +
                             QStringLiteral(" cannot be converted into it. The exchange rates of the currencies "
                                            "have not been updated."),
                         ui::vbCritical, {});
                return false;
            }
            if (IsNull(rs.field("EXCHANGERATE")))
                throw runtime::Error(runtime::Error::InvalidUseOfNull);
            if (!CheckObsoleteCurrency(code, description, runtime::StoredDbl(rs.field("EXCHANGERATE")), successor,
                                       successorRate))
                return false;
        }
        for (const auto& d : kDescriptions)
            if (code == QLatin1String(d.code))
                database.execute(QStringLiteral("Update Currencie Set [Description] = ? Where ISOCODE = ?"),
                                 {QLatin1String(d.description), code});
        if (code == QLatin1String("CDF"))
            cdfSeen = true;
    }
    if (!cdfSeen)
        database.execute(QStringLiteral("INSERT INTO Currencie ([ISOCODE], [DESCRIPTION], [CURRENCYDATE]) "
                                        "VALUES ('CDF', 'CONGO DEMOCRATIC FR', ?)"),
                         {QDate(1991, 1, 1)});
    return true;
}

// Loads the rates: every workbook row is compared with every currency, the last match stands; a
// currency dated after the file keeps its rate. Returns the currencies no row matched
// ("description, code").
QStringList LoadRates(ImportRun& run, db::Database& database, const RateFile& file)
{
    qint32 updated = 0;
    QStringList notUpdated;
    for (db::Recordset rs = database.openRecordset(QStringLiteral("SELECT * from Currencie")); !rs.eof();
         rs.moveNext()) {
        const QString code = NullToString(rs.field("ISOCODE"));
        const QString description = NullToString(rs.field("DESCRIPTION"));
        // A currency that never had a date takes any rate.
        const QVariant date = rs.field("CURRENCYDATE");
        bool matched = false;
        for (const RateRow& r : file.rows) {
            const bool sameCode = r.code == code, sameDescription = r.description == description;
            if (sameCode && !sameDescription)
                database.execute(QStringLiteral("Update Currencie Set [Description] = ? Where ISOCODE = ?"),
                                 {r.description, code});
            else if (!sameCode && sameDescription)
                ReplaceCurrencyCode(code, r.code, r.description, r.rate, file.date);
            else if (!sameCode)
                continue;
            matched = true;
            if (!IsNull(date) && date.toDate() > file.date)
                continue;
            if (sameDescription)
                database.execute(QStringLiteral("Update Currencie Set [Exchangerate] = ?, [Currencydate] = ? "
                                                "Where description = ?"),
                                 {r.rate, file.date, description});
            else
                database.execute(QStringLiteral("Update Currencie Set [Exchangerate] = ?, [Currencydate] = ? "
                                                "Where ISOCODE = ?"),
                                 {r.rate, file.date, code});
            run.showRead(++updated);
        }
        if (!matched)
            notUpdated.append(description + QStringLiteral(", ") + code);
    }
    return notUpdated;
}

// The codes of the rows whose description no currency has (compared case for case).
QStringList UnknownCurrencies(db::Database& database, const QList<RateRow>& rows)
{
    QStringList unknown;
    for (const RateRow& r : rows)
        if (database
                .openRecordset(QStringLiteral("SELECT ISOCODE from Currencie WHERE DESCRIPTION = ? COLLATE BINARY"),
                               {r.description})
                .eof())
            unknown.append(r.code);
    return unknown;
}

} // namespace

bool StartUpdateCurrencies(const QString& path)
{
    ImportRun run(ImportProgress::single(QStringLiteral("Updating currencies"), QStringLiteral("Currencies updated:"),
                                         1550),
                  ImportRun::errorIn("StartUpdateCurrencies"));
    bool wrongHeader = false;
    bool emptyForm = false;
    run.run(path, [&] {
        const std::unique_ptr<xl::Workbook> book = xl::Workbook::Open(path);
        const xl::Worksheet& sheet = book->worksheet(1);
        if (!HasRateHeader(sheet)) {
            wrongHeader = true;
            run.stop(QStringLiteral("Row 1 in import file is corrupt (wrong header)"), ui::vbExclamation);
        }
        const RateFile file = ReadRateFile(sheet);

        db::Database& database = *cdata().dbCurrent;
        // The retired codes are converted statement by statement, as the user answers their questions:
        // nothing of the update holds the database while a question or message is up.
        if (!RetireReplacedCurrencies(run, database, file))
            return;
        db::TransactionGuard transaction(*cdata().wspCurrent);
        const QStringList notUpdated = LoadRates(run, database, file);
        transaction.commit();
        if (!notUpdated.isEmpty())
            run.tell(QStringLiteral("The exchange rate(s) ") + Listed(notUpdated) +
                         QStringLiteral(" have not been updated."),
                     ui::vbCritical, {});
        if (const QStringList unknown = UnknownCurrencies(database, file.rows); !unknown.isEmpty())
            run.tell(QStringLiteral("The currencie(s) ") + Listed(unknown) +
                         QStringLiteral(" have not been updated, since they are not present in the database. Check "
                                        "if the ISOcode(s) and the description(s) in the excel file are identical to "
                                        "the one in the database."),
                     ui::vbCritical, {});
        emptyForm = file.rows.isEmpty();
    });
    if (emptyForm)
        ui::MsgBox(QStringLiteral("Excel form was empty"));
    return !wrongHeader;
}

} // namespace quorvel
