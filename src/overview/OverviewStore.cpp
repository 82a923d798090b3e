#include "overview/OverviewStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "records/Records.h"

#include <QDate>

namespace quorvel {

namespace {

qint32 requireWholeNumber(const QString& text)
{
    const std::optional<qint32> number = WholeNumber(text);
    if (!number)
        throw db::Error(13, QStringLiteral("Type mismatch"));
    return *number;
}

void saveProjectFrame(db::Database& database, qint32 spirId, const ProjectFrameInput& project)
{
    const db::Recordset hist =
        database.openRecordset(QStringLiteral("SELECT SPIRID FROM HistSpir WHERE SPIRID = ?"), {spirId});
    if (hist.eof())
        database.execute(QStringLiteral("INSERT INTO HistSpir (dDate, Hist_Project, Hist_Oper_Company, SPIRID) "
                                        "VALUES (?, ?, ?, ?)"),
                         QVariantList{QDate::currentDate(), project.projectName, project.operatingCompany, spirId});
    else
        database.execute(QStringLiteral("UPDATE HistSpir SET Hist_Oper_Company = ?, Hist_Project = ? WHERE SPIRID = ?"),
                         QVariantList{project.operatingCompany, project.projectName, spirId});
}

void updateUnits(db::Database& database, const QList<UnitGridRow>& units)
{
    for (const UnitGridRow& unit : units) {
        const std::optional<qint32> id = WholeNumber(unit.serialId);
        if (!id || *id == 0)
            continue; // a row not stored yet matches no unit
        database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialNumber = ?, TAGNumber = ?, "
                                        "OperatorEquipNumber = ? WHERE SerialID = ?"),
                         QVariantList{unit.serialNumber.trimmed(), unit.tagNumber.trimmed(),
                                      unit.operatorEquipNumber.trimmed(), *id});
    }
}

// A main equipment counts the units stored for it: a row shown but not stored is no unit.
void storeMainUnitCount(db::Database& database, qint32 equipId)
{
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = (SELECT COUNT(*) FROM SerialSpirEquip "
                                    "WHERE SpirEquipID = ?) WHERE SPIREQUIPID = ? AND ParentEquip = SPIREQUIPID"),
                     QVariantList{equipId, equipId});
}

} // namespace

std::optional<qint32> WholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    bool ok = false;
    const qint32 value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString MaterialGroupCode(const QString& entry)
{
    const qsizetype dash = entry.indexOf(u'-');
    return dash < 0 ? QString() : entry.left(dash).trimmed();
}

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
    saveProjectFrame(database, spirId, project);
    database.execute(QStringLiteral("UPDATE SPIR SET FocalPointSuppl = ?, SupplRef = ?, SPIRDescrip = ?, Remarks = ?, "
                                    "PurchaseOrder = ? WHERE SPIRID = ?"),
                     QVariantList{input.focalPoint, input.supplierRef, input.description, input.remarks,
                                  input.purchaseOrder, spirId});
    // A supplier deleted since the list was filled is refused by the database.
    if (input.supplierId != 0)
        database.execute(QStringLiteral("UPDATE SPIR SET EquipmSuppl = ? WHERE SPIRID = ?"),
                         QVariantList{input.supplierId, spirId});
    if (!input.plant.isEmpty())
        database.execute(QStringLiteral("UPDATE HistSpir SET Hist_Plant = ? WHERE SPIRID = ?"),
                         QVariantList{input.plant, spirId});
    if (!input.plantNo.isEmpty())
        database.execute(QStringLiteral("UPDATE HistSpir SET Hist_Plant_No = ? WHERE SPIRID = ?"),
                         QVariantList{input.plantNo, spirId});
    transaction.commit();
}

