/*
 * Drives the overview window's commands against a test database and checks their effect on rows,
 * tree nodes and shared flags. A typical test selects a tree node, queues the message boxes it
 * expects, schedules an answer for the modal removal question and only then runs the command,
 * because that question holds up the command until it is answered. Other tests follow the windows
 * the overview opens for equipment, companies, drawing numbers and project information, which are
 * looked up by form name and unloaded at the end. The last tests do without the fixture and check
 * menu registration and the names of context menu items.
 */
#include "OverviewFixture.h"
#include "advice/AdviceRegistration.h"
#include "app/StartUpWindows.h"
#include "app/mdiMainForm.h"
#include "coding/CodingRegistration.h"
#include "exchange/Exchange.h"
#include "overview/OverviewRegistration.h"
#include "overview/OverviewSelection.h"
#include "records/RecordsRegistration.h"
#include "spareparts/SparePartsRegistration.h"
#include "tables/TablesRegistration.h"
#include "workbooks/WorkbooksRegistration.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiProjInfo.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "reports/ReportsRegistration.h"
#include "records/mdiEquipment.h"
#include "spareparts/frmDrawNo.h"
#include "spareparts/frmRemoveSparePartQuestion.h"
#include "support/AnsweringDialogs.h"
#include "support/DocumentRecorder.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "tables/mdiConfigCompany.h"
#include "upgrade/UpgradeRegistration.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace quorvel;

namespace {

// Lies outside 0 to 2, which stand for the question's own buttons and options, so closing the
// window stays a case of its own.
constexpr int kCloseBox = -1;

// Answers the next removal question: 0 Cancel, 1 or 2 that option with OK, kCloseBox its close box.
// The captions it showed go into captions.
void answerRemoveQuestion(int answer, QStringList* captions = nullptr)
{
    // The zero timer fires when the question's modal loop starts to process events, so this
    // function has to be called before the command that opens the question. The lambda copies its
    // captures, the pointer included: the list behind captions must still exist when the command
    // runs.
    QTimer::singleShot(0, [=] {
        // With no modal window, or a different one, the cast gives null. The assertion then leaves
        // the lambda only; the test itself goes on.
        auto* question = qobject_cast<frmRemoveSparePartQuestion*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr) << "no removal question";
        EXPECT_EQ(question->windowTitle(), "How to remove spare part(s)?");
        // Read before any answer is given, so the captions are recorded for Cancel and the close
        // box as well.
        if (captions)
            *captions = {question->optRemoveNotFromDB->text(), question->optRemoveAlsoFromDB->text()};
        if (answer == kCloseBox) {
            question->close();
            return;
        }
        if (answer == 0) {
            question->cmdAnnuleren->click();
            return;
        }
        (answer == 1 ? question->optRemoveNotFromDB : question->optRemoveAlsoFromDB)->setChecked(true);
        // The option has to be checked first: the click submits whatever is chosen at that moment.
        question->cmdOK->click();
    });
}

// Adds the way to reach a node below a SPIR that has not been opened yet, and the delete command
// itself.
class OverviewCommandsTest : public test::OverviewFixture {
protected:
    // Clicks a node that may not be in the tree yet. For "A1" on a fresh tree the pass clicks S1,
    // then E10, after which A1 can be found and is clicked last. Only the way through E10 and E12
    // is opened, so a test that wants a line below E11 clicks its own way down.
    void select(const QString& key)
    {
        for (ui::TreeNode n = tree->FindNode(key); !n; n = tree->FindNode(key)) {
            // Open the way down: the SPIR first, then its equipment.
            for (const QString& k : {QStringLiteral("S1"), QStringLiteral("E10"), QStringLiteral("E12")}) {
                // The order matters, since a click on one node can bring the next key into the
                // tree. Keys that are still absent are skipped.
                if (tree->FindNode(k))
                    click(k);
            }
            // One pass is all a key gets: if it is still missing, the test is marked as failed
            // instead of looping forever. FAIL returns from select only, so the caller's next
            // statements still run.
            if (!tree->FindNode(key))
                FAIL() << "no node " << key.toStdString();
        }
        click(key);
    }
    // Acts on the node selected at that moment, through the same handler as the context menu. The
    // answer to the removal question must already be scheduled.
    void deleteSelected() { frmPopUpMenu::instance()->mnuTVDelete_Click(); }
};

