#include "OverviewFixture.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/frmWaitForDatabase.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewRegistration.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewSpirPanel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace quorvel;

namespace {

const char* const kWriterDatabase = "QUORVEL_TEST_WRITE_DATABASE";
const char* const kWriterHolds = "QUORVEL_TEST_WRITE_FOR";

// The other program: an import that holds the database for writing, readers kept out as once its
// transaction has spilled into the file, for as long as it is told, then commits its change.
TEST(AnotherProgramWriting, HoldsTheDatabase)
{
    const QString path = qEnvironmentVariable(kWriterDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of a wait for another program";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; UPDATE SparePart SET SpareDescr = 'Imported' WHERE SparePartID = 5",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    std::printf("holding\n");
    std::fflush(stdout);
    QThread::msleep(qEnvironmentVariableIntValue(kWriterHolds));
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Starts the other program and returns when it holds the database; waits for its end when it goes.
class AnotherProgram {
public:
    AnotherProgram(const QString& path, int holdsMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kWriterDatabase, path);
        environment.insert(kWriterHolds, QString::number(holdsMs));
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=AnotherProgramWriting.HoldsTheDatabase"});
        EXPECT_TRUE(m_process.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains("holding") && waited.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        EXPECT_TRUE(m_output.contains("holding")) << m_output.toStdString();
    }
    ~AnotherProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(m_process.waitForFinished(30000));
        }
        m_output += m_process.readAllStandardOutput();
        EXPECT_EQ(m_process.exitCode(), 0) << m_output.toStdString();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The wait window as the user sees it while the program waits: how often it came up, what it said,
// whether the watched widget painted meanwhile; and a user who presses its Cancel. It looks every 20 ms
// from events that a thread of its own posts, as the user's clicks arrive: the passes of a wait run no
// timer.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(QWidget* painted) : m_painted(painted)
    {
        painted->installEventFilter(this);
        m_ticker = std::thread([this] {
            while (!m_stop) {
                QCoreApplication::postEvent(this, new QEvent(kLook));
                const qint64 shownAt = m_cancelShownAt;
                if (shownAt >= 0 && now() - shownAt >= m_cancelAfter) {
                    m_cancelShownAt = -1;
                    m_cancelPosted = now();
                    QCoreApplication::postEvent(this, new QEvent(kCancel));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~WindowWatcher() override
    {
        m_stop = true;
        m_ticker.join();
    }
    frmWaitForDatabase* window() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmWaitForDatabase*>(w); wait && wait->isVisible())
                return wait;
        return nullptr;
    }
    // The user presses Cancel in the next `windows` windows as soon as they show.
    void cancel(int windows) { m_toCancel = windows; }
    // The user presses Cancel in the window afterMs from now, however busy the program is.
    void cancelAfter(int afterMs)
    {
        m_cancelAfter = afterMs;
        m_cancelShownAt = now();
    }
    // Milliseconds since the user pressed Cancel last.
    qint64 sinceCancel() const { return now() - m_cancelPosted; }

    int shown = 0;
    int paintedWhileWaiting = 0;
    QString text;
    // Runs as the user presses Cancel.
    std::function<void()> onCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_painted && event->type() == QEvent::Paint && m_up)
            ++paintedWhileWaiting;
        return false;
    }
    bool event(QEvent* event) override
    {
        if (event->type() == kLook)
            look();
        else if (event->type() == kCancel)
            pressCancel();
        else
            return QObject::event(event);
        return true;
    }

private:
    static constexpr QEvent::Type kLook = QEvent::Type(QEvent::User + 1);
    static constexpr QEvent::Type kCancel = QEvent::Type(QEvent::User + 2);
    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void look()
    {
        frmWaitForDatabase* wait = window();
        if (wait && wait != m_last.data()) {
            ++shown;
            text = wait->lblMessage->text();
            if (m_toCancel > 0) {
                --m_toCancel;
                m_cancelAfter = 0;
                m_cancelShownAt = now();
            }
        }
        m_last = wait;
        m_up = wait != nullptr;
        if (wait)
            m_painted->update();
    }
    void pressCancel()
    {
        if (onCancel)
            onCancel();
        if (frmWaitForDatabase* wait = window())
            QTest::mouseClick(wait->cmdCancel, Qt::LeftButton);
    }

    QWidget* m_painted;
    QPointer<frmWaitForDatabase> m_last;
    bool m_up = false;
    int m_toCancel = 0;
    std::atomic<int> m_cancelAfter{0};
    std::atomic<qint64> m_cancelShownAt{-1};
    std::atomic<qint64> m_cancelPosted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_ticker;
};

class OverviewBusyWaitTest : public test::OverviewFixture {
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        m_timeout = db::Database::busyTimeout();
        m_times = GetBusyWaitTimes();
        db::Database::setBusyTimeout(100);
        SetBusyWaitTimes({100, 20000});
        InstallBusyWait();
    }
    void TearDown() override
    {
        RemoveBusyWait();
        SetBusyWaitTimes(m_times);
        db::Database::setBusyTimeout(m_timeout);
        OverviewFixture::TearDown();
    }
    // The command has ended: the program waits for the user again.
    static void endCommand() { QCoreApplication::processEvents(); }

    QStringList spir1() const
    {
        return test::Rows(*db, "SELECT SupplRef, SPIRDescrip, PurchaseOrder FROM SPIR WHERE SPIRID = 1");
    }

    int m_timeout = 0;
    BusyWaitTimes m_times;
};

const QString kWaitText = "Another user or program is writing to the database.\n"
                          "Please wait until it has finished, or press Cancel.";

// A refresh, a click on a SPIR and an open while another program writes for longer than the busy
// timeout: each waits in the window, the overview paints meanwhile, and each ends as without the wait.
TEST_F(OverviewBusyWaitTest, RefreshClickAndOpenWaitInAWindowForAnotherProgramsWrite)
{
    db->execute("UPDATE SPIR SET PurchaseOrder = 'PO-12345' WHERE SPIRID = 1");
    openLineA4AndAddASpir();
    WindowWatcher watcher(overview);
    {
        AnotherProgram writer(db->path(), 1200);
        test::ScriptedDialogs noMessage;
        overview->RefreshTree(true);
    }
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.text, kWaitText);
    EXPECT_GT(watcher.paintedWhileWaiting, 0);
    EXPECT_FALSE(watcher.window());
    EXPECT_TRUE(tree->FindNode("S5"));
    EXPECT_EQ(tree->SelectedItem().Key(), "A4");
    endCommand();

    {
        AnotherProgram writer(db->path(), 1200);
        test::ScriptedDialogs noMessage;
        click("S1");
    }
    EXPECT_EQ(watcher.shown, 2);
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "R1");
    EXPECT_EQ(overview->fraSpir->txtSpirDescription->Text(), "Pump skid");
    EXPECT_EQ(overview->fraSpir->txtClientPurchaseordernumber->Text(), "PO-12345");
    endCommand();

