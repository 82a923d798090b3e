#include "app/RecordIdentity.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

namespace {

struct Counter {
    const char* select;
    const char* update;
    bool rebuild;
    int offset;
    // The failure is shown as its number and description instead of the general message.
    bool showsError = false;
};

const Counter kSpirEquip{"SELECT [SPIREQUIPID] FROM [REC_CONFIG_ID]",
                         "Update [Rec_Config_ID] Set [SpirEquipID] = [SpirEquipID] + 1", true, 0};
const Counter kSparePart{"SELECT [SparePartID] FROM REC_CONFIG_ID",
                         "Update [Rec_Config_ID] Set [SparePartID] = [SparePartID] + 1", true, 0};
const Counter kSpir{"SELECT Rec_Config_ID.SPIRID FROM Rec_Config_ID",
                    "Update [Rec_Config_ID] Set [SpirID] = [SpirID] + 1", true, 1};
const Counter kSuppl{"SELECT [SUPPLID] FROM [REC_CONFIG_ID]", "Update [Rec_Config_ID] Set [SUPPLID] = [SUPPLID] + 1",
                     true, 0};
const Counter kPrint{"SELECT [PRINTID] FROM [REC_CONFIG_ID]", "Update [Rec_Config_ID] Set [PrintID] = [PrintID] + 1",
                     true, 0, true};

// Reads the counter, advances it and returns its new value, all in one transaction nested in the
// caller's.
qint32 nextFromCounter(const Counter& counter)
{
    CApplication& app = cdata();
    qint32 next = 0;
    ReportErrorsWith(
        [&](int number, const QString& description) {
            if (counter.showsError)
                ShowShortErrorMessage(number, description, ui::vbInformation);
            else
                ui::MsgBox(QStringLiteral("An error ocurred while accessing the database, please try again"),
                           ui::vbInformation);
        },
        [&] {
            if (!app.dbCurrent || !app.wspCurrent)
                throw db::Error(91, QStringLiteral("Object variable or With block variable not set"));
            db::Database& database = *app.dbCurrent;
            db::TransactionGuard transaction(*app.wspCurrent);
            const QString select = QString::fromLatin1(counter.select);
            db::Recordset rs = database.openRecordset(select);
            if (rs.eof()) {
                if (counter.rebuild)
                    InitRecConfigID();
                rs = database.openRecordset(select);
                if (rs.eof())
                    throw db::Error(3021, QStringLiteral("No current record."));
            }
            const QVariant stored = rs.field(0);
            // Prepared once, and the counter is not read back: an import asks for ids row after row.
            database.execute(QString::fromLatin1(counter.update), QVariantList());
            // The counter as the update leaves it: a Null counter stays Null.
            const qint64 value = (stored.isNull() ? 0 : stored.toLongLong() + 1) + counter.offset;
            if (value <= 0 || value > std::numeric_limits<qint32>::max())
                throw db::Error(6, QStringLiteral("Overflow"));
            transaction.commit();
            next = qint32(value);
        });
    return next;
}

// The highest id in use in a column, or 1 when the table has no row.
qint64 highestId(db::Database& database, const QString& table, const QString& column)
{
    db::Recordset rs = database.openRecordset(QStringLiteral("SELECT Max([%1]) FROM [%2]").arg(column, table));
    const QVariant value = rs.eof() ? QVariant() : rs.field(0);
    return value.isNull() ? 1 : value.toLongLong();
}

} // namespace

void InitRecConfigID()
{
    db::Database& database = *cdata().dbCurrent;
    ReportErrors(
        [&] {
            const qint64 spir = highestId(database, QStringLiteral("Spir"), QStringLiteral("SPIRID"));
            const qint64 equip = highestId(database, QStringLiteral("SpirEquip"), QStringLiteral("SpirEquipID"));
            const qint64 part = highestId(database, QStringLiteral("SparePart"), QStringLiteral("SparePartID"));
            const qint64 print = highestId(database, QStringLiteral("Temp_Report_1"), QStringLiteral("PrintJobID1"));
            const qint64 suppl = highestId(database, QStringLiteral("SpareSuppl"), QStringLiteral("SpareSupplID"));
            database.execute(QStringLiteral("INSERT INTO Rec_Config_ID ([SpirEquipID],[SparePartID],[SpirId],[PrintID],"
                                            "[SupplId])  VALUES(%1,%2,%3,%4,%5)")
                                 .arg(equip)
                                 .arg(part)
                                 .arg(spir)
                                 .arg(print)
                                 .arg(suppl),
                             true);
        },
        true);
}

qint32 GetNextSpirEquipID()
{
    return nextFromCounter(kSpirEquip);
}
qint32 GetNextSparePartID()
{
    return nextFromCounter(kSparePart);
}
qint32 GetNextSpirID()
{
    return nextFromCounter(kSpir);
}
qint32 GetNextSupplID()
{
    return nextFromCounter(kSuppl);
}
qint32 GetNextPrintJobID()
{
    return nextFromCounter(kPrint);
}

qint32 GetNextSpirItemNo(qint32 spirId, const QString& /*projectCode*/)
{
    CApplication& app = cdata();
    qint32 next = 0;
    ReportErrors(
        [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                db::Recordset rs = app.dbCurrent->openRecordset(
                    QStringLiteral("SELECT Max(SPIRItemNo) AS aantal FROM SpirSpare where spirid = ") +
                    QString::number(spirId));
                const QVariant highest = rs.field(QStringLiteral("aantal"));
                // A refused update is tried again.
                if (!IgnoreErrors<db::Error>(lcApp(), [&] {
                        db::TransactionGuard transaction(*app.wspCurrent);
                        app.dbCurrent->execute(
                            QStringLiteral("UPDATE SPIR SET [SPAREITEMS] = [SPAREITEMS] + 1 WHERE [SPIRID] = ") +
                                QString::number(spirId),
                            true);
                        transaction.commit();
                    }))
                    continue;
                next = highest.isNull() ? 1 : qint32(highest.toLongLong() + 1);
                return;
            }
            ui::MsgBox(QStringLiteral("An error ocurred while updating the database, please try again"),
                       ui::vbInformation);
        },
        true);
    return next;
}

} // namespace quorvel
