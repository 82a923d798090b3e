// The lookups of companies, currencies and code lists that the other subsystems share.

#include "tables/ConfigTableStore.h"
#include "tables/Tables.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

namespace {

// Tells a missing row from a stored Null: no row gives none, while a Null in the first column goes
// through NullToString and comes back as text. Only the first row counts, so a query that can
// match several rows needs an ORDER BY if it matters which one answers.
std::optional<QString> firstText(db::Database& db, const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = db.openRecordset(sql, params);
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(0));
}

// Returns a reference, so each result must outlive the call.
const CodeTableConfig& configOf(CodeList list)
{
    // Static because a reference to it is returned; it is built once, on the first call. It
    // describes a list with names only, so its description field stays empty and CodeListEntries
    // has to allow for that.
    static const CodeTableConfig originalManufacturers{
        "Original Manufacturers", "OrigSpareManuf", 1, "CompanyName", "", "", "", "", ""};
    // There is no default case, so a compiler that checks enum switches can point out a list added
    // to CodeList without a table here.
    switch (list) {
    case CodeList::UnitsOfMeasure: return codeTableConfig(CodeTable::UnitsOfMeasure);
    case CodeList::Currencies: return codeTableConfig(CodeTable::Currency);
    case CodeList::OriginalManufacturers: return originalManufacturers;
    case CodeList::Classifications: return codeTableConfig(CodeTable::Classification);
    case CodeList::MaterialGroups: return codeTableConfig(CodeTable::MaterialGroup);
    case CodeList::PartIndicators: return codeTableConfig(CodeTable::PartIndicator);
    case CodeList::SparePartIndicators: return codeTableConfig(CodeTable::SparePartIndicator);
    }
    // Reached only by a value that is none of the enumerators.
    return originalManufacturers;
}

// Table and column names cannot be bound to a ? as values can, so they are joined into the SQL
// text in brackets. The names passed in come from a CodeTableConfig, not from typed text.
QString bracket(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

// ---- Companies ----------------------------------------------------------------------------------

std::optional<qint32> FindCompanyByCleanName(db::Database& db, const QString& name)
{
    // Both sides are clean codes, so spellings that CleanCode reduces to the same text find the
    // same company. The order by id makes the lowest id win when several rows share a clean name.
    const db::Recordset found = db.openRecordset(
        QStringLiteral("SELECT COMPANYID FROM COMPANY WHERE CleanName = ? ORDER BY COMPANYID"), {CleanCode(name)});
    if (found.eof())
        return std::nullopt;
    return found.field(0).toInt();
}

// A company that is found keeps its stored name, even when the name asked for is spelled
// differently. A new row stores CleanCode(name), the same value the lookup compares, so the next
// call with this name finds it instead of adding a second one.
qint32 FindOrAddCompany(db::Database& db, const QString& name)
{
    if (const std::optional<qint32> id = FindCompanyByCleanName(db, name))
        return *id;
    db.execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint, CleanName, SupplierCode) VALUES (?, '-', ?, '')"),
               QVariantList{name, CleanCode(name)});
    // Read straight after the insert, because another insert on this connection would replace the
    // id.
    return qint32(db.lastInsertId());
}

std::optional<QString> CompanyName(db::Database& db, const QVariant& companyId)
{
    return firstText(db, QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = ?"), {companyId});
}

// Does not use firstText, which would turn a Null contact into empty text; here Null has to give
// none, just like a missing company.
std::optional<QString> CompanyFocalPoint(db::Database& db, const QVariant& companyId)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT FOCALPOINT FROM COMPANY WHERE COMPANYID = ?"), {companyId});
    if (rs.eof() || IsNull(rs.field(0)))
        return std::nullopt;
    return rs.field(0).toString();
}

std::optional<CompanyFields> CompanyByFocalPoint(db::Database& db, const QString& focalPoint)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT * FROM COMPANY WHERE FOCALPOINT = ? ORDER BY COMPANYID"), {focalPoint});
    if (rs.eof())
        return std::nullopt;
    // Reads by column name, so the column order that SELECT * delivers has no effect.
    auto text = [&](const char* field) { return NullToString(rs.field(QString::fromLatin1(field))); };
    // The values are matched to CompanyFields by position, so they must stay in the order in which
    // the struct declares its members. As all of them are strings, a swapped pair would still
    // compile.
    return CompanyFields{text("Name"),    text("Address1"), text("Address2"),   text("Address3"), text("Country"),
                         text("Phone"),   text("Fax"),      text("FocalPoint"), text("EMail"),
                         text("SupplierCode")};
}

