#include "OverviewFixture.h"
#include "app/BusyWait.h"
#include "app/OpenDB.h"
#include "overview/OverviewSpirPanel.h"
#include "platform/db/Database.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        m_process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=AnotherProgramWriting.HoldsTheDatabase"});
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
        if (m_process.state() != QProcess::NotRunning)
            EXPECT_TRUE(m_process.waitForFinished(30000));
        m_output += m_process.readAllStandardOutput();
        EXPECT_EQ(m_process.exitCode(), 0) << m_output.toStdString();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The wait window as the user sees it while the program waits: how often it came up, what it said,
// whether the overview painted meanwhile; and a user who presses its Cancel.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(QWidget* painted) : m_painted(painted)
    {
        painted->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(20);
    }
    frmWaitForDatabase* window() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmWaitForDatabase*>(w); wait && wait->isVisible())
                return wait;
        return nullptr;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_painted && event->type() == QEvent::Paint && m_up)
            ++paintedWhileWaiting;
        return false;
    }

    int shown = 0;
    int paintedWhileWaiting = 0;
    QString text;
    bool cancel = false;

private:
    void look()
    {
        frmWaitForDatabase* wait = window();
        if (wait && wait != m_last.data()) {
            ++shown;
            text = wait->lblMessage->text();
        }
        m_last = wait;
        m_up = wait != nullptr;
        if (wait) {
            m_painted->update();
            if (cancel)
                wait->cmdCancel->click();
        }
    }

    QWidget* m_painted;
    QPointer<frmWaitForDatabase> m_last;
    QTimer m_timer;
    bool m_up = false;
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

        watcher.cancel = true;
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
            click("S1");
        }
        watcher.cancel = false;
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

} // namespace
