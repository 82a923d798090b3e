#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <initializer_list>
#include <optional>
#include <utility>

namespace quorvel::xl {
class Worksheet;
}

namespace quorvel {

// Data > Export Serial & Tag Number Table: with SPIRs in the overview, lists the project's SPIRs in the
// selection window, whose Export writes their workbook; "No SPIR's in the database." otherwise.
void StartExportTAGNumbers();

// Writes the serial and tag number workbook of the SPIRs (decimal ids) and offers it for saving; reports
// its own outcome. SPIRs without units give no workbook.
void ExportTAGNumbers(const QStringList& spirIds);

// One row of an edited serial and tag number workbook as the imports read it: the key (D) as typed and
// as a number when it is one, the numbers (E, F), the functional location (G) and the texts the
// overwrite question shows (A-C).
// An empty keyText ends the table.
struct TagSheetRow {
    QString keyText;
    std::optional<qint32> key;
    QString serial, tag, location;
    QString spirText, equipText, modelText;
};
TagSheetRow ReadTagSheetRow(const xl::Worksheet& sheet, qint32 row);

// Reads an edited serial and tag number workbook back into the units in sheet order, asking before it
// overwrites a stored number, each row whole; a refused row is told, logged and counted and the run
// goes on. Then recomputes the bulk indicators of the units' equipment. Writes the import log beside
// the workbook and records it as the last import log. False when it refused the workbook or a row,
// or stopped on an error; the rows written stay.
bool StartImportAdvisorSerialTAG(const QString& path);

// What stored unit values (each paired with the row's new value) call for: Ask when a stored value that
// is neither empty nor "-" differs from its new one; otherwise Write when a stored value is empty or
// "-", Keep when all are equal.
enum class UnitChange { Keep, Write, Ask };
UnitChange CompareUnitValues(std::initializer_list<std::pair<QString, QString>> storedAndNew);

// Reads a workbook of units whose G1 reads "Functional Location (max 40 char)" back into their tag
// numbers and functional locations, as the serial and tag number import does (an empty F or G is
// "-"); the serial numbers are not written and the bulk indicators stay. The log beside the workbook
// is not recorded. False when it refused the workbook or a row, or stopped on an error.
bool StartImportAdvisorFunctionalLocation(const QString& path);

// Adds the equipment of the unit to the list when the unit is stored and its equipment not yet listed.
void AddEquip(qint32 serialId, QList<qint32>& equipment);

// Recomputes the bulk indicator of every listed equipment.
void CheckBulk(const QList<qint32>& equipment);

} // namespace quorvel