QList<CompanyEntry> CompanyEntries(db::Database& db)
{
    QList<CompanyEntry> entries;
    // The id as second sort key gives companies with equal names a fixed order.
    db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT COMPANYID, NAME, FocalPoint FROM Company ORDER BY NAME ASC, COMPANYID"));
    for (; !rs.eof(); rs.moveNext())
        entries.append({rs.field(0).toInt(), NullToString(rs.field(1)), NullToString(rs.field(2))});
    return entries;
}

db::Recordset CompanyComboRows(db::Database& db)
{
    return db.openRecordset(QStringLiteral("SELECT COMPANYID, NAME FROM COMPANY"));
}

QList<CompanyEntry> CompaniesByCleanNameAndFocalPoint(db::Database& db, const QString& name,
                                                      const QString& focalPoint)
{
    QList<CompanyEntry> entries;
    // Both conditions must hold, and duplicates are all returned, so the caller has to choose when
    // the list has more than one entry.
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT COMPANYID, Name, FocalPoint FROM COMPANY "
                                                       "WHERE CleanName = ? AND FocalPoint = ? ORDER BY COMPANYID"),
                                        {CleanCode(name, 30), focalPoint});
    for (; !rs.eof(); rs.moveNext())
        entries.append({rs.field(0).toInt(), NullToString(rs.field(1)), NullToString(rs.field(2))});
    return entries;
}

qint32 AddCompany(db::Database& db, const CompanyFields& f)
{
    // The eleven values are bound by position and must follow the column list. CleanName is
    // derived from the name here, which is what makes the new row visible to the clean-name
    // lookups. An empty supplier code is bound as an invalid QVariant, stored as Null, and so
    // joins no manufacturer row in CompanyAbbreviation.
    db.execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint, Address1, Address2, Address3, Country, Phone, "
                              "Fax, EMail, CleanName, SupplierCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {f.Name, f.FocalPoint, f.Address1, f.Address2, f.Address3, f.Country, f.Phone, f.Fax, f.EMail,
                CleanCode(f.Name), f.SupplierCode.isEmpty() ? QVariant() : QVariant(f.SupplierCode)});
    return qint32(db.lastInsertId());
}

std::optional<qint32> UpdateNoContactCompany(db::Database& db, const CompanyFields& f)
{
    // Picks the row first and updates it by its id afterwards. Updating directly on the clean name
    // and contact would change every company that shares them, not just the one with the lowest
    // id.
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT COMPANYID FROM COMPANY WHERE CleanName = ? AND FocalPoint = ' - ' "
                                        "ORDER BY COMPANYID"),
                         {CleanCode(f.Name, 30)});
    if (rs.eof())
        return std::nullopt;
    const qint32 id = rs.field(0).toInt();
    // The contact is overwritten too, so once a real contact person is stored, a later call no
    // longer finds this row and can return none. CleanName is not among the columns set and keeps
    // its stored value.
    db.execute(QStringLiteral("UPDATE COMPANY SET Name = ?, FocalPoint = ?, Address1 = ?, Address2 = ?, Address3 = ?, "
                              "Country = ?, Phone = ?, Fax = ?, EMail = ?, SupplierCode = ? WHERE COMPANYID = ?"),
               {f.Name, f.FocalPoint, f.Address1, f.Address2, f.Address3, f.Country, f.Phone, f.Fax, f.EMail,
                f.SupplierCode, id});
    return id;
}

// ---- Currencies --------------------------------------------------------------------------------

QVariant CurrencyRate(db::Database& db, const QString& isoCode)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT EXCHANGERATE FROM Currencie WHERE ISOCODE = ?"), {isoCode});
    // An unknown currency and a stored one without a rate both give Null, so a caller cannot tell
    // them apart from this result.
    return rs.eof() ? QVariant() : rs.field(0);
}

QHash<QString, QVariant> CurrencyRates(db::Database& db)
{
    QHash<QString, QVariant> rates;
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT ISOCODE, EXCHANGERATE FROM Currencie"));
    // Keys are in upper case, so a lookup in the hash must convert its code as well: a row "usd"
    // is found under "USD" only. If two codes differ only in case, the row read last replaces the
    // earlier one. A Null rate stays in the hash as a Null value.
    for (; !rs.eof(); rs.moveNext())
        rates.insert(NullToString(rs.field(0)).toUpper(), rs.field(1));
    return rates;
}

