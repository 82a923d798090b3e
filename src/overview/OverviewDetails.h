#pragma once

#include <QString>

namespace quorvel {

class mdiOverview;

// The detail panels' save and discard steps that the tree events and the closing call. The panels
// install their procedures here; until then saving writes nothing and discarding undoes nothing.
struct OverviewDetailHooks {
    // SaveOverviewDetails: saves the shown panel under the node key; answer is the caller's flag.
    void (*save)(mdiOverview& overview, const QString& key, bool& answer) = nullptr;
    // DoNotSaveGrdEquipSerNr: writes the unit grid's snapshot back.
    void (*discardUnitGrid)(mdiOverview& overview) = nullptr;
    // ShowOverviewDetails: shows the selected node in the detail panel.
    void (*show)(mdiOverview& overview) = nullptr;
};

OverviewDetailHooks& overviewDetailHooks();

} // namespace quorvel
