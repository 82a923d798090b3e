#include "platform/ui/ListView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/RowCommands.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using quorvel::runtime::Error;
using quorvel::ui::ListItem;
using quorvel::ui::ListView;
using quorvel::ui::RowCommands;

namespace {

// A search list: part number, description, a hidden id column.
struct SearchList {
    ListView list;
    SearchList()
    {
        list.AddColumn(QStringLiteral("Part number"), 1635);
        list.AddColumn(QStringLiteral("Description"), 1890);
        list.AddColumn(QStringLiteral("SparepartID"), 0);
        const char* rows[][3] = {{"P-10", "valve", "3"}, {"p-2", "Bolt", "1"}, {"P-1", "nut", "2"}};
        for (const auto& row : rows) {
            ListItem item = list.AddItem(QStringLiteral("A") + QString::fromUtf8(row[2]), QString::fromUtf8(row[0]));
            item.setSubItems(1, QString::fromUtf8(row[1]));
            item.setSubItems(2, QString::fromUtf8(row[2]));
        }
        list.resize(400, 200);
        list.show();
        QApplication::setActiveWindow(&list);
    }
    // The click events the list raises, in order.
    QStringList events;
    void recordEvents()
    {
        QObject::connect(&list, &ListView::ItemClick,
                         [this](const ListItem& item) { events << QStringLiteral("ItemClick ") + item.Key(); });
        QObject::connect(&list, &ListView::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&list, &ListView::DblClick, [this] { events << QStringLiteral("DblClick"); });
        QObject::connect(&list, &ListView::ColumnClick,
                         [this](int index) { events << QStringLiteral("Column %1").arg(index); });
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 1; i <= list.Count(); ++i)
            texts << list.Item(i).SubItems(c);
        return texts;
    }
};

