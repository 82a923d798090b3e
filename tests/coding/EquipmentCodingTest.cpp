// The equipment tree order, the equipment coding rows and their save, and the window's editors.
#include "CodingFixture.h"
#include "app/mdiMainForm.h"
#include "coding/Coding.h"
#include "coding/EquipmentCodingStore.h"
#include "coding/EquipmentTree.h"
#include "coding/frmCodeEquip.h"
#include "platform/db/Error.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/MainWindowClicks.h"
#include "support/ModalBoxes.h"
#include "support/ScopedLocale.h"
#include "support/TitleBarButtons.h"
#include "tables/frmAbbrevSupplName.h"

#include <QPushButton>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::equipcol;

namespace {

// The keys are ranks in model order over all items: A-5 is 1, B 2, C 3, M-200 4, P-100 5 and Z-1
// 6. Each place holds the ranks of its main equipment, its child and its sub-child, with 0 for a
// level it does not reach, so 13 gets 5,6,1. Sorting by the three keys gives the tree. The result
// itself stays in the order of the input.
TEST(EquipmentTreePlaces, MainEquipmentInModelOrderEachFollowedByItsChildren)
{
    // 10 P-100/A and 11 M-200/B are main equipment, 12 Z-1/X lies below 10 and 13 A-5/Y below 12; 14
    // names a parent that comes after it.
    const QList<EquipmentTreePlace> places = EquipmentTreePlaces({{10, 10, "P-100", "A"},
                                                                  {11, 11, "M-200", "B"},
                                                                  {12, 10, "Z-1", "X"},
                                                                  {13, 12, "A-5", "Y"},
                                                                  {14, 15, "B", "B"},
                                                                  {15, 15, "C", "C"}});
    auto text = [](const EquipmentTreePlace& p) -> QString {
        return p.kind + " " + p.parentKey + "," + p.childKey + "," + p.subChildKey;
    };
    QStringList got;
    for (const EquipmentTreePlace& p : places)
        got << text(p);
    // Item 14 comes before its parent 15, so the parent's keys are not yet known: it is placed as
    // SS with two blank keys and its own rank 2.
    EXPECT_EQ(got, QStringList({"EQ 5,0,0", "EQ 4,0,0", "SE 5,6,0", "SS 5,6,1", "SS ,,2", "EQ 3,0,0"}));
    EXPECT_EQ(EquipmentLevelPrefix("SS"), "--> -->");
}

// Works on a small tree in SPIR 7: A1 and B1 are main equipment, C1 lies below B1 and S1 below C1.
// Only A1, id 12, has codes of its own, so the other rows show how empty cells behave.
class EquipmentCoding : public CodingFixture {
protected:
    void SetUp() override
    {
        CodingFixture::SetUp();
        run("INSERT INTO Classif (CLASSIFCODE, CLASSIFDESCR) VALUES ('A', 'Critical'), ('B', 'Normal')");
        run("INSERT INTO ObjectType (ObjType, ObjText) VALUES ('PMP', 'Pump'), ('MOT', 'Motor')");
        // The id order differs from the model order on purpose: rows read from the store come by
        // id, with A1 third, while the window shows A1 first.
        equip(10, 10, "B1", "T1");
        equip(12, 12, "A1", "T1");
        equip(11, 10, "C1", "T2");
        equip(13, 11, "S1", "T3");
        run("UPDATE SPIREQUIP SET ObjectType = 'PMP', ClassifCode = 'A', UnitNo = 'U1', PenaltyCost = '50' "
            "WHERE SPIREQUIPID = 12");
    }
    // Takes the grid as a parameter because the object type window's grid is clicked in the same
    // way. Twips are turned into viewport pixels, and 5 pixels more land inside the cell.
    static void clickCell(ui::FlexGrid* g, int row, int col)
    {
        const QPoint at(ui::twipsToPixels(g->ColPos(col)) - g->viewport()->x() + 5,
                        ui::twipsToPixels(g->RowPos(row)) - g->viewport()->y() + 5);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void equip(int id, int parent, const char* model, const char* type)
    {
        // Passing the same number for id and parent makes the item main equipment.
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) VALUES (?, 7, ?, ?, ?)",
            {id, parent, QString::fromUtf8(model), QString::fromUtf8(type)});
    }
};

