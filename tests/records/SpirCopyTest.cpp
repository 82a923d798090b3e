/*
 * Checks the copying of a whole SPIR: its header, its history, its equipment trees with their
 * units and part uses, and the spare-part lines and supplier records these need. Each test copies
 * from rows seeded by the fixture and compares the tables, and often the three id counters, with
 * the expected texts, in which rows() joins the columns with bars. The failure tests check that a
 * copy is stored completely or leaves neither rows nor used-up ids. The last test covers the tree
 * keys that lead back to a SPIR.
 */
#include "records/SpirCopy.h"
#include "CopyFixture.h"
#include "records/EquipmentCopy.h"
#include "support/HeldWriteLock.h"

namespace quorvel::test {
namespace {

// Passed to the copy as its date, so that the expected submit and history dates do not depend on
// the clock.
const QDate Today(2026, 12, 14);

// SPIR 1 with its history, two main equipment sharing part 700 (catalogue record 501, SPIR record 502),
// a sub-equipment under the first, and an unrelated SPIR 2.
class SpirCopy : public CopyFixture {
protected:
    void SetUp() override
    {
        CopyFixture::SetUp();
        addSpir(1, "R1", "Pumps", 1);
        run("UPDATE SPIR SET SPIRIDSuppl = 12, AdvSpirNo = NULL, SparePartAdvisor = 'Adv', Remarks = 'Ex works' "
            "WHERE SPIRID = 1");
        run("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company, Hist_Plant, dDate) "
            "VALUES (1, 'North Field', 'OpCo', 'P1', '2020-01-01')");
        addSpir(2, "R2", "Valves");
        addPart(700);
        // Supplier SPIR 0 marks the catalogue's record. Its price of 10 differs from the 12 in the
        // SPIR's own record, so the copied price tells which of the two was taken.
        addSuppl(501, 700, 0, 10.0);
        addSuppl(502, 700, 1, 12.0);
        addLine(1, 700, 502, 1);
        // A parent of 0 makes a main equipment, which is stored with its own id as parent: 10 gets
        // parent 10, while the motor 11 below keeps 10.
        addEquip(10, 1, 0, "Pump", QStringLiteral("P"), 1);
        addEquip(11, 1, 10, "Motor", QStringLiteral("M"), 1);
        addEquip(12, 1, 0, "Pump", QStringLiteral("Q"), 1);
        addUse(10, 700);
        addUse(12, 700);
        addUnit(10, "SN", "TAG-10");
        addUnit(12, "SN", "TAG-12");
    }
};

TEST_F(SpirCopy, CopiesHeaderEquipmentTreesAndHistory)
{
    const SpirCopyResult result = CopySpir(1, QStringLiteral("Copy"), Today);
    ASSERT_EQ(result.outcome, SpirCopyOutcome::Copied);
    // The new SPIR id lies one above the counter as it is stored afterwards: the counter goes from
    // 50 to 51 and the copy becomes 52. Equipment and supplier records take the counter's own
    // value, so from 100 and 600 they start at 101 and 601.
    EXPECT_EQ(result.newSpirId, 52);

    // The supplier reference R1 and the purchase order are not taken over, the revision starts
    // again at 0.00, and the description and submit date come from the arguments. AdvSpirNo is
    // Null in the source and an empty text in the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT EquipmSuppl, FocalPointSuppl, SupplRef, SPIRDescrip, Remarks, "
                                  "SparePartAdvisor, SPIRIDSuppl, AdvSpirNo, LastRevision, ProjectCode, "
                                  "SubmitDateSuppl, PurchaseOrder, SpareItems FROM SPIR WHERE SPIRID = 52")),
              QStringList{"1|J. Doe||Copy|Ex works|Adv|12||0.00|####|2026-12-14|<null>|1"});
    // Project and operating company go over, but the plant P1 does not, and the date is that of
    // the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT dDate, Hist_Project, Hist_Oper_Company, Hist_Plant FROM HistSpir "
                                  "WHERE SPIRID = 52")),
              QStringList{"2026-12-14|North Field|OpCo|<null>"});
    // Parents are translated to the new ids: 11 under 10 becomes 102 under 101, and a main
    // equipment points to its own new id. A parent copied unchanged would tie the new tree to the
    // source.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIREQUIPID, ParentEquip, EquipType FROM SPIREQUIP WHERE SPIRID = 52 "
                                  "ORDER BY SPIREQUIPID")),
              (QStringList{"101|101|P", "102|101|M", "103|103|Q"}));
    // The part shared by both main equipment has one line and one supplier record in the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT SparePartID, SupplierID, SPIRItemNo FROM SpirSpare WHERE SPIRID = 52")),
              QStringList{"700|601|1"});
    // The price is 10, from catalogue record 501, although the source's line points to record 502
    // with 12.
    EXPECT_EQ(rows(QStringLiteral("SELECT SpareSupplID, SupplPrice FROM SpareSuppl WHERE SupplSpirID = 52")),
              QStringList{"601|10"});
    EXPECT_EQ(count(QStringLiteral("SPARESPIREQUIP WHERE SPIREQUIPID IN (101, 103)")), 2);
    // In the order equipment, SPIR, supplier record: three, one and one ids were used.
    EXPECT_EQ(counters(), (QVariantList{103, 51, 601}));
}

