/*
 * Tests the window that lists catalogue records sharing a clean key with one part of a SPIR line,
 * and the helper that writes an advice letter into a list. Window tests prepare rows with exec,
 * open the window for a SPIR id and a part id, run the queued events, and then read the list or
 * call a button's handler directly. Effects are checked in the list as well as in the SpirSpare
 * table. Loaded windows are held in a registry shared by the tests, so each fixture test ends by
 * unloading them.
 */
#include "AdviceFixture.h"

#include "advice/MatchSpareStore.h"
#include "advice/mdiMatchSpare.h"
#include "app/WindowHelpers.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>

namespace quorvel::test {
namespace {

// Part 5 of the advice fixture, line of SPIR 1 marked as a duplicate, with the clean keys S5 (its
// supplier records) and X1 (its original part number). Catalogue records: its own (51), part 7's with
// X1 as supplier key (crossed role), part 8's whose original key is S5, part 9's with other keys.
class MatchSpareTest : public AdviceFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the UPDATE statements below change SPIR 1, part 5 and
        // supplier record 50, which no INSERT in this method creates.
        AdviceFixture::SetUp();
        exec("INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder) VALUES (2, '####', 'PO-2')");
        exec("UPDATE SparePart SET ManufactOrderNoClean = 'X1' WHERE SparePartID = 5");
        exec("UPDATE SpareSuppl SET SupplOrderNumbClean = 'S5' WHERE SpareSupplID = 50");
        // The duplicate flag is stored as -1. The tests read it back as a number: 0 means cleared,
        // anything else still set.
        exec("UPDATE SpirSpare SET Dubbele = -1, SupplInit = '2' WHERE SPIRID = 1 AND SparePartID = 5");
        exec("INSERT INTO SparePart (SparePartID, SpareDescr, ManufactOrderNo, ManufactOrderNoClean, MinimalStock) "
             "VALUES (7, 'Seal B', 'Q-7', 'Q7', 4), (8, 'Seal C', 'S-5', 'S5', NULL), (9, 'Other', 'Z', 'Z', NULL)");
        // Record 71 has the key x1 in lower case while part 5 has X1, so finding part 7 shows that
        // case is ignored. Record 91's S55 starts with S5 but must not be found, so a key has to
        // match as a whole. Record 72 carries SPIR 2 in SupplSpirID, unlike the others with 0.
        exec("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
             "SupplOrderNumbClean) VALUES (51, 5, 0, 3, 'S-5', 'S5'), (71, 7, 0, 3, 'x-1', 'x1'), "
             "(81, 8, 0, 3, 'ZZ', 'ZZ'), (91, 9, 0, 3, 'S-55', 'S55'), (72, 7, 2, 3, 'x-1', 'x1')");
        // This line uses record 72, yet it is the row of catalogue record 71 that shows SPIR 2 and
        // PO-2: the SPIR is found through the part.
        exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (2, 7, 72, 1)");
    }

    void TearDown() override
    {
        // Unloading happens here, while the scripted dialogs still exist, and the events it leaves
        // queued are run before the next test starts.
        for (QWidget* w : ui::loadedForms())
            ui::UnloadForm(w);
        QApplication::processEvents();
    }

    // The listed rows in order: key, icon, SPIR (column 6), reference (11), purchase order (13), and the
    // advice letter every row shows.
    struct Row {
        // Built as A, part id, slash, supplier record id: A7/71 is part 7 with record 71.
        const char* key;
        const char* icon;
        const char* spir;
        const char* ref;
        const char* order;
    };
    // A wrong count ends only this helper, not the calling test, because ASSERT returns from the
    // function it stands in. It keeps the loop from asking for rows the list does not have.
    static void expectRows(const ui::ListView* list, std::initializer_list<Row> rows, const char* advice)
    {
        ASSERT_EQ(list->Count(), int(rows.size()));
        int index = 0;
        for (const Row& row : rows) {
            // List items count from 1, hence the increment before the first use.
            const ui::ListItem item = list->Item(++index);
            SCOPED_TRACE(row.key);
            EXPECT_EQ(item.Key(), QString::fromLatin1(row.key));
            EXPECT_EQ(item.SmallIcon(), QString::fromLatin1(row.icon));
            EXPECT_EQ(item.SubItems(6), QString::fromLatin1(row.spir));
            EXPECT_EQ(item.SubItems(11), QString::fromLatin1(row.ref));
            EXPECT_EQ(item.SubItems(13), QString::fromLatin1(row.order));
            EXPECT_EQ(item.SubItems(14), QString::fromLatin1(advice));
        }
    }

