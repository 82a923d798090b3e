/*
 * Reads, checks and writes spare parts, their supplier records and their places on equipment, with
 * typed texts passed to the database as query parameters. A search goes from the find fields
 * through conditions and SQL to list rows, which can then be copied to the work table. Saving,
 * adding and deleting each come as a pair: functions that answer whether the step is allowed, and
 * a function that does it in a transaction without asking again, so callers must ask first. A
 * supplier record with SupplSpirID 0 is a catalogue record; another value binds it to that SPIR.
 * Nothing is kept between calls.
 */
#include "spareparts/SparePartStore.h"

#include "app/DateHelpers.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "records/Records.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

QString Text(const QVariant& value)
{
    return NullToString(value);
}

// A typed number in the user's locale; Null for an empty text.
QVariant UserNumber(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(runtime::CDbl(QVariant(text)));
}

// ReadArticleMask falls back on this mask when the database gives none.
const QString kDefaultArticleMask = QStringLiteral("###############");

// What every search reads of a supplier record, its part and its company.
const QString kSelectedColumns =
    QStringLiteral("SELECT DISTINCT Company.Name, SparePart.SparePartID, SparePart.AdvArtNo, "
                   "SpareSuppl.SpareSupplID, SpareSuppl.SupplOrderNumb, SparePart.SpareDescr, "
                   "SparePart.ManufactOrderNo, SparePart.Manufact, SpareSuppl.SupplSpirID, "
                   "SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Dubbele, "
                   "SpirSpare.Status, SpirSpare.SPIRID AS LineSpir, ");

} // namespace

// The article number counts for the manage list alone: with nothing else typed, the spare-part
// list still reports its criteria as empty.
bool SpareSearchCriteria::isEmpty(SpareListKind kind) const
{
    return partNumber.isEmpty() && description.isEmpty() && originalPartNumber.isEmpty() && manufacturer.isEmpty() &&
           supplier.isEmpty() && (kind == SpareListKind::SpareList || articleNumber.isEmpty());
}

// Each filled field adds one LIKE condition and one parameter, in the same order, because the
// placeholders are bound by position. With description "pump" and supplier "Ac", where becomes
// "SparePart.SpareDescr LIKE ? AND Company.Name LIKE ?", the parameters are "pump*" and "Ac*", and
// the sort column is 4. With no field filled, where stays empty.
SpareSearchConditions BuildSpareSearchConditions(SpareListKind kind, const SpareSearchCriteria& criteria)
{
    const bool manage = kind == SpareListKind::Manage;
    // The order of the entries fixes the sort column, as the place of an entry is taken as the
    // list column. The texts are references into criteria, which outlives this function's use of
    // them.
    const struct {
        const QString& text;
        const char* column;
        // Set when the column holds the form made by CleanCode, so that the typed text is brought
        // into that same form before the comparison. SaveSparePart fills ManufactOrderNoClean in
        // this way.
        bool clean;
    } fields[] = {
        {criteria.partNumber, "SpareSuppl.SupplOrderNumb", false},
        {criteria.description, "SparePart.SpareDescr", false},
        {criteria.originalPartNumber, manage ? "SparePart.ManufactOrderNoClean" : "SparePart.ManufactOrderNo", manage},
        {criteria.manufacturer, "SparePart.Manufact", false},
        {criteria.supplier, "Company.Name", false},
    };
    SpareSearchConditions result;
    QStringList conditions;
    int column = 0;
    for (const auto& field : fields) {
        if (!field.text.isEmpty()) {
            conditions << QString::fromLatin1(field.column) + QStringLiteral(" LIKE ?");
            // The asterisk is added after the cleaning, so CleanCode works on the typed text alone
            // and the search matches on the beginning of the column.
            result.params << QVariant(QString((field.clean ? CleanCode(field.text) : field.text) + QLatin1Char('*')));
            // A later filled field overwrites an earlier one, so the last filled field decides the
            // sort column.
            result.sortColumn = column;
        }
        // Empty fields are counted too: the number is the place of the field in the table above,
        // not the number of conditions so far.
        ++column;
    }
    result.where = conditions.join(QStringLiteral(" AND "));
    return result;
}

QString ReadArticleMask(db::Database& database)
{
    return StoredArticleMask(database).value_or(kDefaultArticleMask);
}

// Compares both keys in their cleaned form, as SaveSparePart stores them. When several parts share
// the keys, the one with the lowest id is taken; without a match the result is nullopt.
std::optional<qint32> FindPartByManufacturerKeys(db::Database& database, const QString& manufacturer,
                                                 const QString& manufacturerPartNo)
{
    const db::Recordset found = database.openRecordset(
        QStringLiteral("SELECT SparePartID FROM SparePart WHERE ManufactClean = ? AND ManufactOrderNoClean = ? "
                       "ORDER BY SparePartID"),
        {CleanCode(manufacturer), CleanCode(manufacturerPartNo)});
    if (found.eof())
        return std::nullopt;
    return found.field(0).toInt();
}

