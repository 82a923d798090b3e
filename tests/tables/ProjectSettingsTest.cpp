/*
 * Tests the settings kept per project: the logo, the password and the login that checks it, and
 * the window that replaces unit codes. The store functions are called directly where their rules
 * are the subject, while the windows are filled in and clicked, after which the database is
 * queried for the outcome. File choices and message boxes are scripted in the order in which the
 * code will ask for them. The login test also uses state shared across the program, namely the
 * start-up callbacks and the current project, and resets what it set there.
 */
#include "WindowFixture.h"
#include "app/StartUpWindows.h"
#include "platform/db/Error.h"
#include "platform/sys/PasswordKey.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/WholeControls.h"
#include "tables/ProjectLogo.h"
#include "tables/ProjectPasswordStore.h"
#include "tables/frmUpdateUoM.h"
#include "tables/mdiPassWord.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

using ProjectSettingsTest = test::TablesTest;

// One row of the folder table: cut is the number of characters taken off the end of the database's
// folder, and the remainder is the second folder a picture may lie in.
struct LogoCase {
    const char* database;
    int cut;
    const char* picture;
    bool accepted;
};

} // namespace

// Just two folders count, and a picture must lie directly in one of them. A folder between the two
// is refused, and so is a subfolder such as Logos.
TEST(ProjectLogoFolders, ThePictureMustLieInTheDataFolderOrTheFolderItsPathGivesWithoutItsTail)
{
    // The cut is counted with the closing slash included. "/srv/quorvel/data/db/" has 21
    // characters, so 17 off leaves "/srv" and 18 off leaves "/sr". "/data/" has only 6, fewer than
    // either cut, so nothing is left for a second folder and just the data folder itself is
    // accepted; the root does not stand in for it.
    const LogoCase cases[] = {
        {"/apps/Supplier Prog/DB/q.mdb", 17, "/apps/Supplier Prog/DB/logo.png", true},
        {"/apps/Supplier Prog/DB/q.mdb", 17, "/apps/logo.png", true},
        {"/apps/Supplier Prog/DB/q.mdb", 17, "/apps/Supplier Prog/logo.png", false},
        {"/srv/quorvel/data/db/q.mdb", 17, "/srv/quorvel/data/db/Logos/logo.png", false},
        {"/srv/quorvel/data/db/q.mdb", 17, "/srv/logo.png", true},
        {"/srv/quorvel/data/db/q.mdb", 18, "/srv/logo.png", false}, // 18 leave "/sr"
        {"/srv/quorvel/data/db/q.mdb", 17, "/SRV/quorvel/data/db/logo.png", false}, // case as the file system has it
        {"/data/q.mdb", 17, "/data/logo.png", true},                               // a short folder: no error
        {"/data/q.mdb", 18, "/logo.png", false},
    };
    for (const LogoCase& c : cases) {
        const LogoFolders folders = AcceptedLogoFolders(QString::fromLatin1(c.database), c.cut);
        EXPECT_EQ(LogoFolderAccepted(QString::fromLatin1(c.picture), folders), c.accepted)
            << c.database << " " << c.cut << " " << c.picture;
    }
    EXPECT_EQ(LogoOutsideDataFolderMessage(AcceptedLogoFolders(QStringLiteral("/data/q.mdb"), 17)),
              QStringLiteral("The logo you selected is not in the Quorvel data folder.\nPlease copy the logo to the "
                             "following folder to select it again:\n/data/."));
}