// A window with a box above a list of three rows, shown and active, that records the list's ItemClick (the row's key)
// and Click.
struct BoxAndList {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    ListView* list = new ListView(&window);
    QStringList events;
    BoxAndList()
    {
        box->setGeometry(5, 5, 200, 24);
        list->setGeometry(5, 40, 300, 150);
        list->AddColumn(QStringLiteral("Part number"), 1635);
        fill(3);
        QObject::connect(list, &ListView::ItemClick, [this](const ListItem& item) { events << item.Key(); });
        QObject::connect(list, &ListView::Click, [this] { events << QStringLiteral("Click"); });
        window.resize(320, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The list filled again with rows P-1 to P-rows, keyed A1 to A<rows>.
    void fill(int rows)
    {
        list->Clear();
        for (int i = 1; i <= rows; ++i)
            list->AddItem(QStringLiteral("A%1").arg(i), QStringLiteral("P-%1").arg(i));
    }
    QWindow* keys() const { return window.windowHandle(); }
    QString chosen() const
    {
        const ListItem item = list->SelectedItem();
        return item ? item.Key() : QString();
    }
    // A click into the box above the list, then Tab.
    void tabIn()
    {
        QTest::mouseClick(keys(), Qt::LeftButton, {}, box->geometry().center());
        QTest::keyClick(keys(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list);
    }
    // A left click at a point of the list's viewport, delivered to the window.
    void clickAt(QPoint point)
    {
        QTest::mouseClick(keys(), Qt::LeftButton, {}, list->viewport()->mapTo(&window, point));
    }
};

} // namespace

TEST(ListView, ColumnsInTwipsWithHiddenIdColumns)
{
    SearchList s;
    EXPECT_EQ(s.list.ColumnCount(), 3);
    EXPECT_EQ(s.list.ColWidth(1), 1890);
    EXPECT_TRUE(s.list.isColumnHidden(2));
    EXPECT_EQ(s.list.columnWidth(1), 126);
    EXPECT_EQ(s.list.FindKey(QStringLiteral("A1")).SubItems(2), QStringLiteral("1"));
    EXPECT_EQ(s.list.Item(3).Text(), QStringLiteral("P-1"));
    EXPECT_THROW(s.list.Item(4), Error);
    EXPECT_THROW(s.list.AddItem(QStringLiteral("A1"), QStringLiteral("again")), Error);
    s.list.ClearColumns();
    s.list.Clear();
    EXPECT_EQ(s.list.ColumnCount(), 0);
    EXPECT_EQ(s.list.Count(), 0);
    EXPECT_FALSE(s.list.FindKey(QStringLiteral("A1")));
}

TEST(ListView, SortsOnAColumnWithoutRegardToCaseAndRenumbersItems)
{
    SearchList s;
    s.list.setSortKey(1);
    s.list.setSorted(true);
    EXPECT_EQ(s.column(1), QStringList({"Bolt", "nut", "valve"}));
    EXPECT_EQ(s.list.FindKey(QStringLiteral("A3")).Index(), 3);
    s.list.setSortKey(0);
    EXPECT_EQ(s.column(0), QStringList({"P-1", "P-10", "p-2"}));
    // An item added while sorted takes its place once its texts are set.
    ListItem added = s.list.AddItem(QStringLiteral("A4"), QStringLiteral("P-0"));
    added.setSubItems(1, QStringLiteral("axle"));
    EXPECT_EQ(s.column(0), QStringList({"P-0", "P-1", "P-10", "p-2"}));
    s.list.setSortOrder(1);
    EXPECT_EQ(s.list.Item(1).Text(), QStringLiteral("p-2"));
}

TEST(ListView, ClicksAndSelection)
{
    SearchList s;
    s.recordEvents();
    QStringList& events = s.events;
    s.list.setSelectedItem(s.list.Item(2));
    EXPECT_EQ(s.list.SelectedItem().Key(), QStringLiteral("A1"));
    EXPECT_TRUE(events.isEmpty());

    const QPoint third = s.list.visualItemRect(s.list.Item(3).item()).center();
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(s.list.SelectedItem().Key(), QStringLiteral("A2"));
    const QPoint heading(s.list.header()->sectionViewportPosition(1) + 5, s.list.header()->height() / 2);
    QTest::mouseClick(s.list.header()->viewport(), Qt::LeftButton, {}, heading);
    EXPECT_EQ(events, QStringList({"ItemClick A2", "Click", "Column 2"}));
}

// Once a row is chosen, no click or key leaves the list without it: a click, double click or press beside the
// rows, Ctrl+Space, a Ctrl click on the row, Escape, Enter and Tab keep it selected, highlighted and current. A click
// anywhere in the list is a Click; only a click that pressed and released on a row is an ItemClick, and only a double
// click on a row a DblClick.
TEST(ListView, ClicksBesideTheRowsAndCtrlKeysKeepTheSelectedRow)
{
    SearchList s;
    s.recordEvents();
    QStringList& events = s.events;
    const QPoint below(20, s.list.viewport()->height() - 5);
    ASSERT_EQ(s.list.itemAt(below), nullptr);
    // Delivered through the window, where the user aims: a point of the viewport.
    QWindow* window = s.list.windowHandle();
    const auto at = [&](QPoint point) { return s.list.viewport()->mapTo(&s.list, point); };
    const auto middleOf = [&](int index) { return s.list.visualItemRect(s.list.Item(index).item()).center(); };
    const auto selectedKey = [&] {
        const ListItem selected = s.list.SelectedItem();
        return selected ? selected.Key() : QString();
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList events;
    } cases[] = {
        {"click below the last row", [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(below)); }, {"Click"}},
        {"double click below the last row",
         [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, at(below)); },
         {"Click"}},
        {"press below, release on a row",
         [&] {
             QTest::mousePress(window, Qt::LeftButton, {}, at(below));
             QTest::mouseMove(window, at(middleOf(3)));
             QTest::mouseRelease(window, Qt::LeftButton, {}, at(middleOf(3)));
         },
         {"Click"}},
        {"Ctrl+Space", [&] { key(Qt::Key_Space, Qt::ControlModifier); }, {}},
        {"Ctrl+Shift+Space", [&] { key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier); }, {}},
        {"Escape", [&] { key(Qt::Key_Escape, {}); }, {}},
        {"Enter", [&] { key(Qt::Key_Return, {}); }, {}},
        {"Tab", [&] { key(Qt::Key_Tab, {}); }, {}},
        {"Ctrl click on the selected row",
         [&] { QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, at(middleOf(2))); },
         {"ItemClick A1", "Click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(window, Qt::LeftButton, {}, at(middleOf(2)));
        ASSERT_EQ(selectedKey(), QStringLiteral("A1"));
        events.clear();
        c.act();
        EXPECT_EQ(selectedKey(), QStringLiteral("A1"));
        EXPECT_TRUE(s.list.Item(2).Selected());
        EXPECT_EQ(s.list.currentItem(), s.list.Item(2).item());
        EXPECT_EQ(s.list.selectedItems().size(), 1);
        EXPECT_EQ(events, c.events);
    }
    // A click and a double click on another row still choose it.
    events.clear();
    QTest::mouseDClick(window, Qt::LeftButton, {}, at(middleOf(3)));
    EXPECT_EQ(s.list.SelectedItem().Key(), QStringLiteral("A2"));
    EXPECT_EQ(events, QStringList({"ItemClick A2", "Click", "DblClick"}));
}

