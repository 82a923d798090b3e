#pragma once

namespace quorvel::db {

// Makes the engine's default file layer give each rollback journal it makes the group of its
// database, as the lock file beside it has (sys::FileLock): the engine gives a journal the database's
// permissions but the maker's group, so that in a folder without the setgid bit the journal that a
// program killed in the middle of a save leaves behind could be opened by its maker's group only, and
// every other user's open of the database failed until that user came back. Installed once; a
// journal whose group cannot be given (its maker is not in the group) is left as the engine made it.
void GiveJournalsTheDatabasesGroup();

} // namespace quorvel::db