TEST_F(OverviewCommandsTest, RemovalQuestionAnswersForASpareLine)
{
    struct Case {
        int answer;
        bool deleted;     // the line is gone
        bool partDeleted; // the part is gone from the parts list too
    } cases[] = {{0, false, false}, {kCloseBox, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case starts from the same rows, whatever the one before it deleted: part 9 ends up
        // with a single line, number 90, on equipment 11.
        db->execute("DELETE FROM SpareSpirEquip");
        db->execute("DELETE FROM SpirSpare WHERE SparePartID = 9");
        // OR IGNORE is needed because part 9 is still there after a case that keeps it; after
        // option 2 it would have to be created again.
        db->execute("INSERT OR IGNORE INTO SparePart (SparePartID, SpareDescr) VALUES (9, 'O-ring')");
        db->execute("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (1, 9, 9)");
        db->execute("INSERT INTO SpareSpirEquip (SpareSpirEquipID, SPIREQUIPID, SparePartID) VALUES (90, 11, 9)");
        // Cleared so that the check at the end of the loop sees only what this delete did, not a
        // flag left by the case before.
        cdata().overviewTreeChanged = false;
        overview->RefreshTree(true);
        click("S1");
        click("E11");
        click("A90");

        // The confirmation comes only after OK in the removal question, so no message box is
        // expected for Cancel or the close box.
        test::ScriptedDialogs dialogs;
        if (c.deleted)
            dialogs.expectMsgBox("Are you sure you want to delete the spare part 'O-ring' ? ",
                                 ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        QStringList captions;
        answerRemoveQuestion(c.answer, &captions);
        deleteSelected();
        dialogs.verify();

        EXPECT_EQ(captions, (QStringList{"Delete spare part from SPIR only, but keep in Parts List.",
                                         "Delete spare part from SPIR and delete from Parts List."}));
        EXPECT_EQ(test::CountRows(*db, "SpareSpirEquip WHERE SpareSpirEquipID = 90"), c.deleted ? 0 : 1);
        EXPECT_EQ(test::CountRows(*db, "SparePart WHERE SparePartID = 9"), c.partDeleted ? 0 : 1);
        // The node has to agree with the database: it disappears only when the line was really
        // deleted.
        EXPECT_EQ(bool(tree->FindNode("A90")), !c.deleted);
        // The part's only use in the SPIR went: the tree is refreshed at the next OK.
        EXPECT_EQ(cdata().overviewTreeChanged, c.deleted);
    }
}

// The first round picks option 2 with OK but says No to the confirmation. If that choice were
// kept, closing the question in the second round would go on as if option 2 had been chosen again.
TEST_F(OverviewCommandsTest, CloseBoxNeverReusesAnEarlierAnswer)
{
    select("A1");
    {
        // Has a block of its own so that this script is finished before the second one is set up.
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Are you sure you want to delete the spare part 'Seal' ? ", ui::vbYesNo | ui::vbQuestion,
                             ui::vbNo);
        answerRemoveQuestion(2);
        deleteSelected();
    }
    test::ScriptedDialogs dialogs; // closing the question asks nothing more
    answerRemoveQuestion(kCloseBox);
    deleteSelected();
    EXPECT_EQ(test::CountRows(*db, "SpareSpirEquip WHERE SpareSpirEquipID = 1"), 1);
}

TEST_F(OverviewCommandsTest, DeletingAPartUsedTwiceInTheSpirWarns)
{
    db->execute("INSERT INTO SpareSpirEquip (SpareSpirEquipID, SPIREQUIPID, SparePartID) VALUES (50, 11, 1)");
    select("A1");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Are you sure you want to delete the spare part 'Seal' ? ", ui::vbYesNo | ui::vbQuestion,
                         ui::vbYes);
    dialogs.expectMsgBox("Warning ! - A sparepart has been deleted from this spir.\r\nPlease reconsider spare parts "
                         "advice.",
                         ui::vbInformation, ui::vbOK, "Quorvel");
    answerRemoveQuestion(1);
    deleteSelected();
    dialogs.verify();
    EXPECT_FALSE(cdata().overviewTreeChanged);
    EXPECT_EQ(test::CountRows(*db, "SpareSpirEquip WHERE SparePartID = 1"), 1);
    // The SPIR's branch is rebuilt whole and its node shown.
    EXPECT_FALSE(tree->FindNode("A1"));
    // A50 is found without a click on E11, which shows that the rebuild loads the lines below the
    // equipment too.
    EXPECT_TRUE(tree->FindNode("A50"));
    EXPECT_EQ(tree->SelectedItem().Key(), "S1");
    // isVisibleTo asks about the button relative to the overview, so the answer does not depend on
    // whether the window itself is on the screen.
    EXPECT_FALSE(overview->cmdAdvice->isVisibleTo(overview));
}