// The condition SupplSpirID = 0 leaves out the copies that AddPartToEquipment makes for a SPIR, so
// these cannot be mistaken for the catalogue record. Of several matches the lowest SpareSupplID
// wins.
std::optional<CatalogueSupplierRecord> FindCatalogueSupplierRecord(db::Database& database, qint32 companyId,
                                                                   const QString& supplierPartNo)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SpareSupplID, SparePartID, SupplOrderNumb, Currency, SupplDelivTime, SupplPrice "
                       "FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND CompanyID = ? AND SupplSpirID = 0 "
                       "ORDER BY SpareSupplID"),
        {CleanCode(supplierPartNo), companyId});
    if (rs.eof())
        return std::nullopt;
    // The values are taken by position, so the column order of the SELECT and the member order of
    // the struct must change together.
    return CatalogueSupplierRecord{rs.field(0).toInt(), rs.field(1).toInt(), rs.field(2),
                                   rs.field(3),         rs.field(4),         rs.field(5)};
}

QString CleanKey(const QString& text)
{
    return CleanCode(text);
}

// The caller must pass a where that is not empty, since it follows the word WHERE directly.
// SearchSpareParts reads the result by position: the shared columns are 0 to 14, SpirReference is
// 15 and OwnSpirID is 16. A new column therefore belongs at the end, or the reading must be
// renumbered.
QString SpareSearchSql(SpareListKind kind, const QString& where, bool showSupplRef)
{
    const bool manage = kind == SpareListKind::Manage;
    // The status comes from the SPIR line of the record's own SPIR (none for a catalogue record), the
    // reference from that SPIR.
    QString sql =
        kSelectedColumns +
        (manage ? QStringLiteral("OwnSpir.PurchaseOrder AS SpirReference, ")
                : QStringLiteral("OwnSpir.SupplRef AS SpirReference, ")) +
        QStringLiteral("OwnSpir.SPIRID AS OwnSpirID "
                       "FROM SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
                       "INNER JOIN Company ON Company.CompanyID = SpareSuppl.CompanyID "
                       "LEFT JOIN Spir AS OwnSpir ON OwnSpir.SPIRID = SpareSuppl.SupplSpirID ");
    // The manage list finds the SPIR line through the supplier record that the line names; the
    // spare-part list finds it through the SPIR and the part together. Both are left joins, so a
    // record without a line still gives a row, with Null in the line's columns.
    if (manage)
        sql += QStringLiteral("LEFT JOIN SpirSpare ON SpirSpare.SupplierID = SpareSuppl.SpareSupplID ");
    else
        sql += QStringLiteral("LEFT JOIN SpirSpare ON SpirSpare.SPIRID = SpareSuppl.SupplSpirID "
                              "AND SpirSpare.SparePartID = SpareSuppl.SparePartID ");
    sql += QStringLiteral("WHERE ") + where;
    // Without supplier references the spare-part list is limited to catalogue records. The
    // condition can simply be appended because BuildSpareSearchConditions joins its own conditions
    // with AND; an OR in where would need brackets here.
    if (!manage && !showSupplRef)
        sql += QStringLiteral(" AND SpareSuppl.SupplSpirID = 0");
    sql += QStringLiteral(" ORDER BY SpareSuppl.SupplOrderNumb ASC");
    // One row more than the limit is asked for, so that a result of SpareListLimit + 1 rows shows
    // that there are more matches than the limit. The manage list has no limit.
    if (!manage)
        sql += QStringLiteral(" LIMIT %1").arg(SpareListLimit + 1);
    return sql;
}

