/*
 * Searches SPIRs, equipment and spare parts: it turns criteria texts into SQL conditions, lists
 * the hits in a SearchResult and keeps them in the work tables Temp_Report_6, 7 and 8. RunSearch
 * is the way in; it empties the tables, checks the criteria, opens a transaction and picks the
 * search by kind. SPIR and equipment hits are listed and stored in one pass. Spare-part hits are
 * first written to Temp_Report_8 with their installed quantity and then read back for the grid.
 * Messages and a caught exception travel to the caller in the SearchResult.
 */
#include "reports/SearchStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

#include <QSet>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

const QString kNoMatch = QStringLiteral("No match found");

// A criterion as a pattern that matches it anywhere in a field. The user's own wildcards keep their
// meaning; a "|" is searched as a blank.
QString Anywhere(const QString& text)
{
    // The text is copied first because replace works in place. "pump|seal" becomes "*pump seal*".
    return QLatin1Char('*') + QString(text).replace(QLatin1Char('|'), QLatin1Char(' ')) + QLatin1Char('*');
}

// The counterpart of Anywhere for a field that begins with the criterion: "abc" becomes "abc*".
QString AtStart(const QString& text)
{
    return QString(text).replace(QLatin1Char('|'), QLatin1Char(' ')) + QLatin1Char('*');
}

// A value as the work tables store it: Null as the empty text, a number with decimals in the point
// form, otherwise its text form.
QString Stored(const QVariant& value)
{
    if (IsNull(value))
        return {};
    // CStr writes a number in the user's form, which depends on the locale. The point form can be
    // read back by Shown whatever the locale is.
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return runtime::StoredNumberText(value.toDouble());
    return runtime::CStr(value);
}

// A number a work table keeps as text, as the grid shows it: in the user's form.
QVariant Shown(const QVariant& stored)
{
    // A text that cannot be read as a number is shown as it was stored.
    const std::optional<double> number = runtime::ReadStoredNumber(stored);
    return number ? QVariant(runtime::CStr(*number)) : stored;
}

// A visible cell of a hit row: one blank, then the value.
QString Cell(const QVariant& value)
{
    return QLatin1Char(' ') + Stored(value);
}

// The conditions of a search, joined by AND, with their bound values.
struct Conditions {
    // The placeholders of texts, read from first to last, take the entries of params in order. A
    // condition and its values must therefore be added together; a condition with its ids written
    // into the text adds no value.
    QStringList texts;
    QVariantList params;

    // The field holds the criterion anywhere, when one is given.
    void contains(const QString& field, const QString& criterion)
    {
        // Skipping an empty criterion is what lets isEmpty tell whether the user restricted the
        // search at all.
        if (criterion.isEmpty())
            return;
        texts << field + QStringLiteral(" LIKE ?");
        params << Anywhere(criterion);
    }
    bool isEmpty() const { return texts.isEmpty(); }
    QString where() const { return texts.join(QStringLiteral(" AND ")); }
};

void NoMatch(SearchResult& result)
{
    result.messages.append({kNoMatch, true});
}

// Counts one more listed row; at the limit it says so and tells the loop to stop after this row.
bool ReachedRowLimit(int& count, SearchResult& result)
{
    // The row being counted is still listed by the caller, so a list cut off here holds exactly
    // MaxSearchRows rows.
    if (++count < MaxSearchRows)
        return false;
    result.messages.append(
        {QStringLiteral("There are more than 30000 items found.\nrespecify the searchcriteria"), false});
    return true;
}

// The result grid's headings and column widths; a width of 0 hides a column.
void SetUpResultGrid(SearchResult& result, const QStringList& headings, const QList<int>& widths)
{
    // Entry i of both lists belongs to column i, which is value i of a row in result.rows. A
    // column added or moved in one place must be changed in all three.
    result.headings = headings;
    result.widths = widths;
}

