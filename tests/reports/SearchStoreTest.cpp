/*
 * Tests the search behind the Find window without that window. A test sets criteria and calls
 * find(), which copies the current project code into them, runs RunSearch for one kind and lists
 * the outcome in the grid with ShowSearchResult. Hits are also kept in a work table for each kind:
 * Temp_Report_6 for SPIRs, Temp_Report_7 for equipment and Temp_Report_8 for spare parts. Criteria
 * stay set from one find() to the next, so a test clears them itself, and a message that a search
 * will show must be queued in dialogs before that search.
 */
#include "reports/SearchFixture.h"

#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/WaitCursor.h"
#include "support/ScopedLocale.h"

namespace quorvel::test {
namespace {

using ui::vbInformation;
using ui::vbOKOnly;

const QString kNoMatch = QStringLiteral("No match found");

TEST(SearchCriteriaCheck, EmptyAndSingleAsteriskAreRefused)
{
    // Texts are compared as typed, without trimming: two blanks count as a criterion, and a blank
    // before an asterisk makes it acceptable. One box holding just an asterisk is enough for a
    // refusal, even beside empty boxes.
    const struct {
        QStringList texts;
        CriteriaProblem problem;
    } cases[] = {
        {{}, CriteriaProblem::Empty},
        {{"", "", ""}, CriteriaProblem::Empty},
        {{"", "*"}, CriteriaProblem::SingleAsterisk},
        {{"**"}, CriteriaProblem::None},
        {{"a*"}, CriteriaProblem::None},
        {{" *"}, CriteriaProblem::None},
        {{"  "}, CriteriaProblem::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCriteria(c.texts), c.problem) << c.texts.join(QLatin1Char(',')).toStdString();
}

using SearchStoreTest = SearchFixture;

TEST_F(SearchStoreTest, FindEmptiesTheWorkTablesAndGridAlsoWhenTheCriteriaAreRefused)
{
    // Leftovers go into all three work tables, although the search below is for SPIRs only: a
    // search must empty the tables of the other kinds too, even if it is refused.
    exec("INSERT INTO Temp_Report_6 (SPIRID) VALUES ('9')");
    exec("INSERT INTO Temp_Report_7 (SPIREQUIPID) VALUES ('9')");
    exec("INSERT INTO Temp_Report_8 (SPIRID) VALUES ('9')");
    grid.setRows(3);
    grid.setTextMatrix(0, 0, QStringLiteral("old"));

    // Only the criteria of the selected kind count.
    criteria.equipTag = QStringLiteral("TAG");
    dialogs.expectMsgBox(QStringLiteral("Enter at least one criteria"), vbInformation, ui::vbOK);
    find(SearchKind::Spir);
    for (const char* table : {"Temp_Report_6", "Temp_Report_7", "Temp_Report_8"})
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))).isEmpty()) << table;
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());

    criteria.spirDescription = QStringLiteral("*");
    dialogs.expectMsgBox(QStringLiteral("No single asterisks allowed for searchfield values"), vbInformation, ui::vbOK);
    find(SearchKind::Spir);
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);

    // With no kind selected nothing is checked or searched.
    find(SearchKind::None);
}

TEST_F(SearchStoreTest, SpirSearchListsAndStoresHitsAsTheyAre)
{
    criteria.spirSupplier = QStringLiteral("nordic");
    criteria.spirDescription = QStringLiteral("skid");
    find(SearchKind::Spir);
    const QString date = runtime::CStr(QVariant(QDate(2024, 2, 3)));
    // Cells after the first start with a blank in the grid but not in the work table. The first
    // column is the key, kept at width 0 so that it can be read from a row without being seen.
    EXPECT_EQ(gridRows(), QStringList{"1| Pump_skid 50%| Nordic Pumps| R1| " + date + "| 1.00| PO-1| Plant"});
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Eqpt. Suppl."));
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_6"),
              QStringList{"1|Pump_skid 50%|Nordic Pumps|R1|" + date + "|1.00|PO-1|Plant"});

    // A SPIR without supplier, reference or purchase order is listed and stored with empty texts; a
    // quote in the criterion matches the quote.
    criteria = {};
    criteria.spirDescription = QStringLiteral("o'brien");
    find(SearchKind::Spir);
    EXPECT_EQ(gridRows(), QStringList{"2| O'Brien set| | | | | | Plant"});
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_6"), QStringList{"2|O'Brien set||||||Plant"});

    // SPIRs of every project are searched; a "|" is searched as a blank.
    criteria = {};
    criteria.spirDescription = QStringLiteral("elsewhere|pump");
    find(SearchKind::Spir);
    EXPECT_EQ(rows("SELECT SPIRID, Projectname FROM Temp_Report_6"), QStringList{"3|Other"});
}

