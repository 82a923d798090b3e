#pragma once

#include "app/ReportErrors.h"
#include "platform/db/Error.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace quorvel::sys {
class SafeWrite;
}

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
// A copy of the database file in "BackupV4" beside it, under the database's file name, replacing
// an earlier one. The copy takes that name only when it is whole.
void BackupDatabaseV4();
// Widens the patched text columns, adds the unit-link columns of SerialSpirEquip and makes the work
// table Temp_Units_Updated and the version table.
void PatchTablesV8();
// Marks the patch as failed and shows the patch error message with text.
void ReportPatchError(const QString& text);

// Before the version-8 step holds the database: when its company clean-up would replace the log an
// earlier run left, asks whether it may; false when the user keeps the log, told that the database is
// not upgraded. The step's clean-up then asks nothing.
bool ConfirmCleanUpLogForStep();

// For a database whose version-8 step is recorded: the company clean-up's log of that step stays, and
// what a run killed just after the step's commit left beside it is removed.
void KeepCommittedCleanUpLog();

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

// A step of the upgrade while it runs. Another program may be upgrading the same database at the
// same moment: a lock it holds ends the patch procedures without their error messages and goes to
// the step, which is undone and run again once the other program lets go. The files the procedures
// write take their names together with the step's changes, so that a step that is undone, or
// killed, leaves none of them under its name (a kill inside the commit leaves them placed but not
// committed, and the next write of such a file gives it up first: sys::SafeWrite).
class UpgradeStep {
public:
    UpgradeStep();
    // Not committed: the files written are dropped.
    ~UpgradeStep();
    UpgradeStep(const UpgradeStep&) = delete;
    UpgradeStep& operator=(const UpgradeStep&) = delete;

    // Puts the step's files in place, before its changes are committed (a failure raises and the
    // step is undone).
    void placeFiles();
    // The step's changes are committed: its files stay. Returns what the step has to show, for the
    // caller to show once the step is over.
    std::vector<std::function<void()>> committed();

    static bool running();
    // A file written in full under write.path(): it takes its name with the running step, or at once
    // when no step runs.
    static void keep(std::unique_ptr<sys::SafeWrite> write);
    // What the procedures show while the step runs (a box, a list) is shown once its changes are
    // committed: a window over the step would keep every other program's save waiting until the user
    // closes it. Dropped with a step that is undone; run at once when no step runs.
    static void showWhenCommitted(std::function<void()> show);

private:
    std::vector<std::unique_ptr<sys::SafeWrite>> m_files;
    std::vector<std::function<void()>> m_shows;
};

// True for an engine error that the running step of the upgrade waits out: a lock held by another
// program.
bool IsStepLock(const db::Error& error);

// ReportErrorsWith for the patch procedures: a lock met while a step of the upgrade runs goes on to
// the step, unreported.
template <class Show, class Step>
bool ReportPatchErrorsWith(Show&& show, Step&& step)
{
    std::exception_ptr locked;
    const bool ok = ReportErrorsWith(std::forward<Show>(show), [&] {
        try {
            step();
        } catch (const db::Error& e) {
            if (!IsStepLock(e))
                throw;
            locked = std::current_exception();
        }
    });
    if (locked)
        std::rethrow_exception(locked);
    return ok;
}

// How the linking of units and the cleaning of texts show an error: number + ": " + description with
// the exclamation icon, once the running step is undone.
void ShowPatchProcedureError(int number, const QString& description);

// Sets the progress text of the patch's status window when it is shown, and lets pending window
// messages run.
void SetPatchStatus(const QString& text);
// Rounded half to even, as the progress texts show it.
int ProgressPercent(qint64 done, qint64 total);

} // namespace quorvel
