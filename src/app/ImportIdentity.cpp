/*
 * Tests whether an imported text counts as a change and translates a file's equipment ids into
 * database ids.
 */
#include "app/ImportIdentity.h"

#include "app/RecordIdentity.h"
#include "platform/runtime/Runtime.h"

namespace quorvel {

bool IsValueChanged(const QString& oldValue, const QString& newValue)
{
    if (oldValue.isEmpty() && newValue.isEmpty())
        return false;
    return runtime::Trim(oldValue) != runtime::Trim(newValue);
}

bool IsNotContained(const QString& stored, const QString& value)
{
    // Stored "Pump A" with value "pump" gives false; the arguments cannot be swapped.
    return stored.isEmpty() || (!value.isEmpty() && !stored.contains(value, Qt::CaseInsensitive));
}

bool FindImportedID(qint32 fileId, qint32& databaseId, const EquipmentIdMap& map)
{
    if (const auto found = map.firstPartners.constFind(fileId); found != map.firstPartners.cend()) {
        databaseId = *found;
        return true;
    }
    // Each miss draws a new id, so append the pair before asking for the same fileId again.
    databaseId = GetNextSpirEquipID();
    return false;
}

} // namespace quorvel