// An item that is not there (nothing selected, an empty key) is an object not set, whatever is asked of it.
TEST(ListView, NoItemIsAnObjectNotSet)
{
    SearchList s;
    // The list took the focus with its window, which chose its first row.
    s.list.setSelectedItem(ListItem());
    const ListItem none = s.list.SelectedItem();
    ASSERT_FALSE(none);
    const std::function<void()> cases[] = {
        [&] { none.Key(); },
        [&] { none.Text(); },
        [&] { none.SubItems(2); },
        [&] { none.Index(); },
        [&] { none.Selected(); },
        [&] { none.Checked(); },
        [&] { none.SmallIcon(); },
        [&] { ListItem(none).setSelected(true); },
        [&] { ListItem(none).setSubItems(1, QStringLiteral("x")); },
        [&] { ListItem(none).EnsureVisible(); },
        [&] { s.list.FindKey(QStringLiteral("A9")).Index(); },
    };
    for (const auto& call : cases) {
        try {
            call();
            ADD_FAILURE() << "no error 91";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 91);
        }
    }
    EXPECT_EQ(s.list.Count(), 3);
}

// In a list with check boxes Space ticks or clears the box of the row chosen, wherever in the row the user
// clicked; Ctrl+Space leaves the box as it is.
TEST(ListView, SpaceTicksTheBoxOfTheChosenRow)
{
    SearchList s;
    s.list.setCheckboxes(true);
    QStringList checks;
    QObject::connect(&s.list, &ListView::ItemCheck, [&](const ListItem& item) {
        checks << item.Key() + (item.Checked() ? QStringLiteral(" ticked") : QStringLiteral(" cleared"));
    });
    const QRect row = s.list.visualItemRect(s.list.Item(2).item());
    const QPoint description(s.list.header()->sectionViewportPosition(1) + 10, row.center().y());
    QTest::mouseClick(s.list.windowHandle(), Qt::LeftButton, {}, s.list.viewport()->mapTo(&s.list, description));
    ASSERT_EQ(s.list.SelectedItem().Key(), QStringLiteral("A1"));
    const auto space = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, modifiers);
    };
    space({});
    EXPECT_TRUE(s.list.Item(2).Checked());
    space(Qt::ControlModifier);
    EXPECT_TRUE(s.list.Item(2).Checked());
    space({});
    EXPECT_FALSE(s.list.Item(2).Checked());
    EXPECT_EQ(checks, QStringList({"A1 ticked", "A1 cleared"}));
    EXPECT_EQ(s.list.SelectedItem().Key(), QStringLiteral("A1"));
    EXPECT_FALSE(s.list.Item(1).Checked());
}

TEST(ListView, MultiSelectIsWalkedInListOrderAndCheckBoxes)
{
    SearchList s;
    s.list.setMultiSelect(true);
    s.list.Item(3).setSelected(true);
    s.list.Item(1).setSelected(true);
    QStringList selected;
    for (int i = 1; i <= s.list.Count(); ++i)
        if (s.list.Item(i).Selected())
            selected << s.list.Item(i).Key();
    EXPECT_EQ(selected, QStringList({"A3", "A2"}));

    s.list.setCheckboxes(true);
    int checks = 0;
    QObject::connect(&s.list, &ListView::ItemCheck, [&](const ListItem&) { ++checks; });
    s.list.Item(2).setChecked(true);
    EXPECT_TRUE(s.list.Item(2).Checked());
    EXPECT_FALSE(s.list.Item(1).Checked());
    EXPECT_EQ(checks, 0);
}

