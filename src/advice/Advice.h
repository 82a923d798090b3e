#pragma once

// What the advice subsystem offers the other subsystems. Other subsystems include this header only.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel {

// Opens the advice screen on a SPIR (0: none) and a line (0: none), then chooses the node of part
// partToSelect (0: none) and counts the screen as unchanged; brings an open one forward instead.
void ShowSpareAdvice(qint32 spirId, qint32 sparePartNo, qint32 partToSelect);

// The message with which the advice screen refuses a typed penalty cost (a number in the user's form,
// not below 0); nothing for a penalty cost it takes.
std::optional<QString> PenaltyCostRefusal(const QString& typed);

} // namespace quorvel
