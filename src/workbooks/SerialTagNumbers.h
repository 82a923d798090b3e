#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quorvel {

// Data > Export Serial & Tag Number Table: with SPIRs in the overview, lists the project's SPIRs in the
// selection window, whose Export writes their workbook; "No SPIR's in the database." otherwise.
void StartExportTAGNumbers();

// Writes the serial and tag number workbook of the SPIRs (decimal ids) and offers it for saving; reports
// its own outcome. SPIRs without units give no workbook.
void ExportTAGNumbers(const QStringList& spirIds);

// Reads an edited serial and tag number workbook back into the units, asking before it overwrites a
// stored number, and recomputes the bulk indicators of the units' equipment; one transaction per SPIR.
// Writes the import log beside the workbook and records it as the last import log. False when it
// refused the workbook or a row, or stopped on an error.
bool StartImportAdvisorSerialTAG(const QString& path);

// Adds the equipment of the unit to the list when the unit is stored and its equipment not yet listed.
void AddEquip(qint32 serialId, QList<qint32>& equipment);

// Recomputes the bulk indicator of every listed equipment.
void CheckBulk(const QList<qint32>& equipment);

} // namespace quorvel