// Writes ids for an IN list, such as "3,17,42". They are integers, so they need no quoting. The
// list is not empty in the calls below, because PreQueryIds returns nothing rather than an empty
// list when no row matches.
QString IdList(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// The ids of a pre-query's rows, in its order; nothing after its message when it found no row or more
// rows than the search accepts.
std::optional<QList<qint64>> PreQueryIds(db::Database& db, const QString& sql, const QVariantList& params,
                                         const QString& idField, const QString& tooManyBefore,
                                         const QString& tooManyAfter, SearchResult& result)
{
    db::Recordset rs = db.openRecordset(sql, params);
    if (rs.eof()) {
        NoMatch(result);
        return std::nullopt;
    }
    // The cursor goes to the last row before the count is read and must return to the first before
    // the ids are collected; without moveFirst the loop would yield the last id alone.
    rs.moveLast();
    const int count = rs.recordCount();
    // A count equal to the limit is still accepted. The limit also bounds the length of the IN
    // list that the callers build from the ids. The two message parts enclose the number, so the
    // caller decides whether it stands in parentheses.
    if (count > MaxPreQueryRows) {
        result.messages.append({tooManyBefore + QString::number(count) + tooManyAfter, true});
        return std::nullopt;
    }
    QList<qint64> ids;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids << rs.field(idField).toLongLong();
    return ids;
}

// When a company text is given: the companies whose name holds it, as a condition on the column that
// names a company. False when the pre-query ends the search.
bool AddCompanyCondition(db::Database& db, Conditions& conditions, const QString& text, const QString& column,
                         const QString& tooManyBefore, SearchResult& result)
{
    // True means that the search goes on, not that a company was found: without a text no
    // condition is added.
    if (text.isEmpty())
        return true;
    const auto ids = PreQueryIds(db, QStringLiteral("SELECT CompanyID FROM COMPANY WHERE [NAME] LIKE ?"),
                                 {Anywhere(text)}, QStringLiteral("CompanyID"), tooManyBefore,
                                 QStringLiteral("), respecify the searchcriteria"), result);
    if (!ids)
        return false;
    // With companies 4 and 9 found for the column Spir.[EquipmSuppl], the condition reads
    // "Spir.[EquipmSuppl] IN (4,9)".
    conditions.texts << column + QStringLiteral(" IN (") + IdList(*ids) + QLatin1Char(')');
    return true;
}

// The name of a company; empty when the id is Null or names no company, or the name is Null.
QString CompanyNameOrEmpty(db::Database& db, const QVariant& companyId)
{
    return IsNull(companyId) ? QString() : CompanyName(db, companyId).value_or(QString());
}

QVariantList StoredValues(const QVariantList& values)
{
    QVariantList stored;
    stored.reserve(values.size());
    for (const QVariant& value : values)
        stored << Stored(value);
    return stored;
}

// Lists each hit and stores the same values in a work table, up to the row limit.
template <class ValuesOf>
void ListAndStore(db::Database& db, db::Recordset& hits, SearchResult& result, const QString& insertSql,
                  ValuesOf valuesOf)
{
    int count = 0;
    bool stop = false;
    for (; !hits.eof() && !stop; hits.moveNext()) {
        // The limit is tested before the row is built, so the row that reaches it is still listed
        // and stored; stop then ends the loop at its next test.
        stop = ReachedRowLimit(count, result);
        const QVariantList values = valuesOf(hits);
        // The grid receives the values as they were read, while the work table receives their text
        // forms. The list from valuesOf must follow the order of both the headings and the columns
        // of insertSql.
        result.rows.append(values);
        db.execute(insertSql, StoredValues(values));
    }
}

// Declared ahead because RunSearch calls it before its definition further down.
void SearchKindRows(db::Database& db, SearchKind kind, const SearchCriteria& criteria, SearchResult& result);

} // namespace

// The boxes that belong to one kind, as CheckCriteria looks at them. The list includes boxes that
// add no condition, such as spirRequisitionNo and equipFunctLocation. When one of these alone is
// filled the check passes, and the search function returns before its query because its conditions
// are empty.
QStringList SearchCriteria::texts(SearchKind kind) const
{
    switch (kind) {
    case SearchKind::Spir: return {spirSupplier, spirSupplRef, spirDescription, spirRequisitionNo, spirPurchaseOrderNo};
    case SearchKind::Equipment: return {equipManufacturer, equipModel, equipFunctLocation, equipTag};
    case SearchKind::SparePart:
        return {partNo, partManufName, partAdvArtNo, partDescription, partMaterialGroup, partUserDefined2};
    case SearchKind::None: break;
    }
    return {};
}

// Emptiness is judged over all texts together, so one filled box is enough. The asterisk is judged
// box by box: a lone "*" would match any text, and one such box rejects the whole search even when
// the others are usable. The comparison is exact, so "a*" passes.
CriteriaProblem CheckCriteria(const QStringList& texts)
{
    if (texts.join(QString()).isEmpty())
        return CriteriaProblem::Empty;
    for (const QString& text : texts) {
        if (text == QLatin1String("*"))
            return CriteriaProblem::SingleAsterisk;
    }
    return CriteriaProblem::None;
}

QStringList MaterialGroupDescriptions(db::Database& db)
{
    QStringList descriptions;
    // DISTINCT applies to the pair of columns, so a description shared by two group codes is
    // returned twice. Null descriptions are left out below.
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT DISTINCT [Description], [GroupCode] FROM MATERIAL"));
         !rs.eof(); rs.moveNext()) {
        if (!rs.field(0).isNull())
            descriptions << rs.field(0).toString();
    }
    return descriptions;
}

