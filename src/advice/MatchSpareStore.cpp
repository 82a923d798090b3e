/*
 * Searches for spare parts that share an order number with a given part, and settles which SPIR
 * line a hit stands for. ReadPartKeys fetches the part's two comparison numbers,
 * DuplicateCondition turns them into a WHERE text with its values, and SearchDuplicates runs it.
 * RequeryDuplicates takes such a condition and adds SPIR line data, and HitSpirLine then resolves
 * a hit to a SPIR and its purchase order.
 */
#include "advice/MatchSpareStore.h"

#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace quorvel {

namespace {

// Must contain each column readHit asks for by name, and must end in a space because the WHERE
// clause is appended directly.
const QString kHitColumns = QStringLiteral(
    "SELECT DISTINCT Company.Name, SparePart.SparePartID, SparePart.AdvArtNo, SparePart.MinimalStock, "
    "SparePart.UserDef2, SpareSuppl.SpareSupplID, SpareSuppl.SupplOrderNumb, SparePart.SpareDescr, "
    "SparePart.ManufactOrderNo, SparePart.Manufact, SpareSuppl.SupplSpirID "
    "FROM SparePart INNER JOIN (Company INNER JOIN SpareSuppl ON Company.CompanyID = SpareSuppl.CompanyID) "
    "ON SparePart.SparePartID = SpareSuppl.SparePartID ");

QString keyText(const QVariant& key)
{
    return NullToString(key);
}

// Shared by both searches, so it reads only the columns they have in common. spirId and lineImage
// are left at their defaults for RequeryDuplicates to fill.
MatchHit readHit(const db::Recordset& rs)
{
    MatchHit hit;
    hit.sparePartId = rs.field(QStringLiteral("SparePartID")).toInt();
    hit.spareSupplId = rs.field(QStringLiteral("SpareSupplID")).toInt();
    hit.companyName = NullToString(rs.field(QStringLiteral("Name")));
    hit.articleNo = NullToString(rs.field(QStringLiteral("AdvArtNo")));
    hit.description = NullToString(rs.field(QStringLiteral("SpareDescr")));
    hit.supplierPartNo = NullToString(rs.field(QStringLiteral("SupplOrderNumb")));
    hit.originalPartNo = NullToString(rs.field(QStringLiteral("ManufactOrderNo")));
    hit.manufacturer = NullToString(rs.field(QStringLiteral("Manufact")));
    hit.userDef2 = NullToString(rs.field(QStringLiteral("UserDef2")));
    hit.minimalStock = NullToString(rs.field(QStringLiteral("MinimalStock")));
    return hit;
}

} // namespace

PartKeys ReadPartKeys(db::Database& db, qint32 sparePartId)
{
    PartKeys keys;
    const db::Recordset original = db.openRecordset(
        QStringLiteral("SELECT ManufactOrderNoClean FROM SparePart WHERE SparePartID = ?"), {sparePartId});
    // A part or supplier record that is not found leaves its key Null, which keyText later treats
    // the same as an empty number.
    if (!original.eof())
        keys.original = original.field(0);
    const db::Recordset supplier = db.openRecordset(
        QStringLiteral("SELECT SpareSuppl.SupplOrderNumbClean FROM SparePart INNER JOIN SpareSuppl ON "
                       "SparePart.SparePartID = SpareSuppl.SparePartID WHERE SparePart.SparePartID = ?"),
        {sparePartId});
    if (!supplier.eof())
        keys.supplier = supplier.field(0);
    return keys;
}

// Each number is compared with both columns, so a supplier's number that another part carries as
// its manufacturer number is also a hit. The values follow the question marks: supplier "A1" and
// original "B2" give A1, B2, A1, B2. Text and values must change together.
MatchCondition DuplicateCondition(const PartKeys& keys)
{
    const QString s = keyText(keys.supplier);
    const QString m = keyText(keys.original);
    if (m.isEmpty())
        return {QStringLiteral("SpareSuppl.SupplSpirID = 0 AND "
                               "(SpareSuppl.SupplOrderNumbClean = ? OR SparePart.ManufactOrderNoClean = ?)"),
                {s, s}};
    return {QStringLiteral("SpareSuppl.SupplSpirID = 0 AND (SpareSuppl.SupplOrderNumbClean IN (?, ?) OR "
                           "SparePart.ManufactOrderNoClean IN (?, ?))"),
            {s, m, s, m}};
}

QList<MatchHit> SearchDuplicates(db::Database& db, const PartKeys& keys, bool* bothKeys)
{
    // Depends on the original number alone, the same test by which DuplicateCondition chooses its
    // form. It also selects the sort order and the row limit below.
    const bool both = !keyText(keys.original).isEmpty();
    if (bothKeys)
        *bothKeys = both;
    const MatchCondition condition = DuplicateCondition(keys);
    db::Recordset rs = db.openRecordset(kHitColumns + QStringLiteral("WHERE ") + condition.text +
                                            (both ? QStringLiteral(" ORDER BY SparePart.SparePartID LIMIT 601")
                                                  : QStringLiteral(" ORDER BY SpareSuppl.SupplOrderNumb ASC LIMIT 1001")),
                                        condition.values);
    QList<MatchHit> hits;
    for (; !rs.eof(); rs.moveNext())
        hits.append(readHit(rs));
    return hits;
}

