#pragma once

namespace quorvel {

class mdiMainForm;

// Puts the upgrade (and the conversion of legacy files) in place for the database opening.
void RegisterUpgrade();
// The same, and the upgrade's menu command (the exchange-rate update of the Tables menu).
void RegisterUpgrade(mdiMainForm& mainForm);

} // namespace quorvel
