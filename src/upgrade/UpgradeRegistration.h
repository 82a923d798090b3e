#pragma once

namespace quorvel {

// Puts the upgrade (and the conversion of legacy files) in place for the database opening.
void RegisterUpgrade();

} // namespace quorvel