TEST_F(SearchStoreTest, SpirSearchMessagesAndTheBoxesThatRestrictNothing)
{
    criteria.spirSupplier = QStringLiteral("nobody");
    criteria.spirDescription = QStringLiteral("pump");
    dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
    find(SearchKind::Spir);
    EXPECT_EQ(grid.Rows(), 1);

    criteria = {};
    criteria.spirSupplRef = QStringLiteral("zz");
    dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
    find(SearchKind::Spir);

    // The requisition and purchase-order boxes pass the check and find nothing, without a message.
    criteria = {};
    criteria.spirPurchaseOrderNo = QStringLiteral("PO-1");
    find(SearchKind::Spir);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_TRUE(rows("SELECT * FROM Temp_Report_6").isEmpty());
}

TEST_F(SearchStoreTest, CompanyPreQueryTakesAHundredCompaniesAndRefusesMore)
{
    // Adds Acme 1 to Acme 99. The two updates must follow at once: they pick the highest company
    // number, which is that of Acme 99 only until the next company is inserted.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
         "INSERT INTO COMPANY (Name) SELECT 'Acme ' || i FROM n");
    exec("UPDATE SPIR SET EquipmSuppl = (SELECT MAX(COMPANYID) FROM COMPANY) WHERE SPIRID = 2");
    exec("UPDATE SPIREQUIP SET EquipManuf = (SELECT MAX(COMPANYID) FROM COMPANY) WHERE SPIREQUIPID = 12");
    criteria.spirSupplier = QStringLiteral("acme");
    criteria.equipManufacturer = QStringLiteral("acme");
    // The text acme is found inside this name too, and in the capitals of ACME 101 below, which
    // takes the count from 100 to 101 and over the limit.
    exec("INSERT INTO COMPANY (Name) VALUES ('Elnor Acme')"); // 100 companies
    find(SearchKind::Spir);
    EXPECT_EQ(rows("SELECT SPIRID, Name FROM Temp_Report_6"), QStringList{"2|Acme 99"});
    find(SearchKind::Equipment);
    EXPECT_EQ(rows("SELECT SPIREQUIPID FROM Temp_Report_7"), QStringList{"12"});

    exec("INSERT INTO COMPANY (Name) VALUES ('ACME 101')");
    dialogs.expectMsgBox(
        QStringLiteral("Search results in too many Equipment Suppliernames (101), respecify the searchcriteria"),
        vbInformation, ui::vbOK);
    find(SearchKind::Spir);
    dialogs.expectMsgBox(
        QStringLiteral("Search returned too many Equipment Manufacturernames (101), respecify the searchcriteria"),
        vbInformation, ui::vbOK);
    find(SearchKind::Equipment);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(SearchStoreTest, EquipmentSearchListsUnitsOfTheCurrentProject)
{
    // The tag TAG-1 also stands on a unit of the other project.
    criteria.equipTag = QStringLiteral("tag-1");
    find(SearchKind::Equipment);
    EXPECT_EQ(gridRows(), QStringList{"10| Nordic Pumps| P-100| TypeA| 2| SN_1| TAG-1| PO-1| Plant"});
    EXPECT_EQ(grid.TextMatrix(0, 4), QStringLiteral("No. of units"));
    EXPECT_EQ(grid.ColWidth(8), 0);
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_7"), QStringList{"10|Nordic Pumps|P-100|TypeA|2|SN_1|TAG-1|PO-1|Plant"});

    // A unit without serial number of an equipment without manufacturer reads as empty texts.
    criteria = {};
    criteria.equipModel = QStringLiteral("motor");
    find(SearchKind::Equipment);
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_7"), QStringList{"12||Motor|M1|4||TAG-M|PO-1|Plant"});

    // The text matches the order reference, type, model, or the serial number of a unit.
    const struct {
        // Equipment 10 has two units. A hit on its order reference or type lists both, one on a
        // serial number lists that unit alone, and SN3 stands on equipment of project P2, which
        // this search leaves out.
        const char* text;
        QStringList units;
    } cases[] = {
        {"OR1", {"10|SN_1", "10|SN2"}},
        {"typea", {"10|SN_1", "10|SN2"}},
        {"SN2", {"10|SN2"}},
        {"SN3", {}},
    };
    for (const auto& c : cases) {
        criteria.equipModel = QString::fromUtf8(c.text);
        if (c.units.isEmpty())
            dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
        find(SearchKind::Equipment);
        EXPECT_EQ(rows("SELECT SPIREQUIPID, SerialNumber FROM Temp_Report_7 ORDER BY 1, 2"), c.units) << c.text;
    }
}

