/*
 * Covers the storing of a new equipment: the check of its fields, the layout of its unit rows, and
 * InsertEquipment with the lookups around it. The first two run without a database. The others use
 * the fixture, which adds SPIR 5; they build a NewEquipment with Main or insert rows directly, and
 * read the result back. Units of a sub-equipment depend on units of the parent that are already
 * stored, so the tests that pair them insert the parent first.
 */
#include "records/EquipmentStore.h"
#include "RecordsFixture.h"
#include "platform/db/Error.h"
#include "support/ErrorNumber.h"

namespace quorvel::test {
namespace {

TEST(EquipmentFields, FaultsAndFocus)
{
    // An empty count is reported with a full stop behind it, a zero or a text that is no number
    // without one, so both forms are expected texts.
    const struct {
        const char* units;
        const char* type;
        const char* model;
        const char* manufacturer;
        QString faults;
    } cases[] = {
        {"", "", "", "", "Equipment manufacturer\nEquipment description\nManuf. Model/Type No.\nNumber of units.\n"},
        {"0", "T", "M", "Acme", "Number of units\n"},
        {"x", "T", "M", "Acme", "Number of units\n"},
        {"1", "T", "M", "Acme", {}},
    };
    for (const auto& c : cases) {
        const EquipmentFieldFaults faults = CheckEquipmentFields(c.units, c.type, c.model, c.manufacturer);
        EXPECT_EQ(faults.text, c.faults) << c.units;
    }
    const auto all = CheckEquipmentFields({}, {}, {}, {});
    // The manufacturer comes first in the text but last in the list of failing fields, so a caller
    // that sets the focus in list order ends there.
    EXPECT_EQ(all.failing.last(), EquipmentField::Manufacturer);
    // The lead text is 50 characters long, so 52 reach over the line break to the first letter of
    // the first fault.
    EXPECT_EQ(EquipmentFaultMessage(all).left(52), "The following field(s) are required or incorrect: \nE");
}

TEST(EquipmentGrid, SubEquipmentRowsFollowTheirParentUnits)
{
    const QList<ParentUnit> parents{{11, "P-1"}, {12, "P-2"}, {13, "P-3"}};
    const QList<UnitRow> rows = LayoutUnitRows(parents, true, 2, "AB", "T-1");
    // Three parent units with two each give 6 rows. Rows 0 and 1 carry P-1, rows 2 and 3 P-2, rows
    // 4 and 5 P-3.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].serialNumber, " AB");
    EXPECT_EQ(rows[0].tagNumber, " T-1");
    EXPECT_EQ(rows[1].operatorEquipNumber, "P-1");
    EXPECT_EQ(rows[2].operatorEquipNumber, "P-2");
    EXPECT_EQ(rows[5].operatorEquipNumber, "P-3");
    // For a main equipment the parent units are ignored, the count stands for itself, and empty
    // defaults leave the cells empty, without the leading blank.
    const QList<UnitRow> main = LayoutUnitRows(parents, false, 3, {}, {});
    ASSERT_EQ(main.size(), 3);
    EXPECT_TRUE(main[0].serialNumber.isEmpty());
    EXPECT_TRUE(main[0].operatorEquipNumber.isEmpty());
}

class EquipmentStore : public RecordsFixture {
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl) VALUES (5, '####', ") +
                    QString::number(acmeId) + ")");
    }
    // The outer blanks, the quote and the bar are there to be handled: the texts are stored as
    // O'Pump and X 1. Callers set unit rows, a bulk flag or a parent on top.
    NewEquipment Main(const QString& units) const
    {
        NewEquipment e;
        e.spirId = 5;
        e.numberOfUnits = units;
        e.model = QStringLiteral("  O'Pump  ");
        e.type = QStringLiteral("X|1");
        e.manufacturerId = acmeId;
        return e;
    }
    db::Recordset units(int equipId) const
    {
        return db->openRecordset(QStringLiteral("SELECT * FROM SerialSpirEquip WHERE SpirEquipID = ") +
                                 QString::number(equipId) + " ORDER BY SerialID");
    }
};

