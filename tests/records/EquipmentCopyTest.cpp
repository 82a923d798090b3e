/*
 * Runs CopyEquipmentTree against a database and reads the written rows back with SQL. Each test
 * starts from the records that SetUp stores, may add more through the fixture helpers, and then
 * copies by source key, target key and equipment id, where an S key holds a SPIR id and an E key
 * an equipment id. Expected ids follow from the id counters, which stand at 100 for equipment and
 * 600 for supplier records before a copy, so the first copies become 101 and 601. Refused or
 * failed copies are checked through the scripted message box, the row counts and the counters.
 */
#include "records/EquipmentCopy.h"
#include "CopyFixture.h"
#include "platform/db/Error.h"

namespace quorvel::test {
namespace {

// SPIR 1 holds main equipment 10 (two units) with parts 700 and 701; part 700 has a catalogue supplier
// record (501) and a record of SPIR 1 (502), part 701 only the record of SPIR 1 (503). SPIR 2 is the
// other SPIR, with five item numbers handed out and a line of an unrelated part.
class EquipmentCopy : public CopyFixture {
protected:
    void SetUp() override
    {
        CopyFixture::SetUp();
        addSpir(1, "R1", "Pumps", 2);
        addSpir(2, "R2", "Valves", 5);
        for (int part : {700, 701, 702, 900})
            addPart(part);
        // The third argument is the SPIR, with 0 for a catalogue record. The prices differ so that
        // a copied record shows its source: a price of 10 comes from 501, 12 from 502 and 7 from
        // 503.
        addSuppl(501, 700, 0, 10.0);
        addSuppl(502, 700, 1, 12.0);
        addSuppl(503, 701, 1, 7.0);
        addSuppl(504, 900, 2, 1.0);
        // The second quantity is null here, so the copy has something to turn into empty text; the
        // lines added without quantities read back as 1, 2 and 3.
        addLine(1, 700, 502, 1, QStringLiteral("1"), QVariant(), QStringLiteral("3"));
        addLine(1, 701, 503, 2);
        addLine(2, 900, 504, 5);
        addEquip(10, 1, 0, "Pump", QVariant(), 2);
        addUnit(10, "SN1", "TAG-1");
        addUnit(10, "SN2", "TAG-2");
        addUse(10, 700, 4);
        addUse(10, 701, 1);
    }

    // Sub-equipment 11 (two per unit of 10, part 700) and 12 below it (one per unit of 11, part 701).
    void addSubTree()
    {
        // The third argument is the parent and the last one the count per parent unit, so a copy
        // of the pump with its two units needs 2 x 2 = 4 motor units and 4 x 1 = 4 fan units.
        addEquip(11, 1, 10, "Motor", QStringLiteral("M1"), 2);
        addEquip(12, 1, 11, "Fan", QStringLiteral("F1"), 1);
        addUse(11, 700, 2);
        addUse(12, 701, 9);
    }

