#include "app/SparePartUnits.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/db/Statement.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

[[noreturn]] void fail(int number, const QString& description)
{
    throw db::Error(number, description);
}

// Each step of a count, every product and every sum, is held to a whole number: a step whose exact
// result does not fit overflows, however far beyond it lies, so nothing wraps.
qint64 times(qint64 pieces, qint64 units)
{
    qint32 product = 0;
    if (__builtin_mul_overflow(pieces, units, &product))
        fail(6, QStringLiteral("Overflow"));
    return product;
}

qint64 plus(qint64 total, qint64 pieces)
{
    qint32 sum = 0;
    if (__builtin_add_overflow(total, pieces, &sum))
        fail(6, QStringLiteral("Overflow"));
    return sum;
}

// Parts per unit as a use stores them: a fraction rounded half away from zero, a text that is no whole
// number as 0. A stored number too large for any whole number overflows; the count checks the rest.
qint64 partsPerUnit(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::Double)
        return stored.toLongLong();
    const double rounded = std::round(stored.toDouble());
    constexpr double beyond = 9223372036854775808.0; // 2^63
    if (!(rounded > -beyond && rounded < beyond))
        fail(6, QStringLiteral("Overflow"));
    return qint64(rounded);
}

db::Recordset usesOfPart(qint32 sparePartId, qint32 spirId)
{
    return database().openRecordset(
        QStringLiteral(
            "SELECT SPARESPIREQUIP.[SpareSpirEquipID],SPARESPIREQUIP.[NOPARTSEQUIP], "
            "SPIREQUIP.[SPIREQUIPID] FROM SPARESPIREQUIP INNER JOIN SPIREQUIP ON "
            " SPIREQUIP.[SPIREQUIPID] = SPARESPIREQUIP.[SPIREQUIPID] WHERE SPARESPIREQUIP.[SPAREPARTID] = ? AND "
            "SPIREQUIP.[SPIRID] = ?"),
        {sparePartId, spirId});
}

// An equipment as the walk up its parents reads it.
struct EquipmentStep {
    qint64 id = 0;
    QVariant parent;
    QVariant units;
};

qint64 unitsOf(const std::optional<EquipmentStep>& equipment)
{
    if (!equipment)
        fail(3021, QStringLiteral("No current record."));
    if (equipment->units.isNull())
        fail(94, QStringLiteral("Invalid use of Null"));
    return equipment->units.toLongLong();
}

const QString equipmentColumns = QStringLiteral("SELECT SPIREQUIPID, ParentEquip, NumberUnits FROM SPIREQUIP ");

std::optional<EquipmentStep> readEquipment(const QString& sql, const QVariantList& params)
{
    const db::Recordset rs = database().openRecordset(sql, params);
    if (rs.eof())
        return std::nullopt;
    return EquipmentStep{rs.field(0).toLongLong(), rs.field(1), rs.field(2)};
}

// The equipment of a SPIR, and any other by its id alone.
std::optional<EquipmentStep> storedEquipment(qint64 spirEquipId, std::optional<qint32> spirId)
{
    if (spirId)
        return readEquipment(equipmentColumns + QStringLiteral("WHERE SPIREQUIPID = ? AND SPIRID = ?"),
                             {spirEquipId, *spirId});
    return readEquipment(equipmentColumns + QStringLiteral("WHERE SPIREQUIPID = ?"), {spirEquipId});
}

using FindEquipment = std::function<std::optional<EquipmentStep>(qint64 spirEquipId, std::optional<qint32> spirId)>;

// Pieces on one equipment: perUnit times the units of the equipment and of each parent up to the
// main equipment, which is its own parent. With stopAtBreak a parent already visited or not stored ends
// the walk; otherwise both are the no-current-record error. `find` reads an equipment: the first of
// the SPIR, its parents by their id alone.
qint64 piecesOnEquipment(qint64 spirEquipId, qint32 spirId, qint64 perUnit, qint64& ownUnits, bool stopAtBreak,
                         const FindEquipment& find = storedEquipment)
{
    std::optional<EquipmentStep> equipment = find(spirEquipId, spirId);
    ownUnits = unitsOf(equipment);
    qint64 pieces = times(perUnit, ownUnits);
    QSet<qint64> visited{spirEquipId};
    for (;;) {
        const QVariant parent = equipment->parent;
        if (parent.isNull() || parent.toLongLong() == equipment->id)
            break;
        if (visited.contains(parent.toLongLong())) {
            if (stopAtBreak)
                break;
            fail(3021, QStringLiteral("No current record."));
        }
        visited.insert(parent.toLongLong());
        equipment = find(parent.toLongLong(), std::nullopt);
        if (!equipment && stopAtBreak)
            break;
        pieces = times(pieces, unitsOf(equipment));
    }
    return pieces;
}

