#pragma once

#include <QString>

// The files that the engine makes and opens beside a database in a folder that its users share (the
// rollback journal of each save, a compaction's copy) go through the rules of the shared folder
// (sys/SharedFolder.h). Installed once, before the first connection, as the engine's file layer:
//   - a journal is opened without following a link and without blocking, and only as a plain file of one
//     name; a new one appears under its name only once it has its database's group and permissions, so
//     that every user who may write the database may write, and so undo, the journal of a save that a
//     program killed at any moment left; an earlier one of this user's that allows less is corrected;
//     another user's that this user may not write is replaced, under the database's write lock, by a copy
//     that the group may write, where the folder allows it (not with the sticky bit);
//   - the journal is removed as a save ends (its commit, or the undoing of a killed one); where the folder
//     refuses that (the sticky bit: only its maker may remove it), it is emptied instead, which every
//     member may do and which ends the save as surely, so that a connection of any member, a new one
//     too, undoes a save that a killed program left and goes on;
//   - each journal carries the identity of the database file whose pages it holds (the file the engine
//     holds open, whatever lies at its name by then) in its header's padding, which the engine writes as
//     zeros and never reads; a journal made for another file is not undone (a file put at the database's
//     name while a save ran in the earlier one, or after a program was stopped in one). A journal without
//     it (an earlier version's, the engine's own tool's) is undone as the engine undoes it;
//   - a journal with other names (hard links) is undone only where it was made for that file, and is
//     emptied before its name goes, so that no other name keeps the undoing of a save that is over;
//   - what the engine may not use there is refused: the statement or the open fails, and
//     TakeEngineFileRefusal() says what lay in the way and what to do.
// Every other file of the engine (the database itself, its temporary files) is opened as the engine
// opens it, never blocking on a pipe. A connection opened with the engine's own file layer ("unix") gets
// none of this.

namespace quorvel::db {

void InstallEngineFiles();

// Why the engine's last open of a file beside a database was refused on this thread (a sentence that
// names the file and says what to do), and forgets it; empty when none was.
QString TakeEngineFileRefusal();

// While it lives, the engine's opening of the path (a new database file that the caller made, such as a
// compaction's copy) takes the descriptor given instead of opening the name again, so that a link or
// another file put at the name meanwhile is never written.
class PinnedEngineFile {
public:
    PinnedEngineFile(const QString& path, int fd);
    ~PinnedEngineFile();
    PinnedEngineFile(const PinnedEngineFile&) = delete;
    PinnedEngineFile& operator=(const PinnedEngineFile&) = delete;
};

} // namespace quorvel::db