TEST_F(OverviewCommandsTest, DeletingAnEquipmentWarnsFirstThenCascadesAndOkRefreshes)
{
    // Part 1's line in the SPIR has its supplier record: the advice may have to be reconsidered.
    db->execute("INSERT INTO SpareSuppl (SpareSupplID, SparePartID) VALUES (20, 1)");
    // Completes the condition for the second message box: the part's SpirSpare row must point at
    // the supplier record, not just have one in the table.
    db->execute("UPDATE SpirSpare SET SupplierID = 20 WHERE SPIRID = 1 AND SparePartID = 1");
    select("E10");
    test::ScriptedDialogs dialogs;
    QStringList captions;
    dialogs.expectMsgBox("Are you sure you want to delete the equipment 'P-100 - A' ? ", ui::vbYesNo | ui::vbQuestion,
                         ui::vbYes);
    dialogs.expectMsgBox("Warning ! - An equipment has been deleted from this spir. It may be necessary to reconsider "
                         "the advice",
                         ui::vbExclamation, ui::vbOK);
    answerRemoveQuestion(1, &captions);
    deleteSelected();
    dialogs.verify();

    // The captions follow the kind of node: they speak of the equipment here, and of the SPIR when
    // a spare line or a SPIR is deleted.
    EXPECT_EQ(captions, (QStringList{"Delete spare part(s) from Equipment only, but keep in Parts List.",
                                     "Delete spare part(s) from Equipment and delete from Parts List."}));
    // The equipment goes with its sub-equipment and their lines; the parts stay in the parts list.
    EXPECT_EQ(test::CountRows(*db, "SpirEquip WHERE SPIREQUIPID IN (10, 12)"), 0);
    // The whole table can be expected empty because the four lines the fixture starts with all
    // belong to equipment 10 or 12.
    EXPECT_EQ(test::CountRows(*db, "SpareSpirEquip"), 0);
    EXPECT_EQ(test::CountRows(*db, "SparePart WHERE SparePartID IN (1, 2, 3, 4)"), 4);
    EXPECT_FALSE(tree->FindNode("E10"));
    EXPECT_FALSE(tree->FindNode("E12"));
    EXPECT_TRUE(tree->FindNode("E11"));
    EXPECT_TRUE(cdata().overviewTreeChanged);

    // OK refreshes the tree after the delete, also when the shown panel is refused.
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nEquipment manufacturer\n",
                         ui::vbInformation, ui::vbOK);
    // The refusal concerns the panel's fields only. The refresh still owed from the delete is
    // carried out regardless, which the cleared flag shows.
    overview->cmdOK_Click();
    EXPECT_FALSE(cdata().overviewTreeChanged);
}

