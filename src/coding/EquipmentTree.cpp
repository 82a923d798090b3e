/*
 * Turns a flat equipment list into tree places. All equipment is ranked once by model and type,
 * and each place combines its own rank with keys copied from its parent's place. This works in one
 * pass only because parents come before their children in the list.
 */
#include "coding/EquipmentTree.h"

#include <QStringList>
#include <algorithm>

namespace quorvel {

namespace {

QString modelType(const EquipmentNode& node)
{
    // Serves both to build the ranking and to look a node up in it, so the two must use the same
    // form.
    return node.model + QStringLiteral(" - ") + node.type;
}

} // namespace

QList<EquipmentTreePlace> EquipmentTreePlaces(const QList<EquipmentNode>& equipment)
{
    // Positions in model-then-type order, compared without regard to case as the database sorts text.
    QList<EquipmentNode> sorted = equipment;
    std::stable_sort(sorted.begin(), sorted.end(), [](const EquipmentNode& a, const EquipmentNode& b) {
        const int byModel = a.model.compare(b.model, Qt::CaseInsensitive);
        return byModel != 0 ? byModel < 0 : a.type.compare(b.type, Qt::CaseInsensitive) < 0;
    });
    QStringList order;
    for (const EquipmentNode& node : sorted)
        order << modelType(node);

    QList<EquipmentTreePlace> places;
    for (qsizetype k = 0; k < equipment.size(); ++k) {
        const EquipmentNode& node = equipment[k];
        // Ranks start at 1, which leaves 0 to put a parent before its children. A main equipment
        // ranked 2 gets 2, 0, 0, and a sub-equipment of it ranked 5 gets 2, 5, 0. Equipment with
        // the same model and type shares the first one's rank.
        const QString position = QString::number(order.indexOf(modelType(node)) + 1);
        if (node.id == node.parent) {
            places.append({QStringLiteral("EQ"), position, QStringLiteral("0"), QStringLiteral("0")});
            continue;
        }
        qsizetype parent = -1;
        // Only entries before k are searched, because places has no entry yet for the later ones.
        for (qsizetype m = 0; m < k && parent < 0; ++m) {
            if (equipment[m].id == node.parent)
                parent = m;
        }
        if (parent >= 0 && places[parent].kind == QLatin1String("EQ"))
            places.append({QStringLiteral("SE"), places[parent].parentKey, position, QStringLiteral("0")});
        else if (parent >= 0)
            places.append({QStringLiteral("SS"), places[parent].parentKey, places[parent].childKey, position});
        else
            places.append({QStringLiteral("SS"), QString(), QString(), position});
    }
    return places;
}

QString EquipmentLevelPrefix(const QString& kind)
{
    if (kind == QLatin1String("SE"))
        return QStringLiteral("-->");
    if (kind == QLatin1String("SS"))
        return QStringLiteral("-->") + QStringLiteral(" -->");
    return {};
}

} // namespace quorvel