void SaveEquipmentPanel(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 equipId,
                        const ProjectFrameInput& project, const EquipmentPanelInput& input)
{
    const std::optional<qint32> typed = WholeNumber(input.numberOfUnits);
    const qint32 units = (typed && *typed >= 0) ? *typed : input.unitRows;

    db::TransactionGuard transaction(workspace);
    saveProjectFrame(database, spirId, project);
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ?, EquipType = ?, EquipModel = ?, "
                                    "PathToDoc = ?, BulkIndicator = ?, ObjectType = ? WHERE SPIREQUIPID = ?"),
                     QVariantList{units, EquipmentText(input.type), EquipmentText(input.model), input.documentName,
                                  input.bulk ? -1 : 0, input.objectType, equipId});
    if (input.manufacturerId != 0)
        database.execute(QStringLiteral("UPDATE SPIREQUIP SET EquipManuf = ? WHERE SPIREQUIPID = ?"),
                         QVariantList{input.manufacturerId, equipId});
    updateUnits(database, input.units);
    storeMainUnitCount(database, equipId);
    transaction.commit();
}

void SaveSparePartLine(db::Database& database, db::Workspace& workspace, qint32 spirId, qint32 lineId,
                       const ProjectFrameInput& project, const SparePartLineInput& input)
{
    const qint32 partsPerUnit = requireWholeNumber(input.partsPerUnit);

    db::TransactionGuard transaction(workspace);
    saveProjectFrame(database, spirId, project);
    database.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET NoPartsEquip = ?, DrawNo = ?, POSNO = ?, "
                                    "URLTechSpec = ?, URLManufDraw = ?, URLTechManual = ? WHERE SPARESPIREQUIPID = ?"),
                     QVariantList{partsPerUnit, input.drawNo, input.posNo, input.urlTechSpec, input.urlManufDraw,
                                  input.urlTechManual, lineId});
    if (!input.materialGroup.isEmpty() || !input.manufacturer.isEmpty()) {
        const db::Recordset part = database.openRecordset(
            QStringLiteral("SELECT SparePartID, Manufact FROM SPARESPIREQUIP INNER JOIN SparePart USING (SparePartID) "
                           "WHERE SPARESPIREQUIPID = ?"),
            {lineId});
        if (!part.eof()) {
            const QVariant partId = part.field(0);
            if (!input.materialGroup.isEmpty()) {
                const QString code = MaterialGroupCode(input.materialGroup);
                database.execute(QStringLiteral("UPDATE SparePart SET Material = ? WHERE SparePartID = ?"),
                                 QVariantList{code.isEmpty() ? QVariant() : QVariant(code), partId});
            }
            // A renamed manufacturer takes its clean key along, which the part searches use.
            if (!input.manufacturer.isEmpty() && input.manufacturer != NullToString(part.field(1)))
                database.execute(
                    QStringLiteral("UPDATE SparePart SET Manufact = ?, ManufactClean = ? WHERE SparePartID = ?"),
                    QVariantList{input.manufacturer, CleanCode(input.manufacturer), partId});
        }
    }
    transaction.commit();
}

qint32 StoreNewUnit(db::Database& database, db::Workspace& workspace, qint32 equipId, const UnitGridRow& unit)
{
    db::TransactionGuard transaction(workspace);
    database.execute(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, "
                                    "OperatorEquipNumber) VALUES (?, ?, ?, ?)"),
                     QVariantList{equipId, unit.serialNumber.trimmed(), unit.tagNumber.trimmed(),
                                  unit.operatorEquipNumber.trimmed()});
    const qint32 newId = static_cast<qint32>(database.lastInsertId());
    storeMainUnitCount(database, equipId);
    ToevoegenSerial(database, equipId, {newId}, unit.tagNumber.trimmed());
    transaction.commit();
    return newId;
}

bool RepairNumberUnits(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 units)
{
    const db::Recordset stored =
        database.openRecordset(QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
    if (stored.eof() || IsNull(stored.field(0)) || stored.field(0).toLongLong() == units)
        return false;
    db::TransactionGuard transaction(workspace);
    database.execute(QStringLiteral("UPDATE SPIREQUIP SET NumberUnits = ? WHERE SPIREQUIPID = ?"),
                     QVariantList{units, equipId});
    transaction.commit();
    return true;
}

void UpdateUnits(db::Database& database, db::Workspace& workspace, const QList<UnitGridRow>& units)
{
    db::TransactionGuard transaction(workspace);
    updateUnits(database, units);
    transaction.commit();
}

} // namespace quorvel