// The panel's unsaved changes go with the record deleted under them: nothing offers to save it later.
TEST_F(OverviewCommandsTest, DeletingTheShownRecordForgetsItsPanelChanges)
{
    // One case for each kind of node: a spare line, an equipment and a SPIR. Each edit touches a
    // field of the panel that belongs to that node. The question texts differ slightly: the first
    // two end in a blank, the one for a SPIR does not.
    const struct {
        const char* key;
        const char* question;
        std::function<void(mdiOverview&)> edit;
    } cases[] = {
        {"A1", "Are you sure you want to delete the spare part 'Seal' ? ",
         [](mdiOverview& o) { o.fraSpPart->txtSPDrawNo->setText("D9"); }},
        {"E11", "Are you sure you want to delete the equipment 'C-200 - B' ? ",
         [](mdiOverview& o) { o.fraEquipment->txtEquipModel->setText("C-300"); }},
        {"S2", "Are you sure you want to delete the SPIR 'Empty' ?",
         [](mdiOverview& o) { o.fraSpir->txtSupplierRef->setText("R9"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        select(c.key);
        // Comes after the selection, because selecting a node fills the panel and would overwrite
        // the edit.
        c.edit(*overview);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(c.question, ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        answerRemoveQuestion(1);
        deleteSelected();
        dialogs.verify();
        EXPECT_FALSE(tree->FindNode(c.key));
        EXPECT_FALSE(overview->bDirty);
        // Moving to another node is where a pending change would bring up the save question, and
        // the script expects none. The reference shown must be S3's own "A0", not text left over
        // from the deleted record.
        click("S3");
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "A0");
    }
}

// Option 2 on a SPIR reaches furthest: the SPIR, its equipment and the parts that no other SPIR
// uses all go.
TEST_F(OverviewCommandsTest, DeletingASpirRemovesItAndItsNode)
{
    click("S1");
    test::ScriptedDialogs dialogs;
    QStringList captions;
    dialogs.expectMsgBox("Are you sure you want to delete the SPIR 'Pump skid' ?", ui::vbYesNo | ui::vbQuestion,
                         ui::vbYes);
    answerRemoveQuestion(2, &captions);
    deleteSelected();
    dialogs.verify();
    EXPECT_EQ(captions, (QStringList{"Delete spare part(s) from SPIR only, but keep in Parts List.",
                                     "Delete spare part(s) from SPIR and delete from Parts List."}));
    EXPECT_EQ(test::CountRows(*db, "SPIR WHERE SPIRID = 1"), 0);
    EXPECT_EQ(test::CountRows(*db, "SpirEquip WHERE SPIRID = 1"), 0);
    // Removed from the parts list too: parts 1 to 4 were used by this SPIR alone.
    EXPECT_EQ(test::CountRows(*db, "SparePart WHERE SparePartID IN (1, 2, 3, 4)"), 0);
    // Serves as the counterpart: part 5 is not one of the parts used by this SPIR alone, so even
    // option 2 has to leave it.
    EXPECT_EQ(test::CountRows(*db, "SparePart WHERE SparePartID = 5"), 1);
    EXPECT_FALSE(tree->FindNode("S1"));
    // S2 and S3 remain of the three SPIR nodes at the top level.
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_FALSE(overview->cmdOK->isEnabled());
}

// OK in the removal question is not enough to delete; the confirmation after it has to be answered
// with Yes as well.
TEST_F(OverviewCommandsTest, NoInTheConfirmationChangesNothingButRedisplays)
{
    click("S2");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Are you sure you want to delete the SPIR 'Empty' ?", ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    answerRemoveQuestion(1);
    deleteSelected();
    dialogs.verify();
    EXPECT_TRUE(tree->FindNode("S2"));
    EXPECT_EQ(test::CountRows(*db, "SPIR WHERE SPIRID = 2"), 1);
}

// Checks that the cascade is one transaction. The trigger refuses equipment 10, which comes after
// its sub-equipment and lines. In SQLite, ABORT undoes only the refused statement, so the earlier
// deletes come back only if the whole transaction is rolled back.
TEST_F(OverviewCommandsTest, AFailedCascadeStepRollsTheWholeDeleteBack)
{
    db->execute("CREATE TRIGGER refuse BEFORE DELETE ON SpirEquip WHEN OLD.SPIREQUIPID = 10 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    select("E10");
    // Answers every box with Yes or OK and keeps the texts, which suits this test because only the
    // last message matters.
    test::AnsweringDialogs dialogs(test::AnsweringDialogs::Answer::YesOrOk);
    answerRemoveQuestion(2);
    deleteSelected();
    // The sub-equipment and the lines went before the refused step: all of it is back.
    EXPECT_EQ(test::CountRows(*db, "SpirEquip WHERE SPIREQUIPID IN (10, 12)"), 2);
    EXPECT_EQ(test::CountRows(*db, "SpareSpirEquip"), 4);
    // Option 2 would have removed parts as well, so the full count of five shows that the parts
    // list is untouched.
    EXPECT_EQ(test::CountRows(*db, "SparePart"), 5);
    // Stops the test here if nothing was shown, since last() must not be called on an empty list.
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(), "An error ocurred while writing data to the database, please try again");
    EXPECT_TRUE(tree->FindNode("E10"));
    EXPECT_FALSE(cdata().overviewTreeChanged);
}

// Gives the three link boxes a document, a program and a web address, then presses all three
// buttons. Only the first and the last may reach the desktop.
TEST_F(OverviewCommandsTest, DocumentLinksOpenThroughTheDesktopButNeverRunAProgram)
{
    const QString document = session.filePath("manual.pdf");
    const QString program = session.filePath("setup.sh");
    for (const QString& path : {document, program}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    // Both files hold the same bytes, so the name and this execute permission are all that sets
    // the program apart from the document.
    QFile(program).setPermissions(QFile::permissions(program) | QFileDevice::ExeOwner);
    select("A1");
    QLineEdit* links[] = {overview->fraSpPart->txtURLTechSpec, overview->fraSpPart->txtURLManufDraw,
                          overview->fraSpPart->txtURLTechManual};
    links[0]->setText(document);
    links[1]->setText(program);
    links[2]->setText("https://example.com/manual.pdf");

    // Records what is handed to the desktop, so the test can count the requests.
    test::DocumentRecorder desktop;
    for (QPushButton* go : overview->fraSpPart->CmdGo)
        go->click();
    EXPECT_EQ(desktop.files(), QStringList{document});
    // Three buttons give two requests: the document, which files() lists as well, and the web
    // address. The program is the one left out.
    ASSERT_EQ(desktop.urls().size(), 2);
    EXPECT_EQ(desktop.urls().last(), QUrl("https://example.com/manual.pdf"));

    // An empty box opens nothing; a link that cannot be opened is not reported.
    links[0]->clear();
    // A failing request is still recorded. Box 0 is empty and adds nothing, box 2 adds one, so the
    // count goes from 2 to 3, and no message box is expected.
    desktop.failOpening();
    overview->CmdGo_Click(0);
    overview->CmdGo_Click(2);
    EXPECT_EQ(desktop.urls().size(), 3);
}

// The return value tells the caller whether its command may go on. Cancel gives false; No, Yes and
// an unchanged window give true. Since a refused save also gives true, bDirty is what shows
// whether anything was saved.
TEST_F(OverviewCommandsTest, SaveQuestionAnswers)
{
    select("A1");
    const QString question = "Do you want to save changes?";
    const int style = ui::vbYesNoCancel | ui::vbQuestion;
    test::ScriptedDialogs dialogs;

    overview->fraSpPart->txtSPPartPerUnit->setText("4");
    // Set directly, because this flag decides whether the question is asked at all.
    overview->bDirty = true;
    dialogs.expectMsgBox(question, style, ui::vbCancel);
    EXPECT_FALSE(overview->SaveChangesQuestion());
    EXPECT_TRUE(overview->bDirty);

    dialogs.expectMsgBox(question, style, ui::vbNo);
    EXPECT_TRUE(overview->SaveChangesQuestion());
    // No drops the flag and writes nothing, but the 4 stays in its box; the last Yes of this test
    // saves that same 4.
    EXPECT_FALSE(overview->bDirty);
    EXPECT_TRUE(test::Scalar(*db, "SELECT NoPartsEquip FROM SpareSpirEquip WHERE SpareSpirEquipID = 1").isNull());

    // Yes with a panel its check refuses: nothing is saved, the window stays changed, the command goes on.
    overview->bDirty = true;
    dialogs.expectMsgBox(question, style, ui::vbYes);
    dialogs.expectMsgBox("The following field(s) are required or incorrect: \nPos no.\nDraw no.\n", ui::vbInformation,
                         ui::vbOK);
    EXPECT_TRUE(overview->SaveChangesQuestion());
    dialogs.verify();
    EXPECT_TRUE(overview->bDirty);

    // Fills the two fields the check named, so the next Yes passes it and the save goes through.
    overview->fraSpPart->txtSPPosNo->setText("12");
    overview->fraSpPart->txtSPDrawNo->setText("D-1");
    dialogs.expectMsgBox(question, style, ui::vbYes);
    EXPECT_TRUE(overview->SaveChangesQuestion());
    EXPECT_FALSE(overview->bDirty);
    EXPECT_EQ(test::Scalar(*db, "SELECT NoPartsEquip FROM SpareSpirEquip WHERE SpareSpirEquipID = 1").toInt(), 4);

    // Nothing changed: no question.
    EXPECT_TRUE(overview->SaveChangesQuestion());
}

// Covers two cases: a number made of blanks opens nothing, while a stored number opens the window
// with that number in its title and text.
TEST_F(OverviewCommandsTest, DrawingNumberButtonOpensTheChangeForTheShownNumber)
{
    // Gives every line of equipment 10 the same number; these are the 3 spare parts the window's
    // text counts. SQLite ignores case in table names, so this is the SpareSpirEquip table used
    // elsewhere.
    db->execute("UPDATE SPARESPIREQUIP SET DrawNo = 'D-1', PosNo = '1' WHERE SPIREQUIPID = 10");
    select("A1");
    overview->fraSpPart->txtSPDrawNo->setText("  ");
    // Without this the blanked number could count as an unsaved change, and the click on A1
    // further down would raise the save question.
    overview->bDirty = false;
    overview->fraSpPart->cmdDrawNo->click();
    EXPECT_FALSE(ui::IsFormLoaded("frmDrawNo"));

    click("A1");
    overview->fraSpPart->cmdDrawNo->click();
    auto* change = qobject_cast<frmDrawNo*>(ui::findForm("frmDrawNo"));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->windowTitle(), "Alter Drawing Number D-1.");
    EXPECT_EQ(change->lblDrawNo->text(),
              "Alter the drawing number of all 3 spare parts in Spir 'R1 - Pump skid' that have drawing number D-1 "
              "into:");
    // Forms are found by name, so the window is unloaded here to keep a later lookup from finding
    // it.
    ui::UnloadForm(change);
}

// On an equipment node closing needs a confirmation, and No keeps the window open. On a SPIR node
// the window closes at once, which is why no script is set up for the second call.
TEST_F(OverviewCommandsTest, CloseAsksOnlyOffASpirNode)
{
    select("E10");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("This action will close the current project. Are you sure?",
                             ui::vbYesNo | ui::vbInformation, ui::vbNo);
        overview->cmdCancel_Click();
    }
    EXPECT_TRUE(ui::IsFormLoaded("mdiOverview"));
    click("S1");
    overview->cmdCancel_Click();
    EXPECT_FALSE(ui::IsFormLoaded("mdiOverview"));
}

// parentpart keeps the key of the node the equipment window was opened for. A spare line cannot be
// that node, so with A1 selected nothing opens.
TEST_F(OverviewCommandsTest, AddEquipmentUnderTheSelectedSpirOrEquipment)
{
    select("A1");
    frmPopUpMenu::instance()->mnuTVAddEquipment_Click();
    EXPECT_FALSE(ui::IsFormLoaded("mdiEquipment"));

    click("E10");
    overview->cmdAddEquipment_Click();
    auto* equipment = qobject_cast<mdiEquipment*>(ui::findForm("mdiEquipment"));
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->parentpart, "E10");
    // A second press only brings the open window forward.
    click("S2");
    // S2 is selected by now, yet the window must stay the same object and keep E10: a press while
    // it is open does not move it to another parent.
    overview->cmdAddEquipment_Click();
    EXPECT_EQ(ui::findForm("mdiEquipment"), equipment);
    EXPECT_EQ(equipment->parentpart, "E10");
    ui::UnloadForm(equipment);
}

// Starts with two stored units on equipment 11. The first delete lowers both the stored rows and
// NumberUnits from 2 to 1; the second is refused because one unit has to remain.
TEST_F(OverviewCommandsTest, UnitDeleteRemovesTheStoredUnitButNeverTheLast)
{
    db->execute("UPDATE SpirEquip SET NumberUnits = 2 WHERE SPIREQUIPID = 11");
    db->execute("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) VALUES "
                "(100, 11, 'S-1', 'TAG-1'), (101, 11, 'S-2', 'TAG-2')");
    // The nodes are clicked after the inserts, so that the panel loads its grid from the new rows.
    click("S1");
    click("E11");
    ui::FlexGrid* grid = overview->fraEquipment->grdEquipSerNumbers;
    // One heading row and two units make 3. The assertion has to stop the test on any other count,
    // as the row set next would point at something else.
    ASSERT_EQ(grid->Rows(), 3);
    grid->setRow(1);
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Are you sure you want to delete S-1 : TAG-1 ?", ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        frmPopUpMenu::instance()->mnuSerialDelete_Click();
    }
    EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SpirEquipID = 11"), 1);
    EXPECT_EQ(test::Scalar(*db, "SELECT NumberUnits FROM SpirEquip WHERE SPIREQUIPID = 11").toInt(), 1);
    ASSERT_EQ(grid->Rows(), 2);

    // Used in place of a script because only the start of the message is compared.
    test::AnsweringDialogs dialogs(test::AnsweringDialogs::Answer::YesOrOk);
    grid->setRow(1);
    frmPopUpMenu::instance()->mnuSerialDelete_Click();
    // Exactly one box means that the refusal comes straight away, without a confirmation before
    // it.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().startsWith("You can not delete last serial equipment number."));
    EXPECT_EQ(test::CountRows(*db, "SerialSpirEquip WHERE SpirEquipID = 11"), 1);
}