TEST_F(EquipmentCoding, RowsCarryTheCodesAndTheTreeKeys)
{
    const QList<QStringList> rows = ReadEquipmentCodingRows(db(), 7);
    ASSERT_EQ(rows.size(), 4);
    // The classification code A is shown by its description, "Critical". After the penalty cost
    // come the id 12 and the three tree keys; A1 ranks first by model and is main equipment, hence
    // 1,0,0.
    EXPECT_EQ(rows[2], QStringList({"A1", "T1", "PMP", "Pump", "U1", "Critical", "50", "12", "1", "0", "0"}));
    EXPECT_EQ(rows[1][Description], "-->C1");
    EXPECT_EQ(rows[3][Description], "--> -->S1");
    // S1 carries the ranks of B1, C1 and itself.
    EXPECT_EQ(rows[3].mid(ParentKey), QStringList({"2", "3", "4"}));
}

TEST_F(EquipmentCoding, ASaveKeepsAnUnknownClassificationAndRollsBackAFailure)
{
    QStringList row = ReadEquipmentCodingRows(db(), 7)[2];
    row[ObjectType] = "MOT";
    // An empty text matches no classification, so the code A already stored must survive the save.
    row[Classification] = "";
    row[PenaltyCost] = "it's 9";
    SaveEquipmentCodingRow(db(), workspace(), row);
    EXPECT_EQ(rows("SELECT ObjectType, ClassifCode, UnitNo, PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12"),
              QStringList({"MOT|A|U1|it's 9"}));
    // The blanks around the description are ignored when it is looked up, so this still finds code
    // B.
    row[Classification] = " Normal ";
    SaveEquipmentCodingRow(db(), workspace(), row);
    EXPECT_EQ(scalar("SELECT ClassifCode FROM SPIREQUIP WHERE SPIREQUIPID = 12"), "B");

    // This valid change goes along with the failing one below, to show that neither of them is
    // kept.
    row[ObjectType] = "PMP";
    row[UnitNo] = QString(11, 'u'); // wider than the column
    EXPECT_THROW(SaveEquipmentCodingRow(db(), workspace(), row), db::Error);
    // The type is still MOT from the save before: the failed save was undone as a whole.
    EXPECT_EQ(scalar("SELECT ObjectType FROM SPIREQUIP WHERE SPIREQUIPID = 12"), "MOT");
    // No transaction may stay open after the exception, or later saves would run inside it.
    EXPECT_EQ(workspace().level(), 0);

    // Without an id there is no record to write to, and the save must pass quietly instead of
    // throwing.
    row[Id] = ""; // the empty row of a SPIR without equipment
    SaveEquipmentCodingRow(db(), workspace(), row);
}

const QLocale kGerman(QLocale::German, QLocale::Germany);

