/*
 * Follows a typed spare part from its input to the tables: CheckSparePart names the wrong fields
 * and where to put the focus, and SaveSparePart writes the part, its supplier records and an
 * original manufacturer not yet known. Numbers and dates are typed texts read in the user's
 * locale, so tests that depend on separators or date order set their own. The input's mode
 * separates a new part from the kinds of edit, which differ in the duplicate check and in whether
 * the typed price is written.
 */
#include "SparePartsFixture.h"

#include "platform/db/Error.h"
#include "spareparts/SparePartStore.h"
#include "support/ScopedLocale.h"

#include <QDate>

namespace quorvel::test {
namespace {

class SparePartSave : public SparePartsFixture {
protected:
    // The typed values are in the user's number format: "12.50" unless a test says otherwise.
    ScopedLocale userLocale{QLocale::c()};

    // A new part that passes every check.
    static SparePartInput valid()
    {
        // No part with these numbers may be stored, or the duplicate checks fail. Tests take a
        // copy and change single fields; the original part number is in small letters so that its
        // cleaned form, G7, differs in more than the hyphen.
        SparePartInput input;
        input.mode = SparePartMode::New;
        input.equipManuName = QStringLiteral("Acme");
        input.companyId = 1;
        input.equipManuPartNo = QStringLiteral("NEW-1");
        input.origManuf = QStringLiteral("Gamma");
        input.origPartNo = QStringLiteral("g-7");
        input.description = QStringLiteral("Valve");
        input.unitOfMeasure = QStringLiteral("EA");
        input.unitPrice = QStringLiteral("12.50");
        input.currency = QStringLiteral("EUR");
        input.deliveryTime = QStringLiteral("2");
        input.leadTimeType = QStringLiteral("Months");
        input.dimension = QStringLiteral("10x20");
        return input;
    }
    SparePartCheck check(const SparePartInput& input) { return CheckSparePart(db(), input); }
};

TEST_F(SparePartSave, ChecksListTheLastFoundFirstAndFocusIt)
{
    // The comma has to be the thousands sign for the price cases below: "0,000" is a well-formed
    // zero, while "0,00" lacks a digit in its group.
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(check(valid()).ok());

    SparePartInput empty;
    empty.mode = SparePartMode::Edit;
    const SparePartCheck all = check(empty);
    // The original manufacturer's name and number are not in the list although both are empty,
    // because they may be missing together.
    EXPECT_EQ(all.message(),
              QStringLiteral("The following field(s) are required or incorrect: \n"
                             "Equipment manufacturer part number\nEquipment manufacturer name\nDescription\n"
                             "Unit of measure\nUnit Price\nCurrency\nDelivery time\n"));
    EXPECT_EQ(all.focus, SparePartField::EquipManuPartNo);

    const struct {
        void (*change)(SparePartInput&);
        // Compared letter by letter: a price of "0" gives "Unit price", a text that is no number
        // gives "Unit Price" and a negative one "invalid unit price".
        QStringList problems;
        // None goes with an empty problem list. An original manufacturer's name may have 30
        // characters and fails at 31, and a name without a part number, or the reverse, fails on
        // the missing half.
        SparePartField focus;
    } cases[] = {
        {[](SparePartInput& i) { i.unitPrice = "0"; }, {"Unit price"}, SparePartField::UnitPrice},
        {[](SparePartInput& i) { i.unitPrice = "-1"; }, {"invalid unit price"}, SparePartField::UnitPrice},
        {[](SparePartInput& i) { i.unitPrice = "1x"; }, {"Unit Price"}, SparePartField::UnitPrice},
        {[](SparePartInput& i) { i.unitPrice = "0.00"; }, {}, SparePartField::None},
        {[](SparePartInput& i) { i.unitPrice = "0,000"; }, {}, SparePartField::None},
        {[](SparePartInput& i) { i.unitPrice = "0,00"; }, {"Unit Price"}, SparePartField::UnitPrice},
        {[](SparePartInput& i) { i.deliveryTime = "-1"; }, {"Delivery time"}, SparePartField::DeliveryTime},
        {[](SparePartInput& i) { i.origManuf.clear(); }, {"Original manufacturer name"}, SparePartField::OrigManuf},
        {[](SparePartInput& i) { i.origPartNo.clear(); },
         {"Original manufacturer part number"},
         SparePartField::OrigPartNo},
        {[](SparePartInput& i) { i.origManuf.clear(), i.origPartNo.clear(); }, {}, SparePartField::None},
        {[](SparePartInput& i) { i.origManuf = QString(31, 'N'); },
         {"Original manufacturer name too long"},
         SparePartField::OrigManuf},
        {[](SparePartInput& i) { i.origManuf = QString(30, 'N'); }, {}, SparePartField::None},
    };
    for (const auto& c : cases) {
        SparePartInput input = valid();
        c.change(input);
        SCOPED_TRACE(QString(input.unitPrice + "|" + input.deliveryTime + "|" + input.origManuf).toStdString());
        const SparePartCheck result = check(input);
        EXPECT_EQ(result.problems, c.problems);
        EXPECT_EQ(result.focus, c.focus);
    }
}

TEST_F(SparePartSave, DuplicatePartNumbersWhateverTheLetterCase)
{
    // The three texts differ from the input's NEW-1, Gamma and g-7 in letter case alone, and the
    // company is the same, so all three duplicate checks hit.
    addPart(1, QStringLiteral("new-1"), QStringLiteral("Seal"), 1, QStringLiteral("GAMMA"), QStringLiteral("G-7"));
    SparePartInput input = valid();
    EXPECT_EQ(check(input).problems,
              (QStringList{"Part number already exists", "Original manufacturer name and part number already exists",
                           "Manufacturer name and part number already exists"}));
    input.companyId = 2;
    input.origPartNo = QStringLiteral("G-8");
    EXPECT_EQ(check(input).problems, QStringList{"Part number already exists"});

    // An edit may share the number with its own records only; the manage list's edit checks none.
    input.mode = SparePartMode::Edit;
    input.sparePartId = QStringLiteral("1");
    EXPECT_TRUE(check(input).ok());
    input.sparePartId = QStringLiteral("2");
    EXPECT_EQ(check(input).problems, QStringList{"Part number already exists"});
    input.mode = SparePartMode::EditFromManage;
    EXPECT_TRUE(check(input).ok());
}

TEST_F(SparePartSave, NewPartWithItsCatalogueRecordAndManufacturer)
{
    ScopedLocale locale({QStringLiteral(","), QStringLiteral("."), QStringLiteral("dd-MM-yyyy"),
                         QStringLiteral("HH:mm:ss"), QStringLiteral("$")});
    SparePartInput input = valid();
    input.unitPrice = QStringLiteral("1.234,5");
    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    // The cleaned columns hold the text in capitals without its hyphen: g-7 becomes G7. An empty
    // hazardous text is stored as empty, while MinimalStock stays Null.
    EXPECT_EQ(rows("SELECT SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, ManufactOrderNoClean, "
                   "Measure, Dimension, Hazardous, MinimalStock FROM SparePart"),
              QStringList{"301|Valve|Gamma|GAMMA|g-7|G7|EA|10x20||<null>"});
    // SupplSpirID 0 marks the catalogue record, and LeadTime is the delivery time in days: 2
    // Months are 60. The price "1.234,5" has been read with the comma as decimal sign.
    EXPECT_EQ(rows("SELECT SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplOrderNumbClean, "
                   "SupplPrice, Currency, SupplDelivTime, LeadTimeType, LeadTime, SupplSpareID FROM SpareSuppl"),
              QStringList{"601|301|0|1|NEW-1|NEW1|1234.5|EUR|2|Months|60|301"});
    EXPECT_EQ(scalar("SELECT SupplDate FROM SpareSuppl").toDate(), QDate::currentDate());
    EXPECT_EQ(count("OrigSpareManuf WHERE CompanyName = 'Gamma'"), 1);

    // A second part of a known manufacturer, and one without any, register nothing more.
    input.equipManuPartNo = QStringLiteral("NEW-2");
    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    input.equipManuPartNo = QStringLiteral("NEW-3");
    input.origManuf.clear();
    input.origPartNo.clear();
    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    EXPECT_EQ(count("OrigSpareManuf"), 1);
    EXPECT_EQ(count("SparePart"), 3);
}

TEST_F(SparePartSave, LeadTimeInDays)
{
    // A month counts as 30 days and a week as 7, whatever the calendar says.
    EXPECT_EQ(LeadTimeDays(2, QStringLiteral("Months")), 60);
    EXPECT_EQ(LeadTimeDays(3, QStringLiteral("Weeks")), 21);
    EXPECT_EQ(LeadTimeDays(5, QStringLiteral("Days")), 5);
}

TEST_F(SparePartSave, EditChangesAllRecordsButThePriceOnlyOfTheEditedOne)
{
    ScopedLocale locale({QStringLiteral("."), QStringLiteral(","), QStringLiteral("dd-MM-yyyy"),
                         QStringLiteral("HH:mm:ss"), QStringLiteral("$")});
    addPart(1, QStringLiteral("OLD-1"));
    addSuppl(2001, 1, 7, QStringLiteral("OLD-1"));
    SparePartInput input = valid();
    input.mode = SparePartMode::EditFromOverview;
    input.sparePartId = QStringLiteral("1");
    input.spareSupplId = QStringLiteral("1001");
    input.companyId = 2;
    input.unitPrice = QStringLiteral("99");
    input.deliveryTime = QStringLiteral("3");
    input.leadTimeType = QStringLiteral("Weeks");
    input.supplDate = QStringLiteral("01-02-2022");
    const char* suppliers = "SELECT SpareSupplID, CompanyID, SupplOrderNumb, SupplOrderNumbClean, SupplPrice, "
                            "SupplDelivTime, LeadTime, SupplDate FROM SpareSuppl ORDER BY SpareSupplID";

    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    // Saved from the overview, the typed price and date are written to neither record: both keep
    // 12.5 and 2021-05-06. Company, part number and delivery time change on both, 3 Weeks giving
    // 21 days.
    EXPECT_EQ(rows(suppliers),
              (QStringList{"1001|2|NEW-1|NEW1|12.5|3|21|2021-05-06", "2001|2|NEW-1|NEW1|12.5|3|21|2021-05-06"}));
    EXPECT_EQ(scalar("SELECT SpareDescr FROM SparePart WHERE SparePartID = 1").toString(), QStringLiteral("Valve"));

    input.mode = SparePartMode::Edit;
    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    // The same input in Edit mode also writes price 99 and the date to record 1001, the one named
    // by spareSupplId, and still leaves those of 2001 alone. The date is typed day first, so
    // "01-02-2022" is 1 February.
    EXPECT_EQ(rows(suppliers),
              (QStringList{"1001|2|NEW-1|NEW1|99|3|21|2022-02-01", "2001|2|NEW-1|NEW1|12.5|3|21|2021-05-06"}));
    EXPECT_EQ(count("SparePart"), 1);
}

TEST_F(SparePartSave, RefusedSaveLeavesNothing)
{
    SparePartInput input = valid();
    input.currency = QStringLiteral("XXX"); // no such currency
    // The part's row, the supplier record and manufacturer Gamma stand or fall together, so none
    // of them is left when the currency is refused.
    EXPECT_THROW(SaveSparePart(db(), workspace(), input), db::Error);
    EXPECT_EQ(count("SparePart"), 0);
    EXPECT_EQ(count("SpareSuppl"), 0);
    EXPECT_EQ(count("OrigSpareManuf"), 0);
    EXPECT_EQ(db().transactionLevel(), 0);
    // The ids were taken before.
    EXPECT_EQ(rows("SELECT SparePartID, SupplId FROM Rec_Config_ID"), QStringList{"301|601"});
}

// A part's texts and its line on an equipment store a "|" as a blank, and the duplicate checks find the part
// again by the texts as typed.
TEST_F(SparePartSave, TextsStoreABarAsABlank)
{
    SparePartInput input = valid();
    input.equipManuPartNo = QStringLiteral("N|1");
    input.origManuf = QStringLiteral("Ga|mma");
    input.origPartNo = QStringLiteral("g|7");
    input.description = QStringLiteral("Va|lve");
    input.dimension = QStringLiteral("10|20");
    input.hazardous = QStringLiteral("h|1");
    input.userDef1 = QStringLiteral("u|1");
    ASSERT_TRUE(SaveSparePart(db(), workspace(), input));
    AddToEquipmentInput line{70,
                             301,
                             601,
                             QStringLiteral("1"),
                             QStringLiteral("D|1"),
                             QStringLiteral("P|1"),
                             QStringLiteral("s|1"),
                             QStringLiteral("m|1"),
                             QStringLiteral("t|1")};
    // Adding the part also gives it a second supplier record with the same number, which is why
    // the query on SpareSuppl below expects two rows.
    ASSERT_EQ(AddPartToEquipment(db(), workspace(), line), AddToEquipmentResult::Added);

    // rows() joins the columns with a bar, so a bar left in a text would look like one column too
    // many. Cleaned columns lose the character altogether: "N|1" is stored as "N 1" and cleaned as
    // "N1".
    const struct {
        const char* query;
        QStringList rows;
    } cases[] = {
        {"SELECT SpareDescr, Manufact, ManufactClean, ManufactOrderNo, Dimension, Hazardous, UserDef1 FROM SparePart",
         {"Va lve|Ga mma|GAMMA|g 7|10 20|h 1|u 1"}},
        {"SELECT SupplOrderNumb, SupplOrderNumbClean FROM SpareSuppl ORDER BY SpareSupplID", {"N 1|N1", "N 1|N1"}},
        {"SELECT CompanyName FROM OrigSpareManuf", {"Ga mma"}},
        {"SELECT DrawNo, PosNo, URLTechSpec, URLManufDraw, URLTechManual FROM SPARESPIREQUIP", {"D 1|P 1|s 1|m 1|t 1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.query), c.rows) << c.query;

    // The input still holds "N|1", "Ga|mma" and "g|7" while the tables have blanks in their place,
    // and all three checks have to match across that difference.
    EXPECT_EQ(check(input).problems,
              (QStringList{"Part number already exists", "Original manufacturer name and part number already exists",
                           "Manufacturer name and part number already exists"}));
}

} // namespace
} // namespace quorvel::test