// Has to run before a search: SearchSpareParts reads Temp_Report_8 back whole, so rows left from
// an earlier search would be listed as hits of the new one.
void ClearSearchTables(db::Database& db)
{
    for (const char* table : {"Temp_Report_6", "Temp_Report_7", "Temp_Report_8"})
        db.execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)), true);
}

QString SearchHitRow(const QVariantList& values)
{
    // The first value, the key in the hidden column, goes without the leading blank, so it can be
    // read back as it is. The values 12 and "Pump" give "12", a tab and " Pump". value(0) also
    // accepts an empty list, where an index would not.
    QStringList cells{Stored(values.value(0))};
    for (qsizetype i = 1; i < values.size(); ++i)
        cells << Cell(values[i]);
    return cells.join(QLatin1Char('\t'));
}

// The database must be owned by a shared pointer, because the workspace takes it through
// shared_from_this. Errors while emptying the tables or while starting or committing the
// transaction reach the caller as exceptions; errors of the search itself come back in
// result.failure.
SearchResult RunSearch(db::Database& db, SearchKind kind, const SearchCriteria& criteria)
{
    SearchResult result;
    // Emptied before the checks, so a rejected search also leaves no rows of the previous one
    // behind.
    ClearSearchTables(db);
    if (kind == SearchKind::None)
        return result;
    switch (CheckCriteria(criteria.texts(kind))) {
    case CriteriaProblem::Empty:
        result.messages.append({QStringLiteral("Enter at least one criteria"), true});
        return result;
    case CriteriaProblem::SingleAsterisk:
        result.messages.append(
            {QStringLiteral("No single asterisks allowed for searchfield values"), true});
        return result;
    case CriteriaProblem::None: break;
    }
    // One transaction for the speed of the work-table rows; it is committed also when a step fails, so
    // the rows stored before the failure stay, as when each row is stored on its own.
    db::Workspace workspace(db.shared_from_this());
    workspace.beginTrans();
    try {
        SearchKindRows(db, kind, criteria, result);
    } catch (...) {
        // Kept instead of thrown on, so that the commit below still runs and the caller receives
        // the rows and messages gathered so far. The caller has to look at failure to learn that
        // the list may be incomplete.
        result.failure = std::current_exception();
    }
    workspace.commitTrans();
    return result;
}

namespace {

void SearchKindRows(db::Database& db, SearchKind kind, const SearchCriteria& criteria, SearchResult& result)
{
    switch (kind) {
    case SearchKind::Spir: SearchSpirs(db, criteria, result); break;
    case SearchKind::Equipment: SearchEquipment(db, criteria, result); break;
    case SearchKind::SparePart: SearchSpareParts(db, criteria, result); break;
    case SearchKind::None: break;
    }
}

} // namespace

// --- SPIRs -------------------------------------------------------------------------------------

void SearchSpirs(db::Database& db, const SearchCriteria& criteria, SearchResult& result)
{
    // Conditions are collected first and joined at the end. If the supplier text finds companies 4
    // and 9 and the reference is "A1", the WHERE part is "Spir.[EquipmSuppl] IN (4,9) AND
    // Spir.[SupplRef] LIKE ?" with "*A1*" bound.
    Conditions conditions;
    if (!AddCompanyCondition(db, conditions, criteria.spirSupplier, QStringLiteral("Spir.[EquipmSuppl]"),
                             QStringLiteral("Search results in too many Equipment Suppliernames ("), result))
        return;
    conditions.contains(QStringLiteral("Spir.[SupplRef]"), criteria.spirSupplRef);
    conditions.contains(QStringLiteral("Spir.[SpirDescrip]"), criteria.spirDescription);
    // The requisition and purchase-order boxes restrict nothing.
    if (conditions.isEmpty())
        return;

    // The inner join leaves out a SPIR whose code names no project. Unlike the equipment search,
    // this one covers the SPIRs of all projects.
    db::Recordset hits =
        db.openRecordset(QStringLiteral("SELECT Spir.*, Project.PROJECTNAME FROM Project INNER JOIN Spir ON "
                                        "Project.PROJECTCODE = Spir.ProjectCode WHERE ") +
                             conditions.where(),
                         conditions.params);
    if (hits.eof()) {
        NoMatch(result);
        return;
    }
    // Eight headings, eight widths, eight columns in the INSERT and eight values in the lambda go
    // together by position. Column 0 holds the SPIRID and is hidden by its width of 0.
    SetUpResultGrid(result,
                    {QStringLiteral(" "), QStringLiteral("Description"), QStringLiteral("Eqpt. Suppl."),
                     QStringLiteral("Suppl. Ref"), QStringLiteral("Date submitted"), QStringLiteral("Revision"),
                     QStringLiteral("Purch.Order No."), QStringLiteral("Project name")},
                    {0, 1750, 2450, 1300, 1000, 700, 1750, 1750});
    ListAndStore(db, hits, result,
                 QStringLiteral("INSERT INTO TEMP_REPORT_6 ([SPIRID], [SPIRDESCRIP], [Name], [SupplRef], "
                                "[SubmitDateSuppl], [LastRevision], [Purchaseorder], [Projectname]) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 [&db](const db::Recordset& hit) -> QVariantList {
                     // Spir holds the id of the supplier, so the name is looked up hit by hit; an
                     // id without a company gives an empty cell instead of dropping the hit, as an
                     // inner join would.
                     return {hit.field(QStringLiteral("SPIRID")),
                             hit.field(QStringLiteral("SPIRDESCRIP")),
                             CompanyNameOrEmpty(db, hit.field(QStringLiteral("EquipmSuppl"))),
                             hit.field(QStringLiteral("SupplRef")),
                             hit.field(QStringLiteral("SubmitDateSuppl")),
                             hit.field(QStringLiteral("LastRevision")),
                             hit.field(QStringLiteral("Purchaseorder")),
                             hit.field(QStringLiteral("Projectname"))};
                 });
}