// A penalty cost typed in the user's form is kept in the point form and shown in the user's form
// again; a text that is no number (kept by an older version) stays as it is.
TEST_F(EquipmentCoding, APenaltyCostIsKeptInThePointFormAndShownInTheUsersForm)
{
    // The same characters mean different numbers: the comma in "1,500" groups thousands in the C
    // locale, while in German the point does so in "1.500". Both are stored as 1500 and shown
    // again without grouping.
    const struct {
        QLocale locale;
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {QLocale::c(), "12.5", "12.5", "12.5"},  {kGerman, "12,5", "12.5", "12,5"},
        {QLocale::c(), "1,500", "1500", "1500"}, {kGerman, "1.500", "1500", "1500"},
        {kGerman, "it's 9", "it's 9", "it's 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
        // Has to be in force for the save and for the read after it, since both convert between
        // the user's form and the point form.
        const ScopedLocale locale(c.locale);
        QStringList row = ReadEquipmentCodingRows(db(), 7)[2];
        row[PenaltyCost] = QString::fromUtf8(c.typed);
        SaveEquipmentCodingRow(db(), workspace(), row);
        EXPECT_EQ(scalar("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ReadEquipmentCodingRows(db(), 7)[2][PenaltyCost], QString::fromUtf8(c.shown));
    }
    // What a desktop with a decimal point stored shows in the German form.
    const ScopedLocale locale(kGerman);
    // Written straight to the table, past the save, so only the reading side converts it.
    run("UPDATE SPIREQUIP SET PenaltyCost = '0.25' WHERE SPIREQUIPID = 12");
    EXPECT_EQ(ReadEquipmentCodingRows(db(), 7)[2][PenaltyCost], "0,25");
}

// The grid refuses a typed penalty cost the advice screen would refuse, with its message, and keeps
// the editor open; a number in the user's form goes into the cell and OK keeps it in the point form.
TEST_F(EquipmentCoding, TheWindowRefusesAPenaltyCostThatIsNoNumber)
{
    // Each refused text would be a number in the other locale. In German the point only groups
    // thousands, so "12.5" is none, while "1.500,5" is 1500.5.
    const struct {
        QLocale locale;
        const char* refused;
        const char* typed;
        const char* stored;
    } cases[] = {{kGerman, "12.5", "1.500,5", "1500.5"}, {QLocale::c(), "12,5", "1,500.5", "1500.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Set before the window opens, so that loading, checking and OK all use the same locale.
        const ScopedLocale locale(c.locale);
        ShowEquipmentCoding();
        QApplication::processEvents();
        QPointer<frmCodeEquip> window = qobject_cast<frmCodeEquip*>(ui::findForm("frmCodeEquip"));
        ASSERT_TRUE(window);
        ui::FlexGrid* grid = window->MSFGEquip;
        ASSERT_EQ(grid->TextMatrix(1, Description), "A1");
        EXPECT_EQ(grid->TextMatrix(1, PenaltyCost), "50");

        clickCell(grid, 1, PenaltyCost);
        ASSERT_TRUE(window->txtCodeEquip->isVisible());
        // The two refusals differ in their message: a text that cannot be read must be numeric,
        // while -5 can be read but must be positive.
        for (const char* refused : {c.refused, "-5"}) {
            window->txtCodeEquip->setText(QString::fromUtf8(refused));
            dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \nPenalty costs must be ") +
                                     (refused[0] == '-' ? "positive\n" : "numeric\n"),
                                 ui::vbInformation, ui::vbOK);
            // Leaving for another cell is what triggers the check; after a refusal the editor
            // stays open and the cell keeps its old 50.
            clickCell(grid, 1, UnitNo);
            EXPECT_TRUE(window->txtCodeEquip->isVisible()) << refused;
            EXPECT_EQ(grid->TextMatrix(1, PenaltyCost), "50") << refused;
        }
        window->txtCodeEquip->setText(QString::fromUtf8(c.typed));
        // Accepts the typed cost into row 1 and at once opens the editor on row 2, whose cell is
        // empty.
        clickCell(grid, 2, PenaltyCost);
        // The cell keeps the text as typed, grouping included; only OK turns it into the point
        // form.
        EXPECT_EQ(grid->TextMatrix(1, PenaltyCost), QString::fromUtf8(c.typed));
        ASSERT_TRUE(window->txtCodeEquip->isVisible());
        clickCell(grid, 2, Description); // an empty cell is no penalty cost: nothing is said
        EXPECT_FALSE(window->txtCodeEquip->isVisible());
        EXPECT_EQ(grid->TextMatrix(2, PenaltyCost), "");

        window->cmdOK_Click();
        QApplication::processEvents();
        EXPECT_FALSE(window);
        EXPECT_EQ(scalar("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12"), QString::fromUtf8(c.stored));
        // The next round expects to find 50 in the cell again.
        run("UPDATE SPIREQUIP SET PenaltyCost = '50' WHERE SPIREQUIPID = 12");
    }
}

// In the main window, as the program shows it: the window's own close button while the penalty cost's editor
// holds a text it refuses closes the window without the message, and stores nothing, as closing discards the
// edits without a question.
TEST_F(EquipmentCoding, TheCloseButtonWhileAPenaltyCostIsRefusedClosesWithoutAWord)
{
    // Hides the fixture's member of the same name, so the coding window opens in this main window.
    mdiMainForm main;
    ASSERT_TRUE(ShowInMainWindow(main));
    ShowEquipmentCoding();
    QPointer<frmCodeEquip> window = qobject_cast<frmCodeEquip*>(ui::findForm("frmCodeEquip"));
    ASSERT_TRUE(window);
    ui::FlexGrid* grid = window->MSFGEquip;
    ClickAt(grid->viewport(), QPoint(ui::twipsToPixels(grid->ColPos(PenaltyCost)) - grid->viewport()->x() + 5,
                                     ui::twipsToPixels(grid->RowPos(1)) - grid->viewport()->y() + 5));
    ASSERT_EQ(QApplication::focusWidget(), window->txtCodeEquip);
    // The keys go to the main window's handle and reach the editor through the focus, as real
    // typing does. Ctrl+A selects the old 50, so the "x" replaces it and leaves a text that is no
    // number.
    QTest::keyClick(main.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(main.windowHandle(), 'x');
    ModalBoxes none; // any box fails the test
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                      CloseButtonPoint(qobject_cast<QMdiSubWindow*>(window->parentWidget())));
    // The window may be destroyed a little after the click, so the test waits up to a second for
    // the QPointer to turn null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }, 1000)) << "the window closes";
    // Gives a box that opens late the time to appear before the list of shown boxes is checked.
    QTest::qWait(20);
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(scalar("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12"), "50");
}

TEST_F(EquipmentCoding, TheWindowPicksAnObjectTypeWithItsTextAndOkSavesEveryRow)
{
    ShowEquipmentCoding();
    QApplication::processEvents();
    QPointer<frmCodeEquip> window = qobject_cast<frmCodeEquip*>(ui::findForm("frmCodeEquip"));
    ASSERT_TRUE(window);
    ui::FlexGrid* grid = window->MSFGEquip;
    EXPECT_EQ(window->windowTitle(), "Equipment Details - [Supplier] - [REF-7 - SPIR 7]");
    QStringList order;
    for (int r = 1; r < grid->Rows(); ++r)
        order << grid->TextMatrix(r, Description);
    // The grid shows the tree order, unlike the rows from the store, and the arrows mark the depth
    // of each item.
    EXPECT_EQ(order, QStringList({"A1", "B1", "-->C1", "--> -->S1"}));

    clickCell(grid, 2, ObjectText);
    ASSERT_TRUE(window->cmbObjComb->isVisible());
    EXPECT_TRUE(window->cmdObjectTable->isVisible());
    // B1 has no object type yet, so nothing may be selected in the list.
    EXPECT_EQ(window->cmbObjComb->ListIndex(), -1);
    window->cmbObjComb->setText("Motor");
    // Leaving the cell writes the pick to both columns: the text "Motor" also brings its code MOT.
    clickCell(grid, 2, UnitNo);
    EXPECT_EQ(grid->TextMatrix(2, ObjectType), "MOT");
    EXPECT_EQ(grid->TextMatrix(2, ObjectText), "Motor");
    ASSERT_TRUE(window->txtCodeEquip->isVisible());
    // 14 characters are typed, and the cell must end up with the first 10.
    QTest::keyClicks(window->txtCodeEquip, "UNIT-123456789");
    clickCell(grid, 2, Classification);
    EXPECT_EQ(grid->TextMatrix(2, UnitNo), "UNIT-12345"); // at most 10 characters
    window->cmbCodeEquip->setText("Normal");
    clickCell(grid, 1, Type); // a fixed column opens nothing; the list gives its value back

    window->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_FALSE(window);
    EXPECT_EQ(rows("SELECT ObjectType, UnitNo, ClassifCode FROM SPIREQUIP WHERE SPIREQUIPID = 10"),
              QStringList({"MOT|UNIT-12345|B"}));
    // OK saves every row, so an item nobody edited must come through with the codes it had.
    EXPECT_EQ(rows("SELECT ObjectType, ClassifCode FROM SPIREQUIP WHERE SPIREQUIPID = 12"), QStringList({"PMP|A"}));
    // OK brings the overview back exactly once.
    EXPECT_EQ(overview->shown, 1);
}

// The "..." beside the object-type list opens the object types for the edited equipment: a clicked
// type goes into its two cells, Cancel puts back what they held, OK keeps the pick.
TEST_F(EquipmentCoding, TheListButtonPicksAnObjectTypeForItsEquipment)
{
    ShowEquipmentCoding();
    QApplication::processEvents();
    QPointer<frmCodeEquip> window = qobject_cast<frmCodeEquip*>(ui::findForm("frmCodeEquip"));
    ASSERT_TRUE(window);
    ui::FlexGrid* grid = window->MSFGEquip;
    // Starts from the type cell, because the button shows only while that cell is being edited;
    // null means the button or the window did not appear.
    auto openTypes = [&](int row) -> frmAbbrevSupplName* {
        clickCell(grid, row, ObjectType);
        if (!window->cmdObjectTable->isVisible())
            return nullptr;
        QTest::mouseClick(window->cmdObjectTable, Qt::LeftButton);
        QApplication::processEvents();
        return qobject_cast<frmAbbrevSupplName*>(ui::findForm("frmAbbrevSupplName"));
    };

    frmAbbrevSupplName* types = openTypes(1); // A1, a pump
    ASSERT_TRUE(types);
    EXPECT_EQ(types->intMode, 9);
    // The types are listed by code, so MOT is row 1 and PMP row 2, although PMP was inserted
    // first.
    ASSERT_EQ(types->MSFlexGrid1->TextMatrix(1, 0), "MOT");
    // A click writes the type to the equipment grid at once, before OK or Cancel, so Cancel has to
    // restore the old values.
    clickCell(types->MSFlexGrid1, 1, 0);
    EXPECT_EQ(grid->TextMatrix(1, ObjectType), "MOT");
    EXPECT_EQ(grid->TextMatrix(1, ObjectText), "Motor");
    // The pick must go to the equipment the window was opened for and leave the others alone.
    EXPECT_EQ(grid->TextMatrix(2, ObjectType), "");
    QTest::mouseClick(types->cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(ui::findForm("frmAbbrevSupplName"));
    EXPECT_EQ(grid->TextMatrix(1, ObjectType), "PMP");
    EXPECT_EQ(grid->TextMatrix(1, ObjectText), "Pump");

    types = openTypes(2); // B1, no type yet
    ASSERT_TRUE(types);
    // Row 2 is PMP, which differs from the empty cells of B1, so the check after OK can tell that
    // the pick was kept.
    clickCell(types->MSFlexGrid1, 2, 0);
    QTest::mouseClick(types->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(2, ObjectType), "PMP");
    EXPECT_EQ(grid->TextMatrix(2, ObjectText), "Pump");
    window->cmdOK_Click();
    QApplication::processEvents();
    // A1 is stored as PMP again: the cancelled MOT left no trace in the save.
    EXPECT_EQ(rows("SELECT SPIREQUIPID, ObjectType FROM SPIREQUIP WHERE SPIREQUIPID IN (10, 12) ORDER BY 1"),
              QStringList({"10|PMP", "12|PMP"}));
}

} // namespace
