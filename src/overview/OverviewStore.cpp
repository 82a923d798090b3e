/*
 * Writes the edited fields of the overview's detail panels to the database and reads back what
 * those panels show. A panel save opens a transaction on the workspace, checks that its target
 * records still exist, writes the SPIR's client texts through saveProjectFrame, then its own
 * fields, and commits as its last step, so an exception on the way leaves before the commit. No
 * state is kept between calls: the caller passes the database and the workspace, and the two must
 * belong together for the transaction to cover the writes. The readers mostly return an empty
 * optional when no row matches, while those that return a recordset leave the end-of-file test to
 * the caller.
 */
#include "overview/OverviewStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"
#include "records/Records.h"
#include "tables/Tables.h"

#include <QDate>

namespace quorvel {

namespace {

// Turns the empty result of WholeNumber into a thrown error 13, for fields that have no fallback
// value: "4" gives 4, while "", "4.5" and "four" throw.
qint32 requireWholeNumber(const QString& text)
{
    const std::optional<qint32> number = WholeNumber(text);
    if (!number)
        throw db::Error(13, QStringLiteral("Type mismatch"));
    return *number;
}

// The records a panel's save writes under; 3021 when one is gone.
void requireSpir(db::Database& database, qint32 spirId)
{
    db::requireRows(database, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {spirId});
}

// SaveEquipmentPanel calls this before its first write, so an equipment that is gone stops the
// save before the client texts are touched.
void requireEquipment(db::Database& database, qint32 equipId)
{
    db::requireRows(database, QStringLiteral("SPIREQUIP"), QStringLiteral("SPIREQUIPID"), {equipId});
}

// Every save of a panel writes the client texts of the node's SPIR first: the SPIR is checked here.
void saveProjectFrame(db::Database& database, qint32 spirId, const ProjectFrameInput& project)
{
    // An UPDATE that matches no row is no error in SQL, so without this check the later writes of
    // a save would pass silently for a SPIR that is gone.
    requireSpir(database, spirId);
    const db::Recordset hist =
        database.openRecordset(QStringLiteral("SELECT SPIRID FROM HistSpir WHERE SPIRID = ?"), {spirId});
    // The first save for a SPIR creates its HistSpir row, dated today; later saves change the two
    // texts and leave dDate alone. After this function the row exists, which the plant updates in
    // SaveSpirPanel depend on, since they are plain UPDATEs.
    if (hist.eof())
        database.execute(QStringLiteral("INSERT INTO HistSpir (dDate, Hist_Project, Hist_Oper_Company, SPIRID) "
                                        "VALUES (?, ?, ?, ?)"),
                         QVariantList{QDate::currentDate(), SqlStoredText(project.projectName),
                                      SqlStoredText(project.operatingCompany), spirId});
    else
        database.execute(
            QStringLiteral("UPDATE HistSpir SET Hist_Oper_Company = ?, Hist_Project = ? WHERE SPIRID = ?"),
            QVariantList{SqlStoredText(project.operatingCompany), SqlStoredText(project.projectName), spirId});
}

// Opens no transaction of its own, so that SaveEquipmentPanel can run it inside the one it already
// holds; UpdateUnits wraps it for use alone.
void updateUnits(db::Database& database, const QList<UnitGridRow>& units)
{
    for (const UnitGridRow& unit : units) {
        // Grid cells hold text, so the id is parsed first: "17" goes on to be written, while "",
        // "0" and anything that is not a whole number skip the row without failing the save.
        const std::optional<qint32> id = WholeNumber(unit.serialId);
        if (!id || *id == 0)
            continue; // a row not stored yet matches no unit
        WriteUnitNumbers(database, *id, unit.serialNumber.trimmed(), unit.tagNumber.trimmed(),
                         unit.operatorEquipNumber.trimmed());
    }
}

} // namespace

// Strict parse of a trimmed decimal number with an optional leading sign: " 42 " gives 42 and "+5"
// gives 5, while "", "1.5", "1,000" and "5-" give nothing. The result is optional because 0 is a
// valid number and could not also stand for bad input; callers decide whether to skip, fall back
// or throw.
std::optional<qint32> WholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // isDigit also accepts the decimal digits of other scripts, so the limit of 128 keeps this
        // to ASCII 0 to 9. A sign counts only at index 0.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    // The loop checks characters, not the value: "-" alone and "2147483648", one above the qint32
    // maximum, both get this far and are refused by toInt.
    bool ok = false;
    const qint32 value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Takes the text before the first dash: "1200 - Valves" gives "1200", and "AB-12 - Valves" gives
// "AB", so a code that itself contains a dash is cut short. An entry without a dash gives an empty
// string, which SaveSparePartLine writes as NULL.
QString MaterialGroupCode(const QString& entry)
{
    const qsizetype dash = entry.indexOf(u'-');
    return dash < 0 ? QString() : entry.left(dash).trimmed();
}

// Saves the client texts alone. The other panel saves call the inner saveProjectFrame instead,
// because they already hold a transaction.
void SaveProjectFrame(db::Database& database, db::Workspace& workspace, qint32 spirId, const ProjectFrameInput& project)
{
    db::TransactionGuard transaction(workspace);
    saveProjectFrame(database, spirId, project);
    transaction.commit();
}

void SaveSpirPanel(db::Database& database, db::Workspace& workspace, qint32 spirId, const ProjectFrameInput& project,
                   const SpirPanelInput& input)
{
    db::TransactionGuard transaction(workspace);
    // Has to come first: it throws when the SPIR is gone, and it makes sure there is a HistSpir
    // row for the plant updates further down.
    saveProjectFrame(database, spirId, project);
    database.execute(QStringLiteral("UPDATE SPIR SET FocalPointSuppl = ?, SupplRef = ?, SPIRDescrip = ?, Remarks = ?, "
                                    "PurchaseOrder = ? WHERE SPIRID = ?"),
                     QVariantList{SqlStoredText(input.focalPoint), SqlStoredText(input.supplierRef),
                                  SqlStoredText(input.description), SqlStoredText(input.remarks),
                                  SqlStoredText(input.purchaseOrder), spirId});
    // A supplier deleted since the list was filled is refused by the database.
    if (input.supplierId != 0)
        database.execute(QStringLiteral("UPDATE SPIR SET EquipmSuppl = ? WHERE SPIRID = ?"),
                         QVariantList{input.supplierId, spirId});
    // Plant and plant number are written only when filled in, so an empty field keeps the stored
    // text and does not clear it. The SPIR fields above have no such test and are overwritten with
    // whatever the panel holds.
    if (!input.plant.isEmpty())
        database.execute(QStringLiteral("UPDATE HistSpir SET Hist_Plant = ? WHERE SPIRID = ?"),
                         QVariantList{SqlStoredText(input.plant), spirId});
    if (!input.plantNo.isEmpty())
        database.execute(QStringLiteral("UPDATE HistSpir SET Hist_Plant_No = ? WHERE SPIRID = ?"),
                         QVariantList{SqlStoredText(input.plantNo), spirId});
    transaction.commit();
}

// Checks that the equipment and the SPIR exist, but not that the one belongs to the other: the
// caller must pass the SPIR that holds this equipment, or the client texts land on a different
// SPIR.
void SaveEquipmentPanel(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 equipId,
                        const ProjectFrameInput& project, const EquipmentPanelInput& input)
{
    // A typed count of zero or more wins; otherwise the number of grid rows is used. With 3 rows
    // in the grid, "5" stores 5 and "0" stores 0, while "", "-2" and "abc" store 3.
    const std::optional<qint32> typed = WholeNumber(input.numberOfUnits);
    const qint32 units = (typed && *typed >= 0) ? *typed : input.unitRows;

    db::TransactionGuard transaction(workspace);
    requireEquipment(database, equipId);
    saveProjectFrame(database, spirId, project);
    // Bulk is written as -1 when set and 0 when not, so a query that compares BulkIndicator with 1
    // would miss the rows saved here.
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ?, EquipType = ?, EquipModel = ?, "
                                    "PathToDoc = ?, BulkIndicator = ?, ObjectType = ? WHERE SPIREQUIPID = ?"),
                     QVariantList{units, EquipmentText(input.type), EquipmentText(input.model),
                                  SqlStoredText(input.documentName), input.bulk ? -1 : 0,
                                  SqlStoredText(input.objectType), equipId});
    // An id of 0 means that no manufacturer was passed, and the stored one stays.
    if (input.manufacturerId != 0)
        database.execute(QStringLiteral("UPDATE SPIREQUIP SET EquipManuf = ? WHERE SPIREQUIPID = ?"),
                         QVariantList{input.manufacturerId, equipId});
    updateUnits(database, input.units);
    // Runs after both NumberUnits and the unit rows have been written, so the count is the last to
    // act on this equipment before the commit.
    CountMainEquipmentUnits(database, equipId);
    transaction.commit();
}

