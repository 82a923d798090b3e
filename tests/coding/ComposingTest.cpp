// Composing descriptions and BoM titles from a table of rows, records and options.
#include "coding/Composing.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The key and the shown number are both the position counted from 1, so a record keyed "2"
// addresses texts[1].
QList<DescriptionRow> spareRows(const QStringList& texts)
{
    QList<DescriptionRow> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.append({QString::number(i + 1), QString::number(i + 1), texts[i]});
    return rows;
}

QStringList texts(const QList<DescriptionRow>& rows)
{
    QStringList result;
    for (const DescriptionRow& row : rows)
        result << row.text;
    return result;
}

// Plays one button press. BeginPress has to come before the composing and EndPress after it, and
// rows and state are passed by reference so that a later call continues from what the earlier
// presses left.
QString press(QList<DescriptionRow>& rows, const QList<PressRecord>& records, SparePress kind, ComposingState& state,
              bool capitals = false)
{
    BeginPress(state, kind == SparePress::SubSupplier);
    const QString message = ComposeSparePress(rows, records, kind, capitals, state);
    EndPress(state);
    return message;
}

TEST(ComposeSparePress, TheFamilyAppendsAndTheManufacturerSkipsListedItems)
{
    // Item 1: PUMP SEAL, part number AB-12 of manufacturer XYZ, supplier number 778. Item 2: VALVE,
    // no part number, supplier number 912.
    QList<DescriptionRow> rows = spareRows({"old text", ""});
    ComposingState state;
    // With no press counted yet, the value replaces "old text" instead of being appended to it.
    EXPECT_EQ(press(rows, {{"1", "pump seal", ""}, {"2", "VALVE", ""}}, SparePress::Description, state, true), "");
    EXPECT_EQ(texts(rows), QStringList({"PUMP SEAL", "VALVE"}));
    // Item 2 has an empty value, so it gains nothing, not even a comma.
    EXPECT_EQ(press(rows, {{"1", "AB-12,XYZ", "AB-12"}, {"2", "", ""}}, SparePress::SubSupplier, state), "");
    EXPECT_EQ(texts(rows), QStringList({"PUMP SEAL,AB-12,XYZ", "VALVE"}));
    // Item 1 took a part number in the sub-supplier press, so 778 is passed over; item 2 had none
    // there and takes 912.
    EXPECT_EQ(press(rows, {{"1", "778", "778"}, {"2", "912", "912"}}, SparePress::Manufacturer, state), "");
    EXPECT_EQ(texts(rows), QStringList({"PUMP SEAL,AB-12,XYZ", "VALVE,912"}));
    EXPECT_EQ(state.pressCount, 3);
}

TEST(ComposeSparePress, OverlongItemsRefuseThePressWithTheirNumbersInOrder)
{
    const QString long95(95, 'x');
    QList<DescriptionRow> rows = spareRows({"a", "b", "c"});
    ComposingState state;
    EXPECT_EQ(press(rows, {{"3", "", ""}, {"1", "", ""}, {"2", "", ""}}, SparePress::Description, state), "");
    EXPECT_EQ(texts(rows), QStringList({"", "", ""})); // a first press replaces, also with nothing
    // 95 characters leave room for a comma and four more: "12" gives 98 and fits, "123456" gives
    // 102 and does not.
    rows[0].text = rows[2].text = long95;
    rows[1].text = QString(100, 'y');
    // A later press tests row text + "," + value; a row at 100 characters fails even with nothing to add.
    EXPECT_EQ(press(rows, {{"3", "123456", ""}, {"2", "", ""}, {"1", "12", ""}}, SparePress::Description, state),
              "Items 2, 3 are larger than 100 characters.");
    // The refusal covers the whole press: row 1 would have fitted, but it is left unchanged too.
    EXPECT_EQ(texts(rows), QStringList({long95, QString(100, 'y'), long95}));
    EXPECT_TRUE(state.overlongShown);
    // The next press counts anew: only its own item; two of a sub-supplier press have a colon.
    EXPECT_EQ(press(rows, {{"2", "", ""}, {"3", "1", ""}}, SparePress::SubSupplier, state),
              "Item 2 is larger than 100 characters.");
    EXPECT_EQ(press(rows, {{"2", "", ""}, {"3", "1234567", ""}}, SparePress::SubSupplier, state),
              "Items: 2, 3 are larger than 100 characters.");
    // With row 2 shortened nothing is too long, so the press goes through and the overlong flag is
    // cleared again.
    rows[1].text = "short";
    EXPECT_EQ(press(rows, {{"2", "", ""}, {"1", "", ""}}, SparePress::Description, state), "");
    EXPECT_EQ(texts(rows)[1], "short");
    EXPECT_FALSE(state.overlongShown);
}

TEST(ComposeSparePress, HundredOverlongItemsGiveTheSummaryMessage)
{
    // 99 items are still listed one by one; 100 is the first count that gets the summary instead.
    for (int count : {99, 100}) {
        QStringList initial;
        QList<PressRecord> records;
        for (int i = 1; i <= count; ++i) {
            initial << QString(100, 'z');
            records.append({QString::number(i), "v", ""});
        }
        QList<DescriptionRow> rows = spareRows(initial);
        ComposingState state;
        // Counts as a later press. A first press would replace the long texts with "v", and
        // nothing would be too long.
        state.pressCount = 1;
        const QString message = press(rows, records, SparePress::Description, state);
        if (count == 100)
            EXPECT_EQ(message, "There are more than 100 fields with more than 100 characters!");
        else
            EXPECT_TRUE(message.startsWith("Items 1, 2, 3,") && message.endsWith(", 99 are larger than 100 characters."));
    }
}

TEST(AppendEquipmentField, BlankTitlesTakeTheValueAloneAndOverlongRowsAreNamedByNumber)
{
    // The first field matches the record and the second is the label; the message takes only the
    // label's number, so "2SE" is named as 2.
    QList<DescriptionRow> rows = {{"10", "1EQ", ""}, {"12", "2SE", QString(95, 'p')}, {"13", "3SS", "  "}};
    ComposingState state;
    EXPECT_EQ(AppendEquipmentField(rows, {{"10", "pmp", ""}, {"12", "123456", ""}, {"13", "x", ""}}, true, state),
              "Item '2' is larger than 100 characters.");
    // Item 1 would have fitted, but one overlong title refuses the press for all rows.
    EXPECT_EQ(rows[0].text, "");
    rows[2].text = QString(100, 'q');
    EXPECT_EQ(AppendEquipmentField(rows, {{"13", "", ""}, {"12", "123456", ""}}, false, state),
              "Items '2, 3' are larger than 100 characters.");
    rows[1].text = "Pump";
    rows[2].text = "";
    // A blank title takes no comma, so exactly 100 characters still fit in row 3. Capitals apply
    // to the added value alone: "Pump" keeps its small letters while "a1" becomes "A1".
    EXPECT_EQ(AppendEquipmentField(rows, {{"10", "pmp", ""}, {"12", "a1", ""}, {"13", QString(100, 'v'), ""}}, true,
                                   state),
              "");
    EXPECT_EQ(texts(rows), QStringList({"PMP", "Pump,A1", QString(100, 'V')}));
    EXPECT_FALSE(state.overlongShown);
}

} // namespace
