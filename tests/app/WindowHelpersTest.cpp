/*
 * Tries the window helpers on real controls built by hand: filling a combo from a recordset,
 * locking the controls of a form, marking a grid cell, choosing image keys, and finding and
 * centring forms. The FillCombo tests share a fixture that makes a new small database for each
 * test. Helpers that fail report it in a message box, so those tests set up ScriptedDialogs with
 * the expected text before the call.
 */
#include "app/WindowHelpers.h"
#include "app/mdiMainForm.h"
#include "support/ScriptedDialogs.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Q_PROPERTY makes bDirty reachable by its name, so a helper that sees only a QWidget can clear
// it. Q_OBJECT in a source file is also the reason for the .moc include at the end.
class DirtyWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    bool bDirty = true;
};

// The parent owns the control and deletes it, so the pointer is good only as long as the parent
// lives. The object name is set for looking the control up or naming it in messages.
template <class Control>
Control* add(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A table of companies (id, code, name) on a fresh database.
class FillComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::create(dir.filePath(QStringLiteral("fill.mdb")));
        database->execute(QStringLiteral("CREATE TABLE Company (CompanyID INTEGER, Code TEXT, Name TEXT)"));
        // Beta has no code. Joined entries show by it what becomes of a NULL field.
        database->execute(QStringLiteral("INSERT INTO Company VALUES (10, 'AB', 'Alpha'), (20, NULL, 'Beta'), "
                                         "(30, 'CD', 'Gamma')"));
        combo.setObjectName(QStringLiteral("cmbCompany"));
    }

    // The where text goes in between the table and the ORDER BY, so it has to bring its own WHERE.
    // The fixed order makes the list indexes in the tests predictable.
    db::Recordset query(const QString& where = QString())
    {
        return database->openRecordset(QStringLiteral("SELECT CompanyID, Name FROM Company ") + where +
                                       QStringLiteral(" ORDER BY CompanyID"));
    }

    // Gives each entry as text and item data in one, such as "Alpha=10", so that an id attached to
    // the wrong text shows up.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo.ListCount(); ++i)
            texts << combo.List(i) + u'=' + QString::number(combo.ItemData(i));
        return texts;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the database before its
    // folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<db::Database> database;
    ui::ComboBox combo{nullptr, ui::ComboBox::DropdownList};
};

} // namespace

TEST_F(FillComboTest, EntriesAndSelection)
{
    struct Case {
        qint32 selectId;
        bool addNoItem;
        qint32 selectIdAfter;
        int listIndex;
    };
    // An id of 0 asks for the first record: selectId comes back as 10, at index 0, or at index 1
    // when "<no item>" stands before it. An id that isn't found, such as 99, is left as it is and
    // the entry at index 0 is selected, whichever that is.
    const Case cases[] = {
        {0, false, 10, 0}, {0, true, 10, 1},   {20, false, 20, 1},
        {30, true, 30, 3}, {99, false, 99, 0}, {99, true, 99, 0},
    };
    for (const auto& c : cases) {
        // FillCombo reads the recordset to its end, so every case needs a fresh one.
        db::Recordset rs = query();
        qint32 selectId = c.selectId;
        FillCombo(&combo, rs, selectId, c.addNoItem, QString());
        QStringList expected{"Alpha=10", "Beta=20", "Gamma=30"};
        if (c.addNoItem)
            expected.prepend(QStringLiteral("<no item>=0"));
        EXPECT_EQ(entries(), expected);
        EXPECT_EQ(selectId, c.selectIdAfter);
        EXPECT_EQ(combo.ListIndex(), c.listIndex) << c.selectId << " " << c.addNoItem;
        EXPECT_TRUE(rs.eof());
    }
}

TEST_F(FillComboTest, EmptyRecordsetLeavesTheComboEmpty)
{
    combo.AddItem(QStringLiteral("old"));
    db::Recordset rs = query(QStringLiteral("WHERE CompanyID < 0"));
    qint32 selectId = 7;
    // An empty recordset still clears the old entries, but "<no item>" is not added though it was
    // asked for, and selectId keeps its value.
    FillCombo(&combo, rs, selectId, true, QString());
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(selectId, 7);
}