// Pieces of one use; ownUnits receives the units of the use's own equipment.
qint64 piecesOfUse(const db::Recordset& use, qint32 spirId, qint64& ownUnits)
{
    const QVariant perUnit = use.field(QStringLiteral("NOPARTSEQUIP"));
    if (perUnit.isNull())
        fail(94, QStringLiteral("Invalid use of Null"));
    return piecesOnEquipment(use.field(QStringLiteral("SPIREQUIPID")).toLongLong(), spirId, partsPerUnit(perUnit),
                             ownUnits, false);
}

qint64 sumOfUses(db::Recordset& uses, qint32 spirId, qint64& lastUnits)
{
    qint64 total = 0;
    for (; !uses.eof(); uses.moveNext())
        total = plus(total, piecesOfUse(uses, spirId, lastUnits));
    return total;
}

} // namespace

qint32 GetSparePartUnits(qint32 sparePartId, qint32 spirId)
{
    qint32 total = 0;
    ReportErrors([&] {
        db::Recordset uses = usesOfPart(sparePartId, spirId);
        qint64 units = 0;
        total = qint32(sumOfUses(uses, spirId, units));
    });
    return total;
}

qint32 GetEquipmentPieces(qint32 spirEquipId, qint32 spirId, qint32 partsPerUnit, qint32& ownUnits)
{
    qint64 units = 0;
    const qint64 pieces = piecesOnEquipment(spirEquipId, spirId, partsPerUnit, units, true);
    ownUnits = qint32(units);
    return qint32(pieces);
}

bool GetLinkUnits(qint32 spirId, qint32 spareSpirEquipId, qint32& total, qint32& units, qint32& spare,
                  db::Recordset* usesOut)
{
    return ReportErrors(
        [&] {
            db::Recordset link = database().openRecordset(
                QStringLiteral("SELECT SparePartID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"),
                {spareSpirEquipId});
            const qint32 part = link.field(QStringLiteral("SPAREPARTID")).toInt();
            db::Recordset uses = usesOfPart(part, spirId);
            if (uses.eof())
                fail(3021, QStringLiteral("No current record."));
            qint64 lastUnits = 0;
            const qint64 sum = sumOfUses(uses, spirId, lastUnits);
            total = qint32(sum);
            units = qint32(lastUnits);
            spare = 0;
            uses.moveFirst();
            if (usesOut)
                *usesOut = uses;
        },
        true);
}

void UpdateSpirSpareTotalUnits(qint32 spareSpirEquipId, qint32 total)
{
    CApplication& app = cdata();
    // The SPIR and the part of the use, when the use is found.
    QVariantList line;
    const bool read = ReportErrors(
        [&] {
            db::Recordset rs = database().openRecordset(
                QStringLiteral("Select SPIREQUIP.[SPIRID], SPARESPIREQUIP.[SPAREPARTID] "
                               "From SpareSpirEquip INNER JOIN SPIREQUIP ON SPIREQUIP.[SPIREQUIPID] = "
                               "SPARESPIREQUIP.[SPIREQUIPID] Where [SpareSpirEquipId] = ?"),
                {spareSpirEquipId});
            if (!rs.eof())
                line = {rs.field(0).toLongLong(), rs.field(1).toLongLong()};
        },
        true);
    if (!read)
        return;
    // A failing update, or a use that was not found, is rolled back without a word.
    IgnoreErrors<db::Error>(lcApp(), [&] {
        db::TransactionGuard transaction(*app.wspCurrent);
        if (line.isEmpty())
            return;
        database().execute(
            QStringLiteral("UPDATE SPIRSPARE SET [TotalUnits] = ? WHERE SPIRID = ? AND [SPAREPARTID] = ?"),
            {total, line.at(0), line.at(1)});
        transaction.commit();
    });
}

namespace {

const QString NoPartsPerUnit = QStringLiteral("A use without parts per unit");

// Why a count ended, in the words of the message about it.
QString reasonOf(const db::Error& error)
{
    switch (error.number()) {
    case 94: return QStringLiteral("An equipment without a number of units");
    case 3021: return QStringLiteral("An equipment whose parents do not lead to a main equipment");
    case 6: return QStringLiteral("A number of pieces outside -2147483648 to 2147483647");
    default: return QStringLiteral("Error ") + QString::number(error.number()) + QStringLiteral(": ") + error.description();
    }
}

} // namespace

