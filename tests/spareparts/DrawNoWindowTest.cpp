#include "spareparts/PricingFixture.h"

#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "spareparts/frmDrawNo.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

namespace quorvel::test {
namespace {

class DrawNoWindowTest : public PricingWindowTest {
protected:
    void SetUp() override
    {
        PricingWindowTest::SetUp();
        // "D-1" on five lines of SPIR 10, two of them on the selected line's equipment 101; "N-1" on one.
        addLine(1, 100, "D-1");
        addLine(2, 100, "D-1");
        addLine(3, 100, "D-1");
        addLine(4, 101, "D-1");
        addLine(5, 101, "D-1");
        addLine(6, 101, "N-1");
        addLine(7, 200, "D-1");
        overview->select(QStringLiteral("A4"));
    }
    frmDrawNo* open(const QString& drawNo)
    {
        OpenDrawNoChange(drawNo);
        return loaded<frmDrawNo>("frmDrawNo");
    }
    // Gives the numbers in order of line id, so the nth word of the result belongs to line n as
    // long as no number contains a space.
    static QString drawNos()
    {
        return Rows(db(), QStringLiteral("SELECT DrawNo FROM SPARESPIREQUIP ORDER BY SpareSpirEquipID"), {}, QString())
            .join(u' ');
    }
};

TEST_F(DrawNoWindowTest, PromptsCountTheLinesOfEachScopeAndOkChangesThem)
{
    frmDrawNo* form = open("D-1");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Alter Drawing Number D-1.");
    EXPECT_TRUE(form->OptSpir->isChecked());
    EXPECT_EQ(form->lblDrawNo->text(),
              "Alter the drawing number of all 5 spare parts in Spir 'R10 - Pumps' that have drawing number D-1 into:");
    // The scope is changed by a click, and the prompt is counted anew: five lines in the SPIR
    // become two on the equipment.
    form->OptEquip->click();
    EXPECT_EQ(form->lblDrawNo->text(),
              "Alter the drawing number of all 2 spare parts in Equipment 'P-1A' that have drawing number D-1 into:");

    form->txtSPDrawNo->setText("X-9");
    form->cmdOK->click();
    EXPECT_EQ(drawNos(), "D-1 D-1 D-1 X-9 X-9 N-1 D-1");
    EXPECT_TRUE(overview->calls.contains("ShowOverviewDetails A4"));
    EXPECT_FALSE(loaded<frmDrawNo>("frmDrawNo"));

    form = open("D-1");
    form->txtSPDrawNo->setText("Y-9");
    form->cmdOK->click();
    EXPECT_EQ(drawNos(), "Y-9 Y-9 Y-9 X-9 X-9 N-1 D-1");
}

// The window opens ready for the new number: what is typed at once goes into the box.
TEST_F(DrawNoWindowTest, ANumberTypedAtOnceGoesIntoTheBox)
{
    frmDrawNo* form = open("D-1");
    ASSERT_TRUE(form);
    // The focus settles once the pending window events have run, so it is read after them.
    QApplication::processEvents();
    ASSERT_EQ(form->focusWidget(), form->txtSPDrawNo);
    QTest::keyClicks(form->focusWidget(), "X-9");
    EXPECT_EQ(form->txtSPDrawNo->Text(), "X-9");
    EXPECT_TRUE(form->OptSpir->isChecked());
}

TEST_F(DrawNoWindowTest, OneLineIsTheSelectedSparePart)
{
    // The doubled quote is SQL for one apostrophe, so the stored number is O'1. It is on one line,
    // and the prompt then uses its singular wording without a count.
    db().execute(QStringLiteral("UPDATE SPARESPIREQUIP SET DrawNo = 'O''1' WHERE SpareSpirEquipID = 5"));
    frmDrawNo* form = open("O'1");
    EXPECT_EQ(form->lblDrawNo->text(),
              "Alter drawing number O'1 of the selected spare part in Spir 'R10 - Pumps' into:");
    form->OptEquip->click();
    EXPECT_EQ(form->lblDrawNo->text(), "Alter drawing number O'1 of the selected spare part in Equipment 'P-1A' into:");
    form->txtSPDrawNo->setText("O'2");
    form->cmdOK->click();
    EXPECT_EQ(drawNos(), "D-1 D-1 D-1 D-1 O'2 N-1 D-1");
}

TEST_F(DrawNoWindowTest, RefusalsAndQuestionsChangeNothing)
{
    frmDrawNo* form = open("D-1");
    ScriptedDialogs dialogs;
    // Blanks alone count as no number.
    form->txtSPDrawNo->setText("   ");
    dialogs.expectMsgBox(EnterDrawNoMessage, ui::vbInformation, ui::vbOK);
    form->cmdOK->click();

    // "N-1" is already on one line of the SPIR.
    form->txtSPDrawNo->setText("N-1");
    dialogs.expectMsgBox("This Spir already contains 1 spare part(s) with drawing number N-1.\n"
                         "Do you still want to use this drawing number for the bulk update?",
                         ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    form->cmdOK->click();
    // Makes sure that both boxes have been shown before the test looks at the lines and goes on.
    dialogs.verify();
    EXPECT_EQ(drawNos(), "D-1 D-1 D-1 D-1 D-1 N-1 D-1");
    EXPECT_EQ(loaded<frmDrawNo>("frmDrawNo"), form);

    form->OptEquip->click();
    dialogs.expectMsgBox("This Equipment already contains 1 spare part(s) with drawing number N-1.\n"
                         "Do you still want to use this drawing number for the bulk update?",
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    form->cmdOK->click();
    EXPECT_EQ(drawNos(), "D-1 D-1 D-1 N-1 N-1 N-1 D-1");
}

TEST_F(DrawNoWindowTest, AnOldNumberNotStoredIsNamedAndOkThenChangesNothing)
{
    ScriptedDialogs dialogs;
    // The message comes while the window opens, yet the window stays usable. OK then has no lines
    // to change and closes it without another box.
    dialogs.expectMsgBox("Drawing number Q-5 not found in the database.", ui::vbCritical, ui::vbOK);
    frmDrawNo* form = open("Q-5");
    ASSERT_TRUE(form);
    form->txtSPDrawNo->setText("Q-6");
    form->cmdOK->click();
    EXPECT_EQ(drawNos(), "D-1 D-1 D-1 D-1 D-1 N-1 D-1");
    EXPECT_FALSE(loaded<frmDrawNo>("frmDrawNo"));
}

TEST_F(DrawNoWindowTest, ASelectionWithoutEquipmentOpensNothing)
{
    // This node is the SPIR itself, so there is no equipment to take the second scope from.
    overview->select(QStringLiteral("S10"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(NoEquipmentSelectedMessage, ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open("D-1"));
}

TEST_F(DrawNoWindowTest, AFailedUpdateStopsWithTheLinesBeforeItChanged)
{
    frmDrawNo* form = open("D-1");
    // The engine refuses the third line's update.
    form->txtSPDrawNo->setText(QString(30, u'Z'));
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON SPARESPIREQUIP WHEN OLD.SpareSpirEquipID = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(DrawNoUpdateFailedMessage, ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    const QString z(30, u'Z');
    EXPECT_EQ(drawNos(), z + " " + z + " D-1 D-1 D-1 N-1 D-1");
    EXPECT_EQ(loaded<frmDrawNo>("frmDrawNo"), form);
}

TEST_F(DrawNoWindowTest, ALongPromptMovesTheBoxAndButtonsDown)
{
    frmDrawNo* form = open("D-1");
    // The sizes with a short prompt are read now, before the window is opened again, and serve as
    // the baseline.
    const int label = ui::heightTwips(form->lblDrawNo);
    const int boxTop = ui::topTwips(form->txtSPDrawNo);
    const int buttonTop = ui::topTwips(form->cmdOK);
    const int height = ui::heightTwips(form);
    const QString word(40, u'W');
    // The prompt contains the text of the SPIR's node, so six words of 40 letters make it wrap
    // over several lines.
    overview->tree->Node(QStringLiteral("S10")).setText(QStringList(6, word).join(u' '));

    form = open("D-1");
    const int extra = ui::heightTwips(form->lblDrawNo) - label;
    // Without real growth of the label the comparisons below would hold for a window that never
    // moves anything.
    ASSERT_GT(extra, 390);
    // Box, button and window must shift by what the label gained, give or take 30 twips, so that
    // the layout below the prompt keeps its spacing.
    EXPECT_NEAR(ui::topTwips(form->txtSPDrawNo) - boxTop, extra, 30);
    EXPECT_NEAR(ui::topTwips(form->cmdOK) - buttonTop, extra, 30);
    EXPECT_NEAR(ui::heightTwips(form) - height, extra, 30);
    EXPECT_GT(ui::topTwips(form->txtSPDrawNo), ui::topTwips(form->lblDrawNo) + ui::heightTwips(form->lblDrawNo));
}

} // namespace
} // namespace quorvel::test