TEST_F(FillComboTest, FurtherFieldsJoinedBySeparator)
{
    db::Recordset rs =
        database->openRecordset(QStringLiteral("SELECT CompanyID, Code, Name FROM Company ORDER BY CompanyID"));
    qint32 selectId = 30;
    FillCombo(&combo, rs, selectId, false, QStringLiteral(" - "));
    // The first field is the id and the others are joined into the text. A NULL field counts as
    // empty text and its separator stays, hence " - Beta".
    EXPECT_EQ(entries(), (QStringList{"AB - Alpha=10", " - Beta=20", "CD - Gamma=30"}));
    EXPECT_EQ(combo.Text(), QStringLiteral("CD - Gamma"));
}

TEST_F(FillComboTest, OverflowIsReportedAndTheFillGoesOn)
{
    // Item data is a 32-bit number of at most 2147483647, which 3000000000 exceeds.
    database->execute(QStringLiteral("INSERT INTO Company VALUES (3000000000, 'XX', 'Big'), (40, 'EF', 'Delta')"));
    // Sorted by name, Big comes before Delta, so the record that fails is followed by one that
    // must still arrive.
    db::Recordset rs = database->openRecordset(
        QStringLiteral("SELECT CompanyID, Name FROM Company WHERE CompanyID > 30 ORDER BY Name"));
    qint32 selectId = 40;
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The value exceeds the maximum allowed for item Big\r\n"
                                        "Offending value: 3000000000"),
                         ui::vbOKOnly, ui::vbOK, QStringLiteral("Combobox:cmbCompany"));
    FillCombo(&combo, rs, selectId, false, QString());
    // The entry that failed keeps its text with item data 0, and Delta after it is added and then
    // selected by its id.
    EXPECT_EQ(entries(), (QStringList{"Big=0", "Delta=40"}));
    EXPECT_EQ(combo.ListIndex(), 1);
}

TEST_F(FillComboTest, NullIdEndsTheFill)
{
    database->execute(QStringLiteral("INSERT INTO Company VALUES (NULL, 'XX', 'Nobody')"));
    // The NULL id sorts before the numbers, so the failing record is the first one read.
    db::Recordset rs = query();
    qint32 selectId = 10;
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 94 : Invalid use of Null"), ui::vbCritical, ui::vbOK);
    FillCombo(&combo, rs, selectId, false, QString());
    // The text is added before the id is read, so Nobody is already in the list when the error
    // ends the fill. Unlike an overflow, the error keeps Alpha and the others out.
    EXPECT_EQ(entries(), (QStringList{"Nobody=0"}));
}

TEST(SetControlsLocked, TextAndCombosLockedOthersDisabled)
{
    QWidget form;
    auto* lbl = add<QLabel>(&form, "lblName");
    auto* fra = add<QGroupBox>(&form, "fraDetails");
    auto* txt = add<ui::TextBox>(fra, "txtName");
    auto* cmb = add<ui::ComboBox>(fra, "cmbUnit");
    auto* msk = add<ui::MaskEdBox>(fra, "mskArticleNo");
    auto* grd = add<ui::FlexGrid>(fra, "grdUnits");
    auto* cmd = add<QPushButton>(&form, "cmdOK");
    auto* chk = add<QCheckBox>(fra, "chkBulk");

    // The call gets only the form, yet it has to reach the controls inside the group box too.
    SetControlsLocked(&form, true);
    // Text boxes and combos are locked but stay enabled, while the masked box, the button and the
    // check box have no such state here and are disabled.
    EXPECT_TRUE(txt->Locked());
    EXPECT_TRUE(txt->isEnabled());
    EXPECT_TRUE(cmb->Locked());
    EXPECT_TRUE(cmb->isEnabled());
    EXPECT_FALSE(msk->isEnabled());
    EXPECT_FALSE(cmd->isEnabled());
    EXPECT_FALSE(chk->isEnabled());
    EXPECT_TRUE(grd->isEnabled());
    // The frame must not be disabled, because Qt disables the children of a disabled widget and
    // the text box would go with it.
    EXPECT_TRUE(fra->isEnabled());
    EXPECT_TRUE(lbl->isEnabled());

    // Unlocking enables every such control, also one that was disabled before.
    SetControlsLocked(&form, false);
    EXPECT_FALSE(txt->Locked());
    EXPECT_FALSE(cmb->Locked());
    EXPECT_TRUE(msk->isEnabled());
    EXPECT_TRUE(cmd->isEnabled());
    cmd->setEnabled(false);
    SetControlsLocked(&form, false);
    EXPECT_TRUE(cmd->isEnabled());
}