SpirTotalUnits CountSpirTotalUnits(qint32 spirId)
{
    // The SPIR's equipment, read once for every walk up the parents; a parent outside the SPIR is read
    // by its id.
    QHash<qint64, EquipmentStep> equipment;
    for (db::RowReader row(database(), equipmentColumns + QStringLiteral("WHERE SPIRID = ?"), {spirId}); row.next();)
        equipment.insert(row.integer(0), EquipmentStep{row.integer(0), row.value(1), row.value(2)});
    const FindEquipment find = [&](qint64 id, std::optional<qint32> inSpir) -> std::optional<EquipmentStep> {
        if (const auto found = equipment.constFind(id); found != equipment.cend())
            return *found;
        if (inSpir)
            return std::nullopt;
        return storedEquipment(id, std::nullopt);
    };

    // Each part's total over its uses, or why its count ended.
    struct Total {
        qint64 pieces = 0;
        QString failed;
    };
    QHash<qint32, Total> totals;
    for (db::RowReader row(database(),
                           QStringLiteral("SELECT SparePartID, NOPARTSEQUIP, SPIREQUIPID FROM SPARESPIREQUIP WHERE "
                                          "SparePartID IS NOT NULL AND SPIREQUIPID IN (SELECT SPIREQUIPID FROM "
                                          "SPIREQUIP WHERE SPIRID = ?)"),
                           {spirId});
         row.next();) {
        Total& total = totals[qint32(row.integer(0))];
        if (!total.failed.isEmpty())
            continue;
        if (row.isNull(1)) {
            total.failed = NoPartsPerUnit;
            continue;
        }
        try {
            qint64 ownUnits = 0;
            total.pieces = plus(total.pieces, piecesOnEquipment(row.integer(2), spirId, partsPerUnit(row.value(1)),
                                                                ownUnits, false, find));
        } catch (const db::Error& e) {
            total.failed = reasonOf(e);
        }
    }

    SpirTotalUnits result;
    bool anyFailed = false;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        if (it->failed.isEmpty())
            result.totals.insert(it.key(), qint32(it->pieces));
        else
            anyFailed = true;
    }
    if (!anyFailed)
        return result;
    for (db::RowReader line(database(),
                            QStringLiteral("SELECT l.SparePartID, l.SPIRItemNo, p.SpareDescr FROM SpirSpare l LEFT JOIN "
                                           "SparePart p ON p.SparePartID = l.SparePartID WHERE l.SPIRID = ? ORDER BY "
                                           "l.SPIRItemNo, l.SparePartID"),
                            {spirId});
         line.next();) {
        const auto total = totals.constFind(qint32(line.integer(0)));
        if (total != totals.cend() && !total->failed.isEmpty())
            result.uncounted.append({total.key(), line.value(1), line.value(2).toString(), total->failed});
    }
    return result;
}

QList<UncountedPart> UpdateSpirTotalUnits(qint32 spirId)
{
    SpirTotalUnits count = CountSpirTotalUnits(spirId);
    db::PreparedStatements statements(database());
    for (auto it = count.totals.cbegin(); it != count.totals.cend(); ++it) {
        // A refused update changes nothing (a statement is whole) and is passed over without a word.
        IgnoreErrors<db::Error>(lcApp(), [&] {
            statements("UPDATE SPIRSPARE SET [TotalUnits] = ? WHERE SPIRID = ? AND [SPAREPARTID] = ?")
                .bindAll(it.value(), spirId, it.key())
                .execute();
        });
    }
    return count.uncounted;
}

namespace {

QString uncountedHeading(qsizetype count)
{
    return QStringLiteral("The total units of ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" spare part") : QStringLiteral(" spare parts")) +
           QStringLiteral(" could not be counted and were left as they were.");
}

QString uncountedLine(const UncountedPart& part)
{
    const QString item = part.itemNo.isNull()
                             ? QStringLiteral("Spare part ")
                             : QStringLiteral("Item ") + runtime::Format(part.itemNo, QStringLiteral("000")) +
                                   QStringLiteral(" - ");
    return QStringLiteral("    ") + item + part.description;
}

// The heading, then each reason followed by its parts, at most `most` parts in all; how many more.
QStringList uncountedLines(const QList<UncountedPart>& parts, qsizetype most, qsizetype& more)
{
    QStringList reasons;
    for (const UncountedPart& part : parts)
        if (!reasons.contains(part.reason))
            reasons << part.reason;
    QStringList lines{uncountedHeading(parts.size())};
    qsizetype listed = 0;
    for (const QString& reason : std::as_const(reasons)) {
        if (listed == most)
            break;
        lines << reason + u':';
        for (const UncountedPart& part : parts) {
            if (part.reason != reason)
                continue;
            if (listed == most)
                break;
            lines << uncountedLine(part);
            ++listed;
        }
    }
    more = parts.size() - listed;
    return lines;
}

} // namespace

QString UncountedPartsMessage(const QList<UncountedPart>& parts, const QString& whereListed)
{
    qsizetype more = 0;
    QStringList lines = uncountedLines(parts, 10, more);
    if (more > 0)
        lines << QStringLiteral("... and ") + QString::number(more) + QStringLiteral(" more.") + whereListed;
    return lines.join(u'\n');
}

QStringList UncountedPartsLog(const QList<UncountedPart>& parts)
{
    qsizetype more = 0;
    return uncountedLines(parts, parts.size(), more);
}

} // namespace quorvel