// --- Equipment ---------------------------------------------------------------------------------

void SearchEquipment(db::Database& db, const SearchCriteria& criteria, SearchResult& result)
{
    // The order of the additions below matters: values are bound by position, so the pattern of
    // the model box comes before that of the tag box, and the project code comes last.
    Conditions conditions;
    if (!AddCompanyCondition(db, conditions, criteria.equipManufacturer, QStringLiteral("SpirEquip.[EquipManuf]"),
                             QStringLiteral("Search returned too many Equipment Manufacturernames ("), result))
        return;
    if (!criteria.equipModel.isEmpty()) {
        // The description, model and type of the equipment, or the serial number of the unit.
        conditions.texts << QStringLiteral("(SpirEquip.[EquipOrderRef] LIKE ? OR SpirEquip.[EquipType] LIKE ? OR "
                                           "SpirEquip.[EquipModel] LIKE ? OR SerialSpirEquip.[SerialNumber] LIKE ?)");
        // One box searches four fields, and each placeholder takes a value of its own, so the same
        // pattern is bound four times.
        const QString pattern = Anywhere(criteria.equipModel);
        conditions.params << pattern << pattern << pattern << pattern;
    }
    conditions.contains(QStringLiteral("SerialSpirEquip.[TagNumber]"), criteria.equipTag);
    // The functional-location box restricts nothing.
    if (conditions.isEmpty())
        return;
    // The current project by its code: the session's project name is that of the database's first
    // project row, which in a supplier's database is not the project its SPIRs belong to.
    conditions.texts << QStringLiteral("Spir.ProjectCode = ?");
    // Added after the isEmpty test on purpose of order: placed before it, this condition would
    // make an empty search look restricted and list the whole project.
    conditions.params << criteria.projectCode;

    // The join gives one hit per serial-number record: an equipment with three such records
    // appears three times under the same SpirEquipID, and one without a record is not found.
    db::Recordset hits = db.openRecordset(
        QStringLiteral("SELECT Spir.[purchaseorder] AS purchaseorder, Project.[projectname] AS projectname, "
                       "SpirEquip.[SpirEquipID] AS SpirEquipID, SpirEquip.[EquipManuf] AS EquipManuf, "
                       "SpirEquip.[EquipModel] AS EquipModel, SpirEquip.[EquipType] AS EquipType, "
                       "SpirEquip.[NumberUnits] AS NumberUnits, SerialSpirEquip.[SerialNumber] AS SerialNumber, "
                       "SerialSpirEquip.[TagNumber] AS TagNumber "
                       "FROM Project INNER JOIN (Spir INNER JOIN (SpirEquip INNER JOIN SerialSpirEquip ON "
                       "SpirEquip.SPIREQUIPID = SerialSpirEquip.SpirEquipID) ON Spir.SPIRID = SpirEquip.SpirId) "
                       "ON Project.PROJECTCODE = Spir.ProjectCode WHERE ") +
            conditions.where(),
        conditions.params);
    if (hits.eof()) {
        NoMatch(result);
        return;
    }
    // The key in column 0 and the project name in column 8 are carried in the rows but hidden by
    // their width of 0.
    SetUpResultGrid(result,
                    {QStringLiteral(" "), QStringLiteral("Eqpt. Manufacturer"), QStringLiteral("Eqpt. Description"),
                     QStringLiteral("Model/Type no."), QStringLiteral("No. of units"), QStringLiteral("Serial no."),
                     QStringLiteral("Tag no."), QStringLiteral("Purch.Order No."), QString()},
                    {0, 1500, 2000, 1600, 900, 1350, 1350, 1350, 0});
    ListAndStore(
        db, hits, result,
        QStringLiteral("INSERT INTO TEMP_REPORT_7 ([SPIREQUIPID], [Name], [EQUIPMODEL], [EQUIPTYPE], "
                       "[NumberUnits], [SerialNumber], [TagNumber], [Purchaseorder], [Projectname]) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        [&db](const db::Recordset& hit) -> QVariantList {
            return {hit.field(QStringLiteral("SpirEquipID")), CompanyNameOrEmpty(db, hit.field(QStringLiteral("EquipManuf"))),
                    hit.field(QStringLiteral("EquipModel")),  hit.field(QStringLiteral("EquipType")),
                    hit.field(QStringLiteral("NumberUnits")), hit.field(QStringLiteral("SerialNumber")),
                    hit.field(QStringLiteral("TagNumber")),   hit.field(QStringLiteral("purchaseorder")),
                    hit.field(QStringLiteral("projectname"))};
        });
}