void SaveSparePartLine(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 lineId,
                       const ProjectFrameInput& project, const SparePartLineInput& input)
{
    // Parsed before the transaction opens, so a count that is not a whole number throws without a
    // single write. Unlike the number of units in SaveEquipmentPanel, it has no fallback.
    const qint32 partsPerUnit = requireWholeNumber(input.partsPerUnit);

    db::TransactionGuard transaction(workspace);
    db::requireRows(database, QStringLiteral("SPARESPIREQUIP"), QStringLiteral("SPARESPIREQUIPID"), {lineId});
    saveProjectFrame(database, spirId, project);
    database.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET NoPartsEquip = ?, DrawNo = ?, POSNO = ?, "
                                    "URLTechSpec = ?, URLManufDraw = ?, URLTechManual = ? WHERE SPARESPIREQUIPID = ?"),
                     QVariantList{partsPerUnit, SqlStoredText(input.drawNo), SqlStoredText(input.posNo),
                                  SqlStoredText(input.urlTechSpec), SqlStoredText(input.urlManufDraw),
                                  SqlStoredText(input.urlTechManual), lineId});
    // Material group and manufacturer live on the SparePart record, not on the line, so a change
    // made here shows on the other lines that use the same part. The lookup is skipped when both
    // are empty, and an empty one leaves its stored value alone.
    if (!input.materialGroup.isEmpty() || !input.manufacturer.isEmpty()) {
        const db::Recordset part = database.openRecordset(
            QStringLiteral("SELECT SparePartID, Manufact FROM SPARESPIREQUIP INNER JOIN SparePart USING (SparePartID) "
                           "WHERE SPARESPIREQUIPID = ?"),
            {lineId});
        // The inner join finds nothing when the line refers to no stored part; the line's own
        // fields are still saved and the part step is passed over.
        if (!part.eof()) {
            const QVariant partId = part.field(0);
            if (!input.materialGroup.isEmpty()) {
                const QString code = SqlStoredText(MaterialGroupCode(input.materialGroup));
                // An empty code is bound as NULL, not as an empty text, so readers of Material
                // meet one form of "no group".
                database.execute(QStringLiteral("UPDATE SparePart SET Material = ? WHERE SparePartID = ?"),
                                 QVariantList{code.isEmpty() ? QVariant() : QVariant(code), partId});
            }
            // A renamed manufacturer takes its clean key along, which the part searches use.
            const QString manufacturer = SqlStoredText(input.manufacturer);
            // The stored name is compared so that an unchanged manufacturer causes no write. The
            // comparison is case-sensitive: "abc" changed to "ABC" counts as a rename and rewrites
            // both columns.
            if (!manufacturer.isEmpty() && manufacturer != NullToString(part.field(1)))
                database.execute(
                    QStringLiteral("UPDATE SparePart SET Manufact = ?, ManufactClean = ? WHERE SparePartID = ?"),
                    QVariantList{manufacturer, CleanCode(manufacturer), partId});
        }
    }
    transaction.commit();
}

