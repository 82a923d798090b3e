#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// The overview's selected node and the nodes above it, as the price change, the currency conversion and
// the drawing-number change read them.
struct OverviewContext {
    QString selectedKey; // empty when the overview is not loaded or has no selected node
    QString spirKey;     // the SPIR node ("S" + SPIRID) at or above the selection; empty when none
    QString spirText;
    qint32 spirId = 0;
    // The equipment nodes ("E" + SPIREQUIPID) between the selection and its SPIR node, nearest first.
    QList<qint32> equipIds;
    QStringList equipTexts;

    bool hasSpir() const { return !spirKey.isEmpty(); }
};

OverviewContext ReadOverviewContext();

} // namespace quorvel
