#pragma once

#include <QString>

// The version-8 patch and the procedures it runs, with the state they share for the process.
namespace quorvel {

// Set by ReportPatchError: the patch failed and its version is not recorded. The upgrade clears it at
// the start of each run.
extern bool bPatchError;
// The folder of the database whose backup the patch took in this run (with its trailing "/"); empty
// until then.
extern QString PatchDbFolder;

// "Patchlogs" beside the open database.
void CreatePatchLogFolder();
// A copy of the database file in "BackupV4" beside it; an earlier backup is kept and the new one gets
// a name of its own.
void BackupDatabaseV4();
// Widens the patched text columns, adds the unit-link columns of SerialSpirEquip and makes the work
// table Temp_Units_Updated and the version table.
void PatchTablesV8();
// Marks the patch as failed and shows the patch error message with text.
void ReportPatchError(const QString& text);

// Links every unlinked unit of a sub-equipment to the units of its parent equipment (copies for the
// parent's further units), lists what it linked in frmUnitsUpdated and drops the work table. False when
// an error was reported.
bool MakeMainSubRelations();
// Links the unlinked units of the sub-equipment directly under equipmentId, then their children.
// False when an error was reported.
bool LinkSubEquipmentUnits(qint64 equipmentId);
// Passes every stored Text value through CleanText and writes back what changes. stepText leads the
// progress text. False when an error was reported.
bool RemoveIllegalCharacters(const QString& stepText);

// Sets the progress text of the patch's status window when it is shown, and lets pending window
// messages run.
void SetPatchStatus(const QString& text);
// Rounded half to even, as the progress texts show it.
int ProgressPercent(qint64 done, qint64 total);

} // namespace quorvel