// Texts written before the bar rule, as an import may leave them, reach the copy with their bars as blanks.
TEST_F(SpirCopy, CopiedTextsStoreABarAsABlank)
{
    run("UPDATE SPIR SET FocalPointSuppl = 'J|D', Remarks = 'R|1', SparePartAdvisor = 'A|1', AdvSpirNo = 'N|1' "
        "WHERE SPIRID = 1");
    run("UPDATE HistSpir SET Hist_Project = 'P|1', Hist_Oper_Company = 'O|1' WHERE SPIRID = 1");
    run("UPDATE SPIREQUIP SET EquipModel = 'M|1', EquipType = 'T|1' WHERE SPIREQUIPID = 10");
    run("UPDATE SerialSpirEquip SET SerialNumber = 'S|1', TAGNumber = 'T|10' WHERE SpirEquipID = 10");
    run("UPDATE SPARESPIREQUIP SET DrawNo = 'D|1', PosNo = 'P|1' WHERE SPIREQUIPID = 10");
    // The catalogue's record is changed and not the SPIR's own 502, because the copy reads the
    // supplier data of part 700 from here.
    run("UPDATE SpareSuppl SET SupplOrderNumb = 'ON|1' WHERE SpareSupplID = 501");
    // The description is an argument and not a stored text, yet it follows the same rule: C|1 is
    // stored as "C 1".
    ASSERT_EQ(CopySpir(1, QStringLiteral("C|1"), Today).outcome, SpirCopyOutcome::Copied);

    const struct {
        const char* query;
        QStringList rows;
    } cases[] = {
        {"SELECT FocalPointSuppl, SPIRDescrip, Remarks, SparePartAdvisor, AdvSpirNo FROM SPIR WHERE SPIRID = 52",
         {"J D|C 1|R 1|A 1|N 1"}},
        {"SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = 52", {"P 1|O 1"}},
        {"SELECT EquipModel, EquipType FROM SPIREQUIP WHERE SPIREQUIPID = 101", {"M 1|T 1"}},
        {"SELECT SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = 101", {"S 1 |T 10"}},
        {"SELECT DrawNo, PosNo FROM SPARESPIREQUIP WHERE SPIREQUIPID = 101", {"D 1|P 1"}},
        {"SELECT SupplOrderNumb FROM SpareSuppl WHERE SupplSpirID = 52", {"ON 1"}},
    };
    // A bar that got through would show up as one more separator in the joined row, so the
    // comparison fails on it. The serial number also gains a blank at its end, which is why S|1 is
    // expected as "S 1 ".
    for (const auto& c : cases)
        EXPECT_EQ(rows(QString::fromLatin1(c.query)), c.rows) << c.query;
}

TEST_F(SpirCopy, IdsBeyondSixteenBits)
{
    // 70000 does not fit 16 bits at all and 40000 does not fit them with a sign. Cut to 16 bits,
    // equipment 70001 would become 4465 and SPIR 40002 would become -25534.
    run("UPDATE Rec_Config_ID SET SpirEquipID = 70000, SpirId = 40000");
    const SpirCopyResult result = CopySpir(1, QStringLiteral("Copy"), Today);
    ASSERT_EQ(result.outcome, SpirCopyOutcome::Copied);
    EXPECT_EQ(result.newSpirId, 40002);
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = 40002 "
                                  "ORDER BY SPIREQUIPID")),
              (QStringList{"70001|70001", "70002|70001", "70003|70003"}));
    EXPECT_EQ(count(QStringLiteral("HistSpir WHERE SPIRID = 40002")), 1);
}