TEST_F(SearchStoreTest, EquipmentSearchHoldsTheManufacturerAndTagAlsoForTheSerialNumber)
{
    // Elnor's equipment 11 has no units: the serial numbers of other manufacturers do not count.
    criteria.equipManufacturer = QStringLiteral("elnor");
    criteria.equipModel = QStringLiteral("SN");
    dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
    find(SearchKind::Equipment);

    // Equipment 10 fits the manufacturer, but of its units only SN_1 has a tag; SN2 must not slip
    // in on its serial number. The tag TAG-M fits too, yet its equipment 12 has no manufacturer.
    criteria.equipManufacturer = QStringLiteral("nordic");
    criteria.equipTag = QStringLiteral("TAG");
    find(SearchKind::Equipment);
    EXPECT_EQ(rows("SELECT SPIREQUIPID, SerialNumber FROM Temp_Report_7 ORDER BY 1, 2"), QStringList{"10|SN_1"});

    // The current project is the session's project code, also when the session's project name is
    // another row's (a supplier session names the database's first project row) or holds a quote.
    exec("UPDATE Project SET ProjectName = 'O''Plant' WHERE ProjectCode = 'P1'");
    // Administrator is no project in the database, so a search that went by the name would find
    // nothing. find() hands over the code P1, and the name stored with the hit comes from the
    // Project row.
    for (const char* sessionName : {"O'Plant", "Administrator"}) {
        cdata().strProject = QString::fromUtf8(sessionName);
        find(SearchKind::Equipment);
        EXPECT_EQ(rows("SELECT Projectname FROM Temp_Report_7"), QStringList{"O'Plant"}) << sessionName;
    }

    // Only the functional location: no query, no message.
    criteria = {};
    criteria.equipFunctLocation = QStringLiteral("FL");
    find(SearchKind::Equipment);
    EXPECT_EQ(grid.Rows(), 1);
}

TEST_F(SearchStoreTest, SparePartSearchStoresOneRowPerUseWithTheInstalledQuantity)
{
    test::ScopedLocale locale({",", ".", "d-M-yyyy", "H:mm:ss", "EUR"});
    // The part number ab-12 finds AB-12-X and the supplier's ab12z, not XAB12.
    criteria.partNo = QStringLiteral("ab-12");
    // One row for each use of part 1: on equipment 10 and 12 of SPIR 1 and on 20 of SPIR 3,
    // whatever the project. The quantity is that of the part in its whole SPIR, so rows 500 and
    // 501 both show 14: 3 x 2 units on equipment 10, plus 1 x 4 x 2 on its sub-equipment 12.
    find(SearchKind::SparePart);
    // The work table keeps the price in the point form; the grid shows it in the user's.
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_8 ORDER BY SpareSPIREQUIPID"),
              (QStringList{"P1|500|P-100|Pump_skid 50%|ab12z|Nordic Pumps|AB-12-X|Nordic Seals|Seal "
                           "50%|12.5|PO-1|1|1|<null>|14|<null>",
                           "P1|501|Motor|Pump_skid 50%|ab12z|Nordic Pumps|AB-12-X|Nordic Seals|Seal "
                           "50%|12.5|PO-1|1|1|<null>|14|<null>",
                           "P2|503|P-900|Elsewhere pump|ab12z|Nordic Pumps|AB-12-X|Nordic Seals|Seal "
                           "50%|12.5|PO-3|1|3|<null>|5|<null>"}));
    QStringList listed = gridRows();
    listed.sort();
    EXPECT_EQ(listed.first(),
              "500| P-100| Pump_skid 50%| ab12z| Nordic Pumps| AB-12-X| Nordic Seals| Seal 50%| 12,5| PO-1| | 14");
    EXPECT_EQ(grid.Cols(), 12);
    EXPECT_EQ(grid.TextMatrix(0, 11), QStringLiteral("Quantity installed"));

    // A supplier record without company and a part without original manufacturer read as empty texts.
    criteria = {};
    criteria.partDescription = QStringLiteral("bearing");
    find(SearchKind::SparePart);
    EXPECT_EQ(gridRows(), QStringList{"502| C-200| Pump_skid 50%| B_1| | | | Bearing| | PO-1| | 2"});
}