    db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
    db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef) VALUES (6, '####', 'S6')");
    {
        AnotherProgram writer(db->path(), 1200);
        test::ScriptedDialogs noMessage;
        EXPECT_TRUE(OpenDB(db->path(), true));
    }
    EXPECT_EQ(watcher.shown, 3);
    EXPECT_FALSE(watcher.window());
    EXPECT_EQ(test::Rows(*db, "SELECT SpareDescr FROM SparePart WHERE SparePartID = 5"), QStringList{"Imported"});
}

// Given up (Cancel, or the longest wait passed) each says once, for one click, that another program
// writes; never read-only. The tree keeps what it showed, the panel whose record could not be read
// shows nothing and a save of it writes nothing; the other program's write is kept.
TEST_F(OverviewBusyWaitTest, AWaitGivenUpSaysOnceThatAnotherProgramWrites)
{
    db->execute("UPDATE SPIR SET PurchaseOrder = 'PO-12345' WHERE SPIRID = 1");
    openLineA4AndAddASpir();
    click("S1");
    click("A4");
    endCommand();
    const QStringList before = treeShown();
    const QStringList stored = spir1();
    const auto session = cdata().dbCurrent;
    SetBusyWaitTimes({100, 400});
    WindowWatcher watcher(overview);
    {
        AnotherProgram writer(db->path(), 4000);
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
            overview->RefreshTree(true);
        }
        EXPECT_EQ(watcher.shown, 1);
        EXPECT_EQ(treeShown(), before);
        endCommand();

        watcher.cancel(1);
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
            click("S1");
        }
        EXPECT_EQ(watcher.shown, 2);
        EXPECT_TRUE(overview->fraSpir->isHidden());
        EXPECT_FALSE(overview->fraProject->isEnabled());
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "");
        endCommand();
        {
            // What a user could put there is not written, and the required fields are not asked for:
            // the save says that nothing was saved.
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox("An error ocurred while updating the database, please try again", ui::vbInformation,
                                 ui::vbOK);
            overview->fraSpir->txtSupplierRef->setText("TYPED");
            bool ok = true;
            overview->SaveOverviewDetails("S1", ok);
            EXPECT_FALSE(ok);
            overview->bDirty = false;
        }
        endCommand();

        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
            EXPECT_FALSE(OpenDB(db->path(), true));
        }
        EXPECT_EQ(cdata().dbCurrent, session);
        endCommand();
    }
    EXPECT_EQ(watcher.shown, 3);
    EXPECT_EQ(spir1(), stored);
    EXPECT_EQ(test::Rows(*db, "SELECT SpareDescr FROM SparePart WHERE SparePartID = 5"), QStringList{"Imported"});

    // The lock gone, the SPIR shows and can be saved again.
    click("S1");
    EXPECT_FALSE(overview->fraSpir->isHidden());
    EXPECT_TRUE(overview->fraProject->isEnabled());
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "R1");
}

