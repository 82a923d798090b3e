#pragma once

#include "platform/runtime/Error.h"

#include <QString>

// A file that work puts a new file in the place of (a compacted or converted database). The new file
// is written beside the file that the name leads to and renamed over that file, so that a symbolic link
// still leads to it afterwards; it takes that file's permissions, its group and, where the process may
// give it, its owner, so that whoever could use the file before can use it after. A file that cannot be
// replaced that way is refused before anything is written (RequireReplaceable).

namespace quorvel::sys {

// The file a path leads to: symbolic links followed, "." and ".." resolved. A path that leads to no
// file is given back absolute.
QString FileBehind(const QString& path);

// True when both paths lead to one file.
bool SameFile(const QString& path, const QString& other);

// A file that cannot be replaced keeping who may use it: run-time error 75 with a description that
// says why and what to do.
class NotReplaceable : public runtime::Error {
public:
    explicit NotReplaceable(const QString& description) : Error(PathFileAccessError, description) {}
};

// Raises NotReplaceable for a file with more than one hard link (a new file would take the place of one
// of its names, the others would keep the old file), and for a file whose group a new file cannot get
// (the process is not in the group, and the folder does not give new files that group), and for another
// user's file in a folder with the sticky bit (only a file's owner may put another in its place there).
void RequireReplaceable(const QString& file);

// Gives the replacement the permissions, the group and (a privileged process) the owner of file.
// NotReplaceable when the group cannot be given; 75 when the replacement is not a plain file.
void GiveAccessOf(const QString& file, const QString& replacement);

// Gives a folder that the process made for a database's files (its backups, its logs) the database's
// group, with the setgid bit so that the files made in it take that group too, and to each class of
// users that may read the database the folder's reading and entering, to each that may write it the
// writing in it; the owner keeps all. A folder of another user's, or whose group the process may not
// give, stays as it is.
void GiveFolderAccessOf(const QString& file, const QString& folder);

} // namespace quorvel::sys
