#include "exchange/SupplierImport.h"

#include "app/CApplication.h"
#include "app/DateHelpers.h"
#include "app/ImportIdentity.h"
#include "app/ImportLog.h"
#include "app/ImportRun.h"
#include "app/RecordIdentity.h"
#include "app/TextHelpers.h"
#include "exchange/ExchangeFile.h"
#include "exchange/ExchangeGroupLines.h"
#include "exchange/ExchangeStore.h"
#include "exchange/ImportCompanies.h"
#include "exchange/ImportRepair.h"
#include "exchange/ImportedSpir.h"
#include "exchange/SupplierImportRecords.h"
#include "exchange/SupplierImportStore.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"
#include "upgrade/Upgrade.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <initializer_list>
#include <optional>

namespace quorvel {

namespace {

constexpr qint32 MaxPurchaseOrder = 18;

QString corruptLine(qint64 lineNo)
{
    return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(" in import file is corrupt");
}

const QString Damaged = QStringLiteral("Import file damaged");

// The message that refuses a header's version code; none for the codes the import reads.
std::optional<QString> versionRefusal(int version)
{
    const QString advice = QStringLiteral(" You will not be able to import this file.\r\nPlease advice the supplier "
                                          "concerned to upgrade to the newer version of the Quorvel Supplier program.");
    switch (version) {
    case 501:
    case 601:
    case 701: return std::nullopt;
    case 0: return QStringLiteral("The selected import file is not valid Quorvel file.");
    case 301: return QStringLiteral("The selected import file is version 3 or older Quorvel Supplier SPIR.") + advice;
    case 401: return QStringLiteral("The selected import file is version 4 or older Quorvel Supplier SPIR.") + advice;
    case 801:
        return QStringLiteral("The selected import file is of a higher version then your application is. You will "
                              "have to upgrade to a new version before being able to import this file.");
    default: return QStringLiteral("The selected import file is not an exported Quorvel Supplier SPIR.");
    }
}

// The stored code that the value names ("" for an empty value: the lists of the run hold an empty
// entry).
std::optional<QString> storedCode(const QString& value, const QStringList& codes)
{
    if (runtime::Trim(value).isEmpty())
        return QString();
    return MatchCode(value, codes);
}

class SupplierImportRun {
public:
    SupplierImportRun(db::Database& database, ImportRun& run)
        : m_db(database), m_run(run), m_log(run.log()), m_today(QDate::currentDate()),
          m_measures(CodeListCodes(database, CodeList::UnitsOfMeasure)),
          m_currencies(CodeListCodes(database, CodeList::Currencies))
    {
    }

    qint32 target() const { return m_target; }
    bool targetExisted() const { return m_targetExisted; }
    bool stoppedByUser() const { return m_stoppedByUser; }

    // Line 1: the header and its version; a refused file ends the run with its message.
    void readHeader(const QString& line)
    {
        const ExchangeRecord record(line, HeaderRecordFields);
        if (!record.complete())
            stop(corruptLine(1));
        const int version = GetImportFileVersion(record.code(), runtime::Trim(record.raw(1)),
                                                 runtime::Trim(record.raw(2)), runtime::Trim(record.raw(3)));
        if (const std::optional<QString> refusal = versionRefusal(version))
            m_run.stop(*refusal, ui::vbExclamation);
    }

    // Line 2: the client data.
    void readProject(const QString& line)
    {
        const ExchangeRecord record(line, ProjectRecordFields);
        if (!record.complete())
            stop(corruptLine(2));
        m_project = ReadSupplierProjectRecord(record);
        m_log.print(QStringLiteral("Projectname: ") + m_project.projectName);
        if (m_project.code != QLatin1String("0010"))
            stop(Damaged);
    }

    // Line 3: the SPIR, its supplier and the SPIR row the run fills.
    void readSpir(const QString& line)
    {
        const ExchangeRecord record(line, SpirRecordFields);
        if (!record.complete())
            stop(corruptLine(3));
        const SupplierSpirRecord spir = ReadSupplierSpirRecord(record);
        m_log.file()
            .text(QStringLiteral("Spir Description: ") + spir.description)
            .zone()
            .text(QStringLiteral("Eqpt.Purch.Order: ") + m_project.purchaseOrder)
            .endLine();
        if (spir.code != QLatin1String("0020"))
            stop(Damaged);
        m_orgCurrency = codeOrStop(m_project.currency, m_currencies, currencyMessage());
        const qint32 supplier = FindOrAddImportCompany(m_db, spir.supplier, ImportCompanyKind::SpirSupplier, m_log);
        chooseTarget(spir, supplier);
    }