// The condition text is pasted into this query, so it may name only tables joined here. The LEFT
// JOIN keeps supplier records without a SPIR line, and a record used by several differing lines
// can appear more than once.
QList<MatchHit> RequeryDuplicates(db::Database& db, const MatchCondition& condition)
{
    db::Recordset rs = db.openRecordset(
        QStringLiteral(
            "SELECT DISTINCT Company.Name, SparePart.SparePartID, SparePart.AdvArtNo, SpareSuppl.SpareSupplID, "
            "SpareSuppl.SupplOrderNumb, SparePart.SpareDescr, SparePart.ManufactOrderNo, SparePart.Manufact, "
            "SpareSuppl.SupplSpirID, SparePart.MinimalStock, SparePart.UserDef2, SpirSpare.SupplCom, "
            "SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Dubbele, SpirSpare.Status "
            "FROM SparePart INNER JOIN (Company INNER JOIN SpareSuppl ON Company.CompanyID = SpareSuppl.CompanyID) "
            "ON SparePart.SparePartID = SpareSuppl.SparePartID "
            "LEFT JOIN SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID WHERE ") +
            condition.text + QStringLiteral(" ORDER BY SpareSuppl.SupplOrderNumb ASC LIMIT 1001"),
        condition.values);
    QList<MatchHit> hits;
    for (; !rs.eof(); rs.moveNext()) {
        MatchHit hit = readHit(rs);
        hit.spirId = rs.field(QStringLiteral("SupplSpirID")).toInt();
        // Only a hit tied to a SPIR gets an icon from its line's quantities and flags; for the
        // others lineImage stays as it was.
        if (hit.spirId != 0)
            hit.lineImage = GetSparePartImageKey(
                false, rs.field(QStringLiteral("Dubbele")).toInt() != 0, NullToString(rs.field(QStringLiteral("SupplInit"))),
                NullToString(rs.field(QStringLiteral("SupplCom"))), NullToString(rs.field(QStringLiteral("SupplNorm"))),
                QString(), QString(), rs.field(QStringLiteral("Status")).toInt() != 0);
        hits.append(hit);
    }
    return hits;
}

MatchSpirLine HitSpirLine(db::Database& db, const MatchHit& hit, qint32 windowSpirId)
{
    // A hit without a SPIR of its own has to be matched to one through the part's lines.
    if (hit.spirId == 0)
        return ChooseSpirLine(db, hit.sparePartId, windowSpirId, hit.spareSupplId);
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"), {hit.spirId});
    return rs.eof() ? MatchSpirLine{} : MatchSpirLine{hit.spirId, NullToString(rs.field(0))};
}

// Preference order: the part's only line, then the line in the window's SPIR, then the line with
// the given supplier record, else an empty result. With lines in SPIRs 4 and 9, window 9 gives 9,
// while window 5 leaves the choice to the supplier.
MatchSpirLine ChooseSpirLine(db::Database& db, qint32 sparePartId, qint32 windowSpirId, qint32 spareSupplId)
{
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT DISTINCT SPIR.PurchaseOrder, SpirSpare.SPIRID, SpirSpare.SupplierID FROM SpirSpare "
                       "LEFT JOIN SPIR ON SPIR.SPIRID = SpirSpare.SPIRID WHERE SpirSpare.SparePartID = ? LIMIT 1001"),
        {sparePartId});
    // Captures the recordset by reference and reads whichever row is current, so the cursor must
    // stand on the wanted row when it is called.
    const auto line = [&] { return MatchSpirLine{rs.field(1).toInt(), NullToString(rs.field(0))}; };
    if (rs.eof())
        return {};
    rs.moveLast();
    const bool single = rs.recordCount() == 1;
    // The count was taken on the last row; without this step a single line would still be found,
    // but the scan below would miss the earlier rows.
    rs.moveFirst();
    if (single)
        return line();
    for (; !rs.eof(); rs.moveNext())
        if (rs.field(1).toInt() == windowSpirId)
            return line();
    // The first scan ended past the last row, so the second has to start over.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.field(2).toInt() == spareSupplId)
            return line();
    return {};
}

QString MatchArticleMask(db::Database& db)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT ArticleMask FROM Defaults"));
    // Without a Defaults row the mask is fifteen "#" characters; a row whose mask is Null gives an
    // empty text instead.
    return rs.eof() ? QString(15, QLatin1Char('#')) : NullToString(rs.field(0));
}

// Reads the line again after the update, so the returned icon key reflects what is now stored,
// including the quantities and status.
QString ClearDuplicateFlag(db::Database& db, qint32 spirId, qint32 sparePartId)
{
    db.execute(QStringLiteral("UPDATE SpirSpare SET [Dubbele] = 0 WHERE SpirID = ? AND SparePartID = ?"),
               {spirId, sparePartId});
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Dubbele, SupplInit, SupplCom, SupplNorm, Status FROM SpirSpare WHERE SpirID = ? AND "
                       "SparePartID = ?"),
        {spirId, sparePartId});
    // No such line exists, so the update changed nothing and the plain part icon is returned.
    if (rs.eof())
        return QStringLiteral("SPAREPART");
    return GetSparePartImageKey(true, rs.field(0).toInt() != 0, NullToString(rs.field(1)), NullToString(rs.field(2)),
                                NullToString(rs.field(3)), QString(), QString(), rs.field(4).toInt() != 0);
}

} // namespace quorvel
