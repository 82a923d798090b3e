#pragma once

#include <QString>
#include <QUrl>

namespace quorvel::sys {

// Hands a document or link to the desktop, which opens it with the program it has for it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

// The opener in use: the one last installed, else the desktop's (QDesktopServices).
DocumentOpener& documentOpener();
// Puts an opener in place and returns the one it replaces; nullptr brings back the desktop's.
DocumentOpener* setDocumentOpener(DocumentOpener* opener);

enum class ShellResult {
    Opened,
    NotOpened,         // empty text, or the desktop could not open it
    RefusedExecutable, // a program or script: never started from here
};

// Opens a file or a link as the user's desktop would on a double click. A text with a scheme
// ("https://...", "mailto:...", "file:///...") is a link; anything else is a file path, with "\"
// read as "/" and a relative path taken from the program's folder. An executable file is refused.
ShellResult ShellOpen(const QString& fileOrLink);

// The URL ShellOpen hands to the desktop for the text.
QUrl documentUrl(const QString& fileOrLink);
// True for a file the desktop would run rather than show: execute permission, or the type of a
// program, script or launcher.
bool isExecutableFile(const QString& path);

} // namespace quorvel::sys