// An equipment blocks the command only when it has 0 units and an order reference stored as empty
// text. NULL does not count as empty here, as the last of the three accepted settings shows.
TEST_F(OverviewCommandsTest, AddSparePartRefusesWhileAnEquipmentOfTheSpirHasNoUnitsNorOrderRef)
{
    // First puts every equipment in an accepted state, so that equipment 11, changed next, is the
    // only cause of the refusal. E10 is the selected node, which shows that the whole SPIR is
    // checked and not just the selection.
    db->execute("UPDATE SpirEquip SET NumberUnits = 1, EquipOrderRef = NULL");
    db->execute("UPDATE SpirEquip SET NumberUnits = 0, EquipOrderRef = '' WHERE SPIREQUIPID = 11");
    select("E10");
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("Not all equipments of this SPIR have a number of units and an equipment order ref.",
                         ui::vbInformation, ui::vbOK);
    frmPopUpMenu::instance()->mnuTVAddSppart_Click();
    dialogs.verify();
    // Units, or an order reference, or none stored at all: no refusal.
    for (const char* set : {"NumberUnits = 2, EquipOrderRef = ''", "NumberUnits = 0, EquipOrderRef = 'PO-1'",
                            "NumberUnits = 0, EquipOrderRef = NULL"}) {
        db->execute(QString("UPDATE SpirEquip SET %1 WHERE SPIREQUIPID = 11").arg(set));
        // The script has no message left to expect, so none of these three settings may bring the
        // refusal back.
        frmPopUpMenu::instance()->mnuTVAddSppart_Click();
    }
}