// --- Spare parts -------------------------------------------------------------------------------

namespace {

// The statements a spare-part search runs for each hit, each prepared once for the search: a search
// runs them for every one of up to thousands of hits.
class SparePartHitWriter {
public:
    explicit SparePartHitWriter(db::Database& db) : m_run(db) {}

    // Stores one Temp_Report_8 row per use of the hit's part on an equipment of the hit's SPIR.
    void write(const SparePartHit& hit)
    {
        // A Null id saves the query; an id that names no company also ends in the empty text, so
        // the hit is kept either way.
        const QString company = IsNull(hit.companyId)
                                    ? QString()
                                    : m_run("SELECT Name FROM COMPANY WHERE COMPANYID = ?")
                                          .bind(1, hit.companyId)
                                          .first([](const db::Statement& row) { return NullToString(row.value(0)); })
                                          .value_or(QString());
        // The uses are read to the end into memory before the quantity is computed and the rows
        // are inserted, so this read is finished when the other statements run.
        std::vector<std::pair<QVariant, QVariant>> uses;
        m_run("SELECT SPARESPIREQUIP.SpareSpirEquipID, SPIREQUIP.EquipModel FROM SPARESPIREQUIP INNER JOIN "
              "SPIREQUIP ON SPARESPIREQUIP.SPIREQUIPID = SPIREQUIP.SPIREQUIPID "
              "WHERE SPARESPIREQUIP.SparePartID = ? AND SPIREQUIP.SPIRID = ?")
            .bind(1, hit.sparePartId)
            .bind(2, hit.spirId)
            .rows([&](const db::Statement& row) { uses.emplace_back(row.value(0), row.value(1)); });
        // A part that is on a SPIR line but on none of the SPIR's equipment gets no row, and so
        // does not show up in the list.
        if (uses.empty())
            return;
        // The quantity depends on the hit alone: every use of the hit carries the same.
        const qint32 quantity =
            installedQuantity(NullToString(hit.projectCode), runtime::CLng(hit.sparePartId), runtime::CLng(hit.spirId));
        db::Statement& insert =
            m_run("INSERT INTO TEMP_REPORT_8 ([PROJECTCODE], [SpareSPIREQUIPID], [EQUIPMODEL], [SPIRDescrip], "
                  "[supplOrderNumb], [Name], [ManufactOrderNo], [Manufact], [SpareDescr], [SupplPrice], "
                  "[Purchaseorder], [SPAREPARTID], [SPIRID], [QuantPur]) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& [use, model] : uses) {
            const QVariantList values = StoredValues({hit.projectCode, use, model, hit.spirDescrip, hit.supplOrderNumb,
                                                      company, hit.manufactOrderNo, hit.manufact, hit.spareDescr,
                                                      hit.supplPrice, hit.purchaseOrder, hit.sparePartId, hit.spirId});
            // Placeholders count from 1. The thirteen values take 1 to 13 as stored text, and the
            // quantity follows at 14 as a number.
            for (int i = 0; i < values.size(); ++i)
                insert.bind(i + 1, values[i]);
            insert.bind(int(values.size()) + 1, quantity).execute();
        }
    }

