/*
 * Carries out the table changes and the backup of the version-8 patch, and ties files and windows
 * to the upgrade step that is running. An UpgradeStep registers itself in a global pointer while
 * it lives, through which the static calls find it. Its owner calls placeFiles before the commit
 * and committed after it; what is left when it is destroyed is dropped. The patch procedures
 * return nothing: their errors set bPatchError, which the caller tests after each of them, while a
 * lock goes on to the caller so that the step can be run again.
 */
#include "upgrade/Patch.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/frmBusy.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/SharedFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"

#include <QDir>
#include <QLabel>
#include <utility>

namespace quorvel {

bool bPatchError = false;
QString PatchDbFolder;

namespace {

using db::FieldDef;
using db::FieldType;

QString databaseFolder()
{
    return GetFolderFromPath(cdata().dbCurrent->path());
}

// Runs a patch step; an error is shown as a patch error and ends the step.
template <class Step>
void patchStep(Step&& step)
{
    try {
        step();
    } catch (const db::Error& e) {
        // Reporting a lock would set bPatchError and end the patch; passed on, it lets the step be
        // undone and tried again.
        if (IsStepLock(e))
            throw;
        ReportPatchError(QString::number(e.number()) + QLatin1Char(':') + e.description());
    } catch (const runtime::Error& e) {
        // Folder errors such as the one makeFolder raises arrive here. An exception of another
        // type is not caught.
        ReportPatchError(QString::number(e.number()) + QLatin1Char(':') + e.description());
    }
}

// The step now running, or null. It is not owned, and there is room for one: a second UpgradeStep
// alive at the same time would replace the first and clear the pointer when it ends.
UpgradeStep* g_step = nullptr;

// A folder beside the database for its files, which every user of the database may write in: in the
// folder that the database's path leads to, never through a link put at its name.
sys::Folder makeFolder(const QString& name)
{
    const QString database = sys::FileBehind(cdata().dbCurrent->path());
    const sys::Folder folder = sys::Folder::holding(database);
    if (!folder.isOpen())
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(folder.path())));
    return folder.sub(name, database);
}

// Makes the column Text of exactly this size. A Text column of 25 asked for 40 is altered; one of
// 40 is left, so a second run changes nothing. A missing column raises an error, which also ends
// the changes that would follow it.
void widenText(db::Database& database, const QString& table, const QString& column, int size)
{
    const db::TableDef def = db::readTableDef(database, table);
    const FieldDef* field = def.field(column);
    if (!field)
        throw db::Error(db::err::ItemNotFound, db::errorText(db::err::ItemNotFound));
    if (field->type == FieldType::Text && field->size == size)
        return;
    // Starting from the stored definition keeps the field's other properties, such as its default.
    FieldDef widened = *field;
    widened.type = FieldType::Text;
    widened.size = size;
    db::alterField(database, table, widened);
}

// Adds a field unless one of exactly that name is there; another letter case is passed over.
void addLinkField(db::Database& database, const QString& table, const QString& name)
{
    if (db::fieldExists(database, table, name, Qt::CaseSensitive))
        return;
    // With "PARENTID" stored, the case-sensitive test above does not find "ParentID", but the
    // engine refuses the second name. That one error is passed over and all others go on.
    try {
        db::addField(database, table, FieldDef{name, FieldType::Long});
    } catch (const db::Error& e) {
        if (e.number() != db::err::FieldExists)
            throw;
    }
}

} // namespace

UpgradeStep::UpgradeStep()
{
    g_step = this;
}

// Runs also when an exception undoes the step, so that later calls of keep and showWhenCommitted
// act at once instead of reaching a dead object.
UpgradeStep::~UpgradeStep()
{
    g_step = nullptr;
}

// When one file fails, those placed before it are still uncommitted in m_files and are dropped
// with the step.
void UpgradeStep::placeFiles()
{
    for (const auto& file : m_files)
        file->place();
}

// Emptying m_files leaves the destructor nothing to drop. The windows are handed back instead of
// run here because g_step is still set: anything they queued in turn would be lost with this
// object.
std::vector<std::function<void()>> UpgradeStep::committed()
{
    for (const auto& file : m_files)
        file->commit();
    m_files.clear();
    return std::exchange(m_shows, {});
}

bool UpgradeStep::running()
{
    return g_step != nullptr;
}

void UpgradeStep::showWhenCommitted(std::function<void()> show)
{
    if (g_step)
        g_step->m_shows.push_back(std::move(show));
    else
        show();
}

void UpgradeStep::keep(std::unique_ptr<sys::SafeWrite> write)
{
    if (g_step)
        g_step->m_files.push_back(std::move(write));
    else
        write->commit();
}

// Outside a step nobody would run the work again, so there a lock counts as an ordinary error and
// is reported.
bool IsStepLock(const db::Error& error)
{
    return error.busy() && UpgradeStep::running();
}