    ScriptedDialogs dialogs;
};

// X1 finds part 7 by its supplier key and S5 finds part 8 by its original key, while part 9 stays
// out. Part 8 is on no SPIR line and shows single spaces; part 5 is on one without a purchase
// order and shows empty text instead.
TEST_F(MatchSpareTest, ListsTheCatalogueRecordsSharingAKeyWithThePartItselfLast)
{
    mdiMatchSpare* window = mdiMatchSpare::open(1, 5, {1, 1, 0, 0});
    QApplication::processEvents();
    ui::ListView* list = window->SpareListView;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Match Spare parts"));
    expectRows(list, {{"A7/71", "SPAREPART", "2", "", "PO-2"},
                      {"A8/81", "SPAREPART", " ", " ", " "},
                      {"A5/51", "SPAREPART_ZWART", "1", "", ""}},
               "Y");
    EXPECT_EQ(list->Item(1).SubItems(3), QStringLiteral("Acme"));
    // The 4 is the MinimalStock given to part 7 in SetUp.
    EXPECT_EQ(list->Item(1).SubItems(15), QStringLiteral("4"));
    EXPECT_TRUE(window->cmdNoDubplicate->isVisibleTo(window));
    EXPECT_TRUE(window->cmdNoDubplicate->isEnabled());
}

// The selected first row belongs to another part, but the flag cleared is that of SPIR 1 and part
// 5, with which the window was opened. The selection must not decide which line changes.
TEST_F(MatchSpareTest, NoDuplicateClearsTheFlagOfTheWindowsOwnLineAndCloses)
{
    mdiMatchSpare* window = mdiMatchSpare::open(1, 5, {});
    QApplication::processEvents();
    window->SpareListView->setSelectedItem(window->SpareListView->Item(1));
    window->cmdNoDubplicate_Click();
    // The handler closes the window, so the pointer is not used from here on and the form is
    // looked up by name.
    QApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dubbele FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5")).toInt(), 0);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiMatchSpare")));
}

// With the original key NULL only S5 is left to search with. It finds part 8 and part 5's own
// record, but not part 7, which matched through X1 alone, so three rows become two.
TEST_F(MatchSpareTest, WithoutAnOriginalKeyTheSupplierKeySearchesBothKeyColumns)
{
    exec("UPDATE SparePart SET ManufactOrderNoClean = NULL WHERE SparePartID = 5");
    mdiMatchSpare* window = mdiMatchSpare::open(1, 5, {-1, -1, 0, 0});
    QApplication::processEvents();
    ui::ListView* list = window->SpareListView;
    // By supplier part number: part 8's original key S5, then the part's own record.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1).Key(), QStringLiteral("A8/81"));
    EXPECT_EQ(list->Item(2).Key(), QStringLiteral("A5/51"));
    EXPECT_EQ(list->Item(1).SubItems(14), QStringLiteral("N"));
    EXPECT_EQ(list->Item(1).SubItems(10), QString());
}