// Runs the user's commands in the program's main loop, as after the start-up.
void InMainLoop(const std::function<void()>& commands)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        commands();
        loop.quit();
    });
    loop.exec();
}

// A wait the user gave up ends with its command, wherever it ran: the start-up's open before the main
// loop runs, an open of the Select Database dialog, a command of the main loop. Each says its one
// message, and the next command waits again in the window.
TEST_F(OverviewBusyWaitTest, AWaitGivenUpEndsWithItsCommandFromTheStartUpOn)
{
    db->execute("INSERT INTO Company (CompanyID, Name, FocalPoint) VALUES (1, 'Acme', 'John')");
    if (db->openRecordset("DEFAULTS").eof())
        db->execute("INSERT INTO DEFAULTS (SupplierCompany) VALUES (1)");
    db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
    db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, EquipmSuppl, FocalPointSuppl, "
                "PurchaseOrder) VALUES (6, '####', 'S6', 'Compressor', 1, 'Jane', 'PO-12345'), "
                "(7, '####', 'S7', 'Fan', 1, 'Bob', 'PO-99999')");
    db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company) VALUES "
                "(6, 'Proj X', 'Oper Y'), (7, 'Proj X', 'Oper Y')");
    const QString path = db->path();
    // The program starts without windows.
    delete overview;
    for (QWidget* form : ui::loadedForms())
        ui::UnloadForm(form);
    test::ResetSession();
    sys::SaveSetting("Database supplier V600", "location", path);
    mdiMainForm form;
    RegisterOverview(form);
    WindowWatcher watcher(&form);

    // The start-up's open, given up.
    {
        AnotherProgram writer(path, 2000);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
        watcher.cancel(1);
        form.MDIForm_Load();
    }
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_FALSE(cdata().dbCurrent);

    InMainLoop([&] {
        // File > Select Database: the open is given up, the dialog comes back, and the next open waits
        // until the other program's write has ended.
        {
            AnotherProgram writer(path, 2500);
            test::ScriptedFileDialog files;
            files.choose(path).choose(path);
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
            watcher.cancel(1);
            form.mnuOpenDataBase_Click();
        }
        EXPECT_EQ(watcher.shown, 3);
        mdiOverview* opened = LoadedOverviewWindow();
        ASSERT_TRUE(opened);
        EXPECT_EQ(cdata().strDbName, path);
        tree = opened->SpirTreeView();

        // A save of a panel waits and stores.
        tree->setSelectedItem(tree->Node("S6"));
        opened->SpirTreeView_Click();
        {
            AnotherProgram writer(path, 1200);
            test::ScriptedDialogs noMessage;
            opened->fraSpir->txtSpirDescription->setText("Compressor train");
            opened->cmdOK->click();
        }
        EXPECT_EQ(watcher.shown, 4);
        EXPECT_EQ(test::Rows(*db, "SELECT SPIRDescrip FROM SPIR WHERE SPIRID = 6"), QStringList{"Compressor train"});

        // F5 waits, and so does a click on a SPIR.
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (8, '####', 'S8', 'New')");
        {
            AnotherProgram writer(path, 1200);
            test::ScriptedDialogs noMessage;
            QTest::keyClick(tree, Qt::Key_F5);
        }
        EXPECT_EQ(watcher.shown, 5);
        EXPECT_TRUE(tree->FindNode("S8"));
        {
            AnotherProgram writer(path, 1200);
            test::ScriptedDialogs noMessage;
            tree->setSelectedItem(tree->Node("S7"));
            opened->SpirTreeView_Click();
        }
        EXPECT_EQ(watcher.shown, 6);
        EXPECT_EQ(opened->fraSpir->txtSupplierRef->Text(), "S7");
    });
}