    void readPartLine(const QString& line, qint64 lineNo)
    {
        const ExchangeRecord record(line, PartLineFields);
        if (!record.complete())
            stop(corruptLine(lineNo));
        SupplierPartLine l = ReadSupplierPartLine(record);
        const std::optional<QString> measure = storedCode(l.measure, m_measures);
        if (!measure)
            stop(QStringLiteral("Measure doesn't exist. Add  to table."));
        const std::optional<QString> currency = storedCode(l.currency, m_currencies);
        if (!currency)
            stop(currencyMessage());
        if (l.code != QLatin1String("0030"))
            stop(Damaged);
        l.measure = *measure;
        l.currency = *currency;

        const qint32 manufacturer =
            FindOrAddImportCompany(m_db, l.manufacturer, ImportCompanyKind::EquipmentManufacturer, m_log);
        const qint32 equipId = importEquipment(l, manufacturer);
        importUnit(l, equipId);
        if (!l.hasSparePart())
            return;
        const qint32 supplier = FindOrAddImportCompany(m_db, l.supplier, ImportCompanyKind::SparePartSupplier, m_log);
        bool duplicate = false;
        qint32 partId = 0;
        qint32 supplierRecord = 0;
        if (const std::optional<KnownPart> known =
                FindKnownPart(m_db, m_target, supplier, l.supplierPartNo, l.itemNo)) {
            partId = known->sparePartId;
            supplierRecord = known->spareSupplId;
            updateKnownPart(l, partId, supplierRecord, supplier);
        } else {
            addPart(l, supplier, partId, supplierRecord, duplicate);
        }
        importSpirLine(l, partId, supplierRecord, duplicate);
        importUsage(l, equipId, partId);
    }

    // After the last line: what an overwrite did not renew goes, the units are counted and resolved,
    // the log takes its last line and the history row is written.
    void finish()
    {
        DeleteMarkedRows(m_db);
        if (m_target != 0) {
            UpdateNumberOfUnits(m_db, m_target);
            ResolveSerialParents(m_db, m_target);
        }
        m_run.complete();
        if (m_target == 0)
            return;
        SubmissionHistory history = ImportedSubmissionHistory(m_project, m_revision, m_orgCurrency);
        history.date = m_today;
        WriteSubmissionHistory(m_db, m_target, history);
    }

private:
    // A check that ends the run with its message (information icon); nothing of the file is kept.
    [[noreturn]] void stop(const QString& message) { m_run.stop(message, ui::vbInformation); }
    // The user's decision ends the run, without a message.
    [[noreturn]] void stopQuietly() { m_run.stop(QString(), 0); }

    static QString currencyMessage() { return QStringLiteral("Currency doesn't exist. Add  to table."); }

    QString codeOrStop(const QString& value, const QStringList& codes, const QString& message)
    {
        const std::optional<QString> code = storedCode(value, codes);
        if (!code)
            stop(message);
        return *code;
    }

    void chooseTarget(const SupplierSpirRecord& spir, qint32 supplier)
    {
        ImportedSpirHeader header;
        header.equipmentSuppl = supplier;
        header.focalPoint = spir.focalPoint;
        header.supplierRef = spir.supplierRef;
        header.description = spir.description;
        header.remarks = spir.remarks;
        header.submitDate = spir.submitDate;
        header.lastRevision = spir.revision;
        header.spirIdSuppl = spir.spirIdSuppl;
        header.projectCode = runtime::Trim(cdata().strProjectCode);
        header.purchaseOrder = runtime::Trim(m_project.purchaseOrder);
        header.spareItems = spir.spareItems;
        header.advSpirNo = QStringLiteral("-");
        header.sparePartAdvisor = QStringLiteral("-");
        header.orgCurrency = m_orgCurrency;
        m_revision = spir.revision;

        const std::optional<FoundSpir> found = FindSpirByPurchaseOrder(m_db, header.purchaseOrder, header.projectCode);
        if (!found) {
            insertSpir(header);
        } else if (SpirHasEquipment(m_db, found->spirId)) {
            header.purchaseOrder = askPurchaseOrder(header.purchaseOrder, header.projectCode);
            insertSpir(header);
        } else {
            overwrite(header, found->spirId, spir);
        }
    }