TEST_F(EquipmentStore, MainEquipmentWithGridUnits)
{
    NewEquipment e = Main("3");
    e.units = {{" S1", " T-100 ", {}}, {"S2", "T-200", {}}, {"S3", "T-300", {}}};
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 40, e));

    db::Recordset eq = db->openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP"));
    ASSERT_FALSE(eq.eof());
    EXPECT_EQ(eq["SPIREQUIPID"].toInt(), 40);
    EXPECT_EQ(eq["ParentEquip"].toInt(), 40);
    EXPECT_EQ(eq["SPIRID"].toInt(), 5);
    EXPECT_EQ(eq["NumberUnits"].toInt(), 3);
    EXPECT_EQ(eq["EquipModel"].toString(), "O'Pump");
    EXPECT_EQ(eq["EquipType"].toString(), "X 1");
    EXPECT_EQ(eq["BulkIndicator"].toInt(), 0);
    EXPECT_EQ(eq["PathToDoc"].toString(), "");
    EXPECT_FALSE(eq["ObjectType"].isNull());

    db::Recordset rs = units(40);
    // Read in id order, the units stand in the order of the grid rows, and the blanks around T-100
    // are gone.
    for (const char* tag : {"T-100", "T-200", "T-300"}) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs["TAGNumber"].toString(), tag);
        EXPECT_EQ(rs["OperatorEquipNumber"].toString(), "");
        EXPECT_TRUE(rs["ParentID"].isNull());
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(scalar("SELECT SerialNumber FROM SerialSpirEquip ORDER BY SerialID").toString(), "S1");
}

TEST_F(EquipmentStore, BulkUnitsTakeTheDefaults)
{
    // A bulk item needs no unit rows: the count of 4 alone yields 4 units that share the trimmed
    // bulk serial and tag. The set flag is stored as -1.
    NewEquipment e = Main("4");
    e.bulk = true;
    e.bulkSerial = QStringLiteral(" - ");
    e.bulkTag = QStringLiteral("-");
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 41, e));
    EXPECT_EQ(scalar("SELECT BulkIndicator FROM SPIREQUIP").toInt(), -1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialNumber = '-' AND TAGNumber = '-' "
                     "AND OperatorEquipNumber = '-'")
                  .toInt(),
              4);
}

TEST_F(EquipmentStore, SubEquipmentUnitsPairWithParentUnitsInIdOrder)
{
    NewEquipment parent = Main("3");
    // The tags are out of alphabetical order so that pairing by id and pairing by tag give
    // different results.
    parent.units = {{"A", "P-3", {}}, {"B", "P-1", {}}, {"C", "P-2", {}}};
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 50, parent));
    const QList<ParentUnit> parents = ParentUnits(*db, 50);
    ASSERT_EQ(parents.size(), 3);
    EXPECT_EQ(parents[0].tag, "P-3"); // stored order, not tag order

    NewEquipment sub = Main("2");
    sub.parentEquipId = 50;
    sub.units = LayoutUnitRows(parents, true, 2, {}, {});
    for (int i = 0; i < sub.units.size(); ++i)
        sub.units[i].tagNumber = QStringLiteral("S-%1").arg(i + 1);
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 51, sub));

    EXPECT_EQ(scalar("SELECT ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = 51").toInt(), 50);
    db::Recordset rs = units(51);
    for (int i = 0; i < 6; ++i) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs["TAGNumber"].toString(), QStringLiteral("S-%1").arg(i + 1));
        // Integer division pairs rows 0 and 1 with parent unit 0, rows 2 and 3 with 1, rows 4 and
        // 5 with 2.
        EXPECT_EQ(rs["ParentID"].toInt(), parents[i / 2].serialId);
        EXPECT_EQ(rs["OperatorEquipNumber"].toString(), parents[i / 2].tag);
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(SpirOfEquipment(*db, 50), 5);
    EXPECT_FALSE(SpirOfEquipment(*db, 99).has_value());
}

TEST_F(EquipmentStore, SubEquipmentOfParentWithoutUnitsStoresOnlyTheEquipment)
{
    NewEquipment parent = Main("1");
    parent.bulk = true;
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 60, parent));
    // With no parent units left, 2 per parent unit comes to 0, so the sub-equipment may be stored
    // without unit rows.
    db->execute(QStringLiteral("DELETE FROM SerialSpirEquip"));
    NewEquipment sub = Main("2");
    sub.parentEquipId = 60;
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 61, sub));
    EXPECT_EQ(count("SPIREQUIP"), 2);
    EXPECT_EQ(count("SerialSpirEquip"), 0);
}

TEST_F(EquipmentStore, RefusedUnitRollsBackEverything)
{
    NewEquipment e = Main("2");
    e.units = {{"S1", "T-1", {}}, {"S2", QString(31, QLatin1Char('t')), {}}}; // tag longer than its column
    // The first unit is valid, so a refusal of the second has to take back the equipment and that
    // unit as well.
    EXPECT_THROW(InsertEquipment(*db, *workspace, 70, e), db::Error);
    e.units.removeLast(); // a grid with fewer rows than units
    EXPECT_THROW(InsertEquipment(*db, *workspace, 71, e), db::Error);
    EXPECT_EQ(count("SPIREQUIP"), 0);
    EXPECT_EQ(count("SerialSpirEquip"), 0);
    EXPECT_EQ(workspace->level(), 0);
    // Id 0 is answered with false rather than an exception, and nothing is written.
    EXPECT_FALSE(InsertEquipment(*db, *workspace, 0, Main("1")));
    EXPECT_EQ(count("SPIREQUIP"), 0);
}

