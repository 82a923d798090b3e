/*
 * Deletes a SPIR, an equipment or a spare part together with the rows that depend on it, by SQL on
 * the session's current database. DeleteSpir calls DeleteEquipment for each equipment, which calls
 * itself for sub-equipment and DeleteSparePart for each part used; a level removes its own row
 * only after the levels below have succeeded. A False stops the callers above it, and rows already
 * deleted stay deleted until the outer transaction is rolled back.
 */
#include "app/CascadeDeletes.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QList>

namespace quorvel {

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

QString n(qint32 value)
{
    return QString::number(value);
}

bool hasRows(const QString& sql)
{
    return !database().openRecordset(sql).eof();
}

void run(const QString& sql)
{
    database().execute(sql, true);
}

// Reads the first column of every row into a list before returning, so that callers can delete
// from the same table while they walk the keys.
QList<qint32> ids(const QString& sql)
{
    QList<qint32> result;
    for (db::Recordset rs = database().openRecordset(sql); !rs.eof(); rs.moveNext())
        result.append(rs.field(0).toInt());
    return result;
}

// Runs a delete; an error shows its message and the delete returns False. Inside the caller's
// transaction the message is raised to be shown once the caller has rolled back.
template <class Step>
bool deleting(Step&& step)
{
    // Stays false when step throws, so an error and a step's own false look the same to the
    // caller.
    bool done = false;
    ReportErrorsAfterRollback([&] { done = step(); });
    return done;
}

// The WHERE added to this compares SparePartID, which drops the equipment rows that the LEFT JOIN
// returns without a part.
const QString kUsesOfPart = QStringLiteral(
    " SELECT * FROM SPIREQUIP LEFT JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID ");

} // namespace

bool DeleteSparePart(qint32 sparePartId, qint32 spirEquipId, qint32 spirId, bool removeFromCatalogue)
{
    const QString P = n(sparePartId), E = n(spirEquipId), S = n(spirId);
    return deleting([&] {
        const bool inOtherSpir = hasRows(kUsesOfPart + QStringLiteral(" WHERE SPIREQUIP.SpirID <> ") + S +
                                         QStringLiteral(" AND SPARESPIREQUIP.SparePartID = ") + P);
        const bool onOtherEquipment = hasRows(kUsesOfPart + QStringLiteral(" WHERE SPIREQUIP.SpirequipID <> ") + E +
                                              QStringLiteral(" AND SPARESPIREQUIP.SparePartID = ") + P);
        // No other equipment uses the part, so its rows go by part number alone, the SparePart row
        // last, after the rows that name it.
        if (!inOtherSpir && !onOtherEquipment && removeFromCatalogue) {
            run(QStringLiteral(" DELETE FROM SpareSpirEquip WHERE SpareSpirEquip.SparePartID = ") + P);
            run(QStringLiteral(" DELETE FROM SpirSpare WHERE SparePartID = ") + P);
            run(QStringLiteral(" DELETE FROM SpareSuppl WHERE SparePartID = ") + P);
            run(QStringLiteral(" DELETE FROM SparePart WHERE SparePartID = ") + P);
            return true;
        }
        const bool elsewhereInSpir =
            hasRows(QStringLiteral(" SELECT * FROM SPIREQUIP INNER JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = "
                                   "SPARESPIREQUIP.SPIREQUIPID  WHERE SPIREQUIP.SPIRID = ") +
                    S + QStringLiteral(" AND SPIREQUIP.SPIREQUIPID <> ") + E +
                    QStringLiteral(" AND SPARESPIREQUIP.SPAREPARTID = ") + P);
        // SpirSpare and SpareSuppl rows are matched by SPIR, not by equipment. With part 7 on
        // equipment 3 and 4 of SPIR 1, deleting it from 3 keeps them and removes only the
        // SpareSpirEquip row for 3 and 7.
        if (!elsewhereInSpir) {
            run(QStringLiteral(" DELETE FROM SpirSpare WHERE SpirID = ") + S + QStringLiteral(" AND  SparePartID = ") +
                P);
            run(QStringLiteral(" DELETE FROM SpareSuppl WHERE SupplSpirID = ") + S +
                QStringLiteral(" AND SparePartID = ") + P);
        }
        run(QStringLiteral(" DELETE FROM SpareSpirEquip WHERE SpirEquipID = ") + E +
            QStringLiteral(" AND SparePartID = ") + P);
        return true;
    });
}

bool DeleteEquipment(qint32 spirEquipId, bool removeFromCatalogue, int skipSubEquipment)
{
    const QString E = n(spirEquipId);
    return deleting([&] {
        if (skipSubEquipment != 1) {
            // The second condition leaves out an equipment that is its own parent, which would
            // otherwise recurse without end.
            const QList<qint32> subs = ids(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE PARENTEQUIP = ") +
                                           E + QStringLiteral(" AND SPIREQUIPID <> ") + E);
            for (qint32 sub : subs)
                if (!DeleteEquipment(sub, removeFromCatalogue, 0))
                    return false;
        }
        db::Recordset equipment =
            database().openRecordset(QStringLiteral(" SELECT * FROM [SpirEquip] WHERE SpirEquipID = ") + E);
        const qint32 spirId = equipment.eof() ? 0 : equipment.field(QStringLiteral("SPIRID")).toInt();
        const QList<qint32> parts =
            ids(QStringLiteral(" SELECT DISTINCT (SparePartID) FROM SpareSpirEquip WHERE SpirEquipID = ") + E);
        for (qint32 part : parts)
            if (!DeleteSparePart(part, spirEquipId, spirId, removeFromCatalogue))
                return false;
        run(QStringLiteral(" DELETE FROM SerialSpirEquip WHERE SpirEquipID = ") + E);
        run(QStringLiteral(" DELETE FROM SpirEquip WHERE SPirEquipID = ") + E);
        return true;
    });
}

bool DeleteSpir(qint32 spirId, bool removeFromCatalogue)
{
    const QString S = n(spirId);
    return deleting([&] {
        const QList<qint32> equipment = ids(QStringLiteral(" SELECT SPIREQUIPID FROM SpirEquip WHERE SpirID = ") + S);
        // An equipment may already be gone as the sub-equipment of one handled before it;
        // DeleteEquipment then finds no rows and still returns true.
        for (qsizetype i = equipment.size() - 1; i >= 0; --i)
            if (!DeleteEquipment(equipment.at(i), removeFromCatalogue, 0))
                return false;
        run(QStringLiteral(" DELETE FROM ProgressControl WHERE SPIRID = ") + S);
        run(QStringLiteral(" DELETE FROM SPIR WHERE SPIRID = ") + S);
        return true;
    });
}

} // namespace quorvel