TEST_F(SpirCopy, NullValuesOfTheSource)
{
    // No supplier SPIR id stays Null; a SPIR without history gets empty project and company texts.
    run("UPDATE SPIR SET SPIRIDSuppl = NULL, Remarks = NULL WHERE SPIRID = 2");
    const SpirCopyResult result = CopySpir(2, QStringLiteral("Copy"), Today);
    ASSERT_EQ(result.outcome, SpirCopyOutcome::Copied);
    // The two Nulls are treated differently: the supplier's SPIR id stays Null, the remarks become
    // an empty text.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRIDSuppl, Remarks FROM SPIR WHERE SPIRID = ?"), {result.newSpirId}),
              QStringList{"<null>|"});
    // A history row is written even though SPIR 2 has none to copy from. The single bar is the
    // separator between two empty texts.
    EXPECT_EQ(rows(QStringLiteral("SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ?"),
                   {result.newSpirId}),
              QStringList{"|"});
    // A SPIR without equipment is a valid source and counts as copied.
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = ?"), {result.newSpirId}), 0);
}

TEST_F(SpirCopy, AFailingEquipmentLeavesNoCopyBehind)
{
    // The second main equipment uses a part its SPIR has no line for.
    addPart(701);
    // Placed on the second main equipment, so that the header and the first tree come before the
    // failure in copy order and there is something to undo.
    addUse(12, 701);
    const int spirs = count(QStringLiteral("SPIR")), equipment = count(QStringLiteral("SPIREQUIP"));
    dialogs.expectMsgBox(CopyPartWithoutSpirLineMessage, ui::vbInformation, ui::vbOK);

    EXPECT_EQ(CopySpir(1, QStringLiteral("Copy"), Today).outcome, SpirCopyOutcome::Failed);

    EXPECT_EQ(count(QStringLiteral("SPIR")), spirs);
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP")), equipment);
    // The seeded SPIRs are 1 and 2, so a supplier record with a higher SPIR number could only come
    // from the copy.
    EXPECT_EQ(count(QStringLiteral("SpareSuppl WHERE SupplSpirID > 2")), 0);
    EXPECT_EQ(count(QStringLiteral("HistSpir")), 1);
    // The ids are drawn inside the transaction that is rolled back, so a failed copy uses up none
    // of them.
    EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
}

TEST_F(SpirCopy, RefusedStatementIsReportedAndRolledBack)
{
    // A description longer than the column.
    dialogs.expectMsgBox(SpirCopyFailedMessage, ui::vbInformation, ui::vbOK);
    // The description column holds 18 characters; 19 is the shortest text it refuses.
    EXPECT_EQ(CopySpir(1, QString(19, QLatin1Char('d')), Today).outcome, SpirCopyOutcome::Failed);
    EXPECT_EQ(count(QStringLiteral("SPIR")), 2);
    EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));

    // An unknown source has an outcome of its own, distinct from Failed, and writes nothing
    // either.
    EXPECT_EQ(CopySpir(99, QStringLiteral("Copy"), Today).outcome, SpirCopyOutcome::SourceMissing);
    EXPECT_EQ(count(QStringLiteral("SPIR")), 2);
}

