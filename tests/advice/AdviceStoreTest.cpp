/*
 * Runs the advice screen's database functions on a small stored SPIR, without opening the screen:
 * the readiness check, the reads that fill the tree, the totals and the stocking grid, and the two
 * saves. AdviceStore is an alias of the shared fixture, so the tests are grouped under that name
 * while using its rows and helpers. Within a test the updates add up, so later expectations rest
 * on the rows the earlier statements left and the statements can't be reordered freely. Part 5 is
 * used on equipment 10 and 12 (seal10, seal12) and part 6 on equipment 11 (bearing11). Saves are
 * judged by reading the tables back as well as by their return value.
 */
#include "advice/AdviceStore.h"
#include "advice/AdviceFixture.h"
#include "platform/db/Error.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"

using namespace quorvel;
using test::AdviceFixture;

using AdviceStore = AdviceFixture;

TEST_F(AdviceStore, SpirReadinessRefusesIncompleteEquipmentAndParts)
{
    // The unchanged rows must pass first, so that a later refusal can only come from the updates
    // made here.
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::Ready);

    // Units "0" with an order reference, or an empty reference with units, pass; both together refuse.
    exec("UPDATE SPIREQUIP SET NumberUnits = 0 WHERE SPIREQUIPID = 11");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::Ready);
    exec("UPDATE SPIREQUIP SET NumberUnits = 2, EquipOrderRef = '' WHERE SPIREQUIPID = 11");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::Ready);
    exec("UPDATE SPIREQUIP SET NumberUnits = 0 WHERE SPIREQUIPID = 11");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::EquipmentIncomplete);
    // Two units let equipment 11 pass again even though its order reference stays empty; without
    // this the results below could come from the equipment instead of the parts.
    exec("UPDATE SPIREQUIP SET NumberUnits = 2 WHERE SPIREQUIPID = 11");

    // A price or a delivery time missing in a SPIR supplier record refuses; a line linked to no record
    // takes no part in the check.
    exec("UPDATE SpareSuppl SET SupplDelivTime = NULL WHERE SpareSupplID = 60");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::PartIncomplete);
    // Record 60 still lacks its delivery time. The SPIR is ready again only because part 6's line
    // now points at 999, which has no record.
    exec("UPDATE SpirSpare SET SupplierID = 999 WHERE SparePartID = 6");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::Ready);
    exec("UPDATE SpareSuppl SET SupplPrice = NULL WHERE SpareSupplID = 50");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::PartIncomplete);

    // With no lines left the SPIR gets a result of its own instead of Ready, and the price missing
    // in record 50 no longer matters.
    exec("DELETE FROM SpirSpare");
    EXPECT_EQ(CheckSpirReadiness(database(), 1), SpirReadiness::NoSpareParts);
    EXPECT_EQ(SpirReadinessMessage(SpirReadiness::NoSpareParts), QStringLiteral("This SPIR contains no spare parts"));
}

TEST_F(AdviceStore, TreeLinesCarryPaddedItemNumbersEquipmentAndIcons)
{
    const QList<AdviceTreeLine> lines = AdviceTreeLines(database(), 1);
    // There is one entry for each use of a part on an equipment, so part 5 takes two of the three
    // and part 6 the last.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].sparePartId, 5);
    EXPECT_EQ(lines[0].partText, QStringLiteral("07 - Seal"));
    EXPECT_EQ(lines[2].partText, QStringLiteral("08 - Bearing"));
    EXPECT_EQ(lines[2].equipText, QStringLiteral("M-20 - Motor"));
    EXPECT_EQ(lines[2].spareSpirEquipId, bearing11);
    EXPECT_EQ(lines[0].imageKey, QStringLiteral("SPAREPART_RECEIVED"));

    // The width follows the SPIR's item count, not the highest item number.
    for (const auto& [items, text] : {std::pair{5, "7 - Seal"}, std::pair{150, "007 - Seal"}}) {
        // The item number stays 7 while the count changes: 5 items need one digit and give "7",
        // 150 need three and give "007".
        database().execute(QStringLiteral("UPDATE SPIR SET SpareItems = ? WHERE SPIRID = 1"), {items});
        EXPECT_EQ(AdviceTreeLines(database(), 1)[0].partText, QString::fromLatin1(text));
    }
    // Advised with a quantity: the advice icon, also for a duplicate.
    exec("UPDATE SpirSpare SET Status = -1, SupplNorm = '2', Dubbele = -1 WHERE SparePartID = 5");
    EXPECT_EQ(AdviceTreeLines(database(), 1)[0].imageKey, QStringLiteral("SPAREPART_ADVICE"));
}