    int total(const char* table) const { return count(QString::fromLatin1(table)); }
};

TEST_F(EquipmentCopy, MainEquipmentIntoAnotherSpirWritesItsSpirLinesAndSupplierRecords)
{
    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S2"), 10));

    // A main equipment names itself as parent, hence ParentEquip 101 on row 101. The null type
    // comes out as one blank, while the object type reads null.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, NumberUnits, "
                                  "EquipOrderRef, PathToDoc, ObjectType, BulkIndicator FROM SPIREQUIP "
                                  "WHERE SPIREQUIPID = 101")),
              QStringList{"2|101|Pump| |2|2|||<null>|0"});
    // Tags kept, serials marked with a trailing blank, no functional location or parent unit.
    EXPECT_EQ(rows(QStringLiteral("SELECT SerialNumber, TAGNumber, OperatorEquipNumber, ParentID "
                                  "FROM SerialSpirEquip WHERE SpirEquipID = 101 ORDER BY SerialID")),
              (QStringList{"SN1 |TAG-1|<null>|<null>", "SN2 |TAG-2|<null>|<null>"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SparePartID, NoPartsEquip, DrawNo, PosNo, URLTechSpec FROM SPARESPIREQUIP "
                                  "WHERE SPIREQUIPID = 101 ORDER BY SpareSpirEquipID")),
              (QStringList{"700|4|DR-1|P1|<null>", "701|1|DR-1|P1|<null>"}));
    // Item numbers follow the SPIR's highest; quantities from the source lines, a Null one as empty text.
    EXPECT_EQ(rows(QStringLiteral("SELECT SparePartID, SupplierID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, "
                                  "Status, AdvCom FROM SpirSpare WHERE SPIRID = 2 ORDER BY SPIRItemNo")),
              (QStringList{"900|504|5|1|2|3|-1|A", "700|601|6|1||3|-1|<null>", "701|602|7|1|2|3|-1|<null>"}));
    // Part 700 takes its catalogue record, part 701 the source SPIR's own record; both bound to SPIR 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT SpareSupplID, SparePartID, SupplSpirID, SupplPrice, SupplOrderNumb, "
                                  "CompanyID, SupplDelivTime, LeadTimeType, LeadTime, SupplDate, Currency "
                                  "FROM SpareSuppl WHERE SupplSpirID = 2 AND SparePartID <> 900 "
                                  "ORDER BY SpareSupplID")),
              (QStringList{"601|700|2|10|ON-501|2|6|weeks|2.5|2021-05-06|<null>",
                           "602|701|2|7|ON-503|2|6|weeks|2.5|2021-05-06|<null>"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = 2")).toInt(), 7);
    // One equipment moves the first counter from 100 to 101 and two supplier records move the last
    // from 600 to 602; the middle one is not moved by the copy.
    EXPECT_EQ(counters(), (QVariantList{101, 50, 602}));
    // The source is untouched.
    EXPECT_EQ(count(QStringLiteral("SpirSpare WHERE SPIRID = 1")), 2);
}

TEST_F(EquipmentCopy, PartAlreadyInTheTargetKeepsItsItemNumberAndSupplierRecord)
{
    // The line gets quantities, and below a status, that differ from the source line, so the
    // checks can tell what the copy overwrites from what it keeps.
    addLine(2, 700, 504, 3, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    run("UPDATE SpirSpare SET Status = 0 WHERE SPIRID = 2 AND SparePartID = 700");

    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S2"), 10));

    // Supplier record 504 and item number 3 stay, while x, y and z give way to the source's 1,
    // null as empty text, and 3, and the status goes from 0 back to -1.
    EXPECT_EQ(rows(QStringLiteral("SELECT SupplierID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status "
                                  "FROM SpirSpare WHERE SPIRID = 2 AND SparePartID = 700")),
              QStringList{"504|3|1||3|-1"});
    EXPECT_EQ(count(QStringLiteral("SpareSuppl WHERE SupplSpirID = 2 AND SparePartID = 700")), 0);
    EXPECT_EQ(count(QStringLiteral("SpirSpare WHERE SPIRID = 2 AND SparePartID = 701")), 1);
}

TEST_F(EquipmentCopy, IntoItsOwnSpirWritesOnlyEquipmentUsesAndUnits)
{
    // A bulk item with no type, copied second, so its copy gets id 102.
    addEquip(30, 1, 0, "Grating", QVariant(), 1, true);
    addUnit(30, "-", "-");
    // Taken after the extra records are in, so a later difference can only come from the copies.
    const int lines = total("SpirSpare"), suppliers = total("SpareSuppl");

    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S1"), 10));
    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S1"), 30));

    EXPECT_EQ(count(QStringLiteral("SPARESPIREQUIP WHERE SPIREQUIPID = 101")), 2);
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 101")), 2);
    EXPECT_EQ(total("SpirSpare"), lines);
    EXPECT_EQ(total("SpareSuppl"), suppliers);
    // The SPIR already has lines for 700 and 701, so no item number is handed out.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = 1")).toInt(), 2);
    // A bulk item without a type: flag kept, one blank as type, units "- " / "-".
    EXPECT_EQ(rows(QStringLiteral("SELECT e.EquipType, e.BulkIndicator, u.SerialNumber, u.TAGNumber FROM SPIREQUIP e "
                                  "INNER JOIN SerialSpirEquip u ON u.SpirEquipID = e.SPIREQUIPID "
                                  "WHERE e.SPIREQUIPID = 102")),
              QStringList{" |-1|- |-"});
}

TEST_F(EquipmentCopy, TreeIsCopiedDepthFirstWithEmptySubUnitsUnderEachParentUnit)
{
    addSubTree();

    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S2"), 10));

    // Ids are taken on the way down: the pump gets 101, the motor 102 with parent 101, the fan 103
    // with parent 102. NumberUnits keeps the count per parent unit and is not multiplied out.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIREQUIPID, SPIRID, ParentEquip, EquipModel, NumberUnits FROM SPIREQUIP "
                                  "WHERE SPIREQUIPID > 100 ORDER BY SPIREQUIPID")),
              (QStringList{"101|2|101|Pump|2", "102|2|101|Motor|2", "103|2|102|Fan|1"}));
    // Two empty units of the motor under each pump unit, one fan unit under each motor unit.
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 102 AND SerialNumber = '' AND TAGNumber = '' "
                                   "AND OperatorEquipNumber = '' AND ParentID IN "
                                   "(SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = 101)")),
              4);
    // The total of 4 alone would also fit 3 and 1; grouping by parent shows two motor units under
    // each pump unit.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 102 GROUP BY ParentID")),
              (QStringList{"2", "2"}));
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 103 AND ParentID IN "
                                   "(SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = 102)")),
              4);
    // A part met again further down the tree keeps the line of its first use.
    EXPECT_EQ(rows(QStringLiteral("SELECT SparePartID, SPIRItemNo FROM SpirSpare WHERE SPIRID = 2 AND SparePartID "
                                  "<> 900 ORDER BY SPIRItemNo")),
              (QStringList{"700|6", "701|7"}));
    // Record 504 was there, and 601 and 602 are new. The second uses of 700 and 701 in the motor
    // and the fan add none.
    EXPECT_EQ(count(QStringLiteral("SpareSuppl WHERE SupplSpirID = 2")), 3);
}

