#pragma once

#include <QFile>
#include <QString>

// A file that a user keeps (an export, a converted database) is written beside its target and put in
// its place only when complete, so that a failure or a kill never leaves a half-written file under the
// target's name.
//
//     sys::SafeWrite write(path);              // removes what a killed run left for this target
//     sys::TextFileWriter file(write.path());  // write the whole file under the temporary name
//     ...
//     file.close();
//     write.place();                           // flushed, renamed over the target, folder flushed
//     ... the last step that may still fail (a database commit) ...
//     write.commit();                          // the target stays; without it the old one comes back
//
// Failures raise runtime::Error: 61 "Disk full" when the disk or the user's quota is full, else 75.

namespace quorvel::sys {

class SafeWrite {
public:
    // Removes the temporary and kept files that an earlier, killed run left beside target.
    explicit SafeWrite(const QString& target);
    // Not committed: a placed file gives way to what the target held before (nothing, when it held
    // nothing) and the temporary file is removed.
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    // Where to write: a hidden name in the target's folder.
    const QString& path() const { return m_temporary; }
    const QString& target() const { return m_target; }

    // Flushes the written file to the disk, gives it the permissions (by default those of the file it
    // replaces, or a new file's; the user's alone in the work folder), renames it over the target and
    // flushes the folder. The target's earlier file is kept aside until commit().
    void place();
    void place(QFile::Permissions permissions);

    // Keeps the placed file for good. Without place() it places the file first.
    void commit();

private:
    void restore() noexcept;

    QString m_target;
    QString m_temporary;
    QString m_kept; // the target's earlier file while the placed one is not committed
    bool m_placed = false;
    bool m_hadTarget = false;
    bool m_committed = false;
};

} // namespace quorvel::sys