void ReportPatchError(const QString& text)
{
    // Set before the message, so the failure is recorded whichever way the message leaves this
    // function.
    bPatchError = true;
    // Inside the upgrade's step the message waits until the step is undone.
    MsgBoxAfterRollback(
        QStringLiteral("\r\nAn error occured.\r\nThe application returned the following result:\r\n\r\n") + text +
            QStringLiteral("\r\nPlease report this error with its description to Keldrax Int."),
        ui::vbCritical);
}

void ShowPatchProcedureError(int number, const QString& description)
{
    // Number and text are captured by value, since the message may be shown after the caller's own
    // error object is gone.
    ShowAfterRollback([number, description] { ShowShortErrorMessage(number, description, ui::vbExclamation); });
}

void CreatePatchLogFolder()
{
    patchStep([] { makeFolder(QStringLiteral("Patchlogs")); });
}

void BackupDatabaseV4()
{
    patchStep([] {
        const db::Database& database = *cdata().dbCurrent;
        const QString path = database.path();
        // Set before the copy is made, because the company clean-up later puts its log under this
        // folder.
        PatchDbFolder = databaseFolder();
        const sys::Folder folder = makeFolder(QStringLiteral("BackupV4"));
        // A consistent copy of the database as it stands, taken through the engine on a connection of
        // its own: the session's may be inside the step's transaction, which holds off other writers
        // while the copy is taken. What a killed copy left is removed first.
        const QString name = GetFileNameFromPath(path);
        sys::SafeWrite write(folder, name);
        sys::RefuseReadOnlyTarget(folder.filePath(name));
        database.openAnother(true)->compactInto(write.path(), write.create());
        // Whoever may read the database may read its backup.
        write.place(sys::StoredPermissions(path));
        // Committed here and not handed to UpgradeStep::keep, so the backup stays even when the
        // step is undone afterwards.
        write.commit();
    });
}

// Can run again on a database it has already changed: columns of the right size and fields that
// exist are passed over. The first error ends the remaining changes.
void PatchTablesV8()
{
    if (!cdata().dbCurrent)
        return;
    patchStep([] {
        db::Database& database = *cdata().dbCurrent;
        const struct {
            const char* table;
            const char* column;
            int size;
        } widenings[] = {
            {"SparePart", "ManufactOrderNo", 40},      {"SpareSuppl", "SupplOrderNumb", 40},
            {"SparePart", "ManufactOrderNoClean", 40}, {"SpareSuppl", "SupplOrderNumbClean", 40},
            {"SpareSpirEquip", "DrawNo", 30},          {"SerialSpirEquip", "OperatorEquipNumber", 40},
            {"Company", "Fax", 25},                    {"Company", "Phone", 25},
            {"Person", "Fax", 25},                     {"Person", "Phone", 25},
        };
        for (const auto& w : widenings)
            widenText(database, QLatin1String(w.table), QLatin1String(w.column), w.size);

        addLinkField(database, QStringLiteral("SerialSpirEquip"), QStringLiteral("ParentID"));
        addLinkField(database, QStringLiteral("SerialSpirEquip"), QStringLiteral("SerialID_Temp"));

        // The work table is dropped and made anew, so neither rows nor columns of an earlier one
        // remain.
        const QString work = QStringLiteral("Temp_Units_Updated");
        if (db::tableNames(database).contains(work))
            db::dropTable(database, work);
        // OperatorEquipNumber has the 40 characters its source column was just widened to, so that
        // values copied from there fit.
        db::createTable(database, db::TableDef{work,
                                               {FieldDef{QStringLiteral("SerialID"), FieldType::Long},
                                                FieldDef{QStringLiteral("SerialNumber"), FieldType::Text, 30},
                                                FieldDef{QStringLiteral("TAGNumber"), FieldType::Text, 30},
                                                FieldDef{QStringLiteral("SpirEquipID"), FieldType::Double},
                                                FieldDef{QStringLiteral("OperatorEquipNumber"), FieldType::Text, 40},
                                                FieldDef{QStringLiteral("ParentID"), FieldType::Long}},
                                               {},
                                               {}});

        // An existing version table is kept, as it holds the version the database is at. A new one
        // starts empty; the version is recorded only at the end of the step.
        if (!db::tableExists(database, QStringLiteral("Defaults_dbVersion")))
            db::createTable(database, db::TableDef{QStringLiteral("Defaults_dbVersion"),
                                                   {FieldDef{QStringLiteral("dbVersion"), FieldType::Double}},
                                                   {},
                                                   {}});
    });
}

void SetPatchStatus(const QString& text)
{
    if (auto* busy = qobject_cast<frmBusy*>(ui::findForm(QStringLiteral("frmBusy"))))
        busy->lblStatus->setText(text);
    // The patch works without returning to the event loop, so the new text would not be painted
    // without this.
    ui::DoEvents();
}

// Halves go to the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. A total
// of 0 or less gives 0 instead of a division by zero.
int ProgressPercent(qint64 done, qint64 total)
{
    return total <= 0 ? 0 : int(runtime::Round(double(done) / double(total) * 100.0));
}

} // namespace quorvel
