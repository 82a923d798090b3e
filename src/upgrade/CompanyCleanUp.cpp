#include "upgrade/Patch.h"
#include "upgrade/Upgrade.h"
#include "upgrade/UpgradeLog.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SafeWrite.h"
#include "platform/sys/SharedFolder.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

namespace {

const QString kTitle = QStringLiteral("Company Clean Up");

const QString kCandidates = QStringLiteral(
    "SELECT Company.Name, Company.ADDRESS1, Company.ADDRESS2, Company.ADDRESS3, Company.FOCALPOINT, Company.EMAIL, "
    "Company.COMPANYID, Company.FAX, Company.COUNTRY, Company.PHONE, Company.CleanName, Company.SupplierCode "
    "FROM Company WHERE Company.Name IN "
    "(SELECT Tmp.Name FROM Company AS Tmp GROUP BY Tmp.Name, Tmp.ADDRESS1, Tmp.ADDRESS2, Tmp.ADDRESS3, "
    "Tmp.FOCALPOINT, Tmp.EMAIL HAVING COUNT(*) > 1"
    " AND IFNULL(Tmp.ADDRESS1, '') = IFNULL(Company.ADDRESS1, '')"
    " AND IFNULL(Tmp.ADDRESS2, '') = IFNULL(Company.ADDRESS2, '')"
    " AND IFNULL(Tmp.ADDRESS3, '') = IFNULL(Company.ADDRESS3, '')"
    " AND IFNULL(Tmp.FOCALPOINT, '') = IFNULL(Company.FOCALPOINT, '')"
    " AND IFNULL(Tmp.EMAIL, '') = IFNULL(Company.EMAIL, ''))"
    " ORDER BY Company.Name, Company.ADDRESS1, Company.ADDRESS2, Company.ADDRESS3, Company.FOCALPOINT, "
    "Company.EMAIL, Company.COMPANYID");

const QString kInUse = QStringLiteral(
    "SELECT 'x' FROM SPIR WHERE EquipmSuppl = ?1 UNION SELECT 'x' FROM SPIREQUIP WHERE EquipManuf = ?1 "
    "UNION SELECT 'x' FROM DEFAULTS WHERE SupplierCompany = ?1 UNION SELECT 'x' FROM SPARESUPPL WHERE CompanyID = ?1");

const QString kUnableToOpenLog = QStringLiteral(
    "Unable to open logfile for writing. Make sure sufficient rights are granted and/or existing log files are not "
    "set with the read-only attribute (logfiles will be overwritten, copy logfiles to other locations if they need "
    "to be preserved)");

// The message of error 75, with what lay in the way of the log where that was it.
QString unableToOpenLog(const QString& description)
{
    if (description == runtime::Error(runtime::Error::PathFileAccessError).description())
        return kUnableToOpenLog;
    return kUnableToOpenLog + QStringLiteral("\r\n") + description;
}

// A log line: the prefix and each value followed by ", ".
QString logLine(const QString& prefix, const db::Recordset& row)
{
    QString line = prefix;
    for (int i = 0; i < row.fieldCount(); ++i)
        line += NullToString(row.field(i)) + QStringLiteral(", ");
    return line;
}

// Another company that still exists with the same clean key and the same address, focal point, phone
// and e-mail wherever this row has them. The compared values go through the search-text rule, as the
// clean-up always compared them.
bool hasTwin(db::Database& database, const db::Recordset& row, qint64 id)
{
    QString sql = QStringLiteral("SELECT 'x' FROM company WHERE cleanname = ?");
    const QVariantList params{NullToString(row.field("CleanName")), id};
    for (const char* column : {"address1", "focalpoint", "phone", "email"}) {
        const QVariant value = row.field(QLatin1String(column));
        if (!IsNull(value))
            sql += QStringLiteral(" AND %1 = '%2'").arg(QLatin1String(column), ParseSearchText(value.toString(), 2));
    }
    sql += QStringLiteral(" AND COMPANYID <> ?");
    return !database.openRecordset(sql, params).eof();
}

const QString kLogFolder = QStringLiteral("Patchlogs");
const QString kLogName = QStringLiteral("CompanyCleanUp.log");

// The folder that holds the clean-up's log folder: the one the patch recorded, else the database's.
QString logBase()
{
    return PatchDbFolder.isEmpty() ? GetFolderFromPath(cdata().dbCurrent->path()) : PatchDbFolder;
}

// The log folder in that folder, never through a link put at its name; made when missing, with the
// database's group and its users' rights.
sys::Folder logFolder(const QString& base)
{
    const sys::Folder folder = sys::Folder::at(base);
    if (!folder.isOpen())
        throw runtime::Error(runtime::Error::PathNotFound);
    return folder.sub(kLogFolder, sys::FileBehind(cdata().dbCurrent->path()));
}

// The log is written under a name of its own and takes its name when the run ends (with the
// upgrade's step, when the patch runs it), so that a run that is killed, or undone with its step,
// leaves no log for the next run to ask about; one killed inside its step's commit leaves the log
// placed but not committed, which the next run undoes before it asks; one killed just after that
// commit leaves the log with the note that it was not committed, which the next open removes
// (KeepCommittedCleanUpLog). Lines written before an error are kept.
struct Log {
    std::unique_ptr<sys::SafeWrite> write;
    std::unique_ptr<sys::TextFileWriter> file;

