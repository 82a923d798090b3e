#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// What the importers share besides their log: which stored values an import changes, and which
// database equipment stands for an equipment id written in an exchange file.
namespace quorvel {

// True when the imported value is to be logged as a change of the stored one: not both empty, and
// different after leading and trailing blanks are removed, compared with regard to case.
bool IsValueChanged(const QString& oldValue, const QString& newValue);
// The exchange imports' containment test: a change unless the stored text holds the imported one,
// letter case aside. An empty stored text always counts as changed, an empty imported text never does
// against a stored one.
bool IsNotContained(const QString& stored, const QString& value);

// The equipment ids of one exchange file paired with the ids given out for them in the database.
// A file-side id keeps the partner of its first pair. A new map holds the pair (0, 0); file-side ids
// are 1 or more, so they never match it.
struct EquipmentIdMap {
    QHash<qint32, qint32> firstPartners{{0, 0}};
    void append(qint32 fileId, qint32 databaseId)
    {
        if (!firstPartners.contains(fileId))
            firstPartners.insert(fileId, databaseId);
    }
};

// True with databaseId set to the partner of the first pair whose file-side id is fileId. Otherwise
// false with databaseId set to a new equipment id from the counter (the caller appends the pair).
bool FindImportedID(qint32 fileId, qint32& databaseId, const EquipmentIdMap& map);

} // namespace quorvel
