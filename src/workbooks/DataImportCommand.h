#pragma once

#include <QString>
#include <functional>

namespace quorvel {

// The Data menu's frame of an import that refreshes the overview: the user picks a workbook ("Set location
// for import file"); the import runs under the hourglass; "Import completed" or "Import failed" follows,
// then the overview re-reads its lists and rebuilds its tree, and the progress window closes.
void RunDataImportCommand(const std::function<bool(const QString&)>& import);

} // namespace quorvel