std::optional<CurrencyAndRate> DefaultCurrencyRate(db::Database& db)
{
    // The inner join yields no row when the default currency is Null or not in the currency table.
    // DefaultCurrency reads the defaults alone and still returns such a code.
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ISOCODE, ExchangeRate FROM Currencie INNER JOIN Defaults "
                       "ON Currencie.ISOCODE = Defaults.Currency"));
    if (rs.eof())
        return std::nullopt;
    return CurrencyAndRate{NullToString(rs.field(0)), rs.field(1)};
}

CurrencyAndRate StoredCurrency(db::Database& db, const QVariant& isoCode)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT ISOCODE, EXCHANGERATE FROM Currencie WHERE ISOCODE = ?"), {isoCode});
    // Has no eof test on purpose: with no matching row, reading the field raises the 3021 that
    // callers rely on. An early return here would hide the missing currency from them.
    return {rs.field(0).toString(), rs.field(1)};
}

QStringList CurrencyCodes(db::Database& db)
{
    // Every column, so that the rows come in stored order rather than in the order of the code's index.
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM Currencie"));
    // On an empty table this call raises 3021. Without it the loop would simply end at once and
    // return an empty list.
    rs.moveFirst();
    QStringList codes;
    for (; !rs.eof(); rs.moveNext())
        codes << rs[QStringLiteral("ISOCODE")].toString();
    return codes;
}

QVariant CurrencyDescription(db::Database& db, const QString& isoCode)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT Description FROM Currencie WHERE ISOCODE = ?"), {isoCode});
    // An unknown code gives Null, the same as a stored currency without a description.
    return rs.eof() ? QVariant() : rs.field(0);
}

std::optional<QString> DefaultCurrency(db::Database& db)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT Currency FROM DEFAULTS"));
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(0));
}

QString SecondUserFieldLabel(db::Database& db)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT UserDefLabel2 FROM DEFAULTS"));
    // A missing defaults row and a Null label both end up as empty text.
    return rs.eof() ? QString() : NullToString(rs.field(0));
}

std::optional<QString> StoredArticleMask(db::Database& db)
{
    const db::Recordset defaults = db.openRecordset(QStringLiteral("SELECT ArticleMask FROM Defaults"));
    // Null counts as no mask, but an empty text that is stored is returned as a mask of its own.
    if (defaults.eof() || IsNull(defaults.field(0)))
        return std::nullopt;
    return defaults.field(0).toString();
}

db::Recordset CurrencyComboRows(db::Database& db)
{
    // The factor is applied by the engine, so a stored rate of 0.25 arrives as 25; a Null rate
    // stays Null. Callers read the columns by position, which makes their order part of the
    // contract.
    return db.openRecordset(
        QStringLiteral("SELECT EXCHANGERATE * 100, ISOCODE, CURRENCYDATE FROM Currencie ORDER BY ISOCODE"));
}

// ---- Code lists --------------------------------------------------------------------------------

QList<CodeEntry> CodeListEntries(db::Database& db, CodeList list)
{
    const CodeTableConfig& config = configOf(list);
    // A list without a description column selects the constant NULL in its place. The row keeps
    // two columns, so the loop can read field 1 for every list. For the original manufacturers the
    // statement becomes SELECT [CompanyName], NULL FROM [OrigSpareManuf] ORDER BY [CompanyName]
    // ASC.
    const QString description = config.DescField.isEmpty() ? QStringLiteral("NULL") : bracket(config.DescField);
    QList<CodeEntry> entries;
    db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT ") + bracket(config.CodeField) + QStringLiteral(", ") + description +
                         QStringLiteral(" FROM ") + bracket(config.TableName) + QStringLiteral(" ORDER BY ") +
                         bracket(config.CodeField) + QStringLiteral(" ASC"));
    for (; !rs.eof(); rs.moveNext())
        entries.append({NullToString(rs.field(0)), NullToString(rs.field(1))});
    return entries;
}

QStringList CodeListCodes(db::Database& db, CodeList list)
{
    QStringList codes;
    for (const CodeEntry& entry : CodeListEntries(db, list))
        codes << entry.code;
    return codes;
}

// Returns the code as the list spells it, not as the value does: " kg" against the list "M", "KG"
// gives "KG". The first match wins, and a blank value matches only a blank code.
std::optional<QString> MatchCode(const QString& value, const QStringList& codes)
{
    // Compared without copies: an import matches every line's codes.
    const QStringView wanted = runtime::TrimView(value);
    for (const QString& code : codes)
        if (runtime::TrimView(code).compare(wanted, Qt::CaseInsensitive) == 0)
            return code;
    return std::nullopt;
}