TEST(SetAdviceCell, LetterInTheCurrentRow)
{
    struct Case {
        int state;
        bool flag;
        QString letter;
    };
    // State 3 gives "R" with either flag. For state 2 the flag decides between "N" and "-".
    const Case cases[] = {{1, false, "Y"}, {3, true, "R"},  {3, false, "R"},
                          {2, true, "N"},  {2, false, "-"}, {0, true, "N"}};
    ui::FlexGrid grid;
    grid.setRows(4);
    grid.setCols(6);
    for (const auto& c : cases) {
        // The call leaves the current column at 4, so row and column are set anew for each case.
        grid.setRow(2);
        grid.setCol(1);
        SetAdviceCell(c.state, &grid, 4, c.flag);
        EXPECT_EQ(grid.TextMatrix(2, 4), c.letter) << c.state << " " << c.flag;
        EXPECT_EQ(grid.Col(), 4);
        EXPECT_EQ(grid.TextMatrix(1, 4), QString());
    }
}

TEST(GetAdviceState, SumOfTheFourScores)
{
    struct Case {
        qint16 a, b, c, d;
        int state;
    };
    // The sum decides: 2 or more gives state 1, -2 or less gives state 2, and what lies between
    // gives 3. So {2, -1, 1, -1} adds up to 1 and gives 3. In the last case the running sum goes
    // 32766, 32767, 32767 and just stays within 16 bits.
    const Case cases[] = {
        {1, 1, 0, 0, 1},  {1, 0, 0, 0, 3},   {-1, -1, 0, 0, 2}, {0, 0, 0, 0, 3},
        {-1, 0, 0, 0, 3}, {2, -1, 1, -1, 3}, {100, 0, 0, 0, 1}, {32767, -1, 1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAdviceState(c.a, c.b, c.c, c.d), c.state) << c.a << " " << c.b << " " << c.c << " " << c.d;

    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 6 : Overflow"), ui::vbCritical, ui::vbOK);
    // The whole sum, 32763, would fit, but the adding goes from left to right and 32767 + 1
    // overflows at the second step. After the message the result is 0, which is none of the
    // regular states.
    EXPECT_EQ(GetAdviceState(32767, 1, -5, 0), 0);
}

TEST(GetSparePartImageKey, ByRuleFlagQuantitiesAndDuplicate)
{
    struct Case {
        bool ignoreStatus, duplicate;
        QString init, com, norm, orderQuantity, ordered;
        bool status;
        QString key;
    };
    // Without ignoreStatus the advice key needs both a true status and a quantity filled in, and
    // the text "0" counts as filled in. With ignoreStatus the status has no say and the order
    // quantity does: "3" gives the order quantity key, while "0" or "abc" gives the requisition
    // key, and so does "3" once ordered is filled in. A duplicate only adds its suffix.
    const Case cases[] = {
        {false, false, "", "1", "", "", "", false, "SPAREPART_RECEIVED"},
        {false, false, "", "1", "", "", "", true, "SPAREPART_ADVICE"},
        {false, false, "", "", "", "", "", true, "SPAREPART_RECEIVED"},
        {false, true, "0", "", "", "", "", true, "SPAREPART_ADVICE_DUPLICATE"},
        {true, false, "", "", "", "5", "", true, "SPAREPART_RECEIVED"},
        {true, false, "", "1", "", "", "", false, "SPAREPART_ADVICE"},
        {true, false, "2", "", "", "0", "", false, "SPAREPART_REQUISITION"},
        {true, false, "2", "", "", "abc", "", false, "SPAREPART_REQUISITION"},
        {true, false, "2", "", "", "3", "", false, "SPAREPART_ORDER_QUANTITY"},
        {true, true, "2", "", "", "3", "2024/01/05", false, "SPAREPART_REQUISITION_DUPLICATE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSparePartImageKey(c.ignoreStatus, c.duplicate, c.init, c.com, c.norm, c.orderQuantity, c.ordered,
                                       c.status),
                  c.key)
            << c.key.toStdString();
}

TEST(FindListIndex, ExactTextOnly)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Pump"), QStringLiteral("Valve"), QStringLiteral("Valve")});
    // Two entries match and the first one counts. Without a match the result is -1, the index Qt
    // uses for no selection.
    EXPECT_EQ(FindListIndex(&combo, QStringLiteral("Valve")), 1);
    EXPECT_EQ(FindListIndex(&combo, QStringLiteral("pump")), -1);
    EXPECT_EQ(FindListIndex(&combo, QString()), -1);
}