// The company is looked up by the name on the label. "Gamma Valves" is not in the table and gives
// a message; "Beta Motors" opens the editor on its row.
TEST_F(OverviewCommandsTest, CompanyButtonOpensTheEditorOnTheShownCompany)
{
    db->execute("INSERT INTO Company (CompanyID, Name) VALUES (1, 'Alpha Pumps'), (2, 'Beta Motors')");
    select("A1");
    QLabel* manufacturer = overview->fraSpPart->lblSPEquipManuName;

    manufacturer->setText("Gamma Valves");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Supplier not found", ui::vbInformation, ui::vbOK);
        overview->CmdEquipManuf_Click();
    }
    EXPECT_FALSE(ui::IsFormLoaded("mdiConfigCompany"));

    // The blanks around the name are deliberate: the lookup has to find the company without them.
    manufacturer->setText(" Beta Motors ");
    overview->CmdEquipManuf_Click();
    auto* editor = qobject_cast<mdiConfigCompany*>(ui::findForm("mdiConfigCompany"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->OpenedFrom, "mdiOverview");
    // The grid's current row has to be that of the company, not the first one in the list, and the
    // name box has to show the same record.
    EXPECT_EQ(editor->ConfigGrid->TextMatrix(editor->ConfigGrid->Row(), 2).trimmed(), "Beta Motors");
    EXPECT_FALSE(editor->Frame1->isVisibleTo(editor));
    EXPECT_EQ(editor->txtName->text(), "Beta Motors");
    ui::UnloadForm(editor);
}

