#pragma once

#include "platform/runtime/Error.h"

#include <QString>

// A file that work puts a new file in the place of (a compacted or converted database). The new file
// is written beside the file that the name leads to and renamed over that file, so that a symbolic link
// still leads to it afterwards; it takes that file's read and write permissions, its group and, where
// the process may give it, its owner, so that whoever could use the file before can use it after. A
// file that cannot be replaced that way is refused before anything is written (RequireReplaceable).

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

// What to say of a file of more than one name (hard link): how many it has, why that stops the work, and
// what to do.
QString SeveralNamesText(const QString& file, quint64 names, const QString& why);

// Raises NotReplaceable for a file with more than one hard link (a new file would take the place of one
// of its names, the others would keep the old file), and for a file whose group a new file cannot get
// (the process is not in the group, and the folder does not give new files that group), and for another
// user's file in a folder with the sticky bit (only a file's owner may put another in its place there).
void RequireReplaceable(const QString& file);

// Gives the replacement what a file beside the file takes from it (RightsBeside, SharedFolder.h): its
// group, its read and write permissions and (a privileged process) its owner. NotReplaceable when the
// group cannot be given; 75 when the replacement is not a plain file of one name (InTheWay where
// something else lies at its name).
void GiveAccessOf(const QString& file, const QString& replacement);
// The same for the replacement open at the descriptor.
void GiveAccessOf(const QString& file, int replacement);

} // namespace quorvel::sys
