#pragma once

// What the code-tables subsystem offers the other subsystems. Other subsystems include this header only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace quorvel {

namespace db {
class Database;
class Recordset;
} // namespace db

namespace ui {
class TextBox;
} // namespace ui

enum class CompanyEditorResult { Opened, NotFound };

// Opens the company editor on one company, by id or (id 0) by name, as the editor of that one company
// (its list and the other companies' commands hidden) opened from the overview, in edit mode. NotFound
// when no company matches; an editor that was not open then stays closed.
CompanyEditorResult OpenCompanyEditorOn(qint32 companyId, const QString& name);

// ---- Companies ----------------------------------------------------------------------------------

// The fields of one company record as the company editor shows them.
struct CompanyFields {
    QString Name;
    QString Address1;
    QString Address2;
    QString Address3;
    QString Country;
    QString Phone;
    QString Fax;
    QString FocalPoint;
    QString EMail;
    QString SupplierCode = {}; // stored as Null when empty
};

// The first company (by id) whose clean name equals the clean code of name; none when there is none.
std::optional<qint32> FindCompanyByCleanName(db::Database& db, const QString& name);
// That company, or a new one of this name with the contact person "-" and an empty supplier code. Runs
// in the caller's transaction.
qint32 FindOrAddCompany(db::Database& db, const QString& name);

// The name of the company (Null as empty text); none when it does not exist.
std::optional<QString> CompanyName(db::Database& db, const QVariant& companyId);
// The contact person of the company; none when the company does not exist or names no contact person.
std::optional<QString> CompanyFocalPoint(db::Database& db, const QVariant& companyId);
// The first company (by id) whose contact person this is, its texts as stored (Null as empty text).
std::optional<CompanyFields> CompanyByFocalPoint(db::Database& db, const QString& focalPoint);

// One company of a list.
struct CompanyEntry {
    qint32 id = 0;
    QString name;
    QString focalPoint;
};
// Every company in name order (then by id).
QList<CompanyEntry> CompanyEntries(db::Database& db);
// The companies as FillCombo takes them: id and name, in stored order.
db::Recordset CompanyComboRows(db::Database& db);
// The companies (by id) with this contact person whose clean name is the clean code of name cut to 30
// characters: the companies an exchange file's company may be.
QList<CompanyEntry> CompaniesByCleanNameAndFocalPoint(db::Database& db, const QString& name,
                                                      const QString& focalPoint);
// Adds a company with these texts as they stand (bound, never changed for SQL) and the clean code of its
// name as its clean name, in the caller's transaction; its id.
qint32 AddCompany(db::Database& db, const CompanyFields& fields);
// The first company (by id) of the clean name (cut to 30) entered without a contact person (contact
// " - "), brought up to these texts, supplier code included: that one row alone. None when there is
// no such company.
std::optional<qint32> UpdateNoContactCompany(db::Database& db, const CompanyFields& fields);

// ---- Currencies --------------------------------------------------------------------------------

// The exchange rate of a currency (units per US dollar); Null when the currency is not stored or has
// no rate.
QVariant CurrencyRate(db::Database& db, const QString& isoCode);
// The rates of every currency, by the currency code in upper case.
QHash<QString, QVariant> CurrencyRates(db::Database& db);
// The currency of the installation's defaults with its rate; none when the defaults name no stored
// currency.
struct CurrencyAndRate {
    QString isoCode;
    QVariant rate;
};
std::optional<CurrencyAndRate> DefaultCurrencyRate(db::Database& db);
// A stored currency (its code as stored) with its rate, for the windows and sheets that report a
// missing currency: one that is not stored raises the engine's 3021 (no current record).
CurrencyAndRate StoredCurrency(db::Database& db, const QVariant& isoCode);
// The currency codes in the order the table gives them; raises 3021 when the table is empty.
QStringList CurrencyCodes(db::Database& db);
// The description of a currency; Null when the code is not stored.
QVariant CurrencyDescription(db::Database& db, const QString& isoCode);
// The default currency code of the installation, whether or not the currency table holds it ("" for
// Null); none when there is no defaults row.
std::optional<QString> DefaultCurrency(db::Database& db);
// The installation's name of the spare parts' second user-defined field (DEFAULTS.UserDefLabel2); empty
// without a defaults row.
QString SecondUserFieldLabel(db::Database& db);
// The article mask the defaults hold; none when there is no defaults row or it holds no mask.
std::optional<QString> StoredArticleMask(db::Database& db);
// The currencies as FillCombo takes them: the rate times 100, the code and the date of the rate, in
// code order.
db::Recordset CurrencyComboRows(db::Database& db);

// ---- Code lists --------------------------------------------------------------------------------

// The lists the combos of the program offer.
enum class CodeList {
    UnitsOfMeasure,
    Currencies,
    OriginalManufacturers, // names only
    Classifications,
    MaterialGroups,
    PartIndicators,
    SparePartIndicators,
};