// Runs the search and turns the records into list rows, in the order of the query. No conditions
// means no rows, not the whole catalogue.
std::vector<SpareListRow> SearchSpareParts(db::Database& database, SpareListKind kind,
                                           const SpareSearchCriteria& criteria, bool showSupplRef)
{
    const SpareSearchConditions conditions = BuildSpareSearchConditions(kind, criteria);
    std::vector<SpareListRow> rows;
    // Without this return the statement would have no condition after WHERE and could not run.
    if (conditions.where.isEmpty())
        return rows;
    const QString sql = SpareSearchSql(kind, conditions.where, showSupplRef);
    const bool manage = kind == SpareListKind::Manage;
    // The mask is the same for the whole result, so it is read once before the loop.
    const QString mask = ReadArticleMask(database);
    db::Recordset rs = database.openRecordset(sql, conditions.params);
    for (; !rs.eof(); rs.moveNext()) {
        SpareListRow row;
        row.companyName = Text(rs.field(0));
        row.sparePartId = rs.field(1).toInt();
        row.articleNumber = FormatArticleNo(Text(rs.field(2)), mask);
        row.spareSupplId = rs.field(3).toInt();
        row.supplOrderNumb = Text(rs.field(4));
        row.spareDescr = Text(rs.field(5));
        row.manufactOrderNo = Text(rs.field(6));
        row.manufact = Text(rs.field(7));
        row.supplSpirId = rs.field(8).toInt();
        // A SPIR-bound record without its SPIR line lists in the manage list like a line without
        // quantities; the spare-part list shows it as a catalogue record.
        const bool hasLine = !IsNull(rs.field(14));
        if (row.supplSpirId == 0 || (!manage && !hasLine))
            row.iconKey = QStringLiteral("SPAREPART");
        else
            row.iconKey = GetSparePartImageKey(true, rs.field(12).toInt() != 0, Text(rs.field(10)), Text(rs.field(9)),
                                               Text(rs.field(11)), QString(), QString(), rs.field(13).toInt() != 0);
        // This is the SPIR's purchase order in the manage list and its supplier reference in the
        // spare-part list; SpareSearchSql gives both the same column name and place.
        row.spirReference = Text(rs.field(15));
        // Tells a SPIR with an empty reference from a record that has no SPIR. It looks at the
        // joined SPIR itself, not at the SPIR line, which may be missing while the SPIR exists.
        row.spirFound = !IsNull(rs.field(16));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Opens no transaction itself. WriteSearchResult calls it inside its own, so that the emptying and
// the refilling of the work table are committed together.
void ClearSearchResult(db::Database& database)
{
    database.execute(QStringLiteral("DELETE FROM [Temp_Report_9]"), true);
}

// Replaces the contents of the work table with the first count rows, or with the whole result when
// count is negative. With no rows or a count of 0 the table ends up empty, so an earlier result
// does not stay behind.
void WriteSearchResult(db::Workspace& workspace, SpareListKind kind, const std::vector<SpareListRow>& rows, int count)
{
    db::Database& database = *workspace.database();
    db::TransactionGuard transaction(workspace);
    const bool manage = kind == SpareListKind::Manage;
    const QString insert =
        manage ? QStringLiteral("INSERT INTO TEMP_REPORT_9 ([Eqpt Mfr part no], [Article number], [Description], "
                                "[Original part no], [Original Manufacturer], [Equipment Manufacturer], "
                                "[Eqpt Purch Order]) VALUES (?, ?, ?, ?, ?, ?, ?)")
               : QStringLiteral("INSERT INTO TEMP_REPORT_9 ([Eqpt Mfr part no], [Article number], [Description], "
                                "[Original part no], [Original Manufacturer], [Equipment Manufacturer]) "
                                "VALUES (?, ?, ?, ?, ?, ?)");
    // With 5 rows, a count of 3 writes 3, a count of 9 writes 5 and a count of -1 writes 5.
    const size_t n = count < 0 ? rows.size() : std::min(rows.size(), size_t(count));
    ClearSearchResult(database);
    for (size_t i = 0; i < n; ++i) {
        const SpareListRow& row = rows[i];
        // These six values must keep the order of the column names in both INSERT statements; the
        // manage list adds its seventh below.
        QVariantList values{row.supplOrderNumb,  row.articleNumber, row.spareDescr,
                            row.manufactOrderNo, row.manufact,      row.companyName};
        // A row whose SPIR was not found gets a single space as its purchase order, while a SPIR
        // that has no purchase order gives an empty text.
        if (manage)
            values << (row.spirFound ? row.spirReference : QStringLiteral(" "));
        database.execute(insert, values);
    }
    transaction.commit();
}

// ---- Checks and save --------------------------------------------------------------------------

QString SparePartCheck::message() const
{
    // Puts each problem on its own line below the lead and ends with a line break, so a caller can
    // add more text directly after it.
    return FieldsRequiredLead + QLatin1Char('\n') + problems.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Collects the problems of the whole input instead of stopping at the first. The fields are
// checked from last to first and each problem is put in front, so the list reads from first to
// last and the focus ends on the problem at the top. If currency and description are both empty,
// the list is "Description", "Currency" and the focus is Description. A new check must be placed
// with this reversed order in mind.
SparePartCheck CheckSparePart(db::Database& database, const SparePartInput& input)
{
    SparePartCheck check;
    // The focus is overwritten at each call, so it belongs to the problem added last, which is
    // also the first in the list.
    auto fail = [&](const QString& problem, SparePartField field) {
        check.problems.prepend(problem);
        check.focus = field;
    };
    auto numeric = [](const QString& text) { return !text.isEmpty() && runtime::IsNumeric(QVariant(text)); };

    // The number is converted only after the numeric test has passed, as the right side of the or
    // is skipped otherwise. A delivery time of 0 is accepted; an empty text and -1 are not.
    if (!numeric(input.deliveryTime) || runtime::CDbl(QVariant(input.deliveryTime)) < 0)
        fail(QStringLiteral("Delivery time"), SparePartField::DeliveryTime);
    if (input.currency.isEmpty())
        fail(QStringLiteral("Currency"), SparePartField::Currency);
    // The chain gives at most one problem about the price, and its last branch converts a text
    // already known to be numeric.
    if (!numeric(input.unitPrice))
        fail(QStringLiteral("Unit Price"), SparePartField::UnitPrice);
    else if (input.unitPrice == QStringLiteral("0"))
        fail(QStringLiteral("Unit price"), SparePartField::UnitPrice);
    else if (runtime::CDbl(QVariant(input.unitPrice)) < 0)
        fail(QStringLiteral("invalid unit price"), SparePartField::UnitPrice);
    if (input.unitOfMeasure.isEmpty())
        fail(QStringLiteral("Unit of measure"), SparePartField::UnitOfMeasure);
    if (input.description.isEmpty())
        fail(QStringLiteral("Description"), SparePartField::Description);
    // Original manufacturer and original part number must be given together or both left empty. A
    // number without a name is reported here, a name without a number in the next check. A name of
    // 30 characters passes and one of 31 is too long.
    if (!input.origPartNo.isEmpty() && input.origManuf.isEmpty())
        fail(QStringLiteral("Original manufacturer name"), SparePartField::OrigManuf);
    else if (input.origManuf.size() > 30)
        fail(QStringLiteral("Original manufacturer name too long"), SparePartField::OrigManuf);
    if (!input.origManuf.isEmpty() && input.origPartNo.isEmpty())
        fail(QStringLiteral("Original manufacturer part number"), SparePartField::OrigPartNo);
    if (input.equipManuName.isEmpty())
        fail(QStringLiteral("Equipment manufacturer name"), SparePartField::EquipManuName);
    if (input.equipManuPartNo.isEmpty())
        fail(QStringLiteral("Equipment manufacturer part number"), SparePartField::EquipManuPartNo);

    // Used by both checks on the part number below. The typed number is compared in the form given
    // by SqlStoredText, which is also the form that SaveSparePart writes.
    const QString byPartNumber = QStringLiteral("SELECT * FROM SPARESUPPL WHERE SUPPLORDERNUMB = ?");
    // A new part may not repeat a part number that the same company already has. The database
    // checks come after the field checks, so their problems stand at the top of the list.
    if (input.mode == SparePartMode::New) {
        for (db::Recordset rs = database.openRecordset(byPartNumber, {SqlStoredText(input.equipManuPartNo)}); !rs.eof();
             rs.moveNext()) {
            if (rs[QStringLiteral("COMPANYID")].toInt() == input.companyId) {
                fail(QStringLiteral("Manufacturer name and part number already exists"),
                     SparePartField::EquipManuPartNo);
                break;
            }
        }
        // Looks for another part with the same original number and manufacturer. The number is
        // matched by the query, the name here with both sides in upper case, so "Acme" and "ACME"
        // count as the same.
        if (!input.origManuf.isEmpty()) {
            for (db::Recordset rs =
                     database.openRecordset(QStringLiteral("SELECT * FROM SPAREPART WHERE MANUFACTORDERNO = ?"),
                                            {SqlStoredText(input.origPartNo)});
                 !rs.eof(); rs.moveNext()) {
                if (Text(rs[QStringLiteral("Manufact")]).toUpper() == SqlStoredText(input.origManuf).toUpper()) {
                    fail(QStringLiteral("Original manufacturer name and part number already exists"),
                         SparePartField::OrigPartNo);
                    break;
                }
            }
        }
    }
    // Here the company does not matter: a supplier record with this number that belongs to another
    // part is enough to refuse it. The part's own records are passed over, so an Edit can keep its
    // number. For a new part this check comes on top of the one above, and one duplicate can give
    // both problems. An edit from the manage list skips it.
    if (input.mode != SparePartMode::EditFromManage) {
        const qint32 ownId = input.sparePartId.toInt();
        for (db::Recordset rs = database.openRecordset(byPartNumber, {SqlStoredText(input.equipManuPartNo)}); !rs.eof();
             rs.moveNext()) {
            if (rs[QStringLiteral("SparePartID")].toInt() != ownId) {
                fail(QStringLiteral("Part number already exists"), SparePartField::EquipManuPartNo);
                break;
            }
        }
    }
    return check;
}

// Counts a week as 7 days and a month as 30, so 6 "Weeks" give 42 and 2 "Months" give 60. Another
// type leaves the number as it is, taken as days.
double LeadTimeDays(double deliveryTime, const QString& leadTimeType)
{
    if (leadTimeType == QStringLiteral("Weeks"))
        return deliveryTime * 7;
    if (leadTimeType == QStringLiteral("Months"))
        return deliveryTime * 30;
    return deliveryTime;
}

// A blank text gives Null, which clears the date; a text that cannot be read as a date raises a
// type mismatch. SaveSparePart calls this after its first updates, so the error leaves that
// function before its commit.
QVariant ParseUserDate(const QString& text)
{
    if (runtime::Trim(text).isEmpty())
        return {};
    const std::optional<QDate> date = runtime::ReadShortDate(text);
    if (!date)
        throw runtime::Error(runtime::Error::TypeMismatch);
    return *date;
}

// Writes the part and its supplier data in one transaction. New inserts one row in each table,
// Edit updates the part and its supplier data, and an edit from the manage list leaves price,
// date, delivery and currency alone. The result is false only when no new id could be had, and
// then nothing has been written. CheckSparePart is not called from here.
bool SaveSparePart(db::Database& database, db::Workspace& workspace, const SparePartInput& input)
{
    const bool isNew = input.mode == SparePartMode::New;
    const QVariant delivery = UserNumber(input.deliveryTime);
    // An empty delivery time stays Null as lead time too, instead of turning into 0 days.
    const QVariant leadTime =
        IsNull(delivery) ? QVariant() : QVariant(LeadTimeDays(delivery.toDouble(), input.leadTimeType));
    const QVariant price = UserNumber(input.unitPrice);
    const QString origManuf = SqlStoredText(input.origManuf);
    const QString partNo = SqlStoredText(input.equipManuPartNo);
    // The INSERT and the UPDATE of the part share these twelve values, so their column lists must
    // keep this order. The id stands before them in the INSERT and after them in the UPDATE, where
    // it belongs to the WHERE. The cleaned forms are made from the typed texts.
    const QVariantList partValues{SqlStoredText(input.description), origManuf,
                                  CleanCode(input.origManuf),       SqlStoredText(input.origPartNo),
                                  CleanCode(input.origPartNo),      SqlStoredText(input.unitOfMeasure),
                                  SqlStoredText(input.dimension),   SqlStoredText(input.hazardous),
                                  SqlStoredText(input.shelfLife),   SqlStoredText(input.userDef1),
                                  SqlStoredText(input.userDef2),    SqlStoredText(input.material)};

    qint32 partId = input.sparePartId.toInt();
    qint32 supplId = input.spareSupplId.toInt();
    if (isNew) {
        // Both ids are fetched before the transaction opens, and 0 means that none was given, so
        // the function can still return without having changed a part.
        partId = GetNextSparePartID();
        if (partId == 0)
            return false;
        supplId = GetNextSupplID();
        if (supplId == 0)
            return false;
    }
    db::TransactionGuard transaction(workspace);
    if (isNew) {
        database.execute(QStringLiteral("INSERT INTO SPAREPART (SPAREPARTID, SPAREDESCR, MANUFACT, MANUFACTCLEAN, "
                                        "MANUFACTORDERNO, MANUFACTORDERNOCLEAN, MEASURE, DIMENSION, HAZARDOUS, "
                                        "SHELFLIFE, USERDEF1, USERDEF2, SPAREPARTMATERIAL, MinimalStock, "
                                        "EmergencyStock) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)"),
                         QVariantList{partId} + partValues);
        // A new record is dated today; the date typed in the editor is used by Edit alone.
        // SUPPLSPAREID receives the part's id as text.
        database.execute(QStringLiteral("INSERT INTO SPARESUPPL (SparePartID, SupplPrice, SupplDate, SupplOrderNumb, "
                                        "SupplOrderNumbClean, CompanyID, SupplDelivTime, CURRENCY, LeadTimeType, "
                                        "LEADTIME, SUPPLSPAREID, SPARESUPPLID) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {partId, price, QDate::currentDate(), partNo, CleanCode(input.equipManuPartNo),
                          input.companyId, delivery, SqlStoredText(input.currency), SqlStoredText(input.leadTimeType),
                          leadTime, QString::number(partId), supplId});
    } else {
        database.execute(QStringLiteral("UPDATE SPAREPART SET [SPAREDESCR] = ?, [MANUFACT] = ?, [MANUFACTCLEAN] = ?, "
                                        "[MANUFACTORDERNO] = ?, [MANUFACTORDERNOCLEAN] = ?, [MEASURE] = ?, "
                                        "[DIMENSION] = ?, [HAZARDOUS] = ?, [SHELFLIFE] = ?, [USERDEF1] = ?, "
                                        "[USERDEF2] = ?, [SPAREPARTMATERIAL] = ? WHERE SPAREPARTID = ?"),
                         partValues + QVariantList{partId});
        // The WHERE names the part, not one supplier record, so the part number and company change
        // on all supplier records of the part. The price and delivery data below go to the one
        // record being edited.
        database.execute(QStringLiteral("UPDATE SPARESUPPL SET [SupplOrderNumb] = ?, [SupplOrderNumbClean] = ?, "
                                        "[CompanyID] = ? WHERE SPAREPARTID = ?"),
                         {partNo, CleanCode(input.equipManuPartNo), input.companyId, partId});
        if (input.mode == SparePartMode::Edit)
            database.execute(QStringLiteral("UPDATE SPARESUPPL SET [SupplPrice] = ?, [SupplDate] = ?, "
                                            "[SupplDelivTime] = ?, [CURRENCY] = ?, [LeadTimeType] = ?, [LEADTIME] = ? "
                                            "WHERE SPARESUPPLID = ?"),
                             {price, ParseUserDate(input.supplDate), delivery, SqlStoredText(input.currency),
                              SqlStoredText(input.leadTimeType), leadTime, supplId});
    }
    // Done before the commit, so the manufacturer is registered within the same transaction as the
    // part that names it.
    RegisterOriginalManufacturer(database, origManuf);
    transaction.commit();
    return true;
}

// Reads the company and the unit of measure separately, so a default company that is missing or
// has no name does not hide the unit. The two flags tell the caller which of the values were
// found.
NewPartDefaults ReadNewPartDefaults(db::Database& database)
{
    NewPartDefaults defaults;
    const db::Recordset company = database.openRecordset(
        QStringLiteral("SELECT Company.[name], Company.[CompanyID] FROM Company INNER JOIN Defaults "
                       "ON Defaults.[SupplierCompany] = Company.[CompanyID]"));
    if (!company.eof() && !IsNull(company.field(0))) {
        defaults.companyName = company.field(0).toString();
        defaults.hasCompany = true;
    }
    const db::Recordset row = database.openRecordset(QStringLiteral("SELECT UnitOfMeasure FROM Defaults"));
    if (!row.eof()) {
        defaults.hasDefaults = true;
        defaults.unitOfMeasure = row.field(0);
    }
    return defaults;
}

// The second value tells whether the first user-defined field has a label. Without a row in
// Defaults there is no result at all, which differs from a row with empty values.
std::optional<EditorDefaults> ReadEditorDefaults(db::Database& database)
{
    const db::Recordset row = database.openRecordset(QStringLiteral("SELECT * FROM DEFAULTS"));
    if (row.eof())
        return std::nullopt;
    return EditorDefaults{row[QStringLiteral("Currency")], !NullToString(row[QStringLiteral("UserDefLabel1")]).isEmpty()};
}

// Gives the editor controls with the texts to put in them, in a fixed order. A missing part gives
// an empty list; a missing supplier record gives the part's fields alone, as these are collected
// first. The ids are not included, so the caller receives texts to copy and no link to the source.
std::vector<std::pair<SparePartControl, QString>> ManageCopyFields(db::Database& database, qint32 sparePartId,
                                                                   qint32 spareSupplId)
{
    using C = SparePartControl;
    std::vector<std::pair<SparePartControl, QString>> fields;
    const db::Recordset part =
        database.openRecordset(QStringLiteral("SELECT * FROM [SPAREPART] WHERE [SPAREPARTID] = ?"), {sparePartId});
    if (part.eof())
        return fields;
    fields.emplace_back(C::txtSPDescription, Text(part[QStringLiteral("SpareDescr")]));
    fields.emplace_back(C::cmbOrigManuf, Text(part[QStringLiteral("Manufact")]));
    fields.emplace_back(C::txtSPOrgManuPartNo, Text(part[QStringLiteral("ManufactOrderNo")]));
    fields.emplace_back(C::cmbUnitOfMes, Text(part[QStringLiteral("Measure")]));
    const std::pair<C, const char*> optional[] = {{C::txtDimension, "Dimension"},
                                                  {C::txtHazardous, "Hazardous"},
                                                  {C::txtMaterial, "SparepartMaterial"},
                                                  {C::txtShelfLife, "ShelfLife"}};
    // These four are listed only when they hold a text, so a control without an entry has nothing
    // to take over. The fields above are listed even when empty.
    for (const auto& [control, column] : optional) {
        const QString value = Text(part[QString::fromLatin1(column)]);
        if (!value.isEmpty())
            fields.emplace_back(control, runtime::Trim(value));
    }
    const db::Recordset defaults = database.openRecordset(QStringLiteral("SELECT * FROM DEFAULTS"));
    if (!defaults.eof()) {
        const std::tuple<C, const char*, const char*> userDefined[] = {{C::txtUserDef1, "UserDefLabel1", "UserDef1"},
                                                                       {C::txtUserDef2, "UserDefLabel2", "UserDef2"}};
        // A user-defined field is copied only when Defaults has a label for it and the part has a
        // value. A value left under a label that was since removed is therefore not taken along.
        for (const auto& [control, label, column] : userDefined) {
            const QString value = Text(part[QString::fromLatin1(column)]);
            if (!Text(defaults[QString::fromLatin1(label)]).isEmpty() && !value.isEmpty())
                fields.emplace_back(control, value);
        }
    }
    const db::Recordset suppl =
        database.openRecordset(QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {spareSupplId});
    if (suppl.eof())
        return fields;
    fields.emplace_back(C::txtSPEquipManuPartNo, Text(suppl[QStringLiteral("SupplOrderNumb")]));
    // The supplier record holds only the company's id, while the control needs the name. If the
    // company is gone, its entry is left out and the remaining fields still follow.
    const db::Recordset company = database.openRecordset(QStringLiteral("SELECT * FROM Company WHERE [CompanyID] = ?"),
                                                         {suppl[QStringLiteral("CompanyID")]});
    if (!company.eof())
        fields.emplace_back(C::cmbSPEquipManuName, Text(company[QStringLiteral("Name")]));
    fields.emplace_back(C::txtSPDeliveryTime, Text(suppl[QStringLiteral("SupplDelivTime")]));
    const QString leadTime = Text(suppl[QStringLiteral("LeadTimeType")]);
    if (!leadTime.isEmpty())
        fields.emplace_back(C::cmbLeadTime, leadTime);
    fields.emplace_back(C::cmbCurrency, Text(suppl[QStringLiteral("Currency")]));
    // The date is written in the short format that ParseUserDate reads back on saving. Without a
    // date the entry is still there, with an empty text.
    const QVariant date = suppl[QStringLiteral("SupplDate")];
    fields.emplace_back(C::txtSupplDate,
                        IsNull(date) ? QString() : runtime::Format(date, QStringLiteral("Short Date")));
    return fields;
}

// ---- Adding to an equipment -------------------------------------------------------------------

std::optional<LastLineTexts> ReadLastLineTexts(db::Database& database)
{
    // MAX gives one row even for an empty table, with Null in it, so the test for Null below is
    // the one that recognises a table without lines. The highest id is taken as the last line.
    const db::Recordset last = database.openRecordset(
        QStringLiteral("SELECT MAX(SPARESPIREQUIPID) AS MINSPARESPIREQUIPID FROM SPARESPIREQUIP"));
    if (last.eof() || IsNull(last.field(0)))
        return std::nullopt;
    const db::Recordset line = database.openRecordset(
        QStringLiteral("SELECT DRAWNo, URLManufDraw, URLTechManual, URLTechSpec FROM SPARESPIREQUIP "
                       "WHERE SPARESPIREQUIPID = ?"),
        {last.field(0)});
    // The line may have been deleted between the two queries.
    if (line.eof())
        return std::nullopt;
    return LastLineTexts{line.field(0), line.field(1), line.field(2), line.field(3)};
}

namespace {

// Builds the refusal from the supplier record that the SPIR line names, so the user reads which
// supplier already delivers the part. When the record or its company cannot be found, the general
// message is used.
QString SupplierRefusal(db::Database& database, const QVariant& spirSupplierId)
{
    const db::Recordset company = database.openRecordset(
        QStringLiteral("SELECT NAME FROM company INNER JOIN SPARESUPPL ON Company.companyid = SpareSuppl.CompanyID "
                       "WHERE SpareSupplID = ?"),
        {spirSupplierId});
    if (company.eof())
        return SuppliedByAnotherMessage;
    return SuppliedBySupplierMessage + Text(company.field(0));
}

bool OnEquipment(db::Database& database, qint32 equipmentId, qint32 sparePartId)
{
    return !database
                .openRecordset(QStringLiteral("SELECT * FROM SpareSpirEquip WHERE SPIREQUIPID = ? AND SPAREPARTID = ?"),
                               {equipmentId, sparePartId})
                .eof();
}

// The result may be at its end when the SPIR has no line for the part, so callers test eof before
// they read a field.
db::Recordset SpirLineOfPart(db::Database& database, qint32 spirId, qint32 sparePartId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SPIRSPARE WHERE SPIRID = ? AND SPAREPARTID = ?"),
                                  {spirId, sparePartId});
}

} // namespace

// An empty text means that the part may be added. A part already on the SPIR is refused when the
// SPIR has its own supplier record for it and the chosen row is bound to a different SPIR. For
// equipment in SPIR 7, a catalogue row (0) and a row of SPIR 7 pass, while a row of SPIR 9 is
// refused.
QString AddToEquipmentRefusal(db::Database& database, qint32 equipmentId, qint32 sparePartId, qint32 rowSupplSpirId)
{
    if (OnEquipment(database, equipmentId, sparePartId))
        return AlreadyOnEquipmentMessage;
    const qint32 spirId = SpirOfEquipment(database, equipmentId).value_or(0);
    const db::Recordset line = SpirLineOfPart(database, spirId, sparePartId);
    if (line.eof())
        return {};
    const bool spirRecord =
        !database
             .openRecordset(QStringLiteral("SELECT SUPPLSPIRID, COMPANYID FROM SPARESUPPL "
                                           "WHERE SPARESUPPL.SPAREPARTID = ? AND SPARESUPPL.SUPPLSPIRID = ?"),
                            {sparePartId, spirId})
             .eof();
    if (spirRecord && rowSupplSpirId != 0 && rowSupplSpirId != spirId)
        return SupplierRefusal(database, line[QStringLiteral("SupplierID")]);
    return {};
}

// Stricter than AddToEquipmentRefusal: once the SPIR has a line for the part, only the supplier
// record named by that line may be added. If the line names record 40, row 40 passes and row 41 is
// refused, even when 41 is a catalogue record. Without a line, any supplier record passes.
QString ManageAddToEquipmentRefusal(db::Database& database, qint32 equipmentId, qint32 sparePartId,
                                    qint32 rowSpareSupplId)
{
    if (OnEquipment(database, equipmentId, sparePartId))
        return AlreadyOnEquipmentMessage;
    const db::Recordset line =
        SpirLineOfPart(database, SpirOfEquipment(database, equipmentId).value_or(0), sparePartId);
    if (!line.eof() && line[QStringLiteral("SupplierID")].toInt() != rowSpareSupplId)
        return SupplierRefusal(database, line[QStringLiteral("SupplierID")]);
    return {};
}

// Returns the problems in the order of the checks; an empty list means that the input can be used.
// The number of parts must be numeric and at least 1, so "0" is a problem and "1" is not. The
// links to documents are not checked.
QStringList AddToEquipmentProblems(const AddToEquipmentInput& input)
{
    QStringList problems;
    if (input.partsPerUnit.isEmpty() || !runtime::IsNumeric(QVariant(input.partsPerUnit)) ||
        runtime::CDbl(QVariant(input.partsPerUnit)) < 1)
        problems << QStringLiteral("Number of parts per unit");
    if (input.drawNo.isEmpty())
        problems << QStringLiteral("Draw number");
    if (input.posNo.isEmpty())
        problems << QStringLiteral("Pos number");
    return problems;
}

// Puts the part on the equipment and, if the SPIR has no line for it yet, first gives the SPIR its
// own copy of the chosen supplier record and a line that names it. When the line exists, the
// chosen supplier record is not used. Whether the part is already on the equipment is not tested
// here; the refusal functions answer that beforehand.
AddToEquipmentResult AddPartToEquipment(db::Database& database, db::Workspace& workspace,
                                        const AddToEquipmentInput& input)
{
    db::TransactionGuard transaction(workspace);
    // The equipment and its SPIR are read inside the transaction: another program may have deleted them
    // since the list was opened, and a field of a row that is not there raises 3021.
    const db::Recordset equipment =
        database.openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {input.equipmentId});
    const QVariant spirId = equipment[QStringLiteral("SPIRID")];
    const db::Recordset line = database.openRecordset(
        QStringLiteral("SELECT * FROM SPIRSPARE WHERE SPAREPARTID = ? AND SPIRID = ?"), {input.sparePartId, spirId});
    const db::Recordset spir = database.openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {spirId});
    const QString projectCode = Text(spir[QStringLiteral("ProjectCode")]);

    if (line.eof()) {
        const db::Recordset record = database.openRecordset(
            QStringLiteral("SELECT * FROM sparesuppl WHERE sparesupplID = ?"), {input.spareSupplId});
        // No row has been written at this point, so returning without a commit loses nothing.
        if (record.eof())
            return AddToEquipmentResult::SupplierRecordMissing;
        // The copy needs an id of its own, because the original stays as it is. Failure is thrown,
        // not returned, so that it leaves the function before the commit.
        const qint32 newId = GetNextSupplID();
        if (newId == 0)
            throw db::Error(3000, QStringLiteral("No supplier record id"));
        // A Null price is copied as 0, the other columns as they are. The copy differs further in
        // its id and in SUPPLSPIRID, which binds it to this SPIR.
        const QVariant price = record[QStringLiteral("SupplPrice")];
        database.execute(
            QStringLiteral("INSERT INTO SPARESUPPL ([SupplPrice], [SUPPLORDERNUMB], [SUPPLSPAREID], [SUPPLDELIVTIME], "
                           "[SPAREPARTID], [LEADTIME], [LEADTIMETYPE], [CURRENCY], [SUPPLDATE], [COMPANYID], "
                           "[SUPPLORDERNUMBCLEAN], [SUPPLSPIRID], [SPARESUPPLID]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {IsNull(price) ? QVariant(0.0) : price, record[QStringLiteral("SupplOrderNumb")],
             record[QStringLiteral("SupplSpareID")], record[QStringLiteral("SupplDelivTime")],
             record[QStringLiteral("SparePartID")], record[QStringLiteral("LeadTime")],
             record[QStringLiteral("LeadTimeType")], record[QStringLiteral("Currency")],
             record[QStringLiteral("SupplDate")], record[QStringLiteral("CompanyID")],
             record[QStringLiteral("SupplOrderNumbClean")], spirId, newId});
        // By now the supplier record has been inserted, so a missing item number must be thrown:
        // the commit is then not reached and no copy without a line is made permanent.
        const qint32 itemNo = GetNextSpirItemNo(spirId.toInt(), projectCode);
        if (itemNo == 0)
            throw db::Error(3000, QStringLiteral("No item number"));
        // The line names the new copy, not the record the user chose. ManageAddToEquipmentRefusal
        // later compares this SupplierID with the chosen row.
        database.execute(QStringLiteral("INSERT INTO SPIRSPARE ([SparePartId], [SPIRID], [SupplierID], [SPIRITEMNO]) "
                                        "VALUES (?, ?, ?, ?)"),
                         {input.sparePartId, spirId, newId, itemNo});
    }
    // Needed in both cases, with a new SPIR line or an existing one: this row is what ties the
    // part to the equipment and what OnEquipment looks for.
    database.execute(QStringLiteral("INSERT INTO SPARESPIREQUIP ([NoPartsEquip], [DrawNo], [PosNo], [SPIREQUIPID], "
                                    "[SparePartID], [URLTechSpec], [URLManufDraw], [URLTechManual]) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {UserNumber(input.partsPerUnit), SqlStoredText(input.drawNo), SqlStoredText(input.posNo),
                      input.equipmentId, input.sparePartId, SqlStoredText(input.urlTechSpec),
                      SqlStoredText(input.urlManufDraw), SqlStoredText(input.urlTechManual)});
    transaction.commit();
    return AddToEquipmentResult::Added;
}