// The row the keyboard makes current is the chosen row, each new choice an ItemClick and a Click: Tab into a list
// with no row chosen chooses its first row, the arrows, Home and End (with Ctrl too) choose the row they move to,
// and Down on a list of one row keeps it chosen. Back in the list with Shift+Tab the row chosen stays. With check
// boxes, Space after Tab ticks the first row. A list of several rows at a time selects only what the user selects,
// a key that selects being a Click as a click is.
TEST(ListView, TheRowTheKeyboardMakesCurrentIsChosen)
{
    BoxAndList w;
    ListView* list = w.list;
    QWindow* keys = w.keys();
    QStringList& events = w.events;

    w.tabIn();
    EXPECT_EQ(w.chosen(), "A1");
    EXPECT_EQ(events, QStringList({"A1", "Click"}));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* chosen;
        bool anew; // another row than before
    } moves[] = {
        {Qt::Key_Down, {}, "A2", true},  {Qt::Key_Down, Qt::ControlModifier, "A3", true},
        {Qt::Key_Home, {}, "A1", true},  {Qt::Key_End, Qt::ControlModifier, "A3", true},
        {Qt::Key_Down, {}, "A3", false},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.chosen);
        events.clear();
        QTest::keyClick(keys, m.key, m.modifiers);
        EXPECT_EQ(w.chosen(), m.chosen);
        EXPECT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->currentItem(), list->SelectedItem().item());
        EXPECT_EQ(events, m.anew ? QStringList({m.chosen, "Click"}) : QStringList());
    }
    events.clear();
    QTest::keyClick(keys, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), w.box);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_EQ(w.chosen(), "A3");
    EXPECT_TRUE(events.isEmpty());

    w.fill(1);
    events.clear();
    w.tabIn();
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(w.chosen(), "A1");
    EXPECT_EQ(events, QStringList({"A1", "Click"}));

    w.fill(3);
    list->setCheckboxes(true);
    w.tabIn();
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_TRUE(list->Item(1).Checked());
    EXPECT_FALSE(list->Item(2).Checked());

    // A list of several rows at a time: Tab chooses nothing; Space and Shift+Down select as clicks do.
    w.fill(3);
    list->setCheckboxes(false);
    list->setMultiSelect(true);
    events.clear();
    w.tabIn();
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(events.isEmpty());
    QTest::keyClick(keys, Qt::Key_Space);
    QTest::keyClick(keys, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(list->Item(1).Selected() && list->Item(2).Selected() && !list->Item(3).Selected());
    EXPECT_EQ(events, QStringList({"A1", "Click", "A2", "Click"}));
}