    // Another purchase order for the new SPIR: asked until the project has no SPIR with it; an empty
    // answer ends the run.
    QString askPurchaseOrder(QString order, const QString& projectCode)
    {
        while (FindSpirByPurchaseOrder(m_db, order, projectCode) || order.size() > MaxPurchaseOrder) {
            const QString answer = ui::InputBox(
                QStringLiteral("You cannot overwrite an existing SPIR, please enter an non-existing Purchase Order "
                               "Number, or change the old one."));
            if (answer.isEmpty())
                stopQuietly();
            order = SqlStoredText(answer);
        }
        return order;
    }

    void insertSpir(ImportedSpirHeader& header)
    {
        if (!InsertNewImportedSpir(m_db, header))
            stopQuietly();
        m_target = header.spirId;
    }

    void overwrite(ImportedSpirHeader& header, qint32 spirId, const SupplierSpirRecord& spir)
    {
        header.spirId = spirId;
        m_target = spirId;
        m_targetExisted = true;
        VerwijderSerials(m_db, spirId);
        MarkSpirRows(m_db, spirId);
        const SpirOldValues old = ReadSpirOldValues(m_db, spirId);
        if (!ConfirmRevisionOverwrite(old.lastRevision, spir.revision)) {
            m_stoppedByUser = true;
            stopQuietly();
        }
        const QString newDate = IsNull(spir.submitDate) ? QString() : FormatDateYMD(spir.submitDate);
        const QString shownDate = IsNull(spir.submitDate) ? QString() : runtime::CStr(spir.submitDate);
        const struct {
            const char* label;
            QString stored;
            QString compared;
            QString value;
            QString valueCompared;
        } changes[] = {
            {"FocalPoint supplier", old.focalPoint, old.focalPoint, header.focalPoint, header.focalPoint},
            {"Supplier reference", old.supplierRef, old.supplierRef, header.supplierRef, header.supplierRef},
            {"Remarks", old.remarks, old.remarks, header.remarks, header.remarks},
            {"Date submitted supplier", old.submitDate, old.submitDateYMD, shownDate, newDate},
            {"Last revision", old.lastRevision, old.lastRevision, header.lastRevision, header.lastRevision},
            {"Spir ID Supplier", old.spirIdSuppl, old.spirIdSuppl, QString::number(header.spirIdSuppl),
             QString::number(header.spirIdSuppl)},
        };
        for (const auto& c : changes)
            if (IsNotContained(c.compared, c.valueCompared))
                m_log.changeLine(QString::fromLatin1(c.label), c.stored, c.value);
        if (!UpdateImportedSpir(m_db, header))
            stopQuietly();
    }

    qint32 importEquipment(const SupplierPartLine& l, qint32 manufacturer)
    {
        const ImportedEquipment equipment = ResolveImportedEquipment(
            m_db, m_target, m_equipment, l.fileEquipId, l.fileParentEquipId, l.equipModel, l.equipType);
        if (!equipment.stored) {
            InsertImportedEquipment(m_db, m_target, equipment.id, equipment.parentId, manufacturer, l);
            return equipment.id;
        }
        const StoredEquipmentTexts stored = ReadEquipmentTexts(m_db, equipment.id);
        const QString units = l.numberUnits.isNull() ? QString() : QString::number(l.numberUnits.toInt());
        m_log.changeLines(IsValueChanged, {
                                       {"Number of Units", stored.numberUnits, units},
                                       {"Order reference", stored.orderRef, l.orderRef},
                                       {"Equipment type", stored.type, l.equipType},
                                       {"Equipment model", stored.model, l.equipModel},
                                       {"Path to document", stored.pathToDoc, l.pathToDoc},
                                   });
        UpdateImportedEquipment(m_db, equipment.id, manufacturer, l);
        return equipment.id;
    }

