/*
 * Adds parts to equipment and deletes catalogue records through the store functions, then compares
 * the rows they leave in the database. The first fixture class fills in the input of an add and
 * runs it; its tests cover the copied supplier record, the refusal texts, the rollback of a failed
 * add and the check of the fields. The second class covers which catalogue records count as in use
 * and when a part disappears with its record. Both start from the shared fixture, where equipment
 * 70 and 71 belong to SPIR 7 and addPart(n) also stores catalogue record 1000 + n.
 */
#include "SparePartsFixture.h"

#include "platform/db/Error.h"
#include "spareparts/SparePartStore.h"
#include "support/ErrorNumber.h"

namespace quorvel::test {
namespace {

class AddToEquipment : public SparePartsFixture {
protected:
    // Fills all the fields with valid values, so a test changes just the one it wants to be wrong.
    AddToEquipmentInput input(int equipment, int part, int suppl)
    {
        AddToEquipmentInput in;
        in.equipmentId = equipment;
        in.sparePartId = part;
        in.spareSupplId = suppl;
        in.partsPerUnit = QStringLiteral("2");
        in.drawNo = QStringLiteral("DR-1");
        in.posNo = QStringLiteral("12");
        in.urlTechSpec = QStringLiteral("http://datasheet");
        in.urlManufDraw = QStringLiteral("http://draw");
        in.urlTechManual = QStringLiteral("http://manual");
        return in;
    }
    AddToEquipmentResult add(const AddToEquipmentInput& in) { return AddPartToEquipment(db(), workspace(), in); }
};

TEST_F(AddToEquipment, FirstUseCopiesTheRecordForTheSpirWithTheNextItemNumber)
{
    addPart(1, QStringLiteral("A-1"));
    addPart(2, QStringLiteral("A-2"));
    // The catalogue record of part 2 has no date, lead time or lead-time type.
    run("UPDATE SpareSuppl SET SupplDate = NULL, LeadTime = NULL, LeadTimeType = NULL, SupplPrice = NULL "
        "WHERE SparePartID = 2");
    // An empty text means that nothing stands in the way of the add; a refusal is returned as the
    // message to show.
    EXPECT_EQ(AddToEquipmentRefusal(db(), 70, 1, 0), QString());
    ASSERT_EQ(add(input(70, 1, 1001)), AddToEquipmentResult::Added);
    ASSERT_EQ(add(input(70, 2, 1002)), AddToEquipmentResult::Added);

    EXPECT_EQ(rows("SELECT SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo, URLTechSpec, URLManufDraw, "
                   "URLTechManual FROM SPARESPIREQUIP ORDER BY SparePartID"),
              (QStringList{"70|1|2|DR-1|12|http://datasheet|http://draw|http://manual",
                           "70|2|2|DR-1|12|http://datasheet|http://draw|http://manual"}));
    // The SPIR's line points to the copied record (601, 602), not to the catalogue record (1001,
    // 1002) that was passed in. Item numbers run on within the SPIR: part 1 gets 1 and part 2 gets
    // 2.
    EXPECT_EQ(rows("SELECT SPIRID, SparePartID, SupplierID, SPIRItemNo, TotalUnits FROM SpirSpare ORDER BY SPIRItemNo"),
              (QStringList{"7|1|601|1|<null>", "7|2|602|2|<null>"}));
    // A missing price is copied as 0, whereas a missing date, lead time or lead-time type stays
    // null, as the row of record 602 shows.
    EXPECT_EQ(rows("SELECT SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, Currency, "
                   "SupplDelivTime, LeadTimeType, LeadTime, SupplDate, SupplSpareID FROM SpareSuppl "
                   "WHERE SupplSpirID = 7 ORDER BY SpareSupplID"),
              (QStringList{"601|1|7|1|A-1|12.5|EUR|3|Weeks|21|2021-05-06|1",
                           "602|2|7|1|A-2|0|EUR|3|<null>|<null>|<null>|2"}));
    EXPECT_EQ(scalar("SELECT SpareItems FROM SPIR WHERE SPIRID = 7").toInt(), 2);
    EXPECT_NE(LineOfPartOnEquipment(db(), 70, 2), 0);

    // The second equipment shares the SPIR's line, item number and record.
    EXPECT_EQ(AddToEquipmentRefusal(db(), 70, 1, 0), AlreadyOnEquipmentMessage);
    EXPECT_EQ(AddToEquipmentRefusal(db(), 71, 1, 0), QString());
    EXPECT_EQ(AddToEquipmentRefusal(db(), 71, 1, 7), QString());
    ASSERT_EQ(add(input(71, 1, 1001)), AddToEquipmentResult::Added);
    EXPECT_EQ(count("SpirSpare"), 2);
    // Two catalogue records plus the two copies made for SPIR 7. The add to equipment 71 reuses
    // copy 601, so neither this count nor SpareItems goes up; only the equipment gets a row of its
    // own.
    EXPECT_EQ(count("SpareSuppl"), 4);
    EXPECT_EQ(count("SPARESPIREQUIP WHERE SPIREQUIPID = 71 AND SparePartID = 1"), 1);
    EXPECT_EQ(scalar("SELECT SpareItems FROM SPIR WHERE SPIRID = 7").toInt(), 2);
}

TEST_F(AddToEquipment, RecordOfAnotherSpirIsRefusedWithTheSupplierOfTheSpirsLine)
{
    addPart(1, QStringLiteral("A-1"));
    addSuppl(2001, 1, 7, QStringLiteral("A-1"), 2);
    addLine(7, 1, 2001, 70);
    addSpir(8);
    addSuppl(2002, 1, 8, QStringLiteral("A-1"));
    // SPIR 7 already has part 1 on a line with record 2001. Offering the record of SPIR 8 for
    // equipment 71 is refused, and the message names the supplier of the existing line.
    EXPECT_EQ(AddToEquipmentRefusal(db(), 71, 1, 8), SuppliedBySupplierMessage + QStringLiteral("Borg"));
    // This check takes the id of the supplier record where the one above takes a SPIR id. Record
    // 2001, which the line itself uses, passes.
    EXPECT_EQ(ManageAddToEquipmentRefusal(db(), 71, 1, 2002), SuppliedBySupplierMessage + QStringLiteral("Borg"));
    EXPECT_EQ(ManageAddToEquipmentRefusal(db(), 71, 1, 2001), QString());
    // No supplier record 999 was added, so there is no name to give and the general message is
    // used.
    run("UPDATE SpirSpare SET SupplierID = 999");
    EXPECT_EQ(AddToEquipmentRefusal(db(), 71, 1, 8), SuppliedByAnotherMessage);
}

TEST_F(AddToEquipment, MissingRecordOrRefusedInsertWritesNothing)
{
    addPart(1, QStringLiteral("A-1"));
    const QStringList before = rows("SELECT * FROM Rec_Config_ID");
    // An unknown supplier record is reported through the result, while an insert that the database
    // refuses comes out as an exception.
    EXPECT_EQ(add(input(70, 1, 4242)), AddToEquipmentResult::SupplierRecordMissing);

    AddToEquipmentInput tooLong = input(70, 1, 1001);
    tooLong.posNo = QStringLiteral("12345678"); // wider than the column
    EXPECT_THROW(add(tooLong), db::Error);

    EXPECT_EQ(count("SPARESPIREQUIP"), 0);
    EXPECT_EQ(count("SpirSpare"), 0);
    // What remains is the catalogue record that addPart stored; the copy made for the SPIR must
    // not survive the failed add.
    EXPECT_EQ(count("SpareSuppl"), 1);
    EXPECT_EQ(scalar("SELECT SpareItems FROM SPIR WHERE SPIRID = 7").toInt(), 0);
    // The id table has to be unchanged too, so an id taken during the failed add is given back
    // with the rollback.
    EXPECT_EQ(rows("SELECT * FROM Rec_Config_ID"), before);
    EXPECT_EQ(db().transactionLevel(), 0);
}

// Another program deletes the equipment, or the SPIR with it, while the frame is open: the add stores
// nothing and takes no id or item number, raising 3021 as the read of the missing row does.
TEST_F(AddToEquipment, AddToADeletedEquipmentOrSpirWritesNothing)
{
    addPart(1, QStringLiteral("A-1"));
    // Puts the tables that an add writes to, the id table and the item counts of the SPIRs into
    // one text, so a single comparison shows a change in any of them.
    const auto stored = [&] {
        return (rows("SELECT * FROM SPARESPIREQUIP") + rows("SELECT * FROM SpirSpare") +
                rows("SELECT * FROM SpareSuppl") + rows("SELECT * FROM Rec_Config_ID") +
                rows("SELECT SPIRID, SpareItems FROM SPIR"))
            .join('\n');
    };
    const struct {
        const char* name;
        QStringList deletes;
    } cases[] = {
        {"the equipment", {"DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 70"}},
        {"the SPIR", {"DELETE FROM SPIR WHERE SPIRID = 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run one after the other on the same database. Equipment 70 is gone after the
        // first, so the second uses 71, which is still there when its SPIR is deleted.
        const int equipment = c.deletes.first().contains("SPIREQUIP") ? 70 : 71;
        RunAsAnotherProgram(db(), c.deletes);
        // Taken after the other program's delete, so the comparison shows just what the add itself
        // changed.
        const QString before = stored();
        EXPECT_EQ(errorNumberOf<db::Error>([&] { add(input(equipment, 1, 1001)); }), db::err::NoCurrentRecord);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

TEST_F(AddToEquipment, FieldProblemsInCheckOrder)
{
    AddToEquipmentInput in;
    // The problems come back as field names in a fixed order, which the message box lists as they
    // are. The links may stay empty.
    EXPECT_EQ(AddToEquipmentProblems(in), (QStringList{"Number of parts per unit", "Draw number", "Pos number"}));
    in = input(70, 1, 1);
    EXPECT_TRUE(AddToEquipmentProblems(in).isEmpty());
    // Zero parts per unit counts as not filled in.
    in.partsPerUnit = QStringLiteral("0");
    EXPECT_EQ(AddToEquipmentProblems(in), QStringList{"Number of parts per unit"});
}

class DeleteCatalogue : public SparePartsFixture {};

TEST_F(DeleteCatalogue, UnusedPartGoesWithItsLastRecord)
{
    addPart(1, QStringLiteral("A-1"));
    addPart(2, QStringLiteral("A-2"));
    addSuppl(2002, 2, 7, QStringLiteral("A-2")); // its SPIR line removed since
    EXPECT_FALSE(SparePartInUse(db(), 1, 1001));
    DeleteCatalogueRecord(db(), workspace(), 1, 1001);
    // Part 2 still has record 2002, so it loses 1002 but stays itself. Part 1 had 1001 as its last
    // record and goes with it.
    DeleteCatalogueRecord(db(), workspace(), 2, 1002);
    EXPECT_EQ(rows("SELECT SparePartID FROM SparePart"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT SpareSupplID FROM SpareSuppl"), QStringList{"2002"});
}

TEST_F(DeleteCatalogue, PartOnEquipmentOrInASpirIsInUse)
{
    addPart(1, QStringLiteral("A-1"));
    addPart(2, QStringLiteral("A-2"));
    addPart(3, QStringLiteral("A-3"));
    // Three ways to be in use: part 1 has a SPIR line, part 2 is on equipment without one, and
    // part 3 is reached only through its record 1003, which a line of another part names as
    // supplier.
    addLine(7, 1, 1001, 70);
    run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (71, 2)");
    run("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID) VALUES (7, 99, 1003)");
    EXPECT_TRUE(SparePartInUse(db(), 1, 1001));
    EXPECT_TRUE(SparePartInUse(db(), 2, 1002));
    EXPECT_TRUE(SparePartInUse(db(), 3, 1003));
}

} // namespace
} // namespace quorvel::test
