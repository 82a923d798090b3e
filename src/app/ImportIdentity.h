#pragma once

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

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
// A new map holds two empty pairs (0, 0); file-side ids are 1 or more, so they never match those.
struct EquipmentIdMap {
    std::vector<std::pair<qint32, qint32>> pairs{{0, 0}, {0, 0}};
    void append(qint32 fileId, qint32 databaseId) { pairs.emplace_back(fileId, databaseId); }
};

// True with databaseId set to the partner of the first pair whose file-side id is fileId. Otherwise
// false with databaseId set to a new equipment id from the counter (the caller appends the pair).
bool FindImportedID(qint32 fileId, qint32& databaseId, const EquipmentIdMap& map);

} // namespace quorvel
