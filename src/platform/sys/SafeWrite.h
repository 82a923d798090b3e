#pragma once

#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QString>

#include <memory>
#include <sys/stat.h>

// A file that a user keeps (an export, a converted database) is written beside its target and put in
// its place only when complete, so that a failure or a kill never leaves a half-written file under the
// target's name.
//
//     sys::SafeWrite write(path);                   // this target's alone; what a killed run left undone
//     sys::TextFileWriter file(write.create());    // write the whole file through its descriptor
//     ...
//     file.close();
//     write.place();                                // flushed, renamed over the target, folder flushed
//     ... the last step that may still fail (a database commit) ...
//     write.commit();                               // the target stays; without it the old one comes back
//
// One write of a target at a time: a write holds a lock beside the target (".<name>.writing", a
// FileLock, which the system lets go when its program ends, also when it is killed) from its start to
// its end, and a second write of the target, by this program or another, by this user or another, is
// refused while the first runs (WriteInProgress). So whatever a write finds beside its target when it
// starts is what a killed run left, never the files of a live one.
//
// A run killed between place() and commit() (inside the database commit) leaves a note beside the
// target, so that the next write of the target, or undoKilledRun(), gives the target back what it held
// before (the very file, whoever owns it): a file placed but never committed does not stay under the
// target's name.
//
// The names beside the target (the file written, ".<name>.part"; the target's earlier file,
// ".<name>.keep"; the note that it held nothing, ".<name>.none"; the lock) go through the folder's
// descriptor (SharedFolder.h): what lies at one of them and is no killed run's plain file, or cannot be
// removed, is never written, renamed or followed, and the write is refused (InTheWay) before anything is
// written. The file written is written through the descriptor that create() gives, never through a name.
//
// Failures raise runtime::Error: 61 "Disk full" when the disk or the user's quota is full, else 75.

namespace quorvel::sys {

class FileLock;

// Run-time error 75 for a target that another write is writing at this moment.
class WriteInProgress : public runtime::Error {
public:
    explicit WriteInProgress(const QString& target);
};

class SafeWrite {
public:
    // Takes the target's lock and undoes what an earlier, killed run left for it. Raises InTheWay where
    // something other than a plain file (a link, a pipe, a folder) lies at the target's name, or what
    // cannot be removed at one of the names the write uses; WriteInProgress while another write of the
    // target runs; NoNewFiles where the folder lets this user make no file; 76 for a missing folder.
    explicit SafeWrite(const QString& target);
    // The target `name` in the folder, reached through the folder's descriptor.
    SafeWrite(const Folder& folder, const QString& name);
    // Not committed: a placed file gives way to what the target held before (nothing, when it held
    // nothing) and the temporary file is removed.
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    // The name of the file written: a hidden name in the target's folder. For messages, and for the
    // engine, which writes into the file create() made for it (never through this name).
    const QString& path() const { return m_temporary; }
    const QString& target() const { return m_target; }
    // Makes the file to write at path(), the user's alone until place(), and gives its descriptor, which
    // stays the write's: write through it (or a dup of it), never through the name.
    int create();
    // Makes the file (create()) holding what the target holds now, its descriptor's offset at the end:
    // for a write that appends. False when there is no target (the file made is empty).
    bool createFromTarget();
    // The file of that name in the target's folder, a plain file of one name that this user made, becomes
    // the file written: moved to path() without replacing anything, and kept by its descriptor.
    void adopt(const QString& name);
    // place() gives the file the permissions that it was given through create()'s descriptor, not the
    // target's.
    void keepPermissionsGiven() { m_keepPermissions = true; }

    // Flushes the written file to the disk, gives it the permissions (by default those of the file it
    // replaces, or what a new file of the process gets; the user's alone in the work folder), renames it
    // over the target and flushes the folder. The target's earlier file is kept aside until commit().
    void place();
    void place(QFile::Permissions permissions);

    // Keeps the placed file for good and lets the target go. Without place() it places the file first.
    // Raises 75 where the placed file is no longer under the target's name (something else replaced it
    // meanwhile, which stays): the write did not stay.
    void commit();

    // What an earlier run that was killed while it wrote target left beside it is removed, and a file
    // it placed without committing gives way to what the target held before (nothing, when it held
    // nothing). For a caller that looks at the target before it writes. Nothing while a write of the
    // target runs.
    static void undoKilledRun(const QString& target);
    static void undoKilledRun(const Folder& folder, const QString& name);
    // For a caller that knows that the last step a killed run waited for went through (the database
    // commit it placed its file for is recorded): the placed file stays under the target's name, and
    // the notes the run left beside it are removed. Nothing while a write of the target runs.
    static void keepKilledRun(const QString& target);
    static void keepKilledRun(const Folder& folder, const QString& name);

private:
    void restore() noexcept;
    void placeWith(mode_t mode);
    // Raises InTheWay where something other than a plain file lies at the target's name.
    void requirePlainTarget() const;

    Folder m_folder;
    QString m_name;     // the target's name in the folder
    QString m_target;
    QString m_temporary;
    std::unique_ptr<FileLock> m_lock; // the target's, from the start to the end of the write
    int m_fd = -1;      // the file written, once made by create() or adopted
    mode_t m_newFileMode = 0644; // what a new file of the process gets (its umask, the folder's defaults)
    struct stat m_keptFile {}; // the target's earlier file as kept aside
    bool m_keptAside = false;  // the target's earlier file is at the kept name
    bool m_noted = false;      // the note that the target held nothing is made
    bool m_placed = false;
    bool m_committed = false;
    bool m_keepPermissions = false;
};

} // namespace quorvel::sys
