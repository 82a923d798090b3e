#include "records/SpirCopy.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/RecordIdentity.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "records/EquipmentCopy.h"
#include "records/RecordsLog.h"

namespace quorvel {

std::optional<qint32> SpirOfTreeKey(db::Database& database, const QString& key)
{
    const OverviewKey node = OverviewKey::parse(key);
    const qint32 id = node.id();
    QString sql;
    if (node.isSpir())
        sql = QStringLiteral("SELECT SPIRID FROM SPIR WHERE SPIRID = ?");
    else if (node.isEquipment())
        sql = QStringLiteral("SELECT SPIR.SPIRID FROM SPIR INNER JOIN SPIREQUIP ON SPIR.SPIRID = SPIREQUIP.SPIRID "
                             "WHERE SPIREQUIP.SPIREQUIPID = ?");
    else if (node.isSparePartLine())
        sql = QStringLiteral("SELECT SPIR.SPIRID FROM (SPIR INNER JOIN SPIREQUIP ON SPIR.SPIRID = SPIREQUIP.SPIRID) "
                             "INNER JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                             "WHERE SPARESPIREQUIP.SpareSpirEquipID = ?");
    else
        return std::nullopt;
    const db::Recordset rs = database.openRecordset(sql, {id});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0).toInt();
}

QString SpirNodeText(db::Database& database, qint32 spirId)
{
    const db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT SupplRef, SPIRDescrip FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (rs.eof())
        return QString();
    return NullToString(rs.field(0)) + QStringLiteral(" - ") + NullToString(rs.field(1));
}

SpirCopyResult CopySpir(qint32 sourceSpirId, const QString& description, const QDate& today)
{
    CApplication& app = cdata();
    db::Database& database = *app.dbCurrent;
    SpirCopyResult result;
    bool written = false;
    try {
        written = IgnoreErrors<db::Error, runtime::Error>(lcRecords(), [&] {
            // The source is read under the write lock that the copy is written with: a SPIR that another
            // program deletes while the copy waits for the lock is not copied.
            db::TransactionGuard transaction(*app.wspCurrent);
            // The copy's keys and line numbers are counted in memory and stored once, before the commit:
            // the counters and the SPIR's highest number are not read and written for each line.
            CounterBlock counters;
            SpirItemNumbers itemNumbers;
            const db::Recordset source =
                database.openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {sourceSpirId});
            if (source.eof()) {
                result.outcome = SpirCopyOutcome::SourceMissing;
                return;
            }
            // The history as the overview's SPIR panel shows it for the source.
            const db::Recordset hist = database.openRecordset(
                QStringLiteral("SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"),
                {sourceSpirId});
            const QString project = hist.eof() ? QString() : NullToString(hist.field(0));
            const QString operatingCompany = hist.eof() ? QString() : NullToString(hist.field(1));

            // A copied text is stored as the program stores a typed one, a Null as an empty text.
            auto storedText = [&](const char* field) {
                return SqlStoredText(NullToString(source.field(QString::fromLatin1(field))));
            };
            const qint32 newId = GetNextSpirID();
            if (newId <= 0)
                return; // the counter has reported it
            database.execute(
                QStringLiteral(
                    "INSERT INTO SPIR (SPIRID, EquipmSuppl, FocalPointSuppl, SupplRef, SPIRDescrip, Remarks, "
                    "SparePartAdvisor, SPIRIDSuppl, AdvSpirNo, LastRevision, ProjectCode, SubmitDateSuppl) "
                    "VALUES (?,?,?,'',?,?,?,?,?,'0.00',?,?)"),
                {newId, runtime::NotNull(source.field(QStringLiteral("EquipmSuppl"))),
                 SqlStoredText(runtime::NotNull(source.field(QStringLiteral("FocalPointSuppl"))).toString()),
                 SqlStoredText(description), storedText("Remarks"), storedText("SparePartAdvisor"),
                 source.field(QStringLiteral("SPIRIDSuppl")), storedText("AdvSpirNo"),
                 runtime::NotNull(source.field(QStringLiteral("ProjectCode"))), today});

            db::Recordset equipment = database.openRecordset(
                QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND ParentEquip = SPIREQUIPID "
                               "ORDER BY SPIREQUIPID"),
                {sourceSpirId});
            const QString targetKey = QStringLiteral("S") + QString::number(newId);
            db::PreparedStatements statements(database);
            for (; !equipment.eof(); equipment.moveNext())
                if (!CopyEquipmentTree(statements, targetKey, equipment.field(0).toInt()))
                    return; // the equipment copy has reported its failure

            database.execute(QStringLiteral("INSERT INTO HistSpir (dDate, Hist_Project, Hist_Oper_Company, SPIRID) "
                                            "VALUES (?,?,?,?)"),
                             {today, SqlStoredText(project), SqlStoredText(operatingCompany), newId});
            counters.write();
            itemNumbers.write();
            transaction.commit();
            result = {SpirCopyOutcome::Copied, newId};
        });
    } catch (const MessageAfterRollback& message) {
        // The equipment copy's or a counter's failure, told now that the copy is rolled back.
        ShowAfterRollback([message] { message.show(); });
        return result;
    }
    if (!written)
        ui::MsgBox(SpirCopyFailedMessage, ui::vbInformation);
    return result;
}

} // namespace quorvel