    // The log's write begins: what keeps it from its name (something in the way, a folder that does not
    // let this user write in it, a read-only log) is refused before anything asks about the log there.
    void begin(const sys::Folder& folder)
    {
        write = std::make_unique<sys::SafeWrite>(folder, kLogName);
        sys::RefuseReadOnlyTarget(folder.filePath(kLogName));
    }
    void open()
    {
        const int fd = write->create();
        // Whoever may use the database may read the log, as the other files beside it.
        const std::optional<sys::RightsBeside> rights = sys::RightsBesideOf(cdata().dbCurrent->path());
        if (rights && sys::GiveRightsBeside(fd, *rights, sys::Holds::DatabaseData))
            write->keepPermissionsGiven();
        file = std::make_unique<sys::TextFileWriter>(fd);
    }
    void print(const QString& line) { file->print(line); }
    void keep()
    {
        if (!file)
            return;
        file->close();
        file.reset();
        UpgradeStep::keep(std::move(write));
    }
};

// A log kept on No ends an upgrade's step: the step would otherwise be recorded without its clean-up.
const QString kLogKeptInStep = QStringLiteral(
    "The existing log was kept, so the company clean-up did not run and the database was not upgraded: it was "
    "left at the version before the patch and is not opened. Copy the log to another folder to keep it, and "
    "open the database again.");

// Asks whether the log in the folder, which a run left, may be replaced; false when the user keeps it.
// What else lies at the log's name is refused (InTheWay), not asked about.
bool replaceAsked(const sys::Folder& folder)
{
    return !folder.plainFileAt(kLogName) ||
           ui::MsgBox(folder.filePath(kLogName) + QStringLiteral(" already exists. Do you want to replace it?"),
                      ui::vbYesNo | ui::vbExclamation, QStringLiteral("Company Cleanup")) == ui::vbYes;
}

// A message of the clean-up: once the upgrade's step is committed when the step runs it.
void tell(const QString& text)
{
    UpgradeStep::showWhenCommitted([text] { ui::MsgBox(text, ui::vbInformation, kTitle); });
}

// The walk itself; errors go to the caller. False when the user kept an existing log: nothing was
// written or deleted. Inside the upgrade's step it asks nothing: ConfirmCleanUpLogForStep has asked
// before the step.
bool cleanUp(bool showMessages, bool showProgress, ui::WaitCursor& wait, Log& log)
{
    db::Database& database = *cdata().dbCurrent;
    db::Recordset candidates = database.openRecordset(kCandidates);
    if (candidates.eof()) {
        if (showMessages) {
            wait.normal();
            tell(QStringLiteral("No duplicate companies are found in this database."));
        }
        return true;
    }
    const sys::Folder folder = logFolder(logBase());
    // A log that a killed run placed with an upgrade step that was then undone is no log of the user's:
    // the log's write undoes it before anything asks about it.
    log.begin(folder);
    if (showMessages && !UpgradeStep::running()) {
        wait.normal();
        if (!replaceAsked(folder))
            return false;
        ui::setMousePointer(ui::MousePointer::Hourglass);
    }
    log.open();

    candidates.moveLast();
    const int total = candidates.recordCount();
    int walked = 0;
    for (candidates.moveFirst(); !candidates.eof(); candidates.moveNext()) {
        if (showProgress)
            SetPatchStatus(QStringLiteral("Step 4 of 6 (Company Cleanup)  (%1%)").arg(ProgressPercent(walked, total)));
        ++walked;
        const qint64 id = candidates.field("COMPANYID").toLongLong();
        if (!database.openRecordset(kInUse, {id}).eof()) {
            log.print(logLine(QStringLiteral("Skipped (is in use):  "), candidates));
        } else {
            db::Recordset row = database.openRecordset(QStringLiteral("SELECT * FROM Company WHERE COMPANYID = ?"), {id});
            if (!row.eof()) {
                if (hasTwin(database, row, id)) {
                    log.print(logLine(QStringLiteral("Deleting: "), row));
                    row.remove();
                } else {
                    log.print(logLine(QStringLiteral("Skipped(last occurence of duplicate): "), row));
                }
            }
        }
        ui::DoEvents();
    }
    if (showMessages) {
        wait.normal();
        tell(QStringLiteral("There were %1 duplicate companies found in this database.").arg(walked));
    }
    return true;
}

} // namespace

