// The coding grid's rows as read from the database, its column switches and the row save.
#include "CodingFixture.h"
#include "coding/SparePartCodingStore.h"
#include "platform/db/Error.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::codingcol;

namespace {

// Checks the store functions below the coding window against a real test database, without opening
// a form. Lines go in through the fixture, are read as rows of text indexed by the column
// constants, and are changed and saved back by those same indexes. The hidden columns at the end
// of a row carry the keys and codes that the save needs, so a row has to come from ReadCodingLines
// before it is edited.
class SparePartCodingStore : public CodingFixture {};

TEST_F(SparePartCodingStore, ARowCarriesTheLineItsSupplierAndItsManufacturers)
{
    // The doubled quote is SQL for AC'ME; the code must survive both the lookup of its
    // abbreviation and the read.
    run("UPDATE COMPANY SET SupplierCode = 'AC''ME' WHERE COMPANYID = 1");
    run("INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName, FullName) VALUES ('AC''ME', 'ACM', 'Acme Ltd'), "
        "('OR1', 'ORG', 'Orig Inc')");
    run("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Orig', 'OR1')");
    addLine(7, 301, 4, "12345");
    run("UPDATE SparePart SET Material = 'M1', TypeIndicator = 'W', UserDef2 = 'note' WHERE SparePartID = 301");
    // A line whose own supplier record is gone, a part of an unknown manufacturer without codes.
    addLine(7, 302, 5);
    run("UPDATE SpirSpare SET SupplierID = 9999 WHERE SparePartID = 302");
    addLine(7, 303, 6, QVariant(), "Nobody");

    const auto rows = ReadCodingLines(db(), 7, "##.###");
    ASSERT_TRUE(rows);
    // Three lines were added, but 302 drops out because its supplier no longer exists.
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0], QStringList({"4", "Part 301", "12.345", "M1 - Steel", "", "S-301", "Acme", "AC'ME", "ACM", "",
                                       "O-301", "Orig", "OR1", "ORG", "", "note", "Wear part", "301", "W", "M1",
                                       "AC'ME", "Orig", "1301", "1"}));
    const QStringList& plain = (*rows)[1];
    // The mask ##.### with no digits gives two blanks, the point and three blanks.
    EXPECT_EQ(plain[ArticleNo], "  .   ");
    EXPECT_EQ(plain[MaterialGroup], "");
    EXPECT_EQ(plain[OrgCode], "");
    EXPECT_EQ(plain[OrgAbbrev], "");
    EXPECT_EQ(plain[PartInd], "");

    // A SPIR without lines gives no value at all rather than an empty list.
    EXPECT_FALSE(ReadCodingLines(db(), 8, "#"));
}