// While the icon refresh waits for another program's exclusive hold, the tree paints what it shows and
// reads nothing: no message comes before the lock goes, Cancel is answered at once and then says its
// one message, and a refresh that waits on ends as without the wait.
TEST_F(OverviewBusyWaitTest, TheIconRefreshWaitsAloneWhileTheTreePaints)
{
    db::Database::setBusyTimeout(5000);
    const QString spirs = "SELECT SPIRID, ProjectCode, SupplRef, SPIRDescrip FROM SPIR ORDER BY SPIRID";
    const QStringList stored = test::Rows(*db, spirs);
    auto icons = [this] {
        QStringList shown;
        for (const ui::TreeNode& node : tree->Nodes())
            if (node.Key().startsWith('S'))
                shown << node.Key() + "=" + node.Image();
        return shown;
    };
    const QStringList before = icons();
    WindowWatcher watcher(tree->viewport());
    AnotherProgram writer(db->path(), 12000);
    {
        test::ScriptedDialogs dialogs;
        int toldBeforeCancel = -1;
        watcher.onCancel = [&] { toldBeforeCancel = int(dialogs.shown().size()); };
        dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
        tree->viewport()->update();
        watcher.cancelAfter(3000);
        ReportErrors([&] { overview->UpdateSpirIcons(0); });
        EXPECT_LT(watcher.sinceCancel(), 500);
        EXPECT_EQ(toldBeforeCancel, 0);
    }
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_GT(watcher.paintedWhileWaiting, 0);
    QCoreApplication::processEvents();
    {
        test::ScriptedDialogs noMessage;
        tree->viewport()->update();
        ReportErrors([&] { overview->UpdateSpirIcons(0); });
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(watcher.shown, 2);
    EXPECT_FALSE(watcher.window());
    EXPECT_EQ(icons(), before);
    EXPECT_EQ(test::Rows(*db, spirs), stored);
}

} // namespace