// Returns 0 when the part is not on the equipment.
qint32 LineOfPartOnEquipment(db::Database& database, qint32 equipmentId, qint32 sparePartId)
{
    const db::Recordset line = database.openRecordset(
        QStringLiteral("SELECT SpareSpirEquipId FROM SpareSpirEquip WHERE [SPIREQUIPID] = ? AND [SparePartId] = ?"),
        {equipmentId, sparePartId});
    return line.eof() ? 0 : line.field(0).toInt();
}

// ---- Deleting ---------------------------------------------------------------------------------

bool SparePartInUse(db::Database& database, qint32 sparePartId, qint32 spareSupplId)
{
    // One use is enough, so the query stops at the first row. The part counts as used when it is
    // on an equipment or on a SPIR line, and also when a SPIR line names this supplier record.
    const db::Recordset uses = database.openRecordset(
        QStringLiteral("SELECT 1 FROM SPARESPIREQUIP WHERE SPAREPARTID = ? "
                       "UNION ALL SELECT 1 FROM SPIRSPARE WHERE SparePartID = ? OR SupplierID = ? LIMIT 1"),
        {sparePartId, sparePartId, spareSupplId});
    return !uses.eof();
}

// Deletes the supplier record and, when it was the part's last one, the part as well. It does not
// look whether they are in use; SparePartInUse answers that and has to be asked before.
void DeleteCatalogueRecord(db::Database& database, db::Workspace& workspace, qint32 sparePartId, qint32 spareSupplId)
{
    db::TransactionGuard transaction(workspace);
    const db::Recordset records =
        database.openRecordset(QStringLiteral("SELECT COUNT(*) FROM SPARESUPPL WHERE SPAREPARTID = ?"), {sparePartId});
    // COUNT gives a row even when nothing matches, so no test for eof is needed. The number is
    // taken before the deletion and includes the record about to go.
    const int count = records.field(0).toInt();
    if (count > 0) {
        database.execute(QStringLiteral("DELETE FROM SPARESUPPL WHERE SPAREPARTID = ? AND SPARESUPPLID = ?"),
                         {sparePartId, spareSupplId});
        // With 3 records the part keeps 2 and stays; with 1 none would be left, so the part goes
        // too. The supplier record is deleted first, so it does not refer to a part that is
        // already gone.
        if (count < 2)
            database.execute(QStringLiteral("DELETE FROM SPAREPART WHERE SPAREPARTID = ?"), {sparePartId});
    }
    transaction.commit();
}

} // namespace quorvel
