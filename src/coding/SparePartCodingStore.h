#pragma once

#include "coding/ArticleNumbers.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace quorvel {

namespace db {
class Database;
class Workspace;
} // namespace db

// The columns of the spare-part coding grid.
namespace codingcol {
inline constexpr int Item = 0, Description = 1, ArticleNo = 2, MaterialGroup = 3, EqPartNo = 5, EqName = 6,
                     EqCode = 7, EqAbbrev = 8, OrgPartNo = 10, OrgName = 11, OrgCode = 12, OrgAbbrev = 13,
                     UserDef2 = 15, PartInd = 16, SparePartId = 17, TypeIndicatorCode = 18, MaterialCode = 19,
                     EqCodeLoaded = 20, OrgNameLoaded = 21, SupplierId = 22, CompanyId = 23;
inline constexpr int Count = 24;
} // namespace codingcol

// The grid's header texts; userDefLabel heads column 15.
QStringList CodingHeaders(const QString& userDefLabel);

// The eleven column switches of SetGridfrmCodeSpParts, in the table's order: MaterialGroup,
// EqMfrPartNo, NameEqptMfr, EqptMfrCode, EqAbbrevName, OrgMfrPartNo, NameOriginalMfr, OrgMfrCode,
// OrgAbbrevName, AdvisorInfo, PartInd. True shows the column.
using ColumnSwitches = std::array<bool, 11>;
const std::array<const char*, 11>& ColumnSwitchNames();
// The stored switches; none when the table has no row.
std::optional<ColumnSwitches> ReadColumnSwitches(db::Database& db);
// Stores the switches in every row in one transaction, adding the row first when the table has none.
void SaveColumnSwitches(db::Database& db, db::Workspace& wsp, const ColumnSwitches& switches);

// The widths (twips) of the grid's 24 columns under the switches (none: every optional column shown).
// A switch that is off hides its column; the narrow separators 4, 9 and 14 stand before a manufacturer
// group, or before the user field and the part indicator, whose leading column is hidden.
std::array<int, codingcol::Count> CodingColumnWidths(const std::optional<ColumnSwitches>& switches);

// The lists of the coding window, each in the order the window offers it.
struct CodingLists {
    QStringList typeIndicatorTexts; // descriptions
    QStringList typeIndicatorCodes;
    QStringList materialTexts; // code + " - " + description, in code order
    QStringList materialCodes;
    QStringList abbreviatedNames; // the non-empty names, in name order
    QString userDefLabel;         // "Field 2" without a DEFAULTS row
};
CodingLists ReadCodingLists(db::Database& db);

// The grid rows of the SPIR's spare-part lines: 24 cells each, in the order the database returns
// them; a line whose own supplier record is missing is left out. Article numbers are in display form.
// None when the SPIR has no line at all.
std::optional<QList<QStringList>> ReadCodingLines(db::Database& db, qint32 spirId, const QString& articleMask);

// Every article number (stored form, trimmed) of a part that is a line of any SPIR.
QSet<QString> ArticleNumbersInUse(db::Database& db);

// True when another spare part than sparePartId holds this stored article number.
bool ArticleNumberTaken(db::Database& db, const QString& stored, const QString& sparePartId);

// The code that the manufacturer list gives this abbreviated name; none when it has no such name.
std::optional<QString> SupplierCodeOfAbbreviation(db::Database& db, const QString& abbreviatedName);

// Writes one coding row in a transaction of its own: the part's article number (stored form), material
// group, user field 2, type indicator and original manufacturer; the supplier company's code (when the
// row names a company) and the original manufacturer's code. A failure rolls the row back and raises.
void SaveCodingRow(db::Database& db, db::Workspace& wsp, const QStringList& cells, const QString& articleMask);

// The current project's code range; none when the project has no row.
std::optional<CodeRange> ReadCodeRange(db::Database& db, const QString& projectCode);
// Stores From, To and the "Append with" digit (empty: Null) as the project's code range.
void StoreCodeRange(db::Database& db, const QString& projectCode, const QString& from, const QString& to,
                    const QString& addition);

} // namespace quorvel