bool ConfirmCleanUpLogForStep()
{
    if (!cdata().dbCurrent || cdata().dbCurrent->openRecordset(kCandidates).eof())
        return true;
    // The step's log folder as it is: where there is none yet, there is no log to ask about.
    const sys::Folder base = sys::Folder::at(GetFolderFromPath(cdata().dbCurrent->path()));
    const sys::Folder folder = base.isOpen() ? base.existing(kLogFolder) : sys::Folder();
    if (!folder.isOpen())
        return true;
    // The log's write begun and given up: what keeps the step's log from its name is refused before the
    // question, and what a killed run left is undone.
    Log().begin(folder);
    if (replaceAsked(folder))
        return true;
    ui::MsgBox(kLogKeptInStep, ui::vbExclamation, QStringLiteral("Company Cleanup"));
    return false;
}

void KeepCommittedCleanUpLog()
{
    // The step wrote its log beside the database it patched.
    if (!cdata().dbCurrent)
        return;
    IgnoreErrors(lcUpgrade(), [] {
        const sys::Folder base = sys::Folder::at(GetFolderFromPath(cdata().dbCurrent->path()));
        if (const sys::Folder folder = base.existing(kLogFolder); folder.isOpen())
            sys::SafeWrite::keepKilledRun(folder, kLogName);
    });
}

bool CompanyCleanUp(bool showMessages, bool showProgress)
{
    if (!cdata().dbCurrent)
        return true;
    if (cdata().dbCurrent->isLegacy()) {
        ui::MsgBox(QStringLiteral("The cleanup utility can only be used on Quorvel database of version 3.2 and up"),
                   ui::vbCritical, kTitle);
        return true;
    }
    ui::WaitCursor wait;
    Log log;
    bool ran = true;
    const bool ok = ReportPatchErrorsWith(
        [&](int number, const QString& description) {
            wait.normal();
            MsgBoxAfterRollback(
                QString::number(number) + QStringLiteral(" - ") +
                    (number == runtime::Error::PathFileAccessError ? unableToOpenLog(description) : description),
                ui::vbInformation);
        },
        [&] {
            try {
                ran = cleanUp(showMessages, showProgress, wait, log);
            } catch (...) {
                log.keep();
                throw;
            }
            log.keep();
        });
    return ok && ran;
}

} // namespace quorvel
