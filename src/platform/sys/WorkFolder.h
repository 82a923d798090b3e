#pragma once

#include <QString>

// The temporary folder and the program's work folder in it, where previews are saved.

namespace quorvel::sys {

// The temporary folder (QDir::tempPath()), unless one was set.
QString tempFolder();
// Sets another temporary folder (tests); an empty text goes back to the system's.
void setTempFolder(const QString& folder);

// The work folder: tempFolder() + "/Quorvel/Temp".
QString workFolder();
// Makes the work folder (and its parents) when missing; false when it cannot be made.
bool makeWorkFolder();

// Makes a new empty file "<prefix><hex number>.tmp" in folder and gives its path, as the system's
// temporary-file naming does; an empty text when no file could be made.
QString makeTempFileName(const QString& folder, const QString& prefix);

} // namespace quorvel::sys
