#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The supplier SPIR import: one supplier exchange file read into the current project.
namespace quorvel {

// How a run ended.
enum class SpirImportResult {
    Completed,
    Failed,        // a stop or an error, shown to the user; nothing of the file is kept
    StoppedByUser, // the user refused to overwrite the stored revision; nothing of the file is kept
};

// Reads the file into the session's database and current project, writing its log beside it (path +
// ".log"). The import of one file is one transaction: a run that does not complete changes nothing.
// importedSpirId receives the SPIR the run filled, or 0 when no SPIR of the file is stored.
SpirImportResult StartImportSupplierSpir(const QString& fileName, qint32& importedSpirId);

// The id of the SPIR that the last SPIR import filled, as text ("" when none); the import commands
// select it in the overview and empty it.
QString& strImportedSpirID();

// The frame of the SPIR import commands: the user picks an exchange file (cancel ends the command), the
// import runs under the hourglass, "Import completed" or "Import failed" (nothing after the user stopped
// it), the overview shows the imported SPIR selected (nothing selected when none is stored), the
// progress window closes and strImportedSpirID is emptied. A file access error (75) ends it silently;
// any other error shows "Error " + number + " : " + description.
// beforeRun, when given, runs once the file is chosen and before the import.
void RunSpirImportCommand(const std::function<SpirImportResult(const QString&, qint32&)>& import,
                          const std::function<void()>& beforeRun = {});

// The Data menu's "&Import Supplier SPIR".
void mnuDataImportSupplierSPIR_Click();

} // namespace quorvel
