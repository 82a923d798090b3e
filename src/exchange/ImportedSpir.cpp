#include "exchange/ImportedSpir.h"

#include "app/ImportLog.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace quorvel {

namespace {

bool hasStatus(const ImportedSpirHeader& header)
{
    return std::any_of(header.statuses.begin(), header.statuses.end(),
                       [](const QString& status) { return !status.isEmpty(); });
}

QVariantList statusValues(const ImportedSpirHeader& header)
{
    QVariantList values;
    for (const QString& status : header.statuses)
        values << status;
    return values;
}

// A code that references a code table: Null for none.
QVariant codeOrNull(const QString& code)
{
    return code.isEmpty() ? QVariant() : QVariant(code);
}

} // namespace

bool InsertImportedSpir(db::Database& database, const ImportedSpirHeader& h)
{
    return ReportErrors([&] {
        database.execute(
            QStringLiteral("INSERT INTO SPIR ([EquipmSuppl], [FocalPointSuppl], [SupplRef], [SpirDescrip], "
                           "[Remarks], [SubmitDateSuppl], [LastRevision], [SPIRIDSuppl], [SPIRID], "
                           "[ProjectCode], [PurchaseOrder], [SpareItems], [AdvSpirNo], "
                           "[SparePartAdvisor], [OrgCurrency]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.equipmentSuppl, h.focalPoint, h.supplierRef, h.description, h.remarks, h.submitDate, h.lastRevision,
             h.spirIdSuppl, h.spirId, h.projectCode, h.purchaseOrder, h.spareItems, h.advSpirNo, h.sparePartAdvisor,
             codeOrNull(h.orgCurrency)});
        if (hasStatus(h))
            database.execute(QStringLiteral("INSERT INTO ProgressControl ([SpirID], [Status0], [Status1], [Status2], "
                                            "[Status3], [Status4]) VALUES (?, ?, ?, ?, ?, ?)"),
                             QVariantList{h.spirId} + statusValues(h));
    });
}

bool UpdateImportedSpir(db::Database& database, const ImportedSpirHeader& h)
{
    return ReportErrors([&] {
        database.execute(QStringLiteral("UPDATE SPIR SET [EquipmSuppl] = ?, [FocalPointSuppl] = ?, [SupplRef] = ?, "
                                        "[SPIRDescrip] = ?, [Remarks] = ?, [SparePartAdvisor] = ?, "
                                        "[SubmitDateSuppl] = ?, [SpirIDSuppl] = ?, [AdvSPIRNo] = ?, "
                                        "[LastRevision] = ?, [SpareItems] = ?, [OrgCurrency] = ? WHERE SPIRID = ?"),
                         {h.equipmentSuppl, h.focalPoint, h.supplierRef, h.description, h.remarks, h.sparePartAdvisor,
                          h.submitDate, h.spirIdSuppl, h.advSpirNo, h.lastRevision, h.spareItems,
                          codeOrNull(h.orgCurrency), h.spirId});
        if (hasStatus(h))
            database.execute(QStringLiteral("UPDATE ProgressControl SET [Status0] = ?, [Status1] = ?, [Status2] = ?, "
                                            "[Status3] = ?, [Status4] = ? WHERE SPIRID = ?"),
                             statusValues(h) + QVariantList{h.spirId});
    });
}

std::optional<FoundSpir> FindSpirByPurchaseOrder(db::Database& database, const QString& purchaseOrder,
                                                 const QString& projectCode)
{
    std::optional<FoundSpir> found;
    ReportErrors([&] {
        const db::Recordset rs = database.openRecordset(
            QStringLiteral("SELECT Project.ProjectCode, SPIR.PurchaseOrder, SPIR.SPIRID FROM Project "
                           "INNER JOIN SPIR ON Project.ProjectCode = SPIR.ProjectCode "
                           "WHERE SPIR.PurchaseOrder = ? AND SPIR.ProjectCode = ?"),
            {runtime::Trim(purchaseOrder), SqlStoredText(runtime::Trim(projectCode))});
        if (!rs.eof())
            found = FoundSpir{runtime::CLng(rs.field("SPIRID")), NullToString(rs.field("PurchaseOrder"))};
    });
    return found;
}

bool InsertNewImportedSpir(db::Database& database, ImportedSpirHeader& header)
{
    header.spirId = GetNextSpirID();
    return header.spirId != 0 && InsertImportedSpir(database, header);
}

bool PossibleDuplicates::report(ImportLog& log, const QString& warning, qint32 itemNo, const QString& description)
{
    // Keys compare as the run-time's collection keys do: letter case aside.
    const QString key = QString(QString::number(itemNo) + u' ' + description).toCaseFolded();
    if (m_reported.contains(key))
        return false;
    m_reported.insert(key);
    log.print(warning);
    log.file().number(itemNo).text(QStringLiteral(": ") + description).endLine();
    return true;
}

bool ConfirmRevisionOverwrite(const QString& storedRevision, const QString& incomingRevision)
{
    if (storedRevision == QLatin1String("0.00"))
        return true;
    if (ui::MsgBox(QStringLiteral("Overwrite old revision: ") + storedRevision +
                       QStringLiteral("\rwith incoming revision:  ") + incomingRevision,
                   ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2) == ui::vbNo)
        return false;
    ui::MsgBox(QStringLiteral("Quantities of items might be changed.\r\nPlease reconsider spare parts advice."),
               ui::vbInformation);
    return true;
}

} // namespace quorvel