TEST_F(SearchStoreTest, SparePartCriteria)
{
    // Filled criteria must all hold, as ab12 with gasket shows, except that a manufacturer name
    // sets the article number aside. The article number is matched anywhere and without its
    // hyphen: 34-5 finds 123456.
    const struct {
        const char* partNo;
        const char* manufName;
        const char* advArtNo;
        const char* description;
        const char* userDefined2;
        QStringList uses; // SpareSPIREQUIPID of the stored rows
    } cases[] = {
        // The manufacturer name matches the start of the supplier's company or the original manufacturer.
        {"", "Nor", "", "", "", {"500", "501", "503"}},
        {"", "lnor", "", "", "", {}},
        // It takes the place of the article number, which would find nothing.
        {"", "Nor", "999", "", "", {"500", "501", "503"}},
        {"", "", "34-5", "", "", {"500", "501", "503"}},
        {"ab12", "", "123", "", "", {"500", "501", "503"}},
        {"ab12", "", "", "seal", "", {"500", "501", "503"}},
        {"ab12", "", "", "gasket", "", {}},
        {"", "", "", "50%", "", {"500", "501", "503"}},
        {"", "", "", "", "x", {}},
    };
    for (const auto& c : cases) {
        criteria = {};
        criteria.partNo = QString::fromUtf8(c.partNo);
        criteria.partManufName = QString::fromUtf8(c.manufName);
        criteria.partAdvArtNo = QString::fromUtf8(c.advArtNo);
        criteria.partDescription = QString::fromUtf8(c.description);
        criteria.partUserDefined2 = QString::fromUtf8(c.userDefined2);
        if (c.uses.isEmpty())
            dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
        find(SearchKind::SparePart);
        QStringList stored = rows("SELECT SpareSPIREQUIPID FROM Temp_Report_8");
        stored.sort();
        EXPECT_EQ(stored, c.uses) << criteria.texts(SearchKind::SparePart).join(QLatin1Char(',')).toStdString();
        dialogs.verify();
    }
}

TEST_F(SearchStoreTest, SparePartHitWithoutUseShowsTheHeadingAlone)
{
    // The text fits part 3, which stands on a line of SPIR 1 but on no equipment. Rows come from
    // uses, so there is none, yet the headings are written, unlike after refused criteria.
    criteria.partNo = QStringLiteral("XAB");
    dialogs.expectMsgBox(kNoMatch, vbInformation, ui::vbOK);
    find(SearchKind::SparePart);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Equipment"));
}

TEST_F(SearchStoreTest, SparePartPreQueriesTakeAHundredRows)
{
    // 99 more SPIR lines of part 1 give 101 rows with the line of SPIR 3.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 98) "
         "INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) SELECT 1, 1, 101, 10 + i FROM n");
    // Part 1 now stands on 99 lines of SPIR 1 and one of SPIR 3, 100 in all, which is still
    // accepted.
    criteria.partNo = QStringLiteral("AB12Z");
    find(SearchKind::SparePart);
    // Each line of SPIR 1 is paired with the two uses 500 and 501, the one of SPIR 3 with 503: 99
    // x 2 + 1 = 199 rows. The limit thus counts lines, not listed rows.
    EXPECT_EQ(rows("SELECT * FROM Temp_Report_8").size(), 99 * 2 + 1);

    exec("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) VALUES (1, 1, 101, 999)");
    dialogs.expectMsgBox(QStringLiteral("Search results in too many occurrences (101), respecify the searchcriteria"),
                         vbInformation, ui::vbOK);
    find(SearchKind::SparePart);
    EXPECT_TRUE(rows("SELECT * FROM Temp_Report_8").isEmpty());

    // These 101 parts stand on no SPIR line, so the refusal comes from counting the parts
    // themselves, a separate check with its own wording.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 101) "
         "INSERT INTO SparePart (SparePartID, SpareDescr, AdvArtNo) SELECT 1000 + i, 'x', '77' || i FROM n");
    criteria = {};
    criteria.partAdvArtNo = QStringLiteral("77");
    dialogs.expectMsgBox(QStringLiteral("Search results in too many occurrences 101, respecify the searchcriteria"),
                         vbInformation, ui::vbOK);
    find(SearchKind::SparePart);
}