    void importUnit(const SupplierPartLine& l, qint32 equipId)
    {
        const bool add = m_bulkMarker.addsBulkUnit(l.bulk, l.fileEquipId, l.supplierPartNo, l.manufacturer.Name) ||
                         (!l.bulk && !ImportedUnitExists(m_db, equipId, l.serialNumber, l.tagNumber));
        if (add)
            InsertImportedUnit(m_db, equipId,
                               {l.serialNumber, l.tagNumber, QString(), l.fileUnitId, l.fileParentUnitId});
    }

    void warn(const SupplierPartLine& l, const QString& text, bool& duplicate)
    {
        if (m_duplicates.report(m_log, text, l.itemNo, l.description))
            duplicate = true;
    }

    void addPart(const SupplierPartLine& l, qint32 supplier, qint32& partId, qint32& supplierRecord, bool& duplicate)
    {
        const QString similar =
            QStringLiteral("Possible item with similar original manufacturer part no. identified (");
        if (!l.manufacturerPartNo.isEmpty() && ManufacturerPartNoStored(m_db, m_target, l.manufacturerPartNo))
            warn(l, similar + l.manufacturerPartNo + u')', duplicate);
        partId = GetNextSparePartID();
        InsertImportedPart(m_db, partId, l);
        RegisterOriginalManufacturer(m_db, l.origManufacturer);
        InsertImportedSupplierRecord(m_db, GetNextSupplID(), partId, supplier, 0, l, m_today);
        supplierRecord = GetNextSupplID();
        InsertImportedSupplierRecord(m_db, supplierRecord, partId, supplier, m_target, l, m_today);
        if (SupplierPartNoInCatalogue(m_db, m_target, l.supplierPartNo))
            warn(l, similar + l.supplierPartNo + u')', duplicate);
        if (SupplierPartNoStoredAsManufacturerPartNo(m_db, m_target, l.supplierPartNo))
            warn(l,
                 QStringLiteral("Possible duplicate item imported, Manuf.PartNo. in use as Equip.Manuf.PartNo. (") +
                     l.supplierPartNo + u')',
                 duplicate);
        if (!l.manufacturerPartNo.isEmpty() &&
            ManufacturerPartNoStoredAsSupplierPartNo(m_db, m_target, l.manufacturerPartNo))
            warn(l,
                 QStringLiteral("Possible duplicate item imported, Equip.Manuf.PartNo. in use as Manuf.PartNo. (") +
                     l.manufacturerPartNo + u')',
                 duplicate);
    }

    void updateKnownPart(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord, qint32 supplier)
    {
        const StoredPartTexts part = ReadPartTexts(m_db, partId);
        m_log.changeLines(IsValueChanged, {
                                       {"SpareDescription", part.description, l.description},
                                       {"Manufacturer", part.manufacturer, l.origManufacturer},
                                       {"Manufacturer part number", part.manufacturerPartNo, l.manufacturerPartNo},
                                       {"Measure", part.measure, l.measure},
                                       {"Dimension", part.dimension, l.dimension},
                                       {"Hazardous", part.hazardous, l.hazardous},
                                       {"ShelfLife", part.shelfLife, l.shelfLife},
                                       {"UserDef1", part.userDef1, l.userDef1},
                                       {"Userdef2", part.userDef2, l.userDef2},
                                   });
        UpdateKnownPart(m_db, partId, l);

        const StoredSupplierTexts stored = ReadSupplierTexts(m_db, supplierRecord);
        m_log.changeLines(IsNotContained, {
                                     {"Supplier Order Number", stored.supplierPartNo, l.supplierPartNo},
                                     {"Currency", stored.currency, l.currency},
                                     {"LeadTime", stored.leadTime, NullToString(l.leadTime)},
                                     {"LeadTimeType", stored.leadTimeType, l.leadTimeType},
                                     {"Supplier Delivery time", stored.deliveryTime, NullToString(l.deliveryTime)},
                                     {"Supplier price", stored.price, runtime::CStr(QVariant(l.price))},
                                 });
        UpdateKnownSupplierRecord(m_db, supplierRecord, supplier, l, m_today);
    }

