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
//   - a journal is used only where a user who may write the database made it (its owner, a member of its
//     group where the group may write it): any other file at the journal's name is never undone into the
//     database nor written by a save, but refused;
//   - a journal is held by its save alone (a lock on it while the save runs): another save that finds it
//     at its name (the save of a file put at the database's name meanwhile) waits for it, then is refused;
//   - every save marks the database's header anew (its application id), and its journal carries the
//     header as the save began and the mark the save writes: a journal is undone only into the database
//     as it was at its save (the very file, a copy made together with the journal, the file after a mount
//     that numbers inodes anew), never into a file saved in since or another database put at its name. A
//     journal without that mark (an earlier version's, the engine's own tool's) is undone as the engine
//     undoes it;
//   - a journal with other names (hard links) is undone only into the very file it was made for, and is
//     emptied before its name goes, so that no other name keeps the undoing of a save that is over;
//   - the journal that a save ends with is removed only where that very file still lies at its name; one
//     that another program removed ends the save as surely, and is said to where the database file was
//     replaced meanwhile;
//   - what the engine may not use there is refused: the statement or the open fails, and
//     TakeEngineFileRefusal() says what lay in the way and what to do.
// Every other file of the engine (the database itself, its temporary files) is opened as the engine
// opens it, never blocking on a pipe. A connection opened with the engine's own file layer ("unix") gets
// none of this.

namespace quorvel::db {

void InstallEngineFiles();

// Why the engine's last use of a file beside a database was refused on this thread: the error number and
// a sentence that names the file and says what to do; forgotten once taken. Empty text when none was.
struct EngineFileRefusal {
    int number = 0;
    QString text;
};
EngineFileRefusal TakeEngineFileRefusal();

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