TEST_F(SparePartCodingStore, SwitchesHideTheirColumnsAndTheSeparatorsFollow)
{
    auto shown = [](const std::optional<ColumnSwitches>& switches) {
        QList<int> cols;
        const auto widths = CodingColumnWidths(switches);
        for (int col = 0; col < Count; ++col)
            if (widths[col] > 0)
                cols << col;
        return cols;
    };
    ColumnSwitches all;
    all.fill(true);
    EXPECT_EQ(shown(std::nullopt), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Without a stored choice separators 4 and 9 are visible; with every switch on they disappear
    // and only 14 remains.
    EXPECT_EQ(shown(all), QList<int>({0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}));
    ColumnSwitches none{};
    EXPECT_EQ(shown(none), QList<int>({0, 1, 2}));
    ColumnSwitches some = all;
    some[1] = false; // EqMfrPartNo off: separator 4 stands before the group
    // Switches 5 to 8 stand for columns 10 to 13 and switch 9 for column 15, because the
    // separators have no switch of their own.
    some[5] = some[6] = some[7] = some[8] = false;
    some[9] = false;
    EXPECT_EQ(shown(some), QList<int>({0, 1, 2, 3, 4, 6, 7, 8, 14, 16}));
}

TEST_F(SparePartCodingStore, TheColumnChoiceIsStoredAlsoWithoutARow)
{
    run("DELETE FROM SetGridfrmCodeSpParts");
    EXPECT_FALSE(ReadColumnSwitches(db()));
    ColumnSwitches switches;
    switches.fill(true);
    switches[9] = false;
    SaveColumnSwitches(db(), workspace(), switches);
    EXPECT_EQ(count("SetGridfrmCodeSpParts"), 1);
    EXPECT_EQ(ReadColumnSwitches(db()), switches);
    switches.fill(false);
    SaveColumnSwitches(db(), workspace(), switches);
    // The first save inserts the row and the second updates it, so there is still one.
    EXPECT_EQ(count("SetGridfrmCodeSpParts"), 1);
    EXPECT_EQ(ReadColumnSwitches(db()), switches);
}

TEST_F(SparePartCodingStore, ARowSaveWritesThePartAndBothManufacturerCodes)
{
    run("INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES ('Orig', 'OLD')");
    addLine(7, 301, 1, "999");
    addLine(7, 302, 2, "888");
    const auto lines = *ReadCodingLines(db(), 7, "##.###");
    QStringList row = lines[0];
    // Saving strips the point and the blanks, so this is stored as 123.
    row[ArticleNo] = "12.3  ";
    row[MaterialCode] = "M2";
    row[UserDef2] = "it's";
    // An empty type indicator is stored as null, whereas the empty OrgCode below is stored as an
    // empty text.
    row[TypeIndicatorCode] = "";
    row[EqCode] = "O'K";
    row[OrgCode] = "";
    SaveCodingRow(db(), workspace(), row, "##.###");
    EXPECT_EQ(rows("SELECT AdvArtNo, Material, UserDef2, TypeIndicator, Manufact FROM SparePart WHERE SparePartID = 301"),
              QStringList({"123|M2|it's|<null>|Orig"}));
    EXPECT_EQ(scalar("SELECT SupplierCode FROM COMPANY WHERE COMPANYID = 1"), "O'K");
    EXPECT_EQ(scalar("SELECT SupplierCode FROM OrigSpareManuf WHERE CompanyName = 'Orig'"), "");

    // A statement that fails takes the row's other statements back with it.
    row = lines[1];
    row[ArticleNo] = "77.7  ";
    // A code of 300 characters makes the save fail, and the new number 777 must not remain: 302
    // keeps 888.
    row[EqCode] = QString(300, 'X');
    EXPECT_THROW(SaveCodingRow(db(), workspace(), row, "##.###"), db::Error);
    EXPECT_EQ(scalar("SELECT AdvArtNo FROM SparePart WHERE SparePartID = 302"), "888");

    // A line whose supplier record names no company saves its part.
    row[EqCode] = "X";
    row[CompanyId] = "";
    SaveCodingRow(db(), workspace(), row, "##.###");
    EXPECT_EQ(scalar("SELECT AdvArtNo FROM SparePart WHERE SparePartID = 302"), "777");
}

TEST_F(SparePartCodingStore, NumbersInUseAndTheCodeRange)
{
    addLine(7, 301, 1, " 123 ");
    addSpir(8);
    addLine(8, 302, 1, "123");
    addLine(8, 303, 2, "456");
    run("INSERT INTO SparePart (SparePartID, AdvArtNo) VALUES (304, '789')"); // a line of no SPIR
    // The blanks around 123 are trimmed, so two lines give one entry, and 789 is left out because
    // no SPIR uses its part.
    EXPECT_EQ(ArticleNumbersInUse(db()), QSet<QString>({"123", "456"}));
    EXPECT_TRUE(ArticleNumberTaken(db(), "456", "301"));
    // The part named in the last argument is not counted against itself, so a line may keep its
    // own number.
    EXPECT_FALSE(ArticleNumberTaken(db(), "456", "303"));

    EXPECT_FALSE(ReadCodeRange(db(), "NOPE"));
    // The mask is the key and is trimmed on storing, so the range is found again under the bare
    // text.
    StoreCodeRange(db(), " #### ", "100", "200", "7");
    auto range = ReadCodeRange(db(), "####");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, "100");
    EXPECT_EQ(range->to, "200");
    EXPECT_EQ(range->addition.toInt(), 7);
    // Storing under an existing mask replaces its range, and an empty addition becomes null
    // instead of zero.
    StoreCodeRange(db(), "####", "1", "2", "");
    EXPECT_TRUE(ReadCodeRange(db(), "####")->addition.isNull());
}

} // namespace
