/*
 * Reads, checks and rewrites two code lists, manufacturers and object types, and stores the height
 * of their windows per project. An AbbrevList argument selects the tables and columns. Rows travel
 * as string lists with the code in cell 0: AbbrevListRows delivers them, DuplicateAbbrevCodes
 * examines them and ReplaceAbbrevList writes them back, relying on the same cell order. Replacing
 * a list and renaming a code each take several statements and therefore run in a transaction.
 */
#include "tables/AbbrevListStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"

#include <QSet>

namespace quorvel {

namespace {

// Every other value of the enum is handled as the object type list.
bool manufacturers(AbbrevList list)
{
    return list == AbbrevList::Manufacturers;
}

// Collects the first field of each row. Nulls pass through NullToString, and AbbrevListRows skips
// the codes that come out empty.
QStringList column(db::Database& db, const QString& sql, const QVariantList& params = {})
{
    QStringList values;
    for (db::Recordset rs = db.openRecordset(sql, params); !rs.eof(); rs.moveNext())
        values << NullToString(rs.field(0));
    return values;
}

// A column name cannot be bound as a parameter, so it is picked from two constants and joined into
// the SQL text.
QString heightColumn(AbbrevList list)
{
    return manufacturers(list) ? QStringLiteral("AbbHeight") : QStringLiteral("ObjHeight");
}

QString trimmed(const QVariant& value)
{
    return runtime::Trim(NullToString(value));
}

} // namespace

// Lists the table's own rows and then the codes that other tables use but the list lacks, with
// their remaining cells blank. If the list has "ABC" and companies carry "abc" and "XYZ", only
// "XYZ" is added, at the end.
QList<QStringList> AbbrevListRows(db::Database& db, AbbrevList list)
{
    QList<QStringList> rows;
    QSet<QString> listed; // upper case, as the key compares
    // The order of the selected columns is the cell order: code, full name, abbreviated name for
    // manufacturers, and code, text for object types. ReplaceAbbrevList depends on it.
    const QString sql = manufacturers(list)
                            ? QStringLiteral("Select Abbrevsuppl.SupplCode, Abbrevsuppl.FullName, "
                                             "Abbrevsuppl.AbbrevSupplName From Abbrevsuppl "
                                             "order by Abbrevsuppl.FullName asc, Abbrevsuppl.SupplCode asc")
                            : QStringLiteral("Select ObjectType.ObjType, ObjectType.ObjText From ObjectType "
                                             "order by ObjectType.ObjText asc, ObjectType.ObjType asc");
    for (db::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << NullToString(rs.field(i));
        listed.insert(cells[0].toUpper());
        rows << cells;
    }
    const QStringList carried =
        manufacturers(list)
            ? column(db, QStringLiteral("Select distinct company.SupplierCode From Company "
                                        "order by company.SupplierCode asc")) +
                  column(db, QStringLiteral("Select distinct origsparemanuf.suppliercode From OrigSpareManuf "
                                            "order by origsparemanuf.suppliercode asc"))
            : column(db, QStringLiteral("Select distinct SpirEquip.ObjectType From SpirEquip "
                                        "order by SpirEquip.ObjectType asc"));
    // Has to equal the number of columns selected above, so that added rows are as wide as the
    // others.
    const int width = manufacturers(list) ? 3 : 2;
    for (const QString& code : carried) {
        if (code.isEmpty() || listed.contains(code.toUpper()))
            continue;
        // "distinct" works within one query only. Noting the code here keeps out a repeat from the
        // second table or one in different case.
        listed.insert(code.toUpper());
        QStringList cells(width);
        cells[0] = code;
        rows << cells;
    }
    return rows;
}

// No value comes back both when the project is unknown and when its height is null, so the caller
// needs just one fallback.
std::optional<int> AbbrevWindowHeight(db::Database& db, AbbrevList list, const QString& projectCode)
{
    const db::Recordset rs =
        db.openRecordset(QStringLiteral("Select ") + heightColumn(list) +
                             QStringLiteral(" from Project Where [ProjectCode] = ?"),
                         {runtime::Trim(projectCode)});
    if (rs.eof() || IsNull(rs.field(0)))
        return std::nullopt;
    return rs.field(0).toInt();
}

// An update creates no row: for an unknown project code nothing is stored.
void SaveAbbrevWindowHeight(db::Database& db, AbbrevList list, const QString& projectCode, int height)
{
    db.execute(QStringLiteral("Update Project SET [") + heightColumn(list) +
                   QStringLiteral("] = ? Where [ProjectCode] = ?"),
               QVariantList{height, runtime::Trim(projectCode)});
}

// The first member of the result tells whether the code is in use. If it is false, the text is the
// question to confirm the deletion; if true, it explains what the code is linked to.
AbbrevDeleteCheck CheckAbbrevDelete(db::Database& db, AbbrevList list, const QString& code)
{
    const QString ask = QStringLiteral("Are you sure that you want to delete the chosen item");
    if (manufacturers(list)) {
        const db::Recordset company = db.openRecordset(
            QStringLiteral("Select * from company Where company.suppliercode = ? ORDER BY COMPANYID"), {code});
        const db::Recordset original =
            db.openRecordset(QStringLiteral("Select * from OrigSpareManuf Where OrigSpareManuf.suppliercode = ?"), {code});
        if (code.isEmpty())
            return {false, ask + QStringLiteral("?")};
        if (company.eof() && original.eof())
            return {false, ask + QStringLiteral(" ") + code + QStringLiteral("?")};
        const QString lead = QStringLiteral("The abbreviated Manufacturer name you selected is linked to ");
        // Reached only when the code is used by an original manufacturer and by no company; a
        // company link takes precedence in the message.
        if (company.eof())
            return {true, lead + QStringLiteral("sub-supplier company ") +
                              trimmed(original.field(QStringLiteral("CompanyName"))) + QStringLiteral(".")};
        const QString name = lead + QStringLiteral("company ") + trimmed(company.field(QStringLiteral("Name")));
        // Names one purchase order as an example, that of the company's SPIR with the lowest id.
        const db::Recordset spir =
            db.openRecordset(QStringLiteral("Select PurchaseOrder from Spir Where Spir.EquipmSuppl = ? ORDER BY SPIRID"),
                             {company.field(QStringLiteral("COMPANYID"))});
        if (spir.eof())
            return {true, name + QStringLiteral(".")};
        return {true, name + QStringLiteral(" in SPIR ") + trimmed(spir.field(0)) + QStringLiteral(".")};
    }
    const db::Recordset equipment = db.openRecordset(
        QStringLiteral("Select * from SpirEquip Where SpirEquip.ObjectType = ? ORDER BY SPIREQUIPID"), {code});
    if (code.isEmpty())
        return {false, ask + QStringLiteral("?")};
    if (equipment.eof())
        return {false, ask + QStringLiteral(" ") + code + QStringLiteral("?")};
    const QString model = QStringLiteral("The Object Type you selected is linked to equipment ") +
                          trimmed(equipment.field(QStringLiteral("EquipModel")));
    const QString tail = QStringLiteral(". You cannot delete an Object Type, which is linked to an equipment.");
    const db::Recordset spir = db.openRecordset(QStringLiteral("Select PurchaseOrder from Spir Where Spir.SPIRID = ?"),
                                                {equipment.field(QStringLiteral("SPIRID"))});
    if (spir.eof())
        return {true, model + tail};
    return {true, model + QStringLiteral(" in SPIR ") + trimmed(spir.field(0)) + tail};
}

// Returns each repeat after the first occurrence, as it was typed: A, b, a, B, A gives a, B, A.
// Empty codes are passed over, and a row without cells counts as empty.
QStringList DuplicateAbbrevCodes(const QList<QStringList>& rows)
{
    QStringList duplicates;
    QSet<QString> seen;
    for (const QStringList& row : rows) {
        const QString code = row.value(0);
        if (code.isEmpty())
            continue;
        if (seen.contains(code.toUpper()))
            duplicates << code;
        seen.insert(code.toUpper());
    }
    return duplicates;
}

// Deletes and inserts in one transaction, committed only after the last insert, so a failure
// midway does not commit a half-filled table. An empty list of rows empties the table.
void ReplaceAbbrevList(db::Database& db, db::Workspace& wsp, AbbrevList list, const QList<QStringList>& rows)
{
    db::TransactionGuard transaction(wsp);
    if (manufacturers(list)) {
        db.execute(QStringLiteral("DELETE FROM AbbrevSuppl"));
        // Cells 2 and 1 are swapped on purpose: the statement names the abbreviated name before
        // the full name, while the rows hold them the other way round.
        for (const QStringList& row : rows)
            db.execute(QStringLiteral("INSERT INTO Abbrevsuppl(SupplCode, AbbrevSupplName, FullName) VALUES(?, ?, ?)"),
                       QVariantList{row.value(0), row.value(2), row.value(1)});
    } else {
        db.execute(QStringLiteral("DELETE FROM ObjectType"));
        for (const QStringList& row : rows)
            db.execute(QStringLiteral("INSERT INTO ObjectType(ObjType, ObjText) VALUES (?, ?)"),
                       QVariantList{row.value(0), row.value(1)});
    }
    transaction.commit();
}

bool RenameAbbrevCode(db::Database& db, db::Workspace& wsp, AbbrevList list, const QString& oldCode,
                      const QString& newCode)
{
    // A change of case only, "abc" to "ABC", skips the search, which could otherwise find the very
    // code being renamed.
    if (newCode.compare(oldCode, Qt::CaseInsensitive) != 0) {
        // The numbered parameter ?1 is bound once and used in every part of the union. A single
        // row from any table is enough to refuse the new code.
        const QString inUse =
            manufacturers(list)
                ? QStringLiteral("SELECT 1 FROM AbbrevSuppl WHERE SupplCode = ?1 UNION ALL "
                                 "SELECT 1 FROM Company WHERE SupplierCode = ?1 UNION ALL "
                                 "SELECT 1 FROM OrigSpareManuf WHERE SupplierCode = ?1")
                : QStringLiteral("SELECT 1 FROM ObjectType WHERE ObjType = ?1 UNION ALL "
                                 "SELECT 1 FROM SpirEquip WHERE ObjectType = ?1");
        if (!db.openRecordset(inUse, {newCode}).eof())
            return false;
    }
    // The new code comes first, because the SET placeholder precedes the one in WHERE.
    const QVariantList codes{newCode, oldCode};
    db::TransactionGuard transaction(wsp);
    // The tables that carry the code change together with the list itself, so that no record is
    // left pointing at the old code.
    if (manufacturers(list)) {
        db.execute(QStringLiteral("Update company Set suppliercode = ? where suppliercode = ?"), codes);
        db.execute(QStringLiteral("Update OrigSpareManuf Set suppliercode = ? where suppliercode = ?"), codes);
        db.execute(QStringLiteral("Update AbbrevSuppl Set SupplCode = ? where SupplCode = ?"), codes);
    } else {
        db.execute(QStringLiteral("Update SpirEquip Set ObjectType = ? where ObjectType = ?"), codes);
        db.execute(QStringLiteral("Update ObjectType Set ObjType = ? where ObjType = ?"), codes);
    }
    transaction.commit();
    return true;
}

} // namespace quorvel