// Another program deletes the equipment a new sub-equipment goes under, or the SPIR a new main equipment
// goes into, while the window is open: nothing of the new equipment is stored (3021).
TEST_F(EquipmentStore, EquipmentGoesOnlyUnderAParentAndASpirStillStored)
{
    NewEquipment parent = Main("1");
    parent.units = {{"A", "P-1", {}}};
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 50, parent));
    NewEquipment sub = Main("1");
    sub.parentEquipId = 50;
    sub.units = {{"B", "S-1", {}}};
    RunAsAnotherProgram(*db, {"DELETE FROM SerialSpirEquip WHERE SpirEquipID = 50",
                              "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 50"});
    EXPECT_EQ(errorNumberOf<db::Error>([&] { InsertEquipment(*db, *workspace, 51, sub); }), db::err::NoCurrentRecord);

    RunAsAnotherProgram(*db, {"DELETE FROM SPIR WHERE SPIRID = 5"});
    NewEquipment main = Main("1");
    main.units = {{"C", "M-1", {}}};
    EXPECT_EQ(errorNumberOf<db::Error>([&] { InsertEquipment(*db, *workspace, 52, main); }), db::err::NoCurrentRecord);
    // The parent was deleted as well, so zero rows here cover both refused inserts.
    EXPECT_EQ(count("SPIREQUIP"), 0);
    EXPECT_EQ(count("SerialSpirEquip"), 0);
    EXPECT_EQ(workspace->level(), 0);
}

TEST_F(EquipmentStore, PlaceFollowsTheTreeKey)
{
    db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (90, '####')"));
    NewEquipment e = Main("1");
    e.spirId = 90;
    e.bulk = true;
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 5, e)); // an equipment id equal to another SPIR's id
    // E5 must find equipment 5, which lies in SPIR 90, while S5 must find SPIR 5 itself; a lookup
    // by the number alone would mix them up. A parent of 0 means a main equipment.
    const auto sub = PlaceOfNewEquipment(*db, "E5");
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(sub->spirId, 90);
    EXPECT_EQ(sub->parentEquipId, 5);
    const auto main = PlaceOfNewEquipment(*db, "S5");
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->spirId, 5);
    EXPECT_EQ(main->parentEquipId, 0);
    // An empty key, ids that are not stored, a key without a number and an unknown letter give no
    // place.
    for (const char* key : {"", "E77", "S77", "Sx", "A5"})
        EXPECT_FALSE(PlaceOfNewEquipment(*db, key).has_value()) << key;
}

TEST_F(EquipmentStore, ModelTypeUniquenessComparesTrimmedTexts)
{
    NewEquipment e = Main("1");
    e.units = {{"S", "T-1", {}}};
    ASSERT_TRUE(InsertEquipment(*db, *workspace, 80, e));
    // The texts are compared as they would be stored: outer blanks go and the bar becomes a blank,
    // so X|1 matches the stored X 1. Case does not count either.
    EXPECT_TRUE(EquipmentModelTypeExists(*db, 5, "  O'Pump", "X|1 "));
    EXPECT_TRUE(EquipmentModelTypeExists(*db, 5, "o'pump", "x 1"));
    EXPECT_FALSE(EquipmentModelTypeExists(*db, 5, "O'Pump", "X 2"));
    EXPECT_FALSE(EquipmentModelTypeExists(*db, 6, "O'Pump", "X 1"));
}

TEST_F(EquipmentStore, EquipmentWithoutUnitsHasNoneAndNoOrderRef)
{
    // Only a count of 0 together with an empty order reference qualifies; a null reference is not
    // the same as an empty one.
    const struct {
        int units;
        QVariant orderRef;
        bool without;
    } cases[] = {
        {0, QString(""), true},
        {0, QString("PO-1"), false}, // ordered apart: takes its units later
        {0, QVariant(), false},
        {2, QString(""), false},
    };
    for (const auto& c : cases) {
        // Id 80 is used again in each case, so the row of the case before has to go first.
        db->execute(QStringLiteral("DELETE FROM SPIREQUIP"));
        db->execute(
            QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipOrderRef) "
                           "VALUES (80, 5, 80, ?, ?)"),
            {c.units, c.orderRef});
        EXPECT_EQ(SpirHasEquipmentWithoutUnits(*db, 5), c.without)
            << c.units << " " << c.orderRef.toString().toStdString();
        EXPECT_FALSE(SpirHasEquipmentWithoutUnits(*db, 6));
    }
}

} // namespace
} // namespace quorvel::test