// Another program deletes the SPIR while the copy waits for the write lock: nothing is copied, and the
// copy says that its source is gone.
TEST_F(SpirCopy, ASourceDeletedWhileTheCopyWaitsIsNotCopied)
{
    // Taken before the deletion, because the history row of SPIR 1 outlives its SPIR. Equal rows
    // afterwards mean that the copy added none.
    const QStringList history = rows(QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID"));
    {
        CommitWhileWaited anotherProgram(db().path(), SpirDeletion(1));
        // The copy has to look for its source once it holds the write lock. A look before the wait
        // would still find SPIR 1 and go on with a source that is gone by then.
        EXPECT_EQ(CopySpir(1, QStringLiteral("Copy"), Today).outcome, SpirCopyOutcome::SourceMissing);
        // Confirms that the deletion was committed in the meantime, so that the outcome above is
        // owed to it.
        EXPECT_TRUE(anotherProgram.committed());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRID FROM SPIR")), QStringList{"2"});
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM HistSpir ORDER BY HistID")), history);
    EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
    // Giving up must also close the transaction that waited for the lock; left open, it would take
    // in whatever is written next.
    EXPECT_EQ(db().transactionLevel(), 0);
}

// The lines a copy numbers, in copy order from the highest number in use: SPIR 3's lines carry numbers
// with gaps, its tree has two levels below its first main equipment, and one part is used on both main
// equipment. Copied into a new SPIR the lines count from 1; equipment copied into SPIR 4, whose lines
// carry 2 and 12, counts on from 13.
TEST_F(SpirCopy, CopiedLinesAreNumberedInCopyOrderFromTheHighestNumberInUse)
{
    addSpir(3, "R3", "Compressors", 8);
    addSpir(4, "R4", "Fans", 2);
    const int parts[] = {800, 801, 802, 803, 804, 805, 806, 807};
    const int numbers[] = {4, 9, 10, 17, 30, 31, 45, 60};
    // Each part's supplier record has the part's own number as id and a price that rises with it,
    // from 1 for part 800 to 8 for part 807, so a mixed-up record shows in the price.
    for (int i = 0; i < 8; ++i) {
        addPart(parts[i]);
        addSuppl(parts[i], parts[i], 3, 1.0 + i);
        addLine(3, parts[i], parts[i], numbers[i]);
    }
    addSuppl(850, 803, 0, 9.5); // the catalogue's record of part 803
    addPart(900);
    addSuppl(900, 900, 4, 2.0);
    addLine(4, 900, 900, 12);
    addLine(4, 700, 502, 2);
    addEquip(30, 3, 0, "Compressor", QStringLiteral("C"), 2);
    addEquip(31, 3, 30, "Motor", QStringLiteral("M"), 1);
    addEquip(32, 3, 31, "Fan", QStringLiteral("F"), 1);
    addEquip(33, 3, 0, "Cooler", QStringLiteral("K"), 1);
    addUnit(30, "S1", "T1");
    addUnit(30, "S2", "T2");
    addUnit(33, "S3", "T3");
    // The order of these uses matters, as the parts of one equipment are copied in the order their
    // uses were stored: 30 has 805 then 800, 31 has 801 then 803, 32 has 807 then 804, and 33 has
    // 806, 805 and 802.
    for (const auto& [equip, part] :
         {std::pair{33, 806}, {30, 805}, {31, 801}, {30, 800}, {32, 807}, {31, 803}, {33, 805}, {33, 802}, {32, 804}})
        addUse(equip, part);

    const SpirCopyResult copy = CopySpir(3, QStringLiteral("Copy"), Today);
    ASSERT_EQ(copy.outcome, SpirCopyOutcome::Copied);
    // Going down the tree from 30 to 31 and 32, and then to 33, the parts come as 805, 800, 801,
    // 803, 807, 804, 806, 802 and are numbered 1 to 8. The second use of 805, on 33, finds its
    // line already there and takes no number. The source's own numbers, such as 31 for 805, play
    // no part.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRItemNo, SparePartID, SupplierID, SupplCom, SupplInit, SupplNorm, Status "
                                  "FROM SpirSpare WHERE SPIRID = ? ORDER BY SPIRItemNo"),
                   {copy.newSpirId}),
              (QStringList{"1|805|601|1|2|3|-1", "2|800|602|1|2|3|-1", "3|801|603|1|2|3|-1", "4|803|604|1|2|3|-1",
                           "5|807|605|1|2|3|-1", "6|804|606|1|2|3|-1", "7|806|607|1|2|3|-1", "8|802|608|1|2|3|-1"}));
    // Each part's supplier record: the catalogue's where the part has one.
    EXPECT_EQ(rows(QStringLiteral("SELECT SpareSupplID, SparePartID, SupplPrice FROM SpareSuppl WHERE SupplSpirID = ? "
                                  "ORDER BY SpareSupplID"),
                   {copy.newSpirId}),
              (QStringList{"601|805|6", "602|800|1", "603|801|2", "604|803|9.5", "605|807|8", "606|804|5", "607|806|7",
                           "608|802|3"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = ?"), {copy.newSpirId}).toInt(), 8);

    ASSERT_TRUE(CopyEquipmentTree(QStringLiteral("S3"), QStringLiteral("S4"), 30));
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRItemNo, SparePartID, SupplierID FROM SpirSpare WHERE SPIRID = 4 "
                                  "ORDER BY SPIRItemNo")),
              (QStringList{"2|700|502", "12|900|900", "13|805|609", "14|800|610", "15|801|611", "16|803|612",
                           "17|807|613", "18|804|614"}));
    // The two lines SPIR 4 had and the six new ones.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = 4")).toInt(), 8);
    // Both copies together: four and then three pieces of equipment lead from 100 to 107, and
    // eight and then six supplier records from 600 to 614. Copying into an existing SPIR draws no
    // SPIR id.
    EXPECT_EQ(counters(), (QVariantList{107, 51, 614}));
}