// Whether a SPIR has project information depends on a HistSpir row. S2 has a purchase order but no
// such row, so it gets the message and no window.
TEST_F(OverviewCommandsTest, ProjectInformationOfTheSelectedSpir)
{
    // The window shows the exchange rate in the user's number format ("0.5").
    test::ScopedLocale locale{QLocale::c()};
    db->execute("UPDATE SPIR SET PurchaseOrder = 'PO-77' WHERE SPIRID IN (1, 2)");
    db->execute("INSERT INTO HistSpir (SPIRID, dDate, OldRevision, Remark, Hist_Currency, Hist_ExchangeRate, "
                "Price_adjustment) VALUES (1, '2026-03-04', '1.00', 'First issue', 'EUR', 0.5, NULL)");
    click("S2");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("This Spir has no project information", ui::vbInformation, ui::vbOK);
        overview->cmdSpirHistory_Click();
    }
    EXPECT_FALSE(ui::IsFormLoaded("mdiProjInfo"));

    click("S1");
    overview->cmdSpirHistory_Click();
    auto* info = qobject_cast<mdiProjInfo*>(ui::findForm("mdiProjInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), "R1 information - [Pump skid]");
    EXPECT_EQ(info->lblOldRevision->text(), "1.00");
    EXPECT_TRUE(info->lblCurrency->text().startsWith("EUR - ")) << info->lblCurrency->text().toStdString();
    EXPECT_EQ(info->lblCurrExchange->text(), "0.5");
    // The price adjustment was stored as NULL and has to appear as empty text.
    EXPECT_EQ(info->lblPriceadjust2->text(), "");
    EXPECT_TRUE(info->lblPriceAdjust3->isVisibleTo(info));
    EXPECT_EQ(info->lblPurchaseorder->text(), "PO-77");
    EXPECT_EQ(info->lblRemarks->text(), "First issue");
    EXPECT_FALSE(info->lblDateExported->text().isEmpty());

    // While it is open it keeps its SPIR; the button only brings it forward.
    click("S3");
    // S3 gets a row of its own, so a missing one cannot be the reason why the window still shows
    // "First issue".
    db->execute("INSERT INTO HistSpir (SPIRID, Remark) VALUES (3, 'Other')");
    overview->cmdSpirHistory_Click();
    EXPECT_EQ(ui::findForm("mdiProjInfo"), info);
    EXPECT_EQ(info->lblRemarks->text(), "First issue");
    info->cmdClose_Click();
    EXPECT_FALSE(ui::IsFormLoaded("mdiProjInfo"));
}

// Expands the SPIR twice, first with the fixture's few lines and then with over a thousand more,
// and counts how often the progress window is shown: 0 times, then once.
TEST_F(OverviewCommandsTest, ExpandAllShowsItsProgressOnlyOnLongWalks)
{
    // An event filter on the application sees the events of every object in it, so the progress
    // window is noticed without a pointer to it. Returning false lets each event through to its
    // receiver.
    struct ShowSpy : QObject {
        int shown = 0;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show && object->objectName() == "frmProgress")
                ++shown;
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    click("S1");
    overview->SpirTreeView_KeyUp(39, 0);
    EXPECT_EQ(spy.shown, 0);

    // The recursion starts at 100 and adds 1 while i is below 1200, so it yields parts 100 to
    // 1200, 1101 in all. The two inserts after it put each of them in SPIR 1 and on equipment 11.
    db->execute("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                "INSERT INTO SparePart (SparePartID, SpareDescr) SELECT i, 'Part ' || i FROM n");
    db->execute("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) SELECT 1, SparePartID, SparePartID "
                "FROM SparePart WHERE SparePartID >= 100");
    db->execute("INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID) SELECT 11, SparePartID FROM SparePart "
                "WHERE SparePartID >= 100");
    // The tree was filled before these rows existed, so it has to be reloaded before the second
    // walk.
    overview->RefreshTree(true);
    click("S1");
    overview->SpirTreeView_KeyUp(39, 0);
    // Taken off as soon as the walk ends, so that only windows shown during it are counted.
    qApp->removeEventFilter(&spy);
    EXPECT_EQ(spy.shown, 1);
    EXPECT_TRUE(tree->Node("E11").Expanded());
    // The progress window may still exist after the walk, but it must no longer be visible.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        EXPECT_FALSE(w->objectName() == "frmProgress" && w->isVisible());
}

// Every registration the program's start runs: a misspelt item in any of them throws here.
TEST(SupplierMenu, EverySubsystemFindsEachItemItRegisters)
{
    mdiMainForm main;
    // The first exception ends the block, so registrations after the failing one are not run in
    // that case.
    EXPECT_NO_THROW({
        RegisterTables(main);
        RegisterRecords(main);
        RegisterSpareParts(main);
        RegisterExchange(main);
        RegisterWorkbooks(main);
        RegisterCoding(main);
        RegisterAdvice(main);
        RegisterReports(main);
        RegisterOverview(main);
        RegisterUpgrade(main);
    });
    // This is state shared by the whole process; it is emptied so that nothing registered for this
    // local main window is carried into later tests.
    startUpWindows() = StartUpWindows{};
}

// With the Project table empty and no code set, opening the overview has to create the project
// itself: code "####" and name "Supplier", both in the shared data and in the table.
TEST(SupplierMenu, OverviewOpensInTheMainWindowOnceAndMakesSureOfTheProject)
{
    test::TestSession session;
    cdata().dbCurrent->execute("DELETE FROM Project");
    cdata().strProjectCode.clear();
    mdiMainForm main;
    RegisterOverview(main);
    // A disabled QAction ignores trigger(), so without this the overview would not open.
    main.setMenuEnabled("mnuSpirOverview", true);
    main.menuItem("mnuSpirOverview")->trigger();
    auto* overview = ui::findForm("mdiOverview");
    ASSERT_NE(overview, nullptr);
    // A form shown in the main window is wrapped in a QMdiSubWindow. Its area is compared with the
    // main window's to prove that the overview did not open on its own.
    auto* frame = qobject_cast<QMdiSubWindow*>(overview->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mdiArea(), main.mdiArea());
    EXPECT_EQ(cdata().strProjectCode, "####");
    EXPECT_EQ(cdata().strProject, "Supplier");
    EXPECT_EQ(test::Scalar(*cdata().dbCurrent, "SELECT ProjectName FROM Project WHERE ProjectCode = '####'").toString(),
              "Supplier");
    {
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox("Please close project before opening another", ui::vbInformation, ui::vbOK);
        // While the overview is open, a second trigger gives a message instead of another window.
        main.menuItem("mnuSpirOverview")->trigger();
    }
    // Unloaded while the main window that holds it still exists.
    ui::UnloadForm(overview);
}

// The overview sets the context menu's items by name: a name the menu lacks is refused, never passed over.
TEST(OverviewMenuItems, ANameTheContextMenuLacksIsRefused)
{
    // The name used here has one p less than the real item, mnuTVAddSppart. Both setters have to
    // refuse it.
    for (const auto& set : std::initializer_list<std::function<void()>>{
             [] { SetMenuItemEnabled(QStringLiteral("mnuTVAddSpart"), true); },
             [] { SetMenuItemVisible(QStringLiteral("mnuTVAddSpart"), true); }}) {
        // Caught by hand instead of with EXPECT_THROW, because the text has to name the item that
        // was not found.
        try {
            set();
            // Records the failure without leaving the loop, so the other setter is still tried.
            ADD_FAILURE() << "a misspelt item was passed over";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "The context menu has no item named mnuTVAddSpart");
        }
    }
    // The counterpart with the right spelling: the change has to arrive at the action in the
    // shared menu.
    SetMenuItemEnabled(QStringLiteral("mnuTVAddSppart"), false);
    EXPECT_FALSE(frmPopUpMenu::instance()->findChild<QAction*>(QStringLiteral("mnuTVAddSppart"))->isEnabled());
}

} // namespace
