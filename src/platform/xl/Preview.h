#pragma once

#include "platform/xl/XlTypes.h"

#include <QString>

namespace quorvel::xl {

class Workbook;

// The number of the error raised when no program can show a workbook (as when the spreadsheet
// program cannot be started).
inline constexpr int xlErrNoViewer = 429;

// The error xlErrNoViewer of Show and Preview, with the file the workbook was saved in.
class NotShownError : public Error {
public:
    explicit NotShownError(const QString& savedPath)
        : Error(xlErrNoViewer, QStringLiteral("No spreadsheet program could be started to show the workbook.")),
          m_savedPath(savedPath)
    {
    }
    QString savedPath() const { return m_savedPath; }

private:
    QString m_savedPath;
};

// Saves the workbook at the path (".xlsx" added when it has no workbook extension) and hands the file
// to the desktop's spreadsheet program (sys::documentOpener()). When the save fails (a missing folder,
// no write access, a full disk), the workbook is shown all the same from a copy saved in a new file of
// the work folder (sys::workFolder()), unsaved as far as the program is concerned. Returns the file
// shown. When not even the copy can be saved, its error is raised (61 on a full disk, 1004 when no
// work folder can be used) and nothing is shown.
// Throws NotShownError (Error xlErrNoViewer) when no program can show it.
QString Show(Workbook& book, const QString& path);

// Shows a finished workbook as the preview of a writer: its caption becomes the name, and it is
// saved into the folder under the name and shown as Show does. A name that would lead out of the
// folder (it holds "/" or "\", or is "." or ".."), or an empty folder, is never saved there: the
// copy is shown instead.
QString Preview(Workbook& book, const QString& folder, const QString& name);
// The same in the program's work folder, once it is made and found to be the user's own.
QString Preview(Workbook& book, const QString& name);

} // namespace quorvel::xl