// Adds one grid row as a unit and returns its new id, which the caller needs for later updates,
// since updateUnits skips rows without one. The result is empty when the equipment no longer
// exists.
std::optional<qint32> StoreNewUnit(db::Database& database, db::Workspace& workspace, qint32 equipId,
                                   const UnitGridRow& unit)
{
    db::TransactionGuard transaction(workspace);
    // A missing equipment is reported through the return value here, where the panel saves throw.
    // The return comes before any write, so leaving without a commit loses nothing.
    if (!db::rowsStored(database, QStringLiteral("SPIREQUIP"), QStringLiteral("SPIREQUIPID"), {equipId}))
        return std::nullopt;
    const qint32 newId = AddUnit(database, equipId, unit.serialNumber.trimmed(), unit.tagNumber.trimmed(),
                                 unit.operatorEquipNumber.trimmed());
    // A main equipment counts the units stored for it: a row shown but not stored is no unit.
    CountMainEquipmentUnits(database, equipId);
    // Needs the id that AddUnit returned, so it cannot move above that call; the list holds just
    // this one unit.
    ToevoegenSerial(database, equipId, {newId}, unit.tagNumber.trimmed());
    transaction.commit();
    return newId;
}

// Returns true only when a new number was written. With 5 passed in, a stored 3 is changed and
// gives true, while a stored 5, a NULL or a missing equipment gives false and opens no
// transaction.
bool RepairNumberUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 units)
{
    const db::Recordset stored =
        database.openRecordset(QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
    // The end-of-file test must stay first, as there is no field to read without a row. The stored
    // value is compared as 64 bits, so one outside the qint32 range is not cut down to a false
    // match.
    if (stored.eof() || IsNull(stored.field(0)) || stored.field(0).toLongLong() == units)
        return false;
    db::TransactionGuard transaction(workspace);
    SetNumberOfUnits(database, equipId, units);
    transaction.commit();
    return true;
}

// Writes the grid's unit numbers alone. Unlike SaveEquipmentPanel it neither recounts the units
// nor touches NumberUnits.
void UpdateUnits(db::Database& database, db::Workspace& workspace, const QList<UnitGridRow>& units)
{
    db::TransactionGuard transaction(workspace);
    updateUnits(database, units);
    transaction.commit();
}

// ---- What the detail panels read ----

namespace {

// Keeps two cases apart: an empty optional means that no row matched, while a row whose field is
// NULL gives the text NullToString makes of it. Only the first column of the first row is read.
std::optional<QString> firstText(db::Database& database, const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = database.openRecordset(sql, params);
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(0));
}

} // namespace