// A refill leaves no row chosen, and only the user chooses one again: a click on a row, a key that moves through the
// list or types a letter, Tab into it. A modifier pressed alone, a key held with Alt, Escape, the focus coming back
// from a popup or from another window, and a click into the empty area choose nothing and raise no Click, also where
// the list has made a row current (its first, as the focus came back).
TEST(ListView, OnlyTheUserChoosesARowAfterARefill)
{
    BoxAndList w;
    QWindow* keys = w.keys();
    const auto alone = [keys](Qt::Key modifier, Qt::KeyboardModifier held) {
        QTest::sendKeyEvent(QTest::Press, keys, modifier, QString(), held);
        QTest::sendKeyEvent(QTest::Release, keys, modifier, QString(), {});
    };
    const auto rowMiddle = [&](int index) { return w.list->visualItemRect(w.list->Item(index).item()).center(); };
    const auto anotherWindowAndBack = [&] {
        QWidget other;
        other.resize(100, 100);
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&w.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* afterRefill; // the row chosen; "" none
        const char* withCurrent; // after the refill and the focus back, the first row current; nullptr: not tried
    };
    const Case cases[] = {
        {"Alt alone", [&] { alone(Qt::Key_Alt, Qt::AltModifier); }, "", ""},
        {"Shift alone", [&] { alone(Qt::Key_Shift, Qt::ShiftModifier); }, "", ""},
        {"Ctrl alone", [&] { alone(Qt::Key_Control, Qt::ControlModifier); }, "", ""},
        {"Alt+L", [&] { QTest::keyClick(keys, Qt::Key_L, Qt::AltModifier); }, "", ""},
        {"Escape", [&] { QTest::keyClick(keys, Qt::Key_Escape); }, "", ""},
        {"a popup opened and closed",
         [&] {
             QMenu menu(&w.window);
             menu.addAction(QStringLiteral("Item"));
             menu.popup(w.window.mapToGlobal(QPoint(20, 20)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
             QTest::keyClick(menu.windowHandle(), Qt::Key_Escape);
             ASSERT_FALSE(menu.isVisible());
         },
         "", ""},
        {"another window and back", anotherWindowAndBack, "", ""},
        {"a click into the empty area", [&] { w.clickAt(QPoint(20, w.list->viewport()->height() - 5)); }, "", ""},
        {"Down", [&] { QTest::keyClick(keys, Qt::Key_Down); }, "A1", "A2"},
        {"End", [&] { QTest::keyClick(keys, Qt::Key_End); }, "A1", "A3"},
        {"a letter", [&] { QTest::keyClick(keys, Qt::Key_P); }, "A1", nullptr},
        {"Shift+Tab, Tab",
         [&] {
             QTest::keyClick(keys, Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(keys, Qt::Key_Tab);
         },
         "A1", "A1"},
        {"a click on a row", [&] { w.clickAt(rowMiddle(2)); }, "A2", "A2"},
    };
    const struct {
        const char* name;
        std::function<void()> unchoose;
        const char* Case::*chosen;
    } starts[] = {{"a refill", [&] { w.fill(3); }, &Case::afterRefill},
                  {"a refill, the focus back",
                   [&] {
                       w.fill(3);
                       anotherWindowAndBack();
                       ASSERT_EQ(w.list->currentItem(), w.list->Item(1).item());
                   },
                   &Case::withCurrent}};
    for (const auto& start : starts) {
        for (const Case& c : cases) {
            const char* expected = c.*start.chosen;
            if (!expected)
                continue;
            SCOPED_TRACE(std::string(start.name) + ", " + c.name);
            w.fill(3);
            w.tabIn();
            ASSERT_EQ(w.chosen(), QStringLiteral("A1"));
            start.unchoose();
            ASSERT_EQ(w.chosen(), QString());
            w.events.clear();
            c.act();
            ASSERT_EQ(QApplication::focusWidget(), w.list);
            const QString chosen = QString::fromLatin1(expected);
            EXPECT_EQ(w.chosen(), chosen);
            EXPECT_EQ(w.list->selectedItems().size(), chosen.isEmpty() ? 0 : 1);
            EXPECT_EQ(w.events, chosen.isEmpty() ? QStringList() : QStringList({chosen, QStringLiteral("Click")}));
        }
    }
}

// A button that acts on the chosen row (Edit, Delete; not New) is enabled only while its window enables it and a row
// is chosen. What the window enabled waits for a row: after a refill the buttons come back with the user's next choice
// or with the row the program selects again; a click beside the rows enables nothing.
TEST(RowCommands, EnabledOnlyWhileTheWindowEnablesThemAndARowIsChosen)
{
    BoxAndList w;
    auto* edit = new QPushButton(QStringLiteral("Edit"), &w.window);
    auto* remove = new QPushButton(QStringLiteral("Delete"), &w.window);
    auto* add = new QPushButton(QStringLiteral("New"), &w.window);
    auto* commands = new RowCommands(w.list, {edit, remove});
    const auto enabled = [&] {
        QString buttons;
        if (edit->isEnabled())
            buttons += QLatin1Char('E');
        if (remove->isEnabled())
            buttons += QLatin1Char('D');
        return buttons;
    };
    const auto rowMiddle = [&](int index) { return w.list->visualItemRect(w.list->Item(index).item()).center(); };
    EXPECT_EQ(enabled(), QString());
    EXPECT_TRUE(commands->isEnabled(edit));

    w.clickAt(rowMiddle(2));
    EXPECT_EQ(enabled(), QStringLiteral("ED"));
    commands->setEnabled(remove, false);
    EXPECT_EQ(enabled(), QStringLiteral("E"));
    commands->setEnabled(remove, true);

    w.fill(3);
    EXPECT_EQ(enabled(), QString());
    w.clickAt(QPoint(20, w.list->viewport()->height() - 5));
    EXPECT_EQ(enabled(), QString());
    w.list->setSelectedItem(w.list->Item(3));
    EXPECT_EQ(enabled(), QStringLiteral("ED"));
    w.list->setSelectedItem(ListItem());
    EXPECT_EQ(enabled(), QString());
    commands->setEnabled({edit, remove}, false);
    w.clickAt(rowMiddle(1));
    EXPECT_EQ(enabled(), QString());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_THROW(commands->setEnabled(add, true), std::logic_error);

    // A list of several rows at a time has a row chosen while one is selected.
    w.list->setMultiSelect(true);
    commands->setEnabled({edit, remove}, true);
    EXPECT_EQ(enabled(), QStringLiteral("ED"));
    QTest::mouseClick(w.keys(), Qt::LeftButton, Qt::ControlModifier,
                      w.list->viewport()->mapTo(&w.window, rowMiddle(1)));
    EXPECT_TRUE(w.list->selectedItems().isEmpty());
    EXPECT_EQ(enabled(), QString());
}
