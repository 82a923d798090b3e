#pragma once

#include <functional>

namespace quorvel::db::testing {

// Runs `call` each time a new journal of a save has been made and given its database's group and
// permissions, before it appears under its name: the moment where a program killed leaves no journal
// that allows less. Empty: nothing. Defined beside the engine's file layer, for tests only.
void SetBeforeJournalNamed(std::function<void()> call);
// Runs `call` after each write of the engine into a database file, with the write's offset.
void SetAfterDatabaseWrite(std::function<void(long long offset)> call);

} // namespace quorvel::db::testing
