#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace quorvel::db {
class Database;
}

namespace quorvel {

// What a SPIR's node of the overview tree shows before its icon: its text parts and whether it gets
// a placeholder.
struct SpirNodeRow {
    qint64 spirId = 0;
    QString supplRef;
    QString description;
    bool hasChildren = false; // lines or equipment below it
};

// The SPIRs of the project in SPIRID order, read without their lines: a probe per SPIR, whatever the
// number of lines.
std::vector<SpirNodeRow> SpirNodeRows(db::Database& database, const QString& projectCode);

// The totals a SPIR's icon needs.
struct SpirTotals {
    qint64 spirId = 0;
    int lines = 0;    // its spare-part lines
    int complete = 0; // lines whose three supplier quantities are filled in
};

// The totals of the SPIRs, in SPIRID order; a SPIR without lines has none in the list.
std::vector<SpirTotals> SpirLineTotals(db::Database& database, const std::vector<qint64>& spirIds);

// What an equipment's node shows.
struct EquipmentNodeRow {
    qint64 equipId = 0;
    qint64 parentEquip = 0; // the equipment itself for main equipment
    qint64 spirId = 0;
    QVariant model;
    QVariant type;
};

// The equipment directly below a node of a stored SPIR, in SPIREQUIPID order: its main equipment when
// parentEquipId is 0, else the sub-equipment of that equipment. Empty when the SPIR is not stored.
std::vector<EquipmentNodeRow> EquipmentNodeRows(db::Database& database, qint64 spirId, qint64 parentEquipId);

// True when an equipment's node has children to show: sub-equipment or spare-part lines (for
// sub-equipment only lines whose part has its line in a SPIR).
bool EquipmentHasChildren(db::Database& database, qint64 spirId, qint64 equipId, bool main);

// What a spare-part line's icon shows: the SPIR line's supplier quantities, status and duplicate mark.
struct SparePartLineState {
    QVariant supplCom;
    QVariant supplInit;
    QVariant supplNorm;
    bool status = false;
    bool duplicate = false;
};

// What a spare-part line's node shows.
struct SparePartLineNodeRow {
    qint64 lineId = 0;
    QVariant itemNo;
    QVariant description;
    SparePartLineState state;
};

// The spare-part lines of an equipment of the SPIR that have their line in the SPIR.
std::vector<SparePartLineNodeRow> SparePartLineNodeRows(db::Database& database, qint64 spirId, qint64 equipId);

// The states of a spare-part line, one for each supplier record of its part in its SPIR.
std::vector<SparePartLineState> SparePartLineStates(db::Database& database, qint64 lineId);

} // namespace quorvel
