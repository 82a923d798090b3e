/*
 * Loads the equipment of a SPIR into the coding grid's rows and writes an edited row back. Loading
 * joins the code tables for their texts and then has EquipmentTreePlaces add the level prefix and
 * the sort keys. Saving goes the other way for the classification, from the description in the
 * cell to its code. The equipcol constants index the cells in both directions, so the order of the
 * cells built here must follow them.
 */
#include "coding/EquipmentCodingStore.h"

#include "app/TextHelpers.h"
#include "coding/EquipmentTree.h"
#include "platform/db/Database.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/BoxText.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

namespace quorvel {

using namespace equipcol;

namespace {

std::optional<QString> firstText(db::Database& db, const QString& sql, const QString& value)
{
    // Only the first match counts. No match gives none, so the caller can tell it from an entry
    // whose text is empty.
    db::RowReader rows(db, sql, {SqlStoredText(value)});
    if (!rows.next())
        return std::nullopt;
    return rows.text(0);
}

} // namespace

QList<QStringList> ReadEquipmentCodingRows(db::Database& db, qint32 spirId)
{
    QList<EquipmentNode> nodes;
    QList<QStringList> rows;
    // The left joins keep equipment whose classification or object type is not in its list. The id
    // order is needed by EquipmentTreePlaces, which finds a parent only before its child.
    for (db::RowReader rs(db,
                          QStringLiteral("SELECT SpirEquip.SPIREQUIPID, SpirEquip.EquipModel, SpirEquip.EquipType, "
                                         "SpirEquip.ObjectType, SpirEquip.UnitNo, SpirEquip.PenaltyCost, "
                                         "SpirEquip.ParentEquip, Classif.CLASSIFDESCR, ObjectType.ObjText "
                                         "FROM SpirEquip LEFT JOIN Classif ON Classif.CLASSIFCODE = SpirEquip.ClassifCode "
                                         "LEFT JOIN ObjectType ON ObjectType.ObjType = SpirEquip.ObjectType "
                                         "WHERE SpirEquip.SPIRID = ? ORDER BY SpirEquip.SPIREQUIPID"),
                          {spirId});
         rs.next();) {
        nodes.append({rs.integer(0), rs.integer(6), rs.text(1), rs.text(2)});
        rows.append({rs.text(1), rs.text(2), rs.text(3), rs.text(8), rs.text(4), rs.text(7),
                     runtime::StoredTextForBox(rs.text(5)), QString::number(rs.integer(0)), QString(), QString(),
                     QString()});
    }
    const QList<EquipmentTreePlace> places = EquipmentTreePlaces(nodes);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The prefix is for display only: SaveEquipmentCodingRow does not write the description,
        // so the arrows do not reach the table.
        rows[r][Description].prepend(EquipmentLevelPrefix(places[r].kind));
        rows[r][ParentKey] = places[r].parentKey;
        rows[r][ChildKey] = places[r].childKey;
        rows[r][SubChildKey] = places[r].subChildKey;
    }
    return rows;
}

QList<std::pair<QString, QString>> ReadObjectTypes(db::Database& db)
{
    QList<std::pair<QString, QString>> types;
    for (db::RowReader rows(db, QStringLiteral("SELECT ObjType, ObjText FROM ObjectType ORDER BY ObjText")); rows.next();)
        types.append({rows.text(0), rows.text(1)});
    return types;
}

QStringList ReadClassifications(db::Database& db)
{
    return ClassificationDescriptions(db);
}

std::optional<QString> ObjectTextOfType(db::Database& db, const QString& code)
{
    return firstText(db, QStringLiteral("SELECT ObjText FROM ObjectType WHERE ObjType = ?"), code);
}

std::optional<QString> ObjectTypeOfText(db::Database& db, const QString& text)
{
    return firstText(db, QStringLiteral("SELECT ObjType FROM ObjectType WHERE ObjText = ?"), text);
}

void SaveEquipmentCodingRow(db::Database& db, db::Workspace& wsp, const QStringList& cells)
{
    // Checked before the transaction opens, so a row without an id costs no database work.
    if (runtime::Trim(cells[Id]).isEmpty())
        return;
    db::TransactionGuard transaction(wsp);
    // When the description yields no code, the ClassifCode column is left out of the update and
    // the equipment keeps the code it had.
    const auto classif = ClassificationCodeOf(db, SqlStoredText(runtime::Trim(cells[Classification])));
    // The values are bound by position, so their order has to match the question marks: the three
    // fixed columns, then the classification code if there is one, and the id last for the WHERE
    // clause.
    QVariantList values{SqlStoredText(cells[ObjectType]), SqlStoredText(cells[UnitNo]),
                        SqlStoredText(runtime::StoredTextFromBox(cells[PenaltyCost]))};
    QString sql = QStringLiteral("UPDATE SpirEquip SET ObjectType = ?, UnitNo = ?, PenaltyCost = ?");
    if (classif) {
        sql += QStringLiteral(", ClassifCode = ?");
        values << *classif;
    }
    values << cells[Id].toLongLong();
    db.execute(sql + QStringLiteral(" WHERE SPIREQUIPID = ?"), values);
    transaction.commit();
}

} // namespace quorvel