// There is one window at a time: a second open returns the same pointer and must replace its ids,
// rows, advice letter and button states together.
TEST_F(MatchSpareTest, MatchOnAnotherPartTurnsTheOpenWindowToThatPartsDuplicates)
{
    mdiMatchSpare* window = mdiMatchSpare::open(1, 5, {1, 1, 0, 0});
    QApplication::processEvents();
    ASSERT_EQ(window->SpareListView->Count(), 3);

    // Part 7 (keys Q7 and x1) of SPIR 2: part 5's catalogue record by its original key X1, then its own.
    EXPECT_EQ(mdiMatchSpare::open(2, 7, {-1, -1, 0, 0}), window);
    QApplication::processEvents();
    EXPECT_EQ(window->SpirID, 2);
    EXPECT_EQ(window->SparePartID, 7);
    ui::ListView* list = window->SpareListView;
    expectRows(list, {{"A5/51", "SPAREPART", "1", "", ""}, {"A7/71", "SPAREPART_ZWART", "2", "", "PO-2"}}, "N");
    EXPECT_EQ(list->Item(1).Text(), QStringLiteral("Seal"));
    EXPECT_EQ(list->Item(1).SubItems(2), QStringLiteral("S-5"));
    EXPECT_EQ(list->Item(1).SubItems(10), QStringLiteral("O5"));
    EXPECT_TRUE(window->cmdView->isEnabled());
    // The line of SPIR 2 was inserted without a duplicate flag, so there is nothing to clear yet.
    EXPECT_FALSE(window->cmdNoDubplicate->isEnabled());

    // No duplicate now works on the new part's line.
    exec("UPDATE SpirSpare SET Dubbele = -1 WHERE SPIRID = 2");
    // Calling the handler directly works although the button was disabled when the flag was still
    // unset.
    window->cmdNoDubplicate_Click();
    QApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dubbele FROM SpirSpare WHERE SPIRID = 2")).toInt(), 0);
    // The line the window showed before must keep its flag.
    EXPECT_NE(scalar(QStringLiteral("SELECT Dubbele FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5")).toInt(), 0);
}

TEST_F(MatchSpareTest, RequeryShowsARecordBoundToASpirWithItsLinesIconAndAnEmptyResultDisablesTheList)
{
    mdiMatchSpare* window = mdiMatchSpare::open(2, 7, {});
    QApplication::processEvents();
    // Requery takes a condition with a placeholder and the values to bind to it, and replaces the
    // key search of the window.
    window->Requery({QStringLiteral("SpareSuppl.SpareSupplID = ?"), {50}});
    ui::ListView* list = window->SpareListView;
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1).Key(), QStringLiteral("A5/50"));
    EXPECT_EQ(list->Item(1).SmallIcon(), QStringLiteral("SPAREPART_RECEIVED_DUPLICATE"));
    EXPECT_EQ(list->Item(1).SubItems(6), QStringLiteral("1"));
    EXPECT_TRUE(list->isEnabled());

    // No supplier record has id 999. The earlier row must go, and the list and its buttons must be
    // switched off.
    window->Requery({QStringLiteral("SpareSuppl.SpareSupplID = ?"), {999}});
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->isEnabled());
    for (QPushButton* b : {window->cmdView, window->cmdReplace, window->cmdNoDubplicate})
        EXPECT_FALSE(b->isEnabled());
}

TEST(SetAdviceCellTest, WritesTheLetterIntoTheLastItemOfAList)
{
    ui::ListView list;
    for (int c = 0; c < 3; ++c)
        list.AddColumn(QStringLiteral("c"));
    list.AddItem(QStringLiteral("a"), QStringLiteral("first"));
    list.AddItem(QStringLiteral("b"), QStringLiteral("last"));
    // The flag matters for state 2, where true gives N and false gives a dash; states 1 and 3 are
    // tried with false and give Y and R.
    const struct {
        int state;
        bool flag;
        const char* letter;
    } cases[] = {{1, false, "Y"}, {3, false, "R"}, {2, true, "N"}, {2, false, "-"}};
    for (const auto& c : cases) {
        SetAdviceCell(c.state, &list, 2, c.flag);
        EXPECT_EQ(list.Item(2).SubItems(2), QString::fromLatin1(c.letter));
        // The first item stays empty through all cases, so a caller has to add its row before
        // writing the letter.
        EXPECT_EQ(list.Item(1).SubItems(2), QString());
    }
}

} // namespace
} // namespace quorvel::test