TEST_F(EquipmentCopy, SubEquipmentUnderAnEquipmentGetsItsUnitsPerTargetUnit)
{
    addSubTree();
    addEquip(20, 2, 0, "Compressor", QStringLiteral("C"), 3);
    for (const char* tag : {"C-1", "C-2", "C-3"})
        addUnit(20, "S", tag);
    addEquip(21, 2, 0, "Empty", QStringLiteral("E"), 0);

    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("E10"), QStringLiteral("E20"), 11));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 101")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = 101")).toInt(), 20);
    // Three target units with two motors each give 6 rows, counted here per parent unit, while the
    // stored NumberUnits stays 2. The fan then needs one unit for each of those 6.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 101 GROUP BY ParentID")),
              (QStringList{"2", "2", "2"}));
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 102")), 6);

    // Under an equipment without units no unit is written.
    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("E10"), QStringLiteral("E21"), 11));
    // The second copy takes the next ids, 103 for the motor and 104 for the fan.
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID IN (103, 104)")), 0);
}

TEST_F(EquipmentCopy, AFailureAnywhereInTheTreeLeavesNothingAndIsReported)
{
    // setUp is one SQL statement that makes the copy fail, and message is the box it must raise.
    // The trigger refuses only units with a parent unit, so the pump's own units pass and the
    // failure comes deeper in the tree.
    struct Case {
        const char* name;
        const char* setUp;
        QString message;
    } cases[] = {
        // The units of the sub-equipment are refused.
        {"refused statement",
         "CREATE TRIGGER refuse BEFORE INSERT ON SerialSpirEquip WHEN NEW.ParentID IS NOT NULL "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         CopyWriteFailedMessage},
        // The deepest equipment uses a part that its SPIR has no line for.
        {"part without SPIR line", "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (12, 702)",
         CopyPartWithoutSpirLineMessage},
    };
    addSubTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement of the second case is not undone at the end of the loop, as only the
        // trigger is dropped. A case added behind it would still meet part 702.
        run(c.setUp);
        // Counted after the set-up statement, because the second case itself adds a row to
        // SPARESPIREQUIP.
        const QStringList before{QString::number(total("SPIREQUIP")), QString::number(total("SPARESPIREQUIP")),
                                 QString::number(total("SerialSpirEquip")), QString::number(total("SpirSpare")),
                                 QString::number(total("SpareSuppl"))};
        dialogs.expectMsgBox(c.message, ui::vbInformation, ui::vbOK);

        EXPECT_FALSE(CopyEquipmentTree(QStringLiteral("S1"), QStringLiteral("S2"), 10));

        dialogs.verify();
        const QStringList after{QString::number(total("SPIREQUIP")), QString::number(total("SPARESPIREQUIP")),
                                QString::number(total("SerialSpirEquip")), QString::number(total("SpirSpare")),
                                QString::number(total("SpareSuppl"))};
        EXPECT_EQ(after, before);
        // The ids taken during the failed copy are given back together with the rows.
        EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
        EXPECT_EQ(scalar(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = 2")).toInt(), 5);
        // Level 0 means that no transaction is left open after the failure.
        EXPECT_EQ(cdata().wspCurrent->level(), 0);
        run("DROP TRIGGER IF EXISTS refuse");
    }
}

TEST_F(EquipmentCopy, RefusedTargetsWriteNothing)
{
    addSubTree();
    // E10 is the copied equipment and E12 lies below it, so either target would make the tree
    // contain itself. S99 and E99 name records that do not exist.
    const struct {
        const char* target;
        QString message;
        int style;
    } cases[] = {
        {"E10", ContainsParentMessage, ui::vbInformation},
        {"E12", ContainsParentMessage, ui::vbInformation},
        {"S99", QStringLiteral("Error 3021 : No current record."), ui::vbCritical},
        {"E99", QStringLiteral("Error 3021 : No current record."), ui::vbCritical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        dialogs.expectMsgBox(c.message, c.style, ui::vbOK);
        EXPECT_FALSE(CopyEquipmentTree(QStringLiteral("S1"), QString::fromLatin1(c.target), 10));
        dialogs.verify();
        EXPECT_EQ(total("SPIREQUIP"), 3);
        EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
    }
}

} // namespace
} // namespace quorvel::test
