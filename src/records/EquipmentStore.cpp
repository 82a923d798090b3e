/*
 * Checks the input for an equipment, answers the equipment windows' database questions and writes
 * a new equipment with its units. For a new one, PlaceOfNewEquipment turns the tree key into SPIR
 * and parent, LayoutUnitRows prepares the grid rows and InsertEquipment stores the result. Layout
 * and save agree on one row order, parent unit by parent unit, and the save finds each grid row by
 * its position alone. Lookups report a row that is not there as an empty optional, while refused
 * values and missing grid rows are thrown as db::Error.
 */
#include "records/EquipmentStore.h"

#include "app/OverviewWindow.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"

namespace quorvel {

namespace {

// The number of units as the window's 16-bit counters hold it.
int UnitCount(const QString& text)
{
    // Text that is no number, empty text included, counts as 0. A fraction is cut off: "12.9"
    // gives 12.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return 0;
    // Tested on the double, before the cast: "32767" passes, "32768" throws error 6 instead of
    // being cut to fit.
    if (value > 32767 || value < -32768)
        throw db::Error(6, QStringLiteral("Overflow"));
    return static_cast<int>(value);
}

const UnitRow& GridRow(const QList<UnitRow>& units, int row)
{
    // Rows count from 1 as in the grid, so row 1 is units.at(0) and row 0 is refused. A list
    // shorter than the save expects ends here as error 381.
    if (row < 1 || row > units.size())
        throw db::Error(381, QStringLiteral("Subscript out of range"));
    return units.at(row - 1);
}

} // namespace

EquipmentFieldFaults CheckEquipmentFields(const QString& numberOfUnits, const QString& type, const QString& model,
                                          const QString& manufacturer)
{
    EquipmentFieldFaults faults;
    auto fail = [&](EquipmentField field, const QString& name) {
        faults.failing.append(field);
        // Names are put in front while fields are appended: if type and model both fail, the text
        // starts with "Equipment description", and Model is last in `failing`.
        faults.text.prepend(name + QLatin1Char('\n'));
    };
    bool numeric = false;
    const double units = numberOfUnits.trimmed().toDouble(&numeric);
    if (numberOfUnits.isEmpty())
        fail(EquipmentField::NumberOfUnits, QStringLiteral("Number of units."));
    else if (!numeric || units < 1)
        fail(EquipmentField::NumberOfUnits, QStringLiteral("Number of units"));
    if (type.isEmpty())
        fail(EquipmentField::Type, QStringLiteral("Manuf. Model/Type No."));
    if (model.isEmpty())
        fail(EquipmentField::Model, QStringLiteral("Equipment description"));
    if (manufacturer.isEmpty())
        fail(EquipmentField::Manufacturer, QStringLiteral("Equipment manufacturer"));
    return faults;
}

QString EquipmentFaultMessage(const EquipmentFieldFaults& faults)
{
    return QStringLiteral("The following field(s) are required or incorrect: \n") + faults.text;
}

QString EquipmentText(const QString& text)
{
    // Trimmed after the conversion, so that a blank which SqlStoredText puts in place of an outer
    // "|" goes too. InsertEquipment and EquipmentModelTypeExists both use this form; if one
    // changed alone, the duplicate search would miss stored rows.
    return SqlStoredText(text).trimmed();
}

// Looks for another equipment of the same SPIR with this model and type. The row `excludeEquipId`
// is left out, so an equipment that is already stored does not count as its own duplicate.
bool EquipmentModelTypeExists(db::Database& database, qint32 spirId, const QString& model, const QString& type,
                              qint32 excludeEquipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND EquipModel = ? AND EquipType = ? "
                       "AND NOT SPIREQUIPID = ?"),
        {spirId, EquipmentText(model), EquipmentText(type), excludeEquipId});
    return !rs.eof();
}

std::optional<qint32> SpirEquipmentSupplier(db::Database& database, qint32 spirId)
{
    const db::Recordset supplier =
        database.openRecordset(QStringLiteral("SELECT EquipmSuppl FROM SPIR WHERE SPIRID = ?"), {spirId});
    // eof has to be tested first, as there is no field to read without a row.
    if (supplier.eof() || IsNull(supplier.field(0)))
        return std::nullopt;
    return supplier.field(0).toInt();
}

std::optional<qint32> SpirOfEquipment(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SpirID FROM SpirEquip WHERE SpirEquipID = ") + QString::number(equipId));
    if (rs.eof())
        return std::nullopt;
    return rs.field(QStringLiteral("SpirID")).toInt();
}

std::optional<StoredEquipment> ReadEquipment(db::Database& database, qint32 equipId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SPIRID, PARENTEQUIP, EQUIPMODEL, EQUIPTYPE FROM SPIREQUIP WHERE SPIREQUIPID = ?"),
        {equipId});
    if (rs.eof())
        return std::nullopt;
    // Main equipment is stored as its own parent, so the second value equals `equipId` for it and
    // differs for sub-equipment.
    return StoredEquipment{rs.field(0).toInt(), rs.field(1).toInt(), NullToString(rs.field(2)),
                           NullToString(rs.field(3))};
}