TEST_F(SearchStoreTest, InstalledQuantity)
{
    // Quantities are multiplied up the chain of parents as far as the main equipment, which is its
    // own parent.
    EXPECT_EQ(GetInstalledQuantity(*db, "P1", 1, 1), 14);
    EXPECT_EQ(GetInstalledQuantity(*db, "P2", 1, 3), 5);
    EXPECT_EQ(GetInstalledQuantity(*db, "P1", 1, 3), 0); // the SPIR is not of that project
    EXPECT_EQ(GetInstalledQuantity(*db, "P1", 3, 1), 0);
    // A Null parent counts as main equipment; a chain that comes round ends there.
    exec("UPDATE SPIREQUIP SET ParentEquip = NULL WHERE SPIREQUIPID = 10");
    EXPECT_EQ(GetInstalledQuantity(*db, "P1", 1, 1), 14);
    // Now 10 and 12 are each other's parent. Each walk takes in both once and stops: 3 x 2 x 4 =
    // 24 for the use on 10 and 1 x 4 x 2 = 8 for the one on 12, together 32.
    exec("UPDATE SPIREQUIP SET ParentEquip = 12 WHERE SPIREQUIPID = 10");
    EXPECT_EQ(GetInstalledQuantity(*db, "P1", 1, 1), 3 * 2 * 4 + 1 * 4 * 2);

    exec("UPDATE SPIREQUIP SET NumberUnits = NULL WHERE SPIREQUIPID = 11");
    // An unknown number of units must raise an error, not pass as 0 or 1. The error is caught by
    // hand here so that its number can be checked too.
    try {
        GetInstalledQuantity(*db, "P1", 2, 1);
        ADD_FAILURE() << "a Null number of units was multiplied";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.number(), runtime::Error::InvalidUseOfNull);
    }
    // 2 x 2,000,000,000 is beyond the largest signed 32-bit number, 2,147,483,647, and must raise
    // an error instead of wrapping round.
    exec("UPDATE SPIREQUIP SET NumberUnits = 2000000000 WHERE SPIREQUIPID = 11");
    EXPECT_THROW(GetInstalledQuantity(*db, "P1", 2, 1), runtime::Error);
}

TEST_F(SearchStoreTest, TheListingStopsAtThirtyThousandRows)
{
    // Adds 29999 units tagged MANY to equipment 12. Together with its unit TAG-M the criterion M
    // finds exactly 30000.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
         "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) SELECT 12, 'S' || i, 'MANY' FROM n");
    criteria.equipTag = QStringLiteral("M");
    const QString limit = QStringLiteral("There are more than 30000 items found.\nrespecify the searchcriteria");
    // The message already comes at exactly 30000 hits, when all of them are listed, so seeing it
    // does not prove that any were left out.
    dialogs.expectMsgBox(limit, vbOKOnly, ui::vbOK);
    find(SearchKind::Equipment); // exactly 30000
    EXPECT_EQ(grid.Rows(), 30001);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Temp_Report_7"), QStringList{"30000"});

    exec("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (12, 'last', 'MANY')");
    dialogs.expectMsgBox(limit, vbOKOnly, ui::vbOK);
    find(SearchKind::Equipment);
    EXPECT_EQ(grid.Rows(), 30001);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Temp_Report_7"), QStringList{"30000"});
}

TEST_F(SearchStoreTest, AnErrorKeepsTheRowsStoredBeforeIt)
{
    // The engine refuses the second unit's row.
    exec("UPDATE SerialSpirEquip SET SerialNumber = 'SN_2' WHERE SerialID = 2");
    criteria.equipModel = QStringLiteral("SN_");
    // The abort undoes only the insert that set it off. The row of SN_1 stays because nothing
    // rolls the whole search back, while the grid, at three rows, already has one for SN_2.
    exec("CREATE TRIGGER refuse AFTER INSERT ON Temp_Report_7 WHEN NEW.SerialNumber = 'SN_2' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(find(SearchKind::Equipment), db::Error);
    EXPECT_EQ(rows("SELECT SerialNumber FROM Temp_Report_7"), QStringList{"SN_1"});
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(SearchStoreTest, SpirOfAHit)
{
    // The number is the key from the grid's first column, and its meaning depends on the kind: an
    // equipment number here, the number of a use for spare parts. Use 503 leads over equipment 20
    // to SPIR 3, although that is not in the current project; a key that is not there gives no
    // value.
    EXPECT_EQ(SpirOfSearchHit(*db, SearchKind::Equipment, 12), 1);
    EXPECT_EQ(SpirOfSearchHit(*db, SearchKind::SparePart, 503), 3);
    EXPECT_EQ(SpirOfSearchHit(*db, SearchKind::SparePart, 999), std::nullopt);
}

} // namespace
} // namespace quorvel::test
