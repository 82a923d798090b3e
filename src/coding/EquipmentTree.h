#pragma once

#include <QList>
#include <QString>

namespace quorvel {

// An equipment of a SPIR as the tree order needs it.
struct EquipmentNode {
    qint64 id = 0;
    qint64 parent = 0; // its own id for a main equipment
    QString model;
    QString type;
};

// Where an equipment stands in the SPIR's tree order: kind "EQ" (main equipment), "SE" (below a main
// equipment) or "SS" (below a sub-equipment, at any depth), and three keys that sort each main
// equipment (in model and type order) before its sub-equipment (likewise), each of them before the
// equipment below it. An equipment whose parent is not among those before it is an "SS" with empty
// first and second keys.
struct EquipmentTreePlace {
    QString kind;
    QString parentKey;
    QString childKey;
    QString subChildKey;
};

// The places of the equipment given in id order, in the same order.
QList<EquipmentTreePlace> EquipmentTreePlaces(const QList<EquipmentNode>& equipment);

// The level prefix of the equipment coding grid's description: none, "-->" or "--> -->".
QString EquipmentLevelPrefix(const QString& kind);

} // namespace quorvel
