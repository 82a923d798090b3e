#include "workbooks/MasterDataStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace quorvel {

std::optional<QString> StoredMaterialGroupDescription(db::Database& database, const QString& code)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [GroupCode], [Description] FROM [Material] WHERE [GroupCode] = ?"), {SqlStoredText(code)});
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
    database.execute(QStringLiteral("UPDATE Material SET [Description] = ? WHERE [GroupCode] = ?"),
                     {SqlStoredText(description), SqlStoredText(code)});
}

} // namespace quorvel