// One entry of a code list; the description of a Null column is empty.
struct CodeEntry {
    QString code;
    QString description;
};

// The entries of the list in code order.
QList<CodeEntry> CodeListEntries(db::Database& db, CodeList list);
// The codes of the list in code order.
QStringList CodeListCodes(db::Database& db, CodeList list);
// The code of codes that the value names: equal after trimming both, without regard to letter case
// (a part of a code names none). None when no code matches.
std::optional<QString> MatchCode(const QString& value, const QStringList& codes);

// The entry with this code (compared without regard to letter case, the code trimmed); none when the
// list does not hold it.
std::optional<CodeEntry> FindCode(db::Database& db, CodeList list, const QString& code);
// Adds an entry, in the caller's transaction. A refused statement (a code already there, one too long)
// raises db::Error.
void InsertCode(db::Database& db, CodeList list, const QString& code, const QString& description = QString());
// Adds the original manufacturer of this name, with its supplier code (Null when empty), unless it is
// stored already (an empty name is none); a stored one keeps its code.
void RegisterOriginalManufacturer(db::Database& db, const QString& name, const QString& supplierCode = QString());

// The descriptions of the classifications in stored order.
QStringList ClassificationDescriptions(db::Database& db);
// The code of the first classification (in stored order) with this description; none when no
// classification has it.
std::optional<QString> ClassificationCodeOf(db::Database& db, const QString& description);

// ---- Manufacturer list ---------------------------------------------------------------------------

// The abbreviated and full name of a manufacturer code in the manufacturer list; none without a row.
struct ManufacturerNames {
    QVariant abbreviated;
    QVariant full;
};
std::optional<ManufacturerNames> ManufacturerListNames(db::Database& db, const QString& code);
// The abbreviated name of the code's row, or of the code of the original manufacturer of this name
// (as stored), or of the company's code ("" for Null); none when no row matches.
std::optional<QString> ManufacturerAbbreviation(db::Database& db, const QString& code);
std::optional<QString> OriginalManufacturerAbbreviation(db::Database& db, const QString& name);
std::optional<QString> CompanyAbbreviation(db::Database& db, qint64 companyId);
// The abbreviated names in alphabetical order, each row's ("" for Null).
QStringList ManufacturerAbbreviations(db::Database& db);
// The code of the first row (in stored order) with this abbreviated name; none when no row has it.
std::optional<QString> ManufacturerCodeOfAbbreviation(db::Database& db, const QString& abbreviatedName);
// Adds a code with its names, in the caller's transaction; a code already there raises db::Error.
void AddAbbrevNames(db::Database& db, const QString& code, const QString& fullName, const QString& abbrevName);

// ---- Unit-of-measure code update ---------------------------------------------------------------

// Moves every stored use of a unit's old code to its new one: the defaults' unit, the catalogue parts'
// units and the SPIR form work table's units, one statement after the other without a transaction of
// its own; the unit table is left to the caller. The description takes no part. An engine error
// reaches the caller; the statements before it stay done.
void UpdateUoM(db::Database& db, const QString& description, const QString& oldCode, const QString& newCode);

// ---- Manufacturer list and object types ---------------------------------------------------------

// What a pick mode of the manufacturer list or object-type window hands back to the window it serves.
struct AbbreviationPick {
    // A row picked (a click on it, and OK once more for the current row): its code and its abbreviated
    // name (manufacturer list) or its text (object types).
    std::function<void(const QString& code, const QString& text)> pick;
    // Cancel: put back what the other window held when the list opened.
    std::function<void()> restore;
};

// Opens the manufacturer list or object-type window in the mode of the key: "Main" and "ObjMain" keep
// the lists up to date; "Company", "OrigManuf", "CodeSpParts1" and "CodeSpParts2" pick from the
// manufacturer list, "ObjOverview", "ObjEquipment" and "ObjCodeEquip" from the object types, through
// pick. The window exists once: while it is open, opening it again brings it forward in the same mode
// and is refused with a message in another one (null then).
QWidget* OpenAbbreviationList(const QString& modeKey, const AbbreviationPick& pick = {});

// The object-type pick of a window's type box and its caption: a picked type puts its code in the box
// and "code - text" in the caption, then runs picked; the restore puts back what both held now.
// Nothing is written once the box is gone.
AbbreviationPick ObjectTypeBoxPick(ui::TextBox* box, QLabel* caption, std::function<void()> picked = {});

// ---- Original manufacturers ----------------------------------------------------------------------

enum class OrigManufacturerEditorResult { Opened, NotFound };
// The original-manufacturer editor on the manufacturer of this name, in its edit state and without its
// list, as the overview opens it; an editor already open is the one used. Returns once the editor has
// closed. NotFound (nothing opens) when no manufacturer has the name.
OrigManufacturerEditorResult EditOriginalManufacturerOn(const QString& name);
// The name the editor saved last.
QString SavedOriginalManufacturerName();

} // namespace quorvel
