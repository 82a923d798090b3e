#pragma once

#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

// A file that a user keeps (an export, a converted database) is written beside its target and put in
// its place only when complete, so that a failure or a kill never leaves a half-written file under the
// target's name.
//
//     sys::SafeWrite write(path);              // undoes what a killed run left for this target
//     sys::TextFileWriter file(write.path());  // write the whole file under the temporary name
//     ...
//     file.close();
//     write.place();                           // flushed, renamed over the target, folder flushed
//     ... the last step that may still fail (a database commit) ...
//     write.commit();                          // the target stays; without it the old one comes back
//
// A run killed between place() and commit() (inside the database commit) leaves a note beside the
// target, so that the next write of the target, or undoKilledRun(), gives the target back what it held
// before: a file placed but never committed does not stay under the target's name.
//
// The names beside the target (the file written, ".<name>.part"; the target's earlier file,
// ".<name>.keep"; the note that it held nothing, ".<name>.none") go through the folder's descriptor
// (SharedFolder.h): a note or a kept file counts only when it is a plain file of this user's own, and
// what another user put at one of these names is never written, renamed or followed, and refused
// (InTheWay) where it keeps the write from its own file there.
//
// Failures raise runtime::Error: 61 "Disk full" when the disk or the user's quota is full, else 75.

namespace quorvel::sys {

class SafeWrite {
public:
    // Undoes what an earlier, killed run left for target (undoKilledRun). Raises InTheWay where something
    // other than a plain file (a link, a pipe, a folder) lies at the target's name.
    explicit SafeWrite(const QString& target);
    // The target `name` in the folder, reached through the folder's descriptor.
    SafeWrite(const Folder& folder, const QString& name);
    // Not committed: a placed file gives way to what the target held before (nothing, when it held
    // nothing) and the temporary file is removed.
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    // Where to write: a hidden name in the target's folder.
    const QString& path() const { return m_temporary; }
    const QString& target() const { return m_target; }
    // Makes the file to write at path(), the user's alone until place(), and gives its descriptor, which
    // stays the write's: write through it (or a dup of it), never through the name.
    int create();

    // Flushes the written file to the disk, gives it the permissions (by default those of the file it
    // replaces, or a new file's; the user's alone in the work folder), renames it over the target and
    // flushes the folder. The target's earlier file is kept aside until commit().
    void place();
    void place(QFile::Permissions permissions);

    // Keeps the placed file for good. Without place() it places the file first.
    void commit();

    // What an earlier run that was killed while it wrote target left beside it is removed, and a file
    // it placed without committing gives way to what the target held before (nothing, when it held
    // nothing). For a caller that looks at the target before it writes.
    static void undoKilledRun(const QString& target);
    static void undoKilledRun(const Folder& folder, const QString& name);
    // For a caller that knows that the last step a killed run waited for went through (the database
    // commit it placed its file for is recorded): the placed file stays under the target's name, and
    // the notes the run left beside it are removed.
    static void keepKilledRun(const QString& target);
    static void keepKilledRun(const Folder& folder, const QString& name);

private:
    void restore() noexcept;
    // Raises InTheWay where something other than a plain file lies at the target's name.
    void requirePlainTarget() const;

    Folder m_folder;
    QString m_name;     // the target's name in the folder
    QString m_target;
    QString m_temporary;
    QString m_kept;   // the target's earlier file while the placed one is not committed
    QString m_noneKept; // a note: the target held nothing before the placed, uncommitted file
    int m_fd = -1;      // the file written, once made by create() or opened by place()
    struct stat m_keptFile {}; // the target's earlier file as kept aside
    bool m_placed = false;
    bool m_hadTarget = false;
    bool m_committed = false;
};

} // namespace quorvel::sys