    void importSpirLine(const SupplierPartLine& l, qint32 partId, qint32 supplierRecord, bool duplicate)
    {
        const std::optional<StoredQuantities> stored = FindSpirLine(m_db, m_target, partId, supplierRecord);
        if (!stored) {
            InsertSpirLine(m_db, m_target, partId, supplierRecord, l, duplicate);
            return;
        }
        m_log.changeLines(IsNotContained, {
                                     {"Supplier com", stored->supplCom, l.supplCom},
                                     {"Supplier Init", stored->supplInit, l.supplInit},
                                     {"Supplier Norm", stored->supplNorm, l.supplNorm},
                                 });
        UpdateSpirLine(m_db, m_target, partId, supplierRecord, l);
    }

    void importUsage(const SupplierPartLine& l, qint32 equipId, qint32 partId)
    {
        const std::optional<StoredUsage> stored = FindUsage(m_db, equipId, partId);
        if (!stored) {
            InsertUsage(m_db, equipId, partId, l);
            return;
        }
        m_log.changeLines(IsNotContained, {
                                     {"Drawing number", stored->drawNo, l.drawNo},
                                     {"Pos number", stored->posNo, l.posNo},
                                     {"Parts per unit", stored->partsPerUnit, NullToString(l.partsPerUnit)},
                                 });
        UpdateUsage(m_db, equipId, partId, l);
    }

    db::Database& m_db;
    ImportRun& m_run;
    ImportLog& m_log;
    QDate m_today;
    const QStringList m_measures;
    const QStringList m_currencies;
    SupplierProjectRecord m_project;
    QString m_orgCurrency;
    QString m_revision;
    qint32 m_target = 0;
    bool m_targetExisted = false;
    bool m_stoppedByUser = false;
    EquipmentIdMap m_equipment;
    BulkUnitMarker m_bulkMarker;
    PossibleDuplicates m_duplicates;
};

// What an error of the run shows: "Error " + number + ": " + description, or the write-protection
// hint; the log takes no line of it.
ImportRun::Failure importFailure(int number, const QString& description)
{
    if (number == -2147211472)
        return {};
    if (number == runtime::Error::PermissionDenied)
        return {QStringLiteral("Unable to write data.\r\nIf loading from diskette, please check that it is unlocked!"),
                ui::vbExclamation, QString(), false};
    return {QStringLiteral("Error ") + QString::number(number) + QStringLiteral(": ") + description, ui::vbExclamation,
            QString(), false};
}

} // namespace

QString& strImportedSpirID()
{
    static QString id;
    return id;
}

SpirImportResult StartImportSupplierSpir(const QString& fileName, qint32& importedSpirId)
{
    importedSpirId = 0;
    db::Database& database = *cdata().dbCurrent;
    ImportRun run(ImportKind::SupplierSpir, ImportProgress::counting(QStringLiteral("Importing Spir")), importFailure);
    qint32 target = 0;
    bool targetExisted = false;
    bool stoppedByUser = false;
    bool spirStored = false;
    const bool completed = run.run(fileName, [&] {
        sys::TextFileReader file(fileName);
        db::Workspace workspace(database.shared_from_this());
        db::TransactionGuard transaction(workspace);
        // The keys of the new rows come from memory; the counters are written once, with the rows.
        CounterBlock counters;
        SupplierImportRun reader(database, run);
        const auto remember = qScopeGuard([&] {
            target = reader.target();
            targetExisted = reader.targetExisted();
            stoppedByUser = reader.stoppedByUser();
        });
        ClearImportedUnitIds(database);
        qint64 lineNo = 0;
        while (!file.atEnd()) {
            ++lineNo;
            const QString line = file.lineInput();
            HandGroupLine(reader, run, lineNo, line);
            // The window repaints; no command may write into the open transaction meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (lineNo < 3) {
            // A file that ends before its SPIR record stores nothing.
            run.complete();
            return;
        }
        reader.finish();
        counters.write();
        // A log that cannot be written to its end fails the run before anything is kept.
        run.log().close();
        transaction.commit();
        spirStored = true;
    });
    // Unused duplicates of the companies the file named go once the file is stored.
    if (spirStored)
        CompanyCleanUp(false, false);
    if (completed || targetExisted)
        importedSpirId = target;
    strImportedSpirID() = importedSpirId == 0 ? QString() : QString::number(importedSpirId);
    if (completed)
        return SpirImportResult::Completed;
    return stoppedByUser ? SpirImportResult::StoppedByUser : SpirImportResult::Failed;
}

} // namespace quorvel