std::optional<QString> SpirFocalPoint(db::Database& database, qint32 spirId)
{
    return firstText(database, QStringLiteral("SELECT FocalPointSuppl FROM SPIR WHERE SPIRID = ?"), {spirId});
}

// The texts saved with the SPIR take precedence over the general project record. A SPIR without a
// HistSpir row gives an empty result at once and does not fall back to Project.
std::optional<ProjectFrameInput> ProjectTextsOfSpir(db::Database& database, qint32 spirId)
{
    const db::Recordset hist = database.openRecordset(
        QStringLiteral("SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ?"), {spirId});
    if (hist.eof())
        return std::nullopt;
    // The project name alone decides the source, and both texts come from the same one: a NULL
    // Hist_Project sends the company to the Project table as well, even if Hist_Oper_Company is
    // filled.
    if (!IsNull(hist.field(0)))
        return ProjectFrameInput{NullToString(hist.field(0)), NullToString(hist.field(1))};
    // There is no WHERE or ORDER BY, so this takes whichever row the database returns first; the
    // result is well defined only while Project holds a single row.
    const db::Recordset project = database.openRecordset(QStringLiteral("SELECT ProjectName, Operating FROM Project"));
    if (project.eof())
        return std::nullopt;
    return ProjectFrameInput{NullToString(project.field(0)), NullToString(project.field(1))};
}

// Hands back the recordset itself, as the record readers below do. An unknown id shows as end of
// file, so the caller must test eof before reading a field.
db::Recordset SpirRecord(db::Database& database, qint32 spirId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {spirId});
}

db::Recordset EquipmentRecord(db::Database& database, qint32 equipId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
}

db::Recordset SparePartLineRecord(db::Database& database, qint32 lineId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {lineId});
}

// The id is a QVariant so that a value read from another record can be passed on unconverted. If
// it is NULL, the SQL comparison matches no row and the recordset is at its end.
db::Recordset SparePartRecord(db::Database& database, const QVariant& partId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SparePart WHERE SparePartID = ?"), {partId});
}

db::Recordset SpareSupplierRecord(db::Database& database, const QVariant& supplierId)
{
    return database.openRecordset(QStringLiteral("SELECT * FROM SpareSuppl WHERE SpareSupplID = ?"), {supplierId});
}

// An empty result means that the SPIR has no HistSpir row; a row with NULL plant columns still
// gives a result.
std::optional<SpirPlantTexts> SpirPlant(db::Database& database, qint32 spirId)
{
    const db::Recordset plant = database.openRecordset(
        QStringLiteral("SELECT Hist_Plant, Hist_Plant_No FROM HistSpir WHERE SPIRID = ?"), {spirId});
    if (plant.eof())
        return std::nullopt;
    return SpirPlantTexts{NullToString(plant.field(0)), NullToString(plant.field(1))};
}

std::optional<QString> ObjectTypeText(db::Database& database, const QVariant& objectType)
{
    return firstText(database, QStringLiteral("SELECT ObjText FROM ObjectType WHERE ObjType = ?"), {objectType});
}

