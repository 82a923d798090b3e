/*
 * Lets the user pick a company logo or remove it, and writes the choice to the project table. A
 * picked picture must lie in one of two folders derived from the database path; otherwise a
 * message names the data folder and nothing is stored. Both commands end in storeLogo, which wraps
 * the database write with a wait cursor and a failure message, and both run inside ReportErrors.
 * The picture itself is not copied; the database holds only its path.
 */
#include "tables/ProjectLogo.h"

#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "app/ReportErrors.h"
#include "app/WriteFailure.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "tables/TablesLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorvel {

namespace {

// Folder paths are compared as plain strings, so they must all end the same way; a root folder
// that already ends with a slash does not get a second one.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

const QString kUpdateFailed = QStringLiteral("An error ocurred while updating the database, please try again");

// Stores the logo path in every project; a refused statement is reported and changes nothing.
bool storeLogo(const QString& path)
{
    // Pending events are handled before the wait cursor goes up and the write blocks the thread.
    QCoreApplication::processEvents();
    ui::WaitCursor wait;
    // The result holds a message only when the write failed. The current database and workspace
    // are dereferenced here, so both must be set.
    const auto failure = WriteFailure<db::Error>(
        lcTables(), kUpdateFailed, [&] { StoreProjectLogo(*cdata().dbCurrent, *cdata().wspCurrent, path); });
    if (!failure)
        return true;
    // The normal cursor comes back first, so the user does not face the message box with a wait
    // cursor.
    wait.normal();
    ui::MsgBox(*failure, ui::vbInformation);
    return false;
}

} // namespace

LogoFolders AcceptedLogoFolders(const QString& databasePath, int cut)
{
    LogoFolders folders;
    folders.dataFolder = withSlash(QFileInfo(databasePath).absolutePath());
    // The cut counts the trailing slash too. With the data folder "/srv/data/spir/" (15
    // characters) and a cut of 5, the first 10 remain and give "/srv/data/"; with a cut of 15
    // there is no second folder.
    if (folders.dataFolder.size() > cut)
        folders.secondFolder = withSlash(folders.dataFolder.left(folders.dataFolder.size() - cut));
    return folders;
}

bool LogoFolderAccepted(const QString& picturePath, const LogoFolders& folders)
{
    const QString folder = withSlash(QFileInfo(picturePath).absolutePath());
    return folder == folders.dataFolder || (!folders.secondFolder.isEmpty() && folder == folders.secondFolder);
}

QString LogoOutsideDataFolderMessage(const LogoFolders& folders)
{
    return QStringLiteral("The logo you selected is not in the Quorvel data folder.\n"
                          "Please copy the logo to the following folder to select it again:\n") +
           folders.dataFolder + QLatin1Char('.');
}

void StoreProjectLogo(db::Database& db, db::Workspace& wsp, const QString& picturePath)
{
    db::TransactionGuard transaction(wsp);
    // Without a WHERE clause the path goes to every project. An empty path becomes Null, which is
    // how DeleteCompanyLogo removes the logo.
    db.execute(QStringLiteral("UPDATE PROJECT SET [LOGO] = ?"),
               QVariantList{picturePath.isEmpty() ? QVariant() : QVariant(picturePath)});
    transaction.commit();
}

void InsertCompanyLogo(int cut)
{
    ReportErrors([&] {
        CFileDlg dlg;
        dlg.sethWnd(mdiMainForm::instance());
        dlg.setFilter(QStringLiteral(
            "All Pictures(*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib;*.rle;*.bmz;*.gif;*.gfa;*.emz;"
            "*.pcz;*.tif;*.tiff;*.cdr;*.cmg;*.eps;*.pct;*.pict;*.wpg)!*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;"
            "*.bmp;*.dib;*.rle;*.bmz;*.gif;*.gfa;*.emz;*.pcz;*.tif;*.tiff;*.cdr;*.cmg;*.eps;*.pct;*.pict;*.wpg"));
        dlg.setFileName(QString());
        dlg.setDlgTitle(QStringLiteral("Select Company Logo"));
        dlg.setVerify(true);
        dlg.setDefExt(QString());
        dlg.setAutoAppendExt(true);
        if (!dlg.OpenFile())
            return;
        const QString chosen = dlg.Path() + dlg.FileName();
        if (dlg.FileName().isEmpty())
            return;
        // The second folder depends on the cut of the calling menu, so the same picture can be
        // accepted from one menu and refused from the other.
        const LogoFolders folders = AcceptedLogoFolders(cdata().strDbName, cut);
        if (!LogoFolderAccepted(chosen, folders)) {
            ui::MsgBox(LogoOutsideDataFolderMessage(folders), ui::vbInformation);
            return;
        }
        storeLogo(chosen);
    });
}

void DeleteCompanyLogo()
{
    ReportErrors([&] {
        if (storeLogo(QString()))
            ui::MsgBox(QStringLiteral("Company logo removed from the database."), ui::vbInformation);
    });
}

} // namespace quorvel