TEST_F(AdviceStore, LineDataOfThePartAndTheSpirSupplierRecord)
{
    // The loader returns finished text, so the locale has to be in place before the call: the
    // price 12.5 comes back as "12,5" and the date in day-month-year order without leading zeros.
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    AdviceLineData data = LoadAdviceLineData(database(), seal12);
    EXPECT_EQ(data.sparePartId, 5);
    // The lines below dereference both optionals, so the test has to stop here if either is unset.
    ASSERT_TRUE(data.part && data.supplier);
    EXPECT_EQ(data.part->manufacturerPartNo, QStringLiteral("O-5"));
    EXPECT_EQ(data.supplier->price, QStringLiteral("12,5"));
    EXPECT_EQ(data.supplier->companyName, QStringLiteral("Acme"));
    EXPECT_EQ(data.supplier->deliveryTime, QStringLiteral("3"));
    EXPECT_EQ(data.supplier->priceDate, QStringLiteral("4-3-2026"));

    // Fields without a value show empty; a company that is not stored leaves its name unset.
    data = LoadAdviceLineData(database(), bearing11);
    EXPECT_EQ(data.part->manufacturer, QString());
    EXPECT_EQ(data.supplier->leadTimeType, QString());
    // An unset name tells a company that isn't stored apart from a field that is merely empty,
    // such as the lead time type above.
    EXPECT_FALSE(data.supplier->companyName.has_value());

    exec("DELETE FROM SpirSpare WHERE SparePartID = 6");
    try {
        // Once the part's SPIR line is gone the load throws instead of returning unset fields;
        // FAIL is reached only if it returns normally.
        LoadAdviceLineData(database(), bearing11);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 3021);
    }
}

TEST_F(AdviceStore, TotalsMultiplyUpTheEquipmentAndStopAtABrokenChain)
{
    // Pieces are the parts per unit times the units of the equipment and of each parent above it.
    // The pump has no parent to add, so its row is 2 * 3 = 6.
    QList<SpareTotalsRow> rows = SpareTotalsRows(database(), seal12, 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].model, QStringLiteral("P-100"));
    EXPECT_EQ(rows[0].units, 3);
    EXPECT_EQ(rows[0].perUnit, 2);
    EXPECT_EQ(rows[0].pieces, 6);
    EXPECT_EQ(rows[1].units, 4);
    // One seal per bearing set, 4 sets per motor, 2 motors per pump and 3 pumps make 24; the units
    // column still shows only the equipment's own 4.
    EXPECT_EQ(rows[1].pieces, 1 * 4 * 2 * 3);

    // A parent that is not stored, or a loop, ends the walk with what was counted so far.
    exec("UPDATE SPIREQUIP SET ParentEquip = 99 WHERE SPIREQUIPID = 11");
    // Equipment 11 still counts with its 2 units, but the pump's factor of 3 can't be reached,
    // which leaves 8 instead of 24.
    EXPECT_EQ(SpareTotalsRows(database(), seal12, 1)[1].pieces, 1 * 4 * 2);
    // Equipment 12 and 11 are now each other's parent. The walk must stop on coming back to 12
    // without multiplying by its 4 units again, so the result is 8 once more.
    exec("UPDATE SPIREQUIP SET ParentEquip = 12 WHERE SPIREQUIPID = 11");
    EXPECT_EQ(SpareTotalsRows(database(), seal12, 1)[1].pieces, 1 * 4 * 2);

    // Another SPIR's equipment does not count.
    EXPECT_TRUE(SpareTotalsRows(database(), seal12, 2).isEmpty());
}

TEST_F(AdviceStore, AdviceGridRowsShowTheClassDescriptionOrADash)
{
    exec("UPDATE SPARESPIREQUIP SET ConsumsRate = 1 WHERE SparePartID = 5 AND SPIREQUIPID = 12");
    // One line is enough to get the rows of all uses of its part in the SPIR: seal10 brings seal12
    // along.
    const QList<AdviceGridRow> rows = AdviceGridRows(database(), 1, seal10);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].spareSpirEquipId, seal10);
    EXPECT_EQ(rows[0].penaltyCost, QStringLiteral("500"));
    EXPECT_FALSE(rows[0].hasConsumption);
    EXPECT_EQ(rows[0].consumption, QStringLiteral("-"));
    EXPECT_TRUE(rows[1].hasConsumption);
    EXPECT_EQ(rows[1].consumption, QStringLiteral("1 - 5 per year"));
    EXPECT_EQ(rows[1].units, QStringLiteral("4"));
    // An unknown line gives an empty list, not an error.
    EXPECT_TRUE(AdviceGridRows(database(), 1, 9999).isEmpty());
}