QList<EquipmentChoice> EquipmentChoices(db::Database& database, qint32 spirId)
{
    // Sorted by model alone: the order among equal models is left to the database.
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SPIREQUIPID, EquipModel, EquipType FROM SPIREQUIP WHERE SPIRID = ? "
                       "ORDER BY EQUIPMODEL ASC"),
        {spirId});
    QList<EquipmentChoice> choices;
    for (; !rs.eof(); rs.moveNext())
        choices.append({rs.field(0).toInt(), NullToString(rs.field(1)), NullToString(rs.field(2))});
    return choices;
}

bool SpirHasEquipmentWithoutUnits(db::Database& database, qint32 spirId)
{
    // Both conditions have to hold for the same row, and one such row is enough, so only eof is
    // looked at.
    return !database
                .openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND "
                                              "NUMBERUNITS = '0' AND EQUIPORDERREF = ''"),
                               {spirId})
                .eof();
}

EquipmentSelection ReadEquipmentSelection(db::Database& database)
{
    EquipmentSelection selection;
    for (db::Recordset spir = database.openRecordset(QStringLiteral("SELECT SPIRID, SPIRDescrip FROM SPIR"));
         !spir.eof(); spir.moveNext()) {
        const qint32 spirId = spir.field(0).toInt();
        selection.spirs.append({spirId, NullToString(spir.field(1))});
        // One query per SPIR keeps the equipment grouped in the order of the SPIR list; equipment
        // whose SPIRID has no SPIR row is not listed. OrderRefOfSelection takes the " - " text
        // apart again, so the two have to change together.
        for (db::Recordset equip = database.openRecordset(
                 QStringLiteral("SELECT SPIREQUIPID, EquipModel, EquipType FROM SPIREQUIP WHERE SPIRID = ?"), {spirId});
             !equip.eof(); equip.moveNext())
            selection.equipment.append({equip.field(0).toInt(), NullToString(equip.field(1)) + QStringLiteral(" - ") +
                                                                    NullToString(equip.field(2))});
    }
    return selection;
}

std::optional<SpirInfo> ReadSpirInfo(db::Database& database, qint32 spirId)
{
    const db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT LastRevision, SupplRef FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (rs.eof())
        return std::nullopt;
    return SpirInfo{NullToString(rs.field(0)), NullToString(rs.field(1))};
}

std::optional<QString> OrderRefOfSelection(db::Database& database, const QString& selectionText)
{
    // The model ends one character before the first "-", the type starts two characters after it.
    const qsizetype dash = selectionText.indexOf(QLatin1Char('-'));
    // indexOf gives -1 without a dash and 0 for a leading one. Both would make the length for
    // left() negative, and left() then returns the whole text.
    if (dash < 1)
        return std::nullopt;
    // For "A10 - X2" the dash is at 4: left(3) gives "A10", and mid from 6 gives "X2".
    const QString model = selectionText.left(dash - 1);
    const QString type = selectionText.mid(dash + 2, 20);
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT EquipOrderRef FROM SPIREQUIP WHERE EquipModel = ? AND EquipType = ?"), {model, type});
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(0));
}

std::optional<EquipmentPlace> PlaceOfNewEquipment(db::Database& database, const QString& parentpart)
{
    const OverviewKey parent = OverviewKey::parse(parentpart);
    const qint32 id = parent.id();
    if (parent.isEquipment()) {
        const std::optional<qint32> spirId = SpirOfEquipment(database, id);
        if (!spirId)
            return std::nullopt;
        // The parent is the equipment the key names, even if that is sub-equipment itself; its own
        // parent is not looked up.
        return EquipmentPlace{*spirId, id};
    }
    // The key alone does not prove that the SPIR exists, so its row is looked up; for a key of
    // another kind the query is not run.
    if (!parent.isSpir() ||
        database.openRecordset(QStringLiteral("SELECT SPIRID FROM SPIR WHERE SPIRID = ") + QString::number(id)).eof())
        return std::nullopt;
    // Parent 0 marks main equipment, which InsertEquipment replaces by the new equipment's own id.
    return EquipmentPlace{id, 0};
}

QList<ParentUnit> ParentUnits(db::Database& database, qint32 parentEquipId)
{
    QList<ParentUnit> units;
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [SerialID], [TAGNumber] FROM SerialSpirEquip WHERE [SpirEquipID] = ") +
        QString::number(parentEquipId) + QStringLiteral(" ORDER BY [SerialID]"));
    for (; !rs.eof(); rs.moveNext())
        units.append({rs.field(0).toInt(), rs.field(1).toString()});
    return units;
}