// Every row and column the copy stores, and the source's rows beside them: each table after the copy
// of SPIR 1, whose part 700 is on two main equipment and whose part 701, without a catalogue record, is
// on the sub-equipment.
TEST_F(SpirCopy, StoresEveryColumnOfTheCopiedRows)
{
    addPart(701);
    // With no catalogue record for part 701, this record of SPIR 1 is the one whose price, 7.5,
    // has to reach the copy.
    addSuppl(503, 701, 1, 7.5);
    addLine(1, 701, 503, 5);
    // Shows a Null and a zero on their way through the copy: SupplInit becomes an empty text,
    // while Status stays 0 and does not fall back to the -1 of the other line.
    run("UPDATE SpirSpare SET SupplInit = NULL, Status = 0 WHERE SparePartID = 701");
    addUse(11, 701);
    ASSERT_EQ(CopySpir(1, QStringLiteral("Copy"), Today).outcome, SpirCopyOutcome::Copied);
    const struct {
        const char* sql;
        QStringList stored;
    } tables[] = {
        {"SELECT * FROM SPIR ORDER BY SPIRID",
         QStringList{"1|####|PO-1|1|J. Doe|R1|Pumps|Ex works|2020-01-01|2.00|12|1|<null>|Adv|<null>|0",
                     "2|####|PO-2|1|J. Doe|R2|Valves|<null>|2020-01-01|2.00|<null>|0|<null>|<null>|<null>|0",
                     "52|####|<null>|1|J. Doe||Copy|Ex works|2026-12-14|0.00|12|2||Adv|<null>|0"}},
        {"SELECT * FROM HistSpir ORDER BY HistID",
         QStringList{"1|1|2020-01-01|<null>|<null>|North Field|OpCo|P1|<null>|<null>|<null>|<null>",
                     "2|52|2026-12-14|<null>|<null>|North Field|OpCo|<null>|<null>|<null>|<null>|<null>"}},
        {"SELECT * FROM SPIREQUIP ORDER BY SPIREQUIPID",
         QStringList{"10|1|10|Pump|P|2|ORD|1|<null>|0|<null>|<null>|<null>|<null>|<null>|0|OBJ|<null>",
                     "11|1|10|Motor|M|2|ORD|1|<null>|0|<null>|<null>|<null>|<null>|<null>|0|OBJ|<null>",
                     "12|1|12|Pump|Q|2|ORD|1|<null>|0|<null>|<null>|<null>|<null>|<null>|0|OBJ|<null>",
                     "101|52|101|Pump|P|2||1||0|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>",
                     "102|52|101|Motor|M|2||1||0|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>",
                     "103|52|103|Pump|Q|2||1||0|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>"}},
        {"SELECT * FROM SerialSpirEquip ORDER BY SerialID",
         QStringList{"1|10|SN|TAG-10|FL|<null>|<null>", "2|12|SN|TAG-12|FL|<null>|<null>",
                     "3|101|SN |TAG-10|<null>|<null>|<null>", "4|102||||3|<null>",
                     "5|103|SN |TAG-12|<null>|<null>|<null>"}},
        {"SELECT * FROM SPARESPIREQUIP ORDER BY SpareSpirEquipID",
         QStringList{"1|10|700|4|DR-1|P1|http://x|<null>|<null>|<null>|<null>|0",
                     "2|12|700|4|DR-1|P1|http://x|<null>|<null>|<null>|<null>|0",
                     "3|11|701|4|DR-1|P1|http://x|<null>|<null>|<null>|<null>|0",
                     "4|101|700|4|DR-1|P1|<null>|<null>|<null>|<null>|<null>|0",
                     "5|102|701|4|DR-1|P1|<null>|<null>|<null>|<null>|<null>|0",
                     "6|103|700|4|DR-1|P1|<null>|<null>|<null>|<null>|<null>|0"}},
        {"SELECT * FROM SpirSpare ORDER BY SPIRID, SparePartID",
         QStringList{"1|700|502|1|1|2|3|A|<null>|<null>|<null>|-1|<null>|<null>|0|0|<null>",
                     "1|701|503|5|1|<null>|3|A|<null>|<null>|<null>|0|<null>|<null>|0|0|<null>",
                     "52|700|601|1|1|2|3|<null>|<null>|<null>|<null>|-1|<null>|<null>|0|0|<null>",
                     "52|701|602|2|1||3|<null>|<null>|<null>|<null>|0|<null>|<null>|0|0|<null>"}},
        {"SELECT * FROM SpareSuppl ORDER BY SpareSupplID",
         QStringList{"501|700|0|2|ON-501|ON|10|<null>|6|weeks|2.5|2021-05-06|SS|0",
                     "502|700|1|2|ON-502|ON|12|<null>|6|weeks|2.5|2021-05-06|SS|0",
                     "503|701|1|2|ON-503|ON|7.5|<null>|6|weeks|2.5|2021-05-06|SS|0",
                     "601|700|52|2|ON-501|ON|10|<null>|6|weeks|2.5|2021-05-06|SS|0",
                     "602|701|52|2|ON-503|ON|7.5|<null>|6|weeks|2.5|2021-05-06|SS|0"}},
        {"SELECT * FROM Rec_Config_ID", QStringList{"103|300|51|1|602"}},
        // Values of the same text but another type would compare equal above.
        {"SELECT typeof(SPIRItemNo), typeof(SupplierID), typeof(SupplCom), typeof(SupplInit), typeof(SupplNorm), "
         "typeof(Status) FROM SpirSpare WHERE SPIRID = 52 ORDER BY SparePartID",
         QStringList{"integer|integer|text|text|text|integer", "integer|integer|text|text|text|integer"}},
        {"SELECT typeof(SupplPrice), typeof(SupplOrderNumb), typeof(SupplDelivTime), typeof(SupplDate), "
         "typeof(CompanyID) FROM SpareSuppl WHERE SupplSpirID = 52 ORDER BY SpareSupplID",
         QStringList{"real|text|integer|text|integer", "real|text|integer|text|integer"}},
        {"SELECT typeof(NoPartsEquip), typeof(DrawNo), typeof(PosNo) FROM SPARESPIREQUIP WHERE SPIREQUIPID > 100 "
         "ORDER BY SpareSpirEquipID",
         QStringList{"integer|text|text", "integer|text|text", "integer|text|text"}},
        {"SELECT typeof(NumberUnits), typeof(EquipManuf), typeof(BulkIndicator) FROM SPIREQUIP WHERE SPIRID = 52 "
         "ORDER BY SPIREQUIPID",
         QStringList{"integer|integer|integer", "integer|integer|integer", "integer|integer|integer"}},
    };
    for (const auto& table : tables)
        EXPECT_EQ(rows(QString::fromLatin1(table.sql)), table.stored) << table.sql;
}

TEST_F(SpirCopy, SpirOfTreeKey)
{
    // A fixed id for the use, so that key A77 below does not depend on how the database numbers
    // such rows.
    run("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID) VALUES (77, 11, 700)");
    const struct {
        // The letter names the table and the number the row: S a SPIR, E an equipment, A a part's
        // use. A77 leads over equipment 11 to SPIR 1. An unknown number, an unknown letter and an
        // empty key all give no SPIR, so a well-formed key is still looked up.
        const char* key;
        std::optional<qint32> spir;
    } cases[] = {{"S1", 1}, {"E11", 1}, {"A77", 1}, {"S9", {}}, {"E9", {}}, {"A9", {}}, {"", {}}, {"X1", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(SpirOfTreeKey(db(), QString::fromLatin1(c.key)), c.spir) << c.key;
    EXPECT_EQ(SpirNodeText(db(), 1), "R1 - Pumps");
}

} // namespace
} // namespace quorvel::test
