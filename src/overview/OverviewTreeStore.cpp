/*
 * Runs the SELECTs that feed the overview tree and copies their rows into plain structs, so that
 * callers hold values and no open recordset. Nothing here writes or keeps state between calls. The
 * SPIR level takes two reads: a cheap one for the texts and the children flag, and a counting one
 * for a chosen list of ids. Below it, equipment is read one level at a time, a probe tells whether
 * a node has children, and spare-part lines arrive with the state for their icon, which both line
 * queries build through the same helper.
 */
#include "overview/OverviewTreeStore.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"

#include <QStringList>

namespace quorvel {

// The CASE puts the children flag into column 3. A SPIR with no equipment but two lines fails the
// first EXISTS and gets 1 from the ELSE; one with neither gets 0, so hasChildren is false.
std::vector<SpirNodeRow> SpirNodeRows(db::Database& database, const QString& projectCode)
{
    std::vector<SpirNodeRow> rows;
    for (db::RowReader row(database,
                           // Equipment first: a probe of the few equipment rows mostly spares one of the
                           // many lines (OR would make both).
                           QStringLiteral("SELECT s.SPIRID, s.SupplRef, s.SPIRDescrip, "
                                          "CASE WHEN EXISTS (SELECT 1 FROM SpirEquip e WHERE e.SPIRID = s.SPIRID) "
                                          "THEN 1 ELSE EXISTS (SELECT 1 FROM SpirSpare l WHERE l.SPIRID = s.SPIRID) "
                                          "END FROM SPIR s WHERE s.PROJECTCODE = ? ORDER BY s.SPIRID"),
                           {projectCode});
         row.next();)
        rows.push_back({row.integer(0), row.text(1), row.text(2), row.integer(3) != 0});
    return rows;
}

// The result can be shorter than spirIds, because GROUP BY makes no row for a SPIR without lines:
// match the totals by spirId, not by index. The second count skips the Null that a CASE without
// ELSE gives, and a Null quantity makes its length test fail. Lines with quantities 2/1/0,
// 2/Null/0 and 2/empty/1 therefore give lines = 3 and complete = 1.
std::vector<SpirTotals> SpirLineTotals(db::Database& database, const std::vector<qint64>& spirIds)
{
    std::vector<SpirTotals> totals;
    // Without this return the text would end in "IN ()", which standard SQL does not accept.
    if (spirIds.empty())
        return totals;
    // The ids are joined into the SQL text instead of being bound, since their number varies. They
    // are integers, so the list holds nothing but digits, signs and commas.
    QStringList ids;
    for (qint64 id : spirIds)
        ids.append(QString::number(id));
    // A quantity counts as filled in when it is neither Null nor empty text (a stored zero counts).
    for (db::RowReader row(database, QStringLiteral("SELECT SPIRID, count(*), count(CASE WHEN length(SupplCom) > 0 AND "
                                                    "length(SupplInit) > 0 AND length(SupplNorm) > 0 THEN 1 END) "
                                                    "FROM SpirSpare WHERE SPIRID IN (") +
                                         ids.join(QLatin1Char(',')) +
                                         QStringLiteral(") GROUP BY SPIRID ORDER BY SPIRID"));
         row.next();)
        totals.push_back({row.integer(0), int(row.integer(1)), int(row.integer(2))});
    return totals;
}

namespace {

// The state from the row's SupplCom, SupplInit, SupplNorm, Status and Dubbele, which stand in that order
// from column `first` on (read by position: a tree of many lines reads many rows).
SparePartLineState lineState(const db::Recordset& row, int first)
{
    // The quantities stay QVariant, so Null, empty text and a stored zero remain distinct for the
    // icon. Both marks are true for any nonzero number, and Null converts to 0, hence false. A
    // column added to either query must not shift these five.
    return {row[first], row[first + 1], row[first + 2], row[first + 3].toInt() != 0, row[first + 4].toInt() != 0};
}

} // namespace

std::vector<EquipmentNodeRow> EquipmentNodeRows(db::Database& database, qint64 spirId, qint64 parentEquipId)
{
    // Leaves early for an id with no SPIR row, even if equipment rows still carry that id.
    const db::Recordset spir =
        database.openRecordset(QStringLiteral("Select * from [SPIR] where [SPIRID] = ?"), {spirId});
    if (spir.eof())
        return {};
    const QVariant id = spir[QStringLiteral("SPIRID")];
    // Main equipment is stored as its own parent, and 0 stands for "no parent given". With
    // equipment 7 (PARENTEQUIP 7) and 8 (PARENTEQUIP 7), a call with 0 returns 7 and leaves out 8.
    db::Recordset equipment =
        parentEquipId == 0
            ? database.openRecordset(QStringLiteral("SELECT * FROM [SPIREQUIP] WHERE SPIRID = ? "
                                                    "AND [PARENTEQUIP] = [SPIREQUIPID] ORDER BY SPIREQUIPID ASC"),
                                     {id})
            : database.openRecordset(QStringLiteral("SELECT * FROM [SPIREQUIP] WHERE SPIRID = ? "
                                                    "AND [PARENTEQUIP] = ? ORDER BY SPIREQUIPID ASC"),
                                     {id, parentEquipId});
    std::vector<EquipmentNodeRow> rows;
    for (; !equipment.eof(); equipment.moveNext())
        rows.push_back({equipment[QStringLiteral("SPIREQUIPID")].toLongLong(),
                        equipment[QStringLiteral("ParentEquip")].toLongLong(),
                        equipment[QStringLiteral("SPIRID")].toLongLong(), equipment[QStringLiteral("EquipModel")],
                        equipment[QStringLiteral("EquipType")]});
    return rows;
}

// Each query yields one row or none, so "not eof" is the answer and no column is read.
bool EquipmentHasChildren(db::Database& database, qint64 spirId, qint64 equipId, bool main)
{
    // The "<>" keeps a main equipment, being its own parent, from counting as its own child. Here
    // any SpareSpirEquip link counts as a line, while the query for sub-equipment follows the link
    // through to SpirSpare.
    if (main)
        return !database
                    .openRecordset(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 'x' FROM SpirEquip WHERE SPIRID = ? "
                                                  "AND [ParentEquip] <> [SpirEquipID] AND [ParentEquip] = ?) "
                                                  "OR EXISTS (SELECT 'x' FROM [SpareSpirEquip] WHERE SPIREQUIPID = ?)"),
                                   {spirId, equipId, equipId})
                    .eof();
    return !database
                .openRecordset(
                    QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 'Equipment' FROM SpirEquip "
                                   "WHERE SpirEquip.ParentEquip = ? AND SpirEquip.SPIREQUIPID <> ?) "
                                   "OR EXISTS (SELECT 'x' FROM SpirEquip "
                                   "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
                                   "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
                                   "INNER JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID "
                                   "WHERE SpareSpirEquip.SPIREQUIPID = ?)"),
                    {equipId, equipId, equipId})
                .eof();
}

