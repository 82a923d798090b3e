/*
 * Holds the SQL for the tables Material, Abbrevsuppl and ObjectType, together with the lookups
 * that tell where a code is in use. Text is bound through SqlStoredText, search keys included, so
 * that a key is looked for in the same form in which it was written. Columns come back through
 * NullToString, which spares callers the handling of nulls. Nothing here opens a transaction, so
 * grouping several writes is up to the caller.
 */
#include "workbooks/MasterDataStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace quorvel {

std::optional<QString> StoredMaterialGroupDescription(db::Database& database, const QString& code)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [GroupCode], [Description] FROM [Material] WHERE [GroupCode] = ?"), {SqlStoredText(code)});
    // No row and a row without a description are different answers, and a caller that chooses
    // between adding and updating needs the difference.
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(1));
}

void AddMaterialGroup(db::Database& database, const QString& code, const QString& description)
{
    database.execute(QStringLiteral("INSERT INTO Material (GroupCode, Description) VALUES (?, ?)"),
                     {SqlStoredText(code), SqlStoredText(description)});
}

void WriteMaterialGroupDescription(db::Database& database, const QString& code, const QString& description)
{
    // Placeholders are bound by position: the description comes first here, although the code
    // comes first in the parameter list.
    database.execute(QStringLiteral("UPDATE Material SET [Description] = ? WHERE [GroupCode] = ?"),
                     {SqlStoredText(description), SqlStoredText(code)});
}

namespace {

// Runs a query that has exactly one placeholder, for the code, and at least two columns, of which
// the first two form the pair. The SQL text is passed on as it is, so it should stay a fixed
// literal; the order of the result is that of the query.
std::vector<std::pair<QString, QString>> Pairs(db::Database& database, const QString& sql, const QString& code)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (db::Recordset rs = database.openRecordset(sql, {SqlStoredText(code)}); !rs.eof(); rs.moveNext())
        pairs.emplace_back(NullToString(rs.field(0)), NullToString(rs.field(1)));
    return pairs;
}

} // namespace

std::vector<StoredManufacturer> StoredManufacturerList(db::Database& database)
{
    std::vector<StoredManufacturer> list;
    // The selected columns follow the member order of StoredManufacturer, since the rows are built
    // by position. Ordering by rowid keeps the sequence the same from call to call.
    for (db::Recordset rs = database.openRecordset(
             QStringLiteral("SELECT SupplCode, AbbrevSupplName, FullName FROM Abbrevsuppl ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        list.push_back({NullToString(rs.field(0)), NullToString(rs.field(1)), NullToString(rs.field(2))});
    return list;
}

void AddManufacturer(db::Database& database, const StoredManufacturer& manufacturer)
{
    database.execute(QStringLiteral("INSERT INTO AbbrevSuppl (SupplCode, AbbrevSupplName, FullName) VALUES (?, ?, ?)"),
                     {SqlStoredText(manufacturer.code), SqlStoredText(manufacturer.abbreviatedName),
                      SqlStoredText(manufacturer.fullName)});
}

// An optional that holds "" does write an empty name; only an absent one keeps what is stored. The
// names are written by separate statements, so a caller that needs both or neither has to put the
// call inside a transaction. A code that is not stored matches no row, and nothing changes.
void WriteManufacturerNames(db::Database& database, const QString& code, const std::optional<QString>& abbreviatedName,
                            const std::optional<QString>& fullName)
{
    if (abbreviatedName)
        database.execute(QStringLiteral("UPDATE Abbrevsuppl SET [AbbrevSupplName] = ? WHERE SupplCode = ?"),
                         {SqlStoredText(*abbreviatedName), SqlStoredText(code)});
    if (fullName)
        database.execute(QStringLiteral("UPDATE Abbrevsuppl SET [FullName] = ? WHERE SupplCode = ?"),
                         {SqlStoredText(*fullName), SqlStoredText(code)});
}

// The inner join yields a pair only when the code is in Abbrevsuppl too, so a newly added code has
// to be inserted before this is called.
std::vector<std::pair<QString, QString>> CompaniesWithSupplierCode(db::Database& database, const QString& code)
{
    return Pairs(database,
                 QStringLiteral("SELECT Abbrevsuppl.AbbrevSupplName, COMPANY.Name FROM COMPANY INNER JOIN Abbrevsuppl "
                                "ON COMPANY.SupplierCode = Abbrevsuppl.SupplCode WHERE Abbrevsuppl.SupplCode = ? "
                                "ORDER BY COMPANY.rowid"),
                 code);
}

// Works like CompaniesWithSupplierCode, with the same need for a stored code, but on
// OrigSpareManuf.
std::vector<std::pair<QString, QString>> OriginalManufacturersWithSupplierCode(db::Database& database,
                                                                               const QString& code)
{
    return Pairs(database,
                 QStringLiteral("SELECT Abbrevsuppl.AbbrevSupplName, OrigSpareManuf.CompanyName FROM OrigSpareManuf "
                                "INNER JOIN Abbrevsuppl ON OrigSpareManuf.SupplierCode = Abbrevsuppl.SupplCode "
                                "WHERE Abbrevsuppl.SupplCode = ? ORDER BY OrigSpareManuf.rowid"),
                 code);
}

std::vector<StoredObjectType> StoredObjectTypes(db::Database& database)
{
    std::vector<StoredObjectType> list;
    for (db::Recordset rs = database.openRecordset(QStringLiteral("SELECT ObjType, ObjText FROM ObjectType ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        list.push_back({NullToString(rs.field(0)), NullToString(rs.field(1))});
    return list;
}

void AddObjectType(db::Database& database, const StoredObjectType& type)
{
    database.execute(QStringLiteral("INSERT INTO ObjectType (ObjType, ObjText) VALUES (?, ?)"),
                     {SqlStoredText(type.code), SqlStoredText(type.description)});
}

void WriteObjectTypeText(db::Database& database, const QString& code, const QString& description)
{
    // Here too the new text is bound before the key.
    database.execute(QStringLiteral("UPDATE ObjectType SET [ObjText] = ? WHERE [ObjType] = ?"),
                     {SqlStoredText(description), SqlStoredText(code)});
}

// There is no join with ObjectType, so equipment is found even if its type is not in that table.
// The first of each pair is read from the equipment row itself.
std::vector<std::pair<QString, QString>> EquipmentWithObjectType(db::Database& database, const QString& code)
{
    return Pairs(database,
                 QStringLiteral("SELECT ObjectType, EquipModel FROM SPIREQUIP WHERE ObjectType = ? ORDER BY rowid"),
                 code);
}

} // namespace quorvel
