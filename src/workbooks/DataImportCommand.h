#pragma once

#include <QString>
#include <functional>

namespace quorvel {

// How a Data menu import command ends after its import returned.
enum class ImportFinish {
    // "Import completed" or "Import failed", then the overview re-reads its lists and rebuilds its tree
    // and the progress window closes, also after a failed import.
    Refresh,
    // The spare-part catalogue: the progress window closes, then on success "Import completed"; a
    // failed import has said why. The overview is not refreshed.
    Catalogue,
};

// What varies between the Data menu's import commands. Frame A lets pending window messages run once
// before the import and passes over a file access error (75) without a message.
struct ImportCommand {
    QString dialogTitle;
    bool frameA = true;
    ImportFinish finish = ImportFinish::Refresh;
};

// The frame of a Data menu import: the user picks a workbook in the open dialog with the command's
// title (cancelling ends the command); the import runs with its full path under the hourglass; the
// command ends as its finish says. Any other error shows "Error " + number + " : " + description.
void RunImportCommand(const ImportCommand& command, const std::function<bool(const QString&)>& import);

// The frame-A command that refreshes the overview, with the dialog title "Set location for import file".
void RunDataImportCommand(const std::function<bool(const QString&)>& import);

} // namespace quorvel