std::vector<SparePartLineNodeRow> SparePartLineNodeRows(db::Database& database, qint64 spirId, qint64 equipId)
{
    // SpirSpare is joined on both the SPIR and the part: a part with lines in SPIR 1 and SPIR 2
    // shows just the line of the SPIR asked for. There is no ORDER BY, so callers must not rely on
    // the order of the rows.
    db::Recordset lines = database.openRecordset(
        QStringLiteral(
            "SELECT SpareSpirEquip.SpareSpirEquipID, SpirSpare.SPIRItemNo, SparePart.SpareDescr, SpirSpare.SupplCom, "
            "SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Status, SpirSpare.Dubbele "
            "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SPIRID "
            "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
            "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
            "INNER JOIN SpirSpare ON SpirSpare.SPIRID = Spir.SPIRID AND SpirSpare.SparePartID = SparePart.SparePartID "
            "WHERE Spir.SPIRID = ? AND SpirEquip.SPIREQUIPID = ?"),
        {spirId, equipId});
    std::vector<SparePartLineNodeRow> rows;
    for (; !lines.eof(); lines.moveNext())
        rows.push_back({lines[0].toLongLong(), lines[1], lines[2], lineState(lines, 3)});
    return rows;
}

std::vector<SparePartLineState> SparePartLineStates(db::Database& database, qint64 lineId)
{
    // Starts from the link's id alone and finds the SPIR through the equipment. The line is
    // matched by its supplier record, so a part with three supplier records, two of them used by
    // lines of this SPIR, gives two states, and a part without any gives an empty list.
    db::Recordset rows = database.openRecordset(
        QStringLiteral(
            "SELECT SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Status, SpirSpare.Dubbele "
            "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SPIRID "
            "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
            "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
            "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
            "INNER JOIN SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID "
            "AND SpirSpare.SPIRID = Spir.SPIRID "
            "WHERE SpareSpirEquip.SpareSpirEquipID = ?"),
        {lineId});
    std::vector<SparePartLineState> states;
    for (; !rows.eof(); rows.moveNext())
        states.push_back(lineState(rows, 0));
    return states;
}

} // namespace quorvel