    // The pieces of the part built into the equipment of the SPIR (see GetInstalledQuantity).
    qint32 installedQuantity(const QString& projectCode, qint32 sparePartId, qint32 spirId)
    {
        std::vector<std::pair<QVariant, QVariant>> lines; // equipment, pieces on it
        // The joins demand that the supplier record named by the SPIR line exists and belongs to
        // the same part; otherwise the part contributes no pieces.
        m_run("SELECT SpirEquip.SpirEquipID, SPARESPIREQUIP.NoPartsEquip FROM ((((Spir INNER JOIN SpirSpare "
              "ON Spir.SPIRID = SpirSpare.SpirID) INNER JOIN SparePart ON SparePart.SparePartID = "
              "SpirSpare.SparePartID) INNER JOIN SpareSuppl ON SpareSuppl.SpareSupplID = "
              "SpirSpare.SupplierID AND SparePart.SparePartID = SpareSuppl.SparePartID) INNER JOIN "
              "SpirEquip ON Spir.SPIRID = SpirEquip.SpirId) INNER JOIN SpareSpirEquip ON "
              "SpirEquip.SPIREQUIPID = SpareSpirEquip.SpirEquipId AND SparePart.SparePartID = "
              "SpareSpirEquip.SparePartID WHERE Spir.ProjectCode = ? AND SparePart.SparePartID = ? "
              "AND SpirEquip.SPIRID = ?")
            .bindAll(projectCode, sparePartId, spirId)
            .rows([&](const db::Statement& row) { lines.emplace_back(row.value(0), row.value(1)); });
        db::Statement& equipment =
            m_run("SELECT SPIREQUIPID, NumberUnits, ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = ?");
        // A line counts its pieces times the units of its equipment and of the equipment above it.
        // With 2 pieces on an equipment of 3 units under a parent of 4 units, n goes 2, 6, 24. A
        // second line of 5 pieces on a main equipment of 1 unit adds 5, which makes 29.
        qint64 total = 0;
        for (const auto& [firstEquipment, pieces] : lines) {
            qint32 n = runtime::CLng(pieces);
            QVariant equipmentId = firstEquipment;
            // Climbs to the main equipment; a chain that comes round to an equipment met before ends there.
            QSet<qint64> visited;
            for (;;) {
                const auto row = equipment.bind(1, equipmentId).first([](const db::Statement& found) {
                    return std::array<QVariant, 3>{found.value(0), found.value(1), found.value(2)};
                });
                // An equipment id without a row, such as a parent that no longer exists, ends the
                // count with an error instead of a quantity that is too low. In a search RunSearch
                // catches it; a direct call of GetInstalledQuantity passes it on.
                if (!row)
                    throw db::Error(db::err::NoCurrentRecord, db::errorText(db::err::NoCurrentRecord));
                const auto& [self, units, parent] = *row;
                // The product is formed as a double because two large whole numbers could exceed
                // qint32. It becomes a whole number again at each level, not once at the top,
                // which matters when units has decimals.
                n = runtime::CLng(double(n) * runtime::StoredDbl(units));
                // The equipment enters the set before its parent is tested. If 7 lies under 9 and
                // 9 under 7, the climb from 7 multiplies the units of 7 and of 9 once and stops at
                // 9.
                visited.insert(self.toLongLong());
                if (IsNull(parent) || parent.toLongLong() == self.toLongLong() || visited.contains(parent.toLongLong()))
                    break;
                equipmentId = parent;
            }
            // The sum is kept in 64 bits so that the range test sees the true value: 2000000000
            // plus 500000000 is 2500000000, above the qint32 maximum of 2147483647, and raises the
            // overflow error instead of wrapping.
            total += n;
            if (total > std::numeric_limits<qint32>::max() || total < std::numeric_limits<qint32>::min())
                throw runtime::Error(runtime::Error::Overflow);
        }
        return qint32(total);
    }

private:
    db::PreparedStatements m_run;
};

} // namespace

