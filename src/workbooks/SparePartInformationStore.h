#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace quorvel::db {
class Database;
class Recordset;
class Workspace;
} // namespace quorvel::db

namespace quorvel {

// The 37 columns of the spare-part information workbook, A to AK.
inline constexpr int SpInfoColumns = 37;
// Columns by number (1-based) that the import reads or the writer handles on its own.
enum SpInfoColumn {
    SpInfoSpirId = 1,        // A, key
    SpInfoSupplRef = 3,      // C
    SpInfoSparePartId = 6,   // F, key
    SpInfoDescription = 7,   // G
    SpInfoManufOrderNo = 11, // K
    SpInfoManufacturer = 12, // L
    SpInfoDimension = 14,    // N
    SpInfoMaterial = 15,     // O
    SpInfoHazardous = 16,    // P
    SpInfoShelfLife = 17,    // Q
    SpInfoUserDef1 = 18,     // R
    SpInfoIndicator = 21,    // U
    SpInfoSupplCom = 27,     // AA
    SpInfoSupplInit = 28,    // AB
    SpInfoSupplNorm = 29,    // AC
    SpInfoTotal = 36,        // AJ
};

// The header of each column (row 1), in column order.
QStringList SparePartInformationHeaders();

// The part lines of a SPIR, one row per SpirSpare row whose supplier record exists and belongs to the
// same part, with the 37 columns under their headers (the project total as 0), ordered by item number,
// supplier reference and description.
db::Recordset OpenSparePartInformation(db::Database& database, qint32 spirId);

// The number of pieces of the part built into all equipment of the project's SPIRs: for each use of
// the part on an equipment (of a SPIR that lists the part with its supplier record) the pieces per unit
// times the units of that equipment and of every equipment above it. The climb ends at a main
// equipment, a missing link, a missing equipment or an equipment met before. Raises runtime::Error 6
// when a total leaves the 32-bit range and 94 for a Null factor.
qint32 ProjectTotal(db::Database& database, const QString& projectCode, qint32 sparePartId);

// DEFAULTS.UserDefLabel1 of the first row; "" when there is none.
QString UserDefLabel1(db::Database& database);

bool SpirExists(db::Database& database, qint32 spirId);
bool SparePartExists(db::Database& database, qint32 sparePartId);

// What one row of the workbook changes. The original manufacturer pair is written only with
// writeManufacturer, together with its clean keys.
struct SparePartInformationRow {
    qint32 spirId = 0;
    qint32 sparePartId = 0;
    QString description, manufOrderNo, manufacturer, dimension, material, hazardous, shelfLife, userDef1;
    bool writeManufacturer = true;
    bool writeAdvice = true;
    QString supplCom, supplInit, supplNorm;
};

// Writes one row: the supplier's quantities of the part line (when writeAdvice) and the spare part's
// texts, in one transaction; raises db::Error with nothing written when the database refuses it.
void StoreSparePartInformation(db::Database& database, db::Workspace& workspace, const SparePartInformationRow& row);

} // namespace quorvel
