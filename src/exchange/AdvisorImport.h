#pragma once

#include "exchange/SupplierImport.h"

#include <QString>
#include <QtGlobal>

// The advisor SPIR import: an advisor exchange file of one SPIR, or of several SPIR groups each closed
// by an empty line, read into the current project.
namespace quorvel {

// Reads the file into the session's database and current project, writing its log beside it (path +
// ".log"). Each SPIR group is one transaction: a group that does not complete changes nothing, the
// groups before it stay. In multiple mode overwriteAll overwrites every SPIR of the file that exists
// without a question. importedSpirId receives the SPIR the run filled last, or 0 when none is stored.
SpirImportResult StartImportAdvisorSpir(const QString& fileName, bool multiple, bool overwriteAll,
                                        qint32& importedSpirId);

// The Data menu's "I&mport Advisor SPIR" and "Import Multiple &Advisor SPIRS".
void mnuDataImportAdvisorSPIR_Click();
void mnuDataImportMultipleSPIRS_Click();

// Project files are not imported: false, nothing read. DoImportProjectFile asks for one all the same
// (no command offers it).
bool ImportProjectFile(const QString& fileName);
void DoImportProjectFile();

} // namespace quorvel
