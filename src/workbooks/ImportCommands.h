#pragma once

#include <QString>

namespace quorvel {

// How a Data menu import command ends after its import returned.
enum class ImportFinish {
    // "Import completed" or "Import failed", then the overview's lists and tree read again and the
    // progress window closed, also after a failed import.
    Refresh,
    // The spare-part catalogue: on success the progress window closed and "Import completed"; on
    // failure nothing more (the import has reported why). The overview is not refreshed.
    Catalogue,
};

// A Data menu import command: the open dialog for a workbook with its title, then the import with the
// chosen path under the hourglass, then the command's ending. Frame A lets pending window messages
// run once before the import and passes over a file access error (75) without a message.
struct ImportCommand {
    const char* dialogTitle;
    bool frameA;
    ImportFinish finish;
    bool (*import)(QString& fileName);
};

// Runs the command; cancelling the dialog does nothing. An error is shown as "Error " + number +
// " : " + description with the critical icon.
void RunImportCommand(const ImportCommand& command);

// Data > Import Spare Parts.
void mnuDataImportSpareparts_Click();
// Data > View Import Log: opens the last recorded import log with the desktop's program for it, or
// says "Last logfile not available".
void mnuDataImportLog_Click();

} // namespace quorvel