std::optional<CodeEntry> FindCode(db::Database& db, CodeList list, const QString& code)
{
    const std::optional<CodeTableRecord> record = FindConfigRecord(db, configOf(list), code);
    if (!record)
        return std::nullopt;
    // The code is taken from the record found, not from the argument, so the caller gets the
    // record's spelling.
    return CodeEntry{record->code, NullToString(record->description)};
}

void InsertCode(db::Database& db, CodeList list, const QString& code, const QString& description)
{
    InsertConfigRecord(db, configOf(list), code, description);
}

QStringList ClassificationDescriptions(db::Database& db)
{
    QStringList descriptions;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT CLASSIFDESCR FROM Classif")); !rs.eof();
         rs.moveNext())
        descriptions << NullToString(rs.field(0));
    return descriptions;
}

std::optional<QString> ClassificationCodeOf(db::Database& db, const QString& description)
{
    // Without an ORDER BY, a description shared by several classifications gives the code of
    // whichever row the engine delivers first.
    return firstText(db, QStringLiteral("SELECT CLASSIFCODE FROM Classif WHERE CLASSIFDESCR = ?"), {description});
}

// ---- Manufacturer list ---------------------------------------------------------------------------

std::optional<ManufacturerNames> ManufacturerListNames(db::Database& db, const QString& code)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT AbbrevSupplName, FullName FROM Abbrevsuppl WHERE SupplCode = ?"), {code});
    if (rs.eof())
        return std::nullopt;
    // The names stay QVariants, so a caller can still tell a Null name from an empty one, which
    // the text lookups below cannot.
    return ManufacturerNames{rs.field(0), rs.field(1)};
}

std::optional<QString> ManufacturerAbbreviation(db::Database& db, const QString& code)
{
    return firstText(db, QStringLiteral("SELECT AbbrevSupplName FROM Abbrevsuppl WHERE SupplCode = ?"), {code});
}

std::optional<QString> OriginalManufacturerAbbreviation(db::Database& db, const QString& name)
{
    // Goes from the name to the manufacturer's supplier code and from there to the list row with
    // that code. A manufacturer stored with a Null supplier code joins nothing and gives none.
    return firstText(db,
                     QStringLiteral("SELECT Abbrevsuppl.AbbrevSupplName FROM Abbrevsuppl INNER JOIN OrigSpareManuf "
                                    "ON OrigSpareManuf.SupplierCode = Abbrevsuppl.SupplCode "
                                    "WHERE OrigSpareManuf.CompanyName = ?"),
                     {name});
}

std::optional<QString> CompanyAbbreviation(db::Database& db, qint64 companyId)
{
    return firstText(db,
                     QStringLiteral("SELECT Abbrevsuppl.AbbrevSupplName FROM Abbrevsuppl INNER JOIN COMPANY "
                                    "ON Abbrevsuppl.SupplCode = COMPANY.SupplierCode WHERE COMPANY.COMPANYID = ?"),
                     {companyId});
}

QStringList ManufacturerAbbreviations(db::Database& db)
{
    QStringList names;
    for (db::Recordset rs =
             db.openRecordset(QStringLiteral("SELECT AbbrevSupplName FROM Abbrevsuppl ORDER BY AbbrevSupplName"));
         !rs.eof(); rs.moveNext())
        names << NullToString(rs.field(0));
    return names;
}

std::optional<QString> ManufacturerCodeOfAbbreviation(db::Database& db, const QString& abbreviatedName)
{
    return firstText(db, QStringLiteral("SELECT SupplCode FROM Abbrevsuppl WHERE AbbrevSupplName = ?"),
                     {abbreviatedName});
}

void AddAbbrevNames(db::Database& db, const QString& code, const QString& fullName, const QString& abbrevName)
{
    db.execute(QStringLiteral("INSERT INTO Abbrevsuppl (SupplCode, FullName, AbbrevSupplName) VALUES (?, ?, ?)"),
               {code, fullName, abbrevName});
}

// The empty test comes first, so an empty name runs no query. An existing row ends the call before
// the insert, which makes repeated calls with one name harmless and leaves its supplier code
// alone, even if a different one is passed.
void RegisterOriginalManufacturer(db::Database& db, const QString& name, const QString& supplierCode)
{
    // The name as the part stores it, untrimmed.
    if (name.isEmpty() ||
        !db.openRecordset(QStringLiteral("SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?"), {name}).eof())
        return;
    db.execute(QStringLiteral("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES (?, ?)"),
               {name, supplierCode.isEmpty() ? QVariant() : QVariant(supplierCode)});
}

} // namespace quorvel