QList<UnitRow> LayoutUnitRows(const QList<ParentUnit>& parentUnits, bool subEquipment, int count,
                              const QString& defaultSerial, const QString& defaultTag)
{
    // An empty default leaves the cell empty rather than holding a lone blank. The leading blank
    // is trimmed off again when InsertEquipment stores the unit.
    UnitRow blank;
    if (!defaultSerial.isEmpty())
        blank.serialNumber = QLatin1Char(' ') + defaultSerial;
    if (!defaultTag.isEmpty())
        blank.tagNumber = QLatin1Char(' ') + defaultTag;
    QList<UnitRow> rows;
    if (!subEquipment) {
        for (int i = 0; i < count; ++i)
            rows.append(blank);
        return rows;
    }
    // With parent tags "P1" and "P2" and a count of 3 there are six rows: 1 to 3 carry "P1", 4 to
    // 6 "P2". InsertEquipment counts on these blocks. A parent without units gives no rows.
    for (const ParentUnit& parent : parentUnits) {
        for (int i = 0; i < count; ++i) {
            rows.append(blank);
            rows.last().operatorEquipNumber = parent.tag;
        }
    }
    return rows;
}

bool InsertEquipment(db::Database& database, db::Workspace& workspace, qint32 equipId, const NewEquipment& equipment)
{
    if (equipId <= 0)
        return false;
    // Worked out before the transaction starts, so an overflow is thrown with nothing begun.
    const int count = UnitCount(equipment.numberOfUnits);
    const bool main = equipment.parentEquipId <= 0;
    // With `equipId` 57 and no parent given, 57 is stored in ParentEquip too.
    const qint32 parentEquipId = main ? equipId : equipment.parentEquipId;

    // The ten columns pair with the values of the execute call by position: a column added or
    // moved here has to be added or moved there as well.
    const QString equipSql =
        QStringLiteral("INSERT INTO [SPIREQUIP] ([NumberUnits],[EquipType],[EquipModel],[PathToDoc],[ObjectType],"
                       "[EquipManuf],[SPIRID],[ParentEquip],[SpirEquipID],[bulkIndicator]) VALUES (?,?,?,?,?,?,?,?,?,?)");

    // The serial number, tag number and functional location of a unit; "|" is stored as a blank.
    auto unitValues = [&](int row) -> QVariantList {
        // A bulk item ignores `row` and never reads the grid, so `units` may be empty; each unit
        // gets the same serial and tag.
        if (equipment.bulk)
            return {SqlStoredText(equipment.bulkSerial.trimmed()), SqlStoredText(equipment.bulkTag.trimmed()),
                    QStringLiteral("-")};
        const UnitRow& unit = GridRow(equipment.units, row);
        return {SqlStoredText(unit.serialNumber.trimmed()), SqlStoredText(unit.tagNumber.trimmed()),
                SqlStoredText(unit.operatorEquipNumber.trimmed())};
    };

    // From here on, an exception leaves the block without a commit, and the guard then takes back
    // the rows already written.
    db::TransactionGuard transaction(workspace);
    // The SPIR and the parent equipment are where the window found them when it opened: another program
    // may have deleted them since.
    db::requireRows(database, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {equipment.spirId});
    if (!main)
        db::requireRows(database, QStringLiteral("SPIREQUIP"), QStringLiteral("SPIREQUIPID"), {parentEquipId});
    // Written before its units, which refer to it by `equipId`. NumberUnits takes the count per
    // parent unit, not the total: 3 for sub-equipment with 3 units under each of 2 parent units,
    // although 6 unit rows follow.
    database.execute(equipSql, QVariantList{count, EquipmentText(equipment.type), EquipmentText(equipment.model),
                                            SqlStoredText(equipment.documentName), SqlStoredText(equipment.objectType),
                                            equipment.manufacturerId, equipment.spirId, parentEquipId, equipId,
                                            equipment.bulk ? -1 : 0});
    // The column list is left open on purpose: main equipment closes it after four columns,
    // sub-equipment adds ParentID first.
    const QString unitSql = QStringLiteral("INSERT INTO [SerialSpirEquip] ([SpirEquipId],[SerialNumber],"
                                           "[TagNumber],[OperatorEquipNumber]");
    if (main) {
        for (int i = 1; i <= count; ++i)
            database.execute(unitSql + QStringLiteral(") VALUES (?,?,?,?)"), QVariantList{equipId} + unitValues(i));
    } else {
        // `offset` is the number of grid rows used by earlier parent units. With a count of 3 and
        // parent units 11 and 12, rows 1 to 3 get ParentID 11, then offset 3 gives rows 4 to 6 to
        // 12. The units are read anew here, so if the parent has gained one since the layout,
        // GridRow runs out of rows for a non-bulk item and the whole save is undone.
        int offset = 0;
        for (const ParentUnit& parent : ParentUnits(database, parentEquipId)) {
            for (int i = 1; i <= count; ++i)
                database.execute(unitSql + QStringLiteral(",[ParentID]) VALUES (?,?,?,?,?)"),
                                 QVariantList{equipId} + unitValues(offset + i) + QVariantList{parent.serialId});
            offset += count;
        }
    }
    // Has to stay last: only now do the equipment and its units become permanent together.
    transaction.commit();
    return true;
}

} // namespace quorvel