void SearchSpareParts(db::Database& db, const SearchCriteria& criteria, SearchResult& result)
{
    Conditions conditions;
    const QString tooMany = QStringLiteral("Search results in too many occurrences ");
    if (!criteria.partNo.isEmpty()) {
        // The part number of the original manufacturer or of the line's supplier record begins with the key.
        const QString key = CleanCode(criteria.partNo) + QLatin1Char('*');
        // The key is cleaned because it is compared with the Clean columns, and the asterisk is
        // added after the cleaning. A part on several SPIR lines comes back once per line; a
        // repeated id is harmless in the IN list but counts towards MaxPreQueryRows.
        const auto ids = PreQueryIds(
            db,
            QStringLiteral(
                "SELECT SparePart.SparePartID AS SparePartID FROM Company INNER JOIN ((SparePart INNER JOIN SpareSuppl "
                "ON SparePart.SparePartID = SpareSuppl.SparePartID) INNER JOIN SpirSpare ON "
                "(SpareSuppl.SpareSupplID = SpirSpare.SupplierID) AND (SparePart.SparePartID = "
                "SpirSpare.SparePartID)) ON Company.COMPANYID = SpareSuppl.CompanyID WHERE "
                "SparePart.ManufactOrderNoClean LIKE ? OR SpareSuppl.SupplOrderNumbClean LIKE ?"),
            {key, key}, QStringLiteral("SparePartID"), tooMany + QLatin1Char('('),
            QStringLiteral("), respecify the searchcriteria"), result);
        if (!ids)
            return;
        conditions.texts << QStringLiteral("SparePart.[SparePartID] IN (") + IdList(*ids) + QLatin1Char(')');
    }
    // The manufacturer name goes before partAdvArtNo: when both are filled, the else branch is
    // skipped and the article number does not restrict the search.
    if (!criteria.partManufName.isEmpty()) {
        // Parts on a SPIR line that have a supplier record of a company, or an original manufacturer,
        // whose name begins with the text.
        conditions.texts << QStringLiteral(
            "SparePart.[SparePartID] IN (SELECT DISTINCT SparePart.SparePartID FROM Company INNER JOIN (Spir "
            "INNER JOIN ((SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) "
            "INNER JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID) ON Spir.SPIRID = "
            "SpirSpare.SpirID) ON Company.COMPANYID = SpareSuppl.CompanyID WHERE Company.NAME LIKE ? OR "
            "SparePart.Manufact LIKE ?)");
        // The subquery has two placeholders, so the pattern is bound twice, and right here, before
        // contains adds further values. As the ids stay inside the statement, MaxPreQueryRows does
        // not apply to this criterion.
        const QString pattern = AtStart(criteria.partManufName);
        conditions.params << pattern << pattern;
    } else if (!criteria.partAdvArtNo.isEmpty()) {
        // The cleaned text may stand anywhere in AdvArtNo, whereas the part number above has to
        // match from the start.
        const auto ids = PreQueryIds(db, QStringLiteral("SELECT SparePartID FROM SPAREPART WHERE AdvArtNo LIKE ?"),
                                     {Anywhere(CleanCode(criteria.partAdvArtNo))}, QStringLiteral("SparePartID"),
                                     tooMany, QStringLiteral(", respecify the searchcriteria"), result);
        if (!ids)
            return;
        conditions.texts << QStringLiteral("SparePart.[SparePartID] IN (") + IdList(*ids) + QLatin1Char(')');
    }
    conditions.contains(QStringLiteral("SparePart.[SpareDescr]"), criteria.partDescription);
    // A part without a material group has a Null description after the LEFT JOIN, and LIKE does
    // not accept Null. Such parts therefore drop out once this criterion is given.
    conditions.contains(QStringLiteral("Material.[DESCRIPTION]"), criteria.partMaterialGroup);
    conditions.contains(QStringLiteral("SparePart.[UserDef2]"), criteria.partUserDefined2);
    // Without a condition the statement below would end in a bare WHERE.
    if (conditions.isEmpty())
        return;

    // Each hit is a SPIR line with its part and the line's own supplier record; parts without a
    // material group are hits too.
    db::Recordset hits = db.openRecordset(
        QStringLiteral(
            "SELECT Spir.PurchaseOrder AS PurchaseOrder, Project.PROJECTCODE AS PROJECTCODE, Spir.SPIRID AS SPIRID, "
            "Spir.SPIRDESCRIP AS SPIRDESCRIP, SparePart.SpareDescr AS SpareDescr, "
            "SparePart.ManufactOrderNo AS ManufactOrderNo, SpareSuppl.SupplOrderNumb AS SupplOrderNumb, "
            "SpareSuppl.SupplPrice AS SupplPrice, SparePart.SparePartID AS SparePartID, "
            "SpareSuppl.CompanyID AS CompanyID, SparePart.Manufact AS Manufact "
            "FROM (Project INNER JOIN Spir ON Project.PROJECTCODE = Spir.ProjectCode) "
            "INNER JOIN (((SparePart LEFT JOIN Material ON Material.GROUPCODE = SparePart.Material) "
            "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) "
            "INNER JOIN SpirSpare ON (SpareSuppl.SpareSupplID = SpirSpare.SupplierID) "
            "AND (SparePart.SparePartID = SpirSpare.SparePartID)) ON Spir.SPIRID = SpirSpare.SpirID "
            "WHERE ") +
            conditions.where(),
        conditions.params);
    // The hits are written out in full before anything is listed. The row limit applies to the
    // listing further down, so Temp_Report_8 can hold more rows than the grid shows, unlike the
    // tables filled by ListAndStore.
    SparePartHitWriter writer(db);
    for (; !hits.eof(); hits.moveNext()) {
        // The values are matched to the members of SparePartHit by position, so their order here
        // has to follow the order of its declaration.
        writer.write(SparePartHit{
            hits.field(QStringLiteral("PROJECTCODE")),
            hits.field(QStringLiteral("SPIRID")),
            hits.field(QStringLiteral("SPIRDESCRIP")),
            hits.field(QStringLiteral("PurchaseOrder")),
            hits.field(QStringLiteral("SparePartID")),
            hits.field(QStringLiteral("SpareDescr")),
            hits.field(QStringLiteral("ManufactOrderNo")),
            hits.field(QStringLiteral("Manufact")),
            hits.field(QStringLiteral("SupplOrderNumb")),
            hits.field(QStringLiteral("SupplPrice")),
            hits.field(QStringLiteral("CompanyID")),
        });
    }

    // The table is read without a condition and relies on ClearSearchTables having run. One hit
    // can give several rows here, one per equipment that uses the part.
    db::Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM TEMP_REPORT_8"));
    SetUpResultGrid(result,
                    {QStringLiteral(" "), QStringLiteral("Equipment"), QStringLiteral("SPIR"),
                     QStringLiteral("Eq. manuf. part no."), QStringLiteral("Eq. manuf. name"),
                     QStringLiteral("Org. manuf. no."), QStringLiteral("Org manuf. name"),
                     QStringLiteral("Description"), QStringLiteral("Unit price"), QStringLiteral("Purch.Order No."),
                     QString(), QStringLiteral("Quantity installed")},
                    {0, 1500, 1500, 1500, 1400, 1500, 1400, 1300, 850, 1000, 0, 1300});
    // The headings are already set at this point, so a spare-part search without hits still
    // returns them, while the other two kinds return none.
    if (rows.eof()) {
        NoMatch(result);
        return;
    }
    // These nine fields fill columns 1 to 9 in the order of the headings. With the key in front
    // and the empty hidden column and the quantity behind, a row has 12 values, as many as there
    // are headings and widths.
    static const char* const shown[] = {"EQUIPMODEL", "SPIRDescrip",     "supplOrderNumb",
                                        "Name",       "ManufactOrderNo", "Manufact",
                                        "SpareDescr", "SupplPrice",      "Purchaseorder"};
    int count = 0;
    bool stop = false;
    for (; !rows.eof() && !stop; rows.moveNext()) {
        stop = ReachedRowLimit(count, result);
        QVariantList values{rows.field(QStringLiteral("SpareSPIREQUIPID"))};
        // The price was stored as text in the point form and is turned back into the user's form;
        // the other fields are shown as stored.
        for (const char* name : shown)
            values << (qstrcmp(name, "SupplPrice") == 0 ? Shown(rows.field(QLatin1String(name)))
                                                        : rows.field(QLatin1String(name)));
        values << QString() << rows.field(QStringLiteral("QuantPur"));
        result.rows.append(values);
    }
}

