/*
 * Checks how a combo box, editable or pick-only, changes its selection, text and item data, and
 * which signals go with it. Most tests fill it with the same three items, then act from code or by
 * keys and compare what the handlers counted. Where a handler is connected decides what it counts:
 * before filling in the first test, to show that filling raises no Click, and later in others.
 */
#include "platform/ui/ComboBox.h"
#include "platform/runtime/Error.h"

#include <QTest>
#include <gtest/gtest.h>

using quorvel::runtime::Error;
using quorvel::ui::ComboBox;

namespace {

// NewIndex tells where the last AddItem put its item, so the data must be set before the next one
// is added. The largest 32-bit integer and a negative number show that values are kept whole.
void fill(ComboBox& combo)
{
    combo.AddItem(QStringLiteral("Alpha"));
    combo.setItemData(combo.NewIndex(), 10);
    combo.AddItem(QStringLiteral("Beta"));
    combo.setItemData(combo.NewIndex(), 2147483647);
    combo.AddItem(QStringLiteral("Gamma"));
    combo.setItemData(combo.NewIndex(), -5);
}

} // namespace

TEST(ComboBox, AddingItemsSelectsNothingAndKeepsItemData)
{
    for (ComboBox::Style style : {ComboBox::Dropdown, ComboBox::DropdownList}) {
        ComboBox combo(nullptr, style);
        int clicks = 0;
        QObject::connect(&combo, &ComboBox::Click, [&] { ++clicks; });
        fill(combo);
        EXPECT_EQ(combo.ListIndex(), -1);
        EXPECT_EQ(combo.Text(), QString());
        EXPECT_EQ(combo.ListCount(), 3);
        EXPECT_EQ(combo.ItemData(1), 2147483647);
        EXPECT_EQ(combo.ItemData(2), -5);
        combo.AddItem(QStringLiteral("First"), 0);
        EXPECT_EQ(combo.NewIndex(), 0);
        // The insertion at 0 moves Alpha from 0 to 1, and its 10 moves with it.
        EXPECT_EQ(combo.ItemData(1), 10);
        EXPECT_EQ(clicks, 0);
        EXPECT_THROW(combo.ItemData(9), Error);
    }
}

TEST(ComboBox, SelectingFromCodeFiresClick)
{
    ComboBox combo(nullptr, ComboBox::DropdownList);
    fill(combo);
    QStringList seen;
    // Reading the text inside the handler shows that the new selection is already in place when
    // Click fires.
    QObject::connect(&combo, &ComboBox::Click, [&] { seen << combo.Text(); });
    combo.setListIndex(1);
    combo.setText(QStringLiteral("gamma")); // a pick-only list finds its item without regard to case
    EXPECT_EQ(seen, QStringList({QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_THROW(combo.setText(QStringLiteral("Delta")), Error);
    combo.setListIndex(-1);
    EXPECT_EQ(combo.Text(), QString());
    // Neither the refused text nor clearing the selection with -1 raised a Click.
    EXPECT_EQ(seen.size(), 2);
}

TEST(ComboBox, EditableTextFiresChangeAndMatchesItems)
{
    ComboBox combo;
    fill(combo);
    int changes = 0, clicks = 0;
    QObject::connect(&combo, &ComboBox::Change, [&] { ++changes; });
    QObject::connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    combo.setText(QStringLiteral("Beta"));
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.setText(QStringLiteral("free text"));
    combo.setText(QStringLiteral("free text")); // the same text again is no change
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), QStringLiteral("free text"));
    // "Beta" and the first "free text" make 2. A text that matches an item selects it, yet this
    // counts as Change and not as Click.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clicks, 0);

    combo.show();
    combo.setFocus();
    // The caret is put at the end, so the typed character is appended.
    combo.setSelStart(combo.Text().size());
    QTest::keyClicks(&combo, QStringLiteral("!"));
    EXPECT_EQ(combo.Text(), QStringLiteral("free text!"));
    EXPECT_EQ(changes, 3);
}

TEST(ComboBox, LengthLimitInKeyDownKeepsTheText)
{
    // The contact combo's rule: a key that goes down while the text is at its limit is cancelled.
    ComboBox combo;
    combo.show();
    combo.setFocus();
    QObject::connect(&combo, &ComboBox::KeyDown, [&](int& code, int) {
        // KeyDown comes before the character is inserted: the keys 1 to 5 find 0 to 4 characters
        // and pass, while 6 finds 5 and is cancelled by the code 0.
        if (combo.Text().size() >= 5) {
            code = 0;
            combo.setText(combo.Text().left(5));
            combo.setSelStart(5);
        }
    });
    QTest::keyClicks(&combo, QStringLiteral("1234567"));
    EXPECT_EQ(combo.Text(), QStringLiteral("12345"));
}

TEST(ComboBox, LockedListKeepsItsSelection)
{
    ComboBox combo(nullptr, ComboBox::DropdownList);
    fill(combo);
    combo.setListIndex(0);
    combo.setLocked(true);
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), 0);
    combo.setLocked(false);
    // Connected only now, so just the second Down is counted. That it moves the selection proves
    // the first was stopped by the lock.
    int clicks = 0;
    QObject::connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}
