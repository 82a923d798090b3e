#pragma once

#include <QString>
#include <optional>

// The temporary folder, and the program's work folder, where previews and prints are saved.
//
// The work folder is the user's own: <cache folder>/Quorvel/Temp, the cache folder being
// XDG_CACHE_HOME (when it holds an absolute path) or ~/.cache. It lies in the user's home, where no
// other user can make it first or place links, and on the disk rather than in memory. Before each use
// the folder and its parent Quorvel are made when missing (mode 0700) and checked: a folder that is a
// link, is no folder, belongs to another user or lets other users in is never used. In its place the
// program then uses, for the rest of the session, a new private folder (mode 0700, a name no one can
// foresee) in the temporary folder, removed when the program ends.

namespace quorvel::sys {

// The temporary folder (QDir::tempPath()), unless one was set.
QString tempFolder();
// Sets another temporary folder (tests); an empty text goes back to the system's.
void setTempFolder(const QString& folder);

// The user's cache folder (XDG_CACHE_HOME when it holds an absolute path, else ~/.cache), unless one
// was set.
QString cacheFolder();
// Sets another cache folder (tests); an empty text goes back to the user's.
void setCacheFolder(const QString& folder);

// The user's own work folder: cacheFolder() + "/Quorvel/Temp".
QString userWorkFolder();
// The work folder in use: the user's own, or the private folder that stands in for it once it was
// refused.
QString workFolder();
// Makes the work folder when missing and checks it (see above); true when workFolder() can be
// written in. Only then may anything be saved in it, or removed from it.
bool makeWorkFolder();
// makeWorkFolder(), then the folder to save in: none when it cannot be used.
std::optional<QString> usableWorkFolder();
// Why the user's own work folder is not used, as a sentence naming the folder at fault ("The folder
// ... belongs to another user."); empty while it is used.
QString workFolderRefusal();

// Whether the path names a file in the work folder (the user's own or the one that stands in for it).
// Such a file is the user's alone (mode 0600), whatever it replaced: SafeWrite places it so.
bool isWorkFile(const QString& path);

// Makes a new empty file "<prefix><hex number>.tmp" in folder, readable and writable by the user
// alone, and gives its path, as the system's temporary-file naming does; an empty text when no file
// could be made.
QString makeTempFileName(const QString& folder, const QString& prefix);

} // namespace quorvel::sys