TEST_F(ProjectSettingsTest, TheLogoCommandsSetAndClearTheLogoOfEveryProject)
{
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName) VALUES ('A1', 'Alpha')"));
    // The database's own folder is accepted whatever the cut, so a picture placed here passes.
    const QString folder = QFileInfo(installation.path()).absolutePath();
    {
        test::ScriptedFileDialog files;
        // The three answers serve the three InsertCompanyLogo calls below in turn: one accepted,
        // one refused for its folder and one cancelled. The apostrophe in the first name checks
        // that the path reaches the database intact.
        files.choose(folder + QStringLiteral("/Logo's.png")).choose(QStringLiteral("/elsewhere/logo.png")).cancel();
        InsertCompanyLogo(18);
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(LogoOutsideDataFolderMessage(AcceptedLogoFolders(installation.path(), 18)),
                             ui::vbInformation, ui::vbOK);
        InsertCompanyLogo(18);
        // The cancelled choice raises no message, so no second box is scripted.
        InsertCompanyLogo(18);
    }
    // The quote is doubled for SQL. Comparing with the count of all projects shows that each row
    // got the logo and that the refused and cancelled calls did not overwrite it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE LOGO = '") + folder +
                    QStringLiteral("/Logo''s.png'"))
                  .toInt(),
              count(QStringLiteral("PROJECT")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Company logo removed from the database."), ui::vbInformation, ui::vbOK);
    DeleteCompanyLogo();
    // Removing the logo sets the column to NULL; an empty text would still be counted here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE LOGO IS NOT NULL")).toInt(), 0);
}

TEST_F(ProjectSettingsTest, APasswordIsStoredAsASaltedKeyAndALoginChecksIt)
{
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, PasswordProj) VALUES "
                               "('A1', 'Alpha', NULL), ('B2', 'Beta', 'Plain')"));
    // A project without a password does not let an empty one through: NULL gives WrongPassword,
    // while an unknown code gives NoProject.
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("A1"), QString()), ProjectLogin::WrongPassword);
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("ZZ"), QString()), ProjectLogin::NoProject);

    ASSERT_TRUE(SetProjectPassword(*db, *wsp, QStringLiteral("A1"), QStringLiteral("It's a long secret 42")));
    const QString stored = value(QStringLiteral("SELECT PasswordProj FROM PROJECT WHERE ProjectCode = 'A1'")).toString();
    EXPECT_TRUE(sys::IsPasswordKeyText(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("A1"), QStringLiteral("It's a long secret 42")),
              ProjectLogin::Accepted);
    // Only the first letter differs in case, which is enough to be refused.
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("A1"), QStringLiteral("it's a long secret 42")),
              ProjectLogin::WrongPassword);
    // No row has this code, so there is nothing to store to and the call reports false.
    EXPECT_FALSE(SetProjectPassword(*db, *wsp, QStringLiteral("ZZ"), QStringLiteral("x")));

    // A password an older database kept as typed opens once compared as typed, and is then kept as a key.
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("B2"), QStringLiteral("plain")),
              ProjectLogin::WrongPassword);
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("B2"), QStringLiteral("Plain")), ProjectLogin::Accepted);
    EXPECT_TRUE(sys::IsPasswordKeyText(
        value(QStringLiteral("SELECT PasswordProj FROM PROJECT WHERE ProjectCode = 'B2'")).toString()));
    // This login is checked against the key that the previous one stored, so it shows that the
    // conversion kept the same password.
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("B2"), QStringLiteral("Plain")), ProjectLogin::Accepted);
}

// The window checks in a fixed order, whether a project is given, whether it is known and whether
// both passwords agree, and stops at the first failure. Each click therefore raises exactly one
// box, and each correction moves the test on to the next check.
TEST_F(ProjectSettingsTest, ThePasswordWindowChecksItsBoxesAndStoresTheAdministratorsPassword)
{
    auto* form = new mdiPassWord;
    form->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->cmbProject->List(0), QStringLiteral("Administrator"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Project must be specified"), ui::vbInformation, ui::vbOK);
        form->cmdOk->click();
        form->cmbProject->setText(QStringLiteral("Nobody"));
        dialogs.expectMsgBox(QStringLiteral("Project unknown"), ui::vbInformation, ui::vbOK);
        form->cmdOk->click();
        form->cmbProject->setListIndex(0);
        form->txtNewpwd->setText(QStringLiteral("abc"));
        form->txtVerifypwd->setText(QStringLiteral("abd"));
        dialogs.expectMsgBox(QStringLiteral("Please verify your password"), ui::vbInformation, ui::vbOK);
        form->cmdOk->click();
    }
    form->txtVerifypwd->setText(QStringLiteral("abc"));
    form->cmdOk->click();
    QCoreApplication::processEvents();
    // The entry shown as Administrator is stored under the project code "@@@@".
    EXPECT_EQ(CheckProjectPassword(*db, *wsp, QStringLiteral("@@@@"), QStringLiteral("abc")), ProjectLogin::Accepted);
    // A successful save leaves the window object alive, so the test deletes it.
    delete form;
}

