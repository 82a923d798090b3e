#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::db {
class Database;
}

namespace quorvel {

// The stored description of a material group found by its code (without regard to case); "" for a
// Null one; none when the code is not stored.
std::optional<QString> StoredMaterialGroupDescription(db::Database& database, const QString& code);
void AddMaterialGroup(db::Database& database, const QString& code, const QString& description);
// Sets the description; the stored code keeps its letter case.
void WriteMaterialGroupDescription(db::Database& database, const QString& code, const QString& description);

// One row of the manufacturer list (Abbrevsuppl), Null names read as "".
struct StoredManufacturer {
    QString code;
    QString abbreviatedName;
    QString fullName;
};
// The manufacturer list in stored order.
std::vector<StoredManufacturer> StoredManufacturerList(db::Database& database);
void AddManufacturer(db::Database& database, const StoredManufacturer& manufacturer);
// Sets the names given (none: kept) of the manufacturer with the code.
void WriteManufacturerNames(db::Database& database, const QString& code, const std::optional<QString>& abbreviatedName,
                            const std::optional<QString>& fullName);
// The links of a manufacturer code, each as (the list's abbreviated name, the company's name): the
// companies, or the original manufacturers, that carry the code.
std::vector<std::pair<QString, QString>> CompaniesWithSupplierCode(db::Database& database, const QString& code);
std::vector<std::pair<QString, QString>> OriginalManufacturersWithSupplierCode(db::Database& database,
                                                                               const QString& code);

// One object type, a Null description read as "".
struct StoredObjectType {
    QString code;
    QString description;
};
// The object types in stored order.
std::vector<StoredObjectType> StoredObjectTypes(db::Database& database);
void AddObjectType(db::Database& database, const StoredObjectType& type);
void WriteObjectTypeText(db::Database& database, const QString& code, const QString& description);
// The equipment that carries the object type, each as (its object type, its model).
std::vector<std::pair<QString, QString>> EquipmentWithObjectType(db::Database& database, const QString& code);

} // namespace quorvel
