#pragma once

#include <QFile>
#include <QString>

// The file statements of the VB run-time. Paths use "/". Kill and Dir match file names without
// regard to case (an exact name first); "*" stands for any text, "?" for one character.
// Failures raise runtime::Error: 53 file not found, 58 file already exists, 75 path/file access
// error (also a read-only file that would be changed), 76 path not found, 5 a bad call.
// Read-only is the file's owner-write permission; it is honoured also where the process could
// write regardless. Folders carry no attributes but vbDirectory.

namespace quorvel::sys {

enum FileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// Deletes the files that the path names; its file name may hold wildcards. No file matches: 53.
void Kill(const QString& pathPattern);

// Renames or moves a file or folder. The old one missing: 53; the new one present: 58.
void Name(const QString& oldPath, const QString& newPath);

// A file there that the user may not write, or that is read-only (no write permission for its
// owner, as the read-only attribute, which holds for the superuser too), is not replaced: raises 75.
void RefuseReadOnlyTarget(const QString& path);

// Copies a file, replacing the destination unless it is read-only (75). The copy keeps the
// read-only attribute of the source. A full disk: 61, the destination as it was.
void FileCopy(const QString& source, const QString& destination);

// Copies what is left to read of the open file `in` into the open file `out`: a failed read raises 75, a
// failed write as WriteFailed says, so that a full disk is told as such.
void CopyContents(int in, int out);

// Makes a folder whose parent exists. Present already: 75; no parent: 76.
void MkDir(const QString& path);

// The first file name (without folder) that the pattern matches, "" when none; Dir() gives the
// next one of the same search, "" after the last, and raises 5 once that was given. Attributes:
// vbDirectory adds folders (with "." and ".."); files are always included.
QString Dir(const QString& pathPattern, int attributes = vbNormal);
QString Dir();

// vbDirectory for a folder, vbReadOnly for a read-only file, else vbNormal. Missing: 53.
int GetAttr(const QString& path);

// Sets or clears the read-only attribute of a file (the other attributes are not kept).
// Missing: 53.
void SetAttr(const QString& path, int attributes);

// The permissions a file holds: its owner's, its group's and the others', without the user flags that
// tell what the process may do (which QFile::setPermissions would give the owner).
QFile::Permissions StoredPermissions(const QString& path);

// Waits until what was written to the file or folder (its entries: a rename, a new file) is on the
// disk. Missing: 75; not flushed: as WriteFailed.
void FlushToDisk(const QString& path);

// Raises the run-time error of a write that failed with the system's error code: 61 "Disk full" for a
// full disk or quota (or a file past the size limit), else 75.
[[noreturn]] void WriteFailed(int systemError);

} // namespace quorvel::sys