// Joins the table to itself to fetch the tag of each unit's parent. The left join keeps units that
// have no parent, with a NULL ParentTAG; an inner join would drop them from the grid. A unit whose
// ParentID points to the unit tagged "K-1" gets "K-1" there.
db::Recordset EquipmentUnits(db::Database& database, qint32 equipId)
{
    return database.openRecordset(
        QStringLiteral("SELECT SerialSpirEquip.SerialID, SerialSpirEquip.SerialNumber, SerialSpirEquip.TAGNumber, "
                       "SerialSpirEquip.OperatorEquipNumber, SerialSpirEquip_1.TAGNumber AS ParentTAG "
                       "FROM SerialSpirEquip LEFT JOIN SerialSpirEquip AS SerialSpirEquip_1 "
                       "ON SerialSpirEquip.ParentID = SerialSpirEquip_1.SerialID "
                       "WHERE SerialSpirEquip.SpirEquipID = ? "
                       "ORDER BY SerialSpirEquip.TAGNumber ASC, SerialSpirEquip_1.TAGNumber ASC"),
        {equipId});
}

// The supplier is stored per SPIR and part, not per line, so the query goes from the line to its
// equipment, from there to the SPIR, and then to the SpirSpare row for that SPIR and part. An
// empty optional means there is no such row; a NULL variant inside the optional means the row
// names no supplier.
std::optional<QVariant> LineSupplierId(db::Database& database, qint32 lineId)
{
    const db::Recordset spirSpare = database.openRecordset(
        QStringLiteral("SELECT SpirSpare.SupplierID FROM SPARESPIREQUIP "
                       "INNER JOIN SPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                       "INNER JOIN SpirSpare ON SpirSpare.SPIRID = SPIREQUIP.SPIRID "
                       "AND SpirSpare.SparePartID = SPARESPIREQUIP.SparePartID "
                       "WHERE SPARESPIREQUIP.SPARESPIREQUIPID = ?"),
        {lineId});
    if (spirSpare.eof())
        return std::nullopt;
    return spirSpare.field(0);
}

std::optional<UserDefLabels> UserDefinedLabels(db::Database& database)
{
    const db::Recordset defaults =
        database.openRecordset(QStringLiteral("SELECT UserDefLabel1, UserDefLabel2 FROM DEFAULTS"));
    if (defaults.eof())
        return std::nullopt;
    return UserDefLabels{NullToString(defaults.field(0)), NullToString(defaults.field(1))};
}

// Runs the caller's deletes as one unit: the commit is reached only if the callback returns true,
// and both false and an exception leave before it. The callback must work through the same
// workspace for its deletes to fall under this transaction.
bool RunCascadeDelete(db::Workspace& workspace, const std::function<bool()>& cascade)
{
    db::TransactionGuard transaction(workspace);
    if (!cascade())
        return false;
    transaction.commit();
    return true;
}

bool AnyProjectStored(db::Database& database)
{
    return !database.openRecordset(QStringLiteral("Select ProjectCode from Project")).eof();
}

