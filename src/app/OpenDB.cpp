#include "app/OpenDB.h"

#include "app/CApplication.h"
#include "app/CommandScope.h"
#include "app/GetSqlValue.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/UpgradeServices.h"
#include "app/frmWaitForDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "schema/Workgroup.h"

#include <QFileInfo>

namespace quorvel {

namespace {

const QString kTemplateFile = QStringLiteral("SupDraw.xlt");

const QString kWorkgroupSection = QStringLiteral("Workgroup");

// The folder takes the journal of every save: a database in a folder that cannot be written is as
// read-only as a read-only file. Read-only is the folder's write permission, also where the process
// could write regardless.
bool folderWritable(const QString& folder)
{
    const QFileInfo info(folder);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Puts the session back as it was before a refused open and closes the refused file, so that no
// command can go on to change it.
void restoreSession(const std::shared_ptr<db::Database>& previousDb, const std::shared_ptr<db::Workspace>& previousWsp)
{
    CApplication& app = cdata();
    std::shared_ptr<db::Database> refused = app.dbCurrent;
    app.dbCurrent = previousDb;
    app.wspCurrent = previousWsp;
    if (refused && refused != previousDb)
        refused->close();
}

bool isSupplierDatabase(db::Database& database)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("Select distinct Spir.ProjectCode from Spir order by Spir.ProjectCode asc"));
    if (rs.eof())
        return true;
    return rs.field(0).toString() == QLatin1String(SupplierProjectCode);
}

} // namespace

QString WorkgroupUser()
{
    return sys::GetSetting(kWorkgroupSection, QStringLiteral("User"), DefaultWorkgroupAccount().user);
}

QString WorkgroupPassword()
{
    return sys::GetSetting(kWorkgroupSection, QStringLiteral("Password"), DefaultWorkgroupAccount().password);
}

void AddIfMissing(const QString& fileName, const QString& folder, QString& missing)
{
    if (fileExists(folder + fileName))
        return;
    if (!missing.isEmpty())
        missing += QLatin1Char('\r');
    missing += QStringLiteral("  - ") + fileName;
}

bool CheckRequiredFiles(QString& folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString missing;
    AddIfMissing(WorkgroupFileName(), folder, missing);
    AddIfMissing(kTemplateFile, folder, missing);
    if (missing.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The following files are not located in the directory ") + QLatin1Char('\r') + folder +
                   QStringLiteral("       ") + QLatin1Char('\r') + missing + QStringLiteral("\r\r") +
                   QStringLiteral("Please put these files in this directory before opening this database."),
               ui::vbExclamation);
    return false;
}

bool OpenDB(const QString& path, bool reopen)
{
    CApplication& app = cdata();
    if (app.dbCurrent && !reopen)
        return true;
    // Each open is a command of its own: one of the Select Database dialog waits again after the user
    // gave up the one before.
    const CommandScope command(CommandScope::Begin);
    if (!fileExists(path))
        return false;

    QString folder = GetFolderFromPath(path);
    if (!CheckRequiredFiles(folder))
        return false;

    const std::shared_ptr<db::Database> previousDb = app.dbCurrent;
    const std::shared_ptr<db::Workspace> previousWsp = app.wspCurrent;
    bool opened = false;
    ReportErrorsWith(
        [&](int number, const QString& description) {
            restoreSession(previousDb, previousWsp);
            switch (number) {
            case 3051:
                ui::MsgBox(QStringLiteral("The database file is read-only and cannot be accessed"), ui::vbInformation);
                break;
            // Another program writing, for longer than the open could wait: not a read-only file.
            case db::err::ReadLocked:
            case db::err::Locked: ShowDatabaseBusyMessage(); break;
            case 3024:
            case 91: break;
            default: ShowErrorMessageIn(QStringLiteral("OpenDB"), number, description);
            }
        },
        [&] {
            // The workgroup logon: the configured account must be one of the workgroup file's.
            const WorkgroupLogon logon =
                VerifyWorkgroupLogon(folder + WorkgroupFileName(), WorkgroupUser(), WorkgroupPassword());
            if (logon == WorkgroupLogon::FileUnusable) {
                ui::MsgBox(QStringLiteral("The database file needs to be in the same directory as the "
                                          "QuorvelSystem.mdw file.") +
                               QLatin1Char('\n') +
                               QStringLiteral("Please refer to the technical information for further help"),
                           ui::vbInformation);
                return;
            }
            if (logon == WorkgroupLogon::Refused)
                throw db::Error(3029, QStringLiteral("Not a valid account name or password."));

            if (!folderWritable(folder))
                throw db::Error(db::err::CannotOpenForWriting, db::errorText(db::err::CannotOpenForWriting, path));
            std::shared_ptr<db::Database> database = db::Database::open(path);
            app.dbCurrent = database;
            app.wspCurrent = std::make_shared<db::Workspace>(database);
            ui::DoEvents();

            if (!isSupplierDatabase(*database)) {
                // Closed before the message: no other program waits for the user to read it.
                restoreSession(previousDb, previousWsp);
                ui::MsgBox(QStringLiteral("The selected database is not an Quorvel Supplier database"), ui::vbCritical);
                return;
            }

            const int check = CheckAccess97Database();
            // A legacy file whose conversion was aborted stays unusable: it is read-only and of an old schema.
            if (check == 3 || (check == 0 && app.dbCurrent && app.dbCurrent->isLegacy())) {
                restoreSession(previousDb, previousWsp);
                return;
            }
            if (check == 2) {
                std::shared_ptr<db::Database> converted = db::Database::open(path);
                app.dbCurrent = converted;
                app.wspCurrent = std::make_shared<db::Workspace>(converted);
                if (!UpgradeDatabase()) {
                    restoreSession(previousDb, previousWsp);
                    return;
                }
            }
            app.strProject = GetSqlValue(QStringLiteral("Select projectname from project"));
            opened = true;
        });
    return opened;
}

} // namespace quorvel