TEST_F(ProjectSettingsTest, TheLoginRefusesAWrongPasswordAndLogsInWithTheRightOne)
{
    db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName, LastOpened) VALUES "
                               "('A1', 'Alpha', '2026-01-01 10:00:00'), ('B2', 'Beta', '2026-03-01 10:00:00')"));
    ASSERT_TRUE(SetProjectPassword(*db, *wsp, QStringLiteral("B2"), QStringLiteral("Beta1")));
    int overviews = 0;
    // A counter takes the place of the overview window, so a login can be observed without opening
    // it. It holds a reference to a local variable and must be removed before the test returns.
    startUpWindows().openOverview = [&] { ++overviews; };

    auto* login = new mdiSelectProject;
    EXPECT_EQ(login->cmbProject->List(0), QStringLiteral("Administrator"));
    EXPECT_EQ(login->cmbProject->ListCount(), 3);
    // Of the two dates inserted above, 1 March is later than 1 January, so Beta is preselected.
    EXPECT_EQ(login->cmbProject->Text(), QStringLiteral("Beta")); // opened last
    login->txtPassword->setText(QStringLiteral("beta1"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Incorrect password"), ui::vbInformation, ui::vbOK);
        login->cmdOk->click();
    }
    EXPECT_EQ(overviews, 0);
    // The window stays open after a refusal, with the project still chosen, so only the password
    // is corrected.
    login->txtPassword->setText(QStringLiteral("Beta1"));
    login->cmdOk->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(overviews, 1);
    EXPECT_EQ(cdata().strProjectCode, QStringLiteral("B2"));
    EXPECT_EQ(cdata().strProject, QStringLiteral("Beta"));
    // A successful login writes a new time over the one inserted above.
    EXPECT_GT(value(QStringLiteral("SELECT LastOpened FROM PROJECT WHERE ProjectCode = 'B2'")).toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    // The callbacks and the project code outlive this test; left in place, the callback would
    // write to a variable that no longer exists.
    startUpWindows().openOverview = nullptr;
    cdata().strProjectCode.clear();
}

TEST_F(ProjectSettingsTest, TheUnitWindowCarriesOutTheTickedReplacementsInOrder)
{
    db->execute(QStringLiteral("INSERT INTO Measure (MEASURECODE, DESCRIPTION) VALUES ('TON', 'Ton'), ('DRM', 'D')"));
    // The part holds 'ton' while the unit table holds 'TON', so the replacement has to find codes
    // regardless of letter case.
    db->execute(QStringLiteral("INSERT INTO SparePart (SparePartID, Measure) VALUES (1, 'ton'), (2, 'DRM')"));
    auto* form = new frmUpdateUoM;
    form->show();
    // Only this box is ticked, so part 1 becomes TNE and part 2 keeps DRM.
    form->chbTon->setChecked(true);
    form->cmdOK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("SELECT Measure FROM SparePart WHERE SparePartID = 1")).toString(),
              QStringLiteral("TNE"));
    EXPECT_EQ(value(QStringLiteral("SELECT Measure FROM SparePart WHERE SparePartID = 2")).toString(),
              QStringLiteral("DRM"));
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmUpdateUoM")));
}

// As the program shows it, over a maximised main window, in an English and a German locale.
TEST_F(ProjectSettingsTest, TheUnitWindowShowsOverTheMainWindowWhole)
{
    // The opening is passed as a function because the window has to be opened under the conditions
    // the helper sets up.
    test::ExpectShownOverMainWindowWhole([] {
        ShowUpdateUoM();
        return ui::findForm(QStringLiteral("frmUpdateUoM"));
    });
}