TEST(ClearDirtyFlag, ByPropertyName)
{
    DirtyWindow window;
    ClearDirtyFlag(&window);
    EXPECT_FALSE(window.bDirty);

    // A plain widget has no bDirty property, so the call ends in a message and doesn't pass in
    // silence.
    QWidget plain;
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 438 : Object doesn't support this property or method"), ui::vbCritical,
                         ui::vbOK);
    ClearDirtyFlag(&plain);
}

TEST(IsFormLoaded, IgnoresCaseWhereFormExistsDoesNot)
{
    auto* overview = new QWidget;
    overview->setObjectName(QStringLiteral("mdiOverview"));
    // Forms are known by their object name, so it is set before the form is registered.
    ui::registerForm(overview);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("MDIOVERVIEW")));
    EXPECT_FALSE(FormExists(QStringLiteral("MDIOVERVIEW")));
    EXPECT_TRUE(FormExists(QStringLiteral("mdiOverview")));
    delete overview;
    // Deleting the form is enough to take it off the list; nothing unregisters it by hand.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("mdiOverview")));
}

TEST(CenterForm, OnTheMainWindow)
{
    // CenterForm is given only the form to move, so the main window has to be open before the
    // call.
    mdiMainForm main;
    main.setGeometry(100, 50, 1000, 800);
    main.show();
    const QRect outer = main.frameGeometry();

    QWidget dialog;
    dialog.resize(400, 300);
    dialog.show();
    CenterForm(&dialog);
    // Each half is rounded down by itself, and the expected value has to do the same. Widths of
    // 1000 and 401 give 500 - 200 = 300, while half of the difference would be 299.
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              outer.topLeft() + QPoint(outer.width() / 2 - dialog.frameGeometry().width() / 2,
                                       outer.height() / 2 - dialog.frameGeometry().height() / 2));

    auto* child = new QWidget;
    QMdiSubWindow* frame = main.mdiArea()->addSubWindow(child);
    frame->resize(300, 200);
    frame->show();
    // The child sits in a subwindow, and it is this frame that has to move, not the widget passed
    // in.
    CenterForm(child);
    // A subwindow's position counts from its parent, so the main window's place on the screen is
    // not added here.
    EXPECT_EQ(frame->pos(), QPoint(outer.width() / 2 - frame->frameGeometry().width() / 2,
                                   outer.height() / 2 - frame->frameGeometry().height() / 2));

    frame->move(5, 6);
    frame->showMaximized();
    const QPoint maximised = frame->pos();
    // A maximised subwindow has to stay where it is, since centring would push it out of its area.
    CenterForm(child);
    EXPECT_EQ(frame->pos(), maximised);
}

#include "WindowHelpersTest.moc"