std::optional<QString> SpirDescription(db::Database& database, qint32 spirId)
{
    const db::Recordset spir =
        database.openRecordset(QStringLiteral("SELECT SPIRDESCRIP FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (spir.eof())
        return std::nullopt;
    return NullToString(spir.field(0));
}

// saveProjectFrame inserts a HistSpir row when there is none, so this is true for a SPIR once any
// of its panels has been saved.
bool SpirHasHistory(db::Database& database, qint32 spirId)
{
    return !database.openRecordset(QStringLiteral("SELECT SPIRID FROM HistSpir Where SpirId = ?"), {spirId}).eof();
}

std::optional<SpirProjectInfo> ReadSpirProjectInfo(db::Database& database, qint32 spirId)
{
    const db::Recordset spir = database.openRecordset(
        QStringLiteral("SELECT SPIRDescrip,SPIRID,PURCHASEORDER,SupplRef FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (spir.eof())
        return std::nullopt;
    // The order of the columns differs from that of the struct: field 3 is the supplier reference
    // and field 0 the description. The purchase order stays a raw variant, so a NULL remains
    // visible to the caller. Anyone changing the SELECT must renumber these.
    SpirProjectInfo info{NullToString(spir.field(3)), NullToString(spir.field(0)), spir.field(2), std::nullopt};
    const db::Recordset history = database.openRecordset(
        QStringLiteral("SELECT dDATE, OldRevision, Hist_Currency, Hist_ExchangeRate, Price_adjustment, Remark "
                       "FROM HISTSPIR WHERE SPIRID = ?"),
        {spir.field(1)});
    // A SPIR without history is a normal case: the basic fields are returned and history stays
    // empty.
    if (history.eof())
        return info;
    // The fourth member is the currency description, left empty here and filled in below; from
    // there on the field numbers run one behind the member positions.
    info.history = SpirHistoryInfo{history.field(0), history.field(1), history.field(2), std::nullopt,
                                   history.field(3), history.field(4), history.field(5)};
    SpirHistoryInfo& hist = *info.history;
    // A code that is not in the currency list keeps its description empty, so the caller can still
    // show the code by itself.
    if (!hist.currency.isNull()) {
        if (const std::optional<CodeEntry> currency =
                FindCode(database, CodeList::Currencies, hist.currency.toString()))
            hist.currencyDescription = currency->description;
    }
    return info;
}

std::optional<StoredSparePartLine> ReadSparePartLine(db::Database& database, qint32 lineId)
{
    const db::Recordset line = database.openRecordset(
        QStringLiteral("SELECT SparePartID, SpirEquipID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {lineId});
    if (line.eof())
        return std::nullopt;
    // toInt turns a NULL into 0, so a 0 in either id means that the line has no part or no
    // equipment recorded.
    return StoredSparePartLine{line.field(0).toInt(), line.field(1).toInt()};
}

// Empty when the line is missing and also when its equipment is, because the inner join needs
// both.
std::optional<qint32> SpirOfSparePartLine(db::Database& database, qint32 lineId)
{
    const db::Recordset line = database.openRecordset(
        QStringLiteral("SELECT SPIREQUIP.SPIRID FROM SPIREQUIP INNER JOIN SPARESPIREQUIP On "
                       " SPARESPIREQUIP.SPIREQUIPID = SPIREQUIP.SPIREQUIPID WHERE SPARESPIREQUIPID = ?"),
        {lineId});
    if (line.eof())
        return std::nullopt;
    return line.field(0).toInt();
}

std::optional<QString> SparePartDescription(db::Database& database, qint32 sparePartId)
{
    const db::Recordset part =
        database.openRecordset(QStringLiteral("SELECT SpareDESCR FROM SPAREPART WHERE SPAREPARTID = ?"), {sparePartId});
    if (part.eof())
        return std::nullopt;
    return NullToString(part.field(0));
}

// Counts the lines of this SPIR that use the part, capped at 2: no use gives 0, one gives 1, and
// seven give 2. Callers can tell none, one and several apart, but must not treat the result as a
// total.
int PartUsesInSpir(db::Database& database, qint32 sparePartId, qint32 spirId)
{
    const db::Recordset uses =
        database.openRecordset(QStringLiteral("SELECT COUNT(*) FROM SPARESPIREQUIP INNER JOIN SPIREQUIP ON "
                                              "SPARESPIREQUIP.SPIREQUIPID = SPIREQUIP.SPIREQUIPID "
                                              "WHERE SPIREQUIP.SPIRID = ? AND SPARESPIREQUIP.SPAREPARTID = ?"),
                               {spirId, sparePartId});
    // COUNT(*) returns one row even when nothing matches, so no end-of-file test is needed before
    // reading it.
    return qMin(uses.field(0).toInt(), 2);
}

bool EquipmentDeleteTouchesAdvice(db::Database& database, qint32 spirId)
{
    db::Recordset parts = database.openRecordset(
        QStringLiteral("SELECT Distinct SpirSpare.SupplierID, SpirSpare.SparePartID FROM SpirEquip INNER JOIN "
                       "SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SpirEquipId, SpareSuppl INNER JOIN "
                       "SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID WHERE (((SpirSpare.SpirId)=?) AND "
                       "(Not ([SpirSpare].[SparePartID])=[SpareSpirEquip].[SparePartID]))"),
        {spirId});
    // One part with a use in this SPIR is enough. The flag is never set back, so the order of the
    // parts does not matter, and an empty part list gives false.
    bool warn = false;
    for (; !parts.eof(); parts.moveNext()) {
        const db::Recordset uses = database.openRecordset(
            QStringLiteral("SELECT DISTINCT SpareSpirEquip.SPIREQUIPID FROM SPARESPIREQUIP INNER JOIN SPIREQUIP ON "
                           "SPARESPIREQUIP.SPIREQUIPID = SPIREQUIP.SPIREQUIPID WHERE SPARESPIREQUIP.SPAREPARTID = ? "
                           "AND SPIRID = ?"),
            {parts.field(QStringLiteral("SparePartID")), spirId});
        if (!uses.eof())
            warn = true;
    }
    return warn;
}

} // namespace quorvel