TEST_F(AdviceStore, ClassTablesInTheirBoxOrder)
{
    // The order matters because it is the order of the entries in the box. Consumption starts at
    // its highest value, 2, while the lead time classes start at -1 and the purchase cost classes
    // end at -2, so a value can't be derived from a position.
    const QList<AdviceClassItem> consumption = AdviceClassItems(database(), AdviceClass::Consumption);
    ASSERT_EQ(consumption.size(), 5);
    EXPECT_EQ(consumption.first().value, 2);
    EXPECT_EQ(consumption.last().text, QStringLiteral("Less than 1 per 5 years"));
    EXPECT_EQ(AdviceClassItems(database(), AdviceClass::PurchaseCost).first().text, QStringLiteral("0 - 100"));
    EXPECT_EQ(AdviceClassItems(database(), AdviceClass::PurchaseCost).last().value, -2);
    EXPECT_EQ(AdviceClassItems(database(), AdviceClass::LeadTime).first().value, -1);
    EXPECT_EQ(AdviceClassItems(database(), AdviceClass::PenaltyCost).last().text, QStringLiteral("10000 and above"));
}

TEST_F(AdviceStore, InputRecordNamesTheFirstMissingRecord)
{
    AdviceInputRecord record = LoadAdviceInputRecord(database(), seal10);
    EXPECT_EQ(record.missing, AdviceInputsMissing::None);
    // The penalty cost is kept as text, the lead time as a number.
    EXPECT_EQ(record.penaltyCost, QVariant(QStringLiteral("500")));
    EXPECT_EQ(record.leadTime.toDouble(), 21);
    EXPECT_EQ(ExchangeRateOf(database(), QStringLiteral("EUR")), 0.69);
    // A currency that isn't stored gives no value, so a caller can't take it for a rate.
    EXPECT_FALSE(ExchangeRateOf(database(), QStringLiteral("XXX")).has_value());

    EXPECT_EQ(LoadAdviceInputRecord(database(), 9999).missing, AdviceInputsMissing::Line);
    exec("DELETE FROM SpirSpare WHERE SparePartID = 5");
    EXPECT_EQ(LoadAdviceInputRecord(database(), seal10).missing, AdviceInputsMissing::Supplier);
    exec("DELETE FROM SparePart WHERE SparePartID = 5");
    // The SPIR line is missing as well by now, yet the part is named: the line is looked at first,
    // then the part, then the supplier.
    EXPECT_EQ(LoadAdviceInputRecord(database(), seal10).missing, AdviceInputsMissing::Part);
}