// Prepares its statements for this one hit. A loop over many hits should keep one
// SparePartHitWriter, as SearchSpareParts does.
void WriteSparePartHitRows(db::Database& db, const SparePartHit& hit)
{
    SparePartHitWriter(db).write(hit);
}

// The project code has to be that of the SPIR: with another code the query finds no line and the
// result is 0. A missing equipment row or a total beyond qint32 raises an error.
qint32 GetInstalledQuantity(db::Database& db, const QString& projectCode, qint32 sparePartId, qint32 spirId)
{
    return SparePartHitWriter(db).installedQuantity(projectCode, sparePartId, spirId);
}

// --- Hits in the overview ----------------------------------------------------------------------

std::optional<qint32> SpirOfSearchHit(db::Database& db, SearchKind kind, qint32 key)
{
    // The key is what the search put into column 0 of the hit: the SpirEquipID for equipment, the
    // SpareSpirEquipID for a spare part. A SPIR hit needs no lookup, since its key is the SPIRID
    // itself, and gets no value here.
    QString sql;
    if (kind == SearchKind::Equipment)
        sql = QStringLiteral("SELECT SPIRID FROM SpirEquip WHERE SpirEquipId = ?");
    else if (kind == SearchKind::SparePart)
        sql = QStringLiteral("SELECT SpirEquip.SpirId FROM SpirEquip INNER JOIN SpareSpirEquip ON "
                             "SpirEquip.SPIREQUIPID = SpareSpirEquip.SpirEquipId WHERE "
                             "SpareSpirEquip.SpareSpirEquipID = ?");
    else
        return std::nullopt;
    const db::Recordset rs = db.openRecordset(sql, {key});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toInt();
}

// Turns a hit's key into the key of its node in the overview. For a spare part the id names one
// use of the part on an equipment, not the part itself. The kind None gives a default key.
OverviewKey HitNodeKey(SearchKind kind, qint32 id)
{
    switch (kind) {
    case SearchKind::Spir: return {OverviewKey::Spir, id};
    case SearchKind::Equipment: return {OverviewKey::Equipment, id};
    case SearchKind::SparePart: return {OverviewKey::SparePartLine, id};
    case SearchKind::None: break;
    }
    return {};
}

} // namespace quorvel