TEST_F(AdviceStore, QuantitiesAreStoredWithTheAdvisedMarkOrNotAtAll)
{
    // The key names the SPIR and the part, not the equipment line, so both uses of part 5 share
    // one set of quantities.
    const AdviceLineKey key = *AdviceLineKeyOf(database(), seal12);
    EXPECT_EQ(key.spirId, 1);
    EXPECT_EQ(key.sparePartId, 5);
    EXPECT_TRUE(StoreSupplierQuantities(database(), *cdata().wspCurrent, key,
                                        {QStringLiteral("1"), QStringLiteral("007"), QStringLiteral("0")}));
    // The text is stored as a number, so "007" becomes 7. The last field is the status, which the
    // save sets to -1.
    EXPECT_EQ(spirLine(5), QStringLiteral("1|7|0|-1"));
    EXPECT_EQ(spirLine(6), QStringLiteral("|||0"));

    // The status goes back to 0 so that a refused save that still set the mark would show in the
    // check after the loop.
    exec("UPDATE SpirSpare SET Status = 0 WHERE SparePartID = 5");
    // The locale is fixed because "2,5" is a valid quantity where the comma is the decimal sign.
    const test::ScopedLocale c(QLocale::c());
    // The bad value stands between two good ones, so a save that wrote field by field would leave
    // a 3 behind.
    for (const char* bad : {"", "x", "-1", "2,5", "1); DELETE FROM SpirSpare; --"})
        EXPECT_FALSE(StoreSupplierQuantities(database(), *cdata().wspCurrent, key,
                                             {QStringLiteral("3"), QString::fromLatin1(bad), QStringLiteral("3")}))
            << bad;
    EXPECT_EQ(spirLine(5), QStringLiteral("1|7|0|0"));

    EXPECT_EQ(LinesOfPartInSpir(database(), 1, 5), (QList<qint32>{seal10, seal12}));

    // The SPIR deleted by another program after the screen read the line: nothing is stored under it.
    test::RunAsAnotherProgram(database(), {QStringLiteral("DELETE FROM SPIR WHERE SPIRID = 1")});
    // The key was read while the SPIR existed, so the save itself has to notice that it is gone.
    // The part's row outlives the SPIR and must keep its old values.
    EXPECT_FALSE(StoreSupplierQuantities(database(), *cdata().wspCurrent, key,
                                         {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4")}));
    EXPECT_EQ(spirLine(5), QStringLiteral("1|7|0|0"));
}

// A quantity stored in the point form (the imports) or in the user's form (older windows) shows in
// the user's form, and the box's text saved again is stored in the point form.
TEST_F(AdviceStore, StoredQuantitiesWithDecimalsShowAndSaveInEitherLocale)
{
    const struct {
        QLocale locale;
        const char* stored;
        const char* shown;
        const char* saved; // empty: the save is refused and the stored text stays
    } cases[] = {
        {QLocale::c(), "0.5", "0.5", "0.5"},
        {QLocale::c(), "0,5", "0.5", "0.5"}, // stored on a desktop with a decimal comma
        {QLocale::c(), "0;5", "0;5", ""},
        {QLocale(QLocale::German), "0.5", "0,5", "0.5"},
        {QLocale(QLocale::German), "0,5", "0,5", "0.5"},
        {QLocale(QLocale::German), "1234.25", "1234,25", "1234.25"},
    };
    const AdviceLineKey key = *AdviceLineKeyOf(database(), seal12);
    for (const auto& c : cases) {
        const test::ScopedLocale locale(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.stored);
        // The text under test goes into two of the three columns, and the plain 2 between them
        // shows that a refusal or conversion leaves the neighbour alone.
        database().execute("UPDATE SpirSpare SET SupplCom = ?, SupplInit = '2', SupplNorm = ? WHERE SparePartID = 5",
                           {QString::fromLatin1(c.stored), QString::fromLatin1(c.stored)});
        // The loaded text goes back to the save unedited, as when a user opens the screen and
        // presses OK: under the German locale "1234.25" is shown as "1234,25" and must return as
        // "1234.25".
        const SupplierQuantities shown = *LoadSupplierQuantities(database(), 1, 5);
        EXPECT_EQ(shown.commissioning, QString::fromLatin1(c.shown));
        EXPECT_EQ(shown.initial, QStringLiteral("2"));
        const bool saved = *c.saved != 0;
        EXPECT_EQ(StoreSupplierQuantities(database(), *cdata().wspCurrent, key, shown), saved);
        const QString stored = QString::fromLatin1(saved ? c.saved : c.stored);
        EXPECT_EQ(test::Rows(database(), "SELECT SupplCom, SupplInit, SupplNorm FROM SpirSpare WHERE SparePartID = 5"),
                  QStringList({stored + "|2|" + stored}));
    }
}

TEST_F(AdviceStore, StockingInputsGoToEachRowsEquipmentAndTheSpirSupplierRecord)
{
    // The rows hold text as the grid shows it, padding blanks included. The save trims it and
    // finds the class by its description: " More than 5 per year " is stored as 2.
    const QList<AdviceInputRow> rows{
        {QString::number(seal10), QStringLiteral(" 1200 "), QStringLiteral(" More than 5 per year ")},
        {QString::number(seal12), QStringLiteral(" 40 "), QStringLiteral("-")},
        // A "|" is stored as a blank, as every quoted text.
        {QString::number(bearing11), QStringLiteral(" 7|0"), QStringLiteral(" 1 per 2 - 5 years")},
    };
    // The line given here, seal10, decides which supplier record takes the lead time: 45.5 goes to
    // record 50 of part 5, and record 60 of part 6 keeps its 200.
    ASSERT_TRUE(StoreAdviceInputs(database(), *cdata().wspCurrent, rows, seal10, 45.5));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {seal10}).toInt(),
        2);
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {seal12}).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {bearing11})
                  .toInt(),
              -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 10")),
              QVariant(QStringLiteral("1200")));
    // A row whose class is "-" stores no penalty cost either, so the 40 doesn't reach equipment
    // 12.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 12")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 11")),
              QVariant(QStringLiteral("7 0")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LeadTime FROM SpareSuppl WHERE SpareSupplID = 50")).toDouble(), 45.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LeadTime FROM SpareSuppl WHERE SpareSupplID = 60")).toDouble(), 200);

    // Without the SPIR line of the shown line nothing of the whole save remains.
    exec("DELETE FROM SpirSpare WHERE SparePartID = 6");
    // The seal10 row could be stored by itself, but the shown line's part has no SPIR line to lead
    // to a supplier record. The save is all or nothing, so the 1200 and the class 2 from before
    // must still be there.
    EXPECT_FALSE(StoreAdviceInputs(database(), *cdata().wspCurrent,
                                   {{QString::number(seal10), QStringLiteral("9"), QStringLiteral("1 - 5 per year")}},
                                   bearing11, 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = 10")),
              QVariant(QStringLiteral("1200")));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ConsumsRate FROM SPARESPIREQUIP WHERE SpareSpirEquipID = ?"), {seal10}).toInt(),
        2);
}
