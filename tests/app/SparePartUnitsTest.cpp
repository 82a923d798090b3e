#include "app/SparePartUnits.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "support/AnsweringDialogs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

class SparePartUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        database().execute(QStringLiteral("INSERT INTO Project (ProjectCode) VALUES ('####')"));
        database().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')"));
        // Main equipment 10 (3 units), its sub-equipment 11 (2 units), and 12 (4 units) under 11.
        equipment(10, 10, 3);
        equipment(11, 10, 2);
        equipment(12, 11, 4);
        database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (1, 5, 1)"));
    }
    void equipment(int id, int parent, qint64 units)
    {
        database().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) "
                                          "VALUES (?, 1, ?, ?)"),
                           {id, parent, units});
    }
    qint32 use(int part, int equipment, const QVariant& perUnit)
    {
        database().execute(
            QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (?, ?, ?)"),
            {equipment, part, perUnit});
        return qint32(database().lastInsertId());
    }
    int storedTotal()
    {
        return database()
            .openRecordset(QStringLiteral("SELECT TotalUnits FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5"))
            .field(0)
            .toInt();
    }

    test::TestSession session;
};

// Answers every message box and keeps its text.

} // namespace

TEST_F(SparePartUnits, UnitsMultiplyUpToTheMainEquipment)
{
    EXPECT_EQ(GetSparePartUnits(5, 1), 0);
    use(5, 10, 2);
    EXPECT_EQ(GetSparePartUnits(5, 1), 6);
    use(5, 11, 1);
    EXPECT_EQ(GetSparePartUnits(5, 1), 12);
    const qint32 link = use(5, 12, 1);
    EXPECT_EQ(GetSparePartUnits(5, 1), 12 + 24);

    qint32 total = -1, units = -1, spare = -1;
    db::Recordset uses;
    ASSERT_TRUE(GetLinkUnits(1, link, total, units, spare, &uses));
    EXPECT_EQ(total, 36);
    EXPECT_EQ(spare, 0);
    EXPECT_FALSE(uses.eof());

    UpdateSpirSpareTotalUnits(link, total);
    EXPECT_EQ(storedTotal(), 36);
}

TEST_F(SparePartUnits, AMissingParentIsAFailureAndAMissingLineChangesNothing)
{
    equipment(13, 99, 1);
    use(5, 13, 1);
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 3021 : No current record."), ui::vbCritical, ui::vbOK);
    EXPECT_EQ(GetSparePartUnits(5, 1), 0);
    dialogs.verify();

    const qint32 orphan = use(6, 10, 1);
    UpdateSpirSpareTotalUnits(orphan, 99);
    EXPECT_EQ(database()
                  .openRecordset(QStringLiteral("SELECT COUNT(*) FROM SpirSpare WHERE TotalUnits = 99"))
                  .field(0)
                  .toInt(),
              0);
}

// The totals of a whole SPIR at once store what counting and storing its uses one by one does; the
// parts whose count fails are listed, by item, and keep their stored totals without a message.
TEST_F(SparePartUnits, TheSpirsTotalsAtOnceMatchTheUseByUseCountsAndListWhatFailed)
{
    // Part 5 on three levels; part 6 under a parent of another SPIR; part 7 on equipment without units
    // (twice); part 8 without parts per unit; part 9 under a parent that is not stored. Parts 10 to 13
    // have parts per unit that only a database changed by other means holds: fractions and texts.
    database().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (2, '####')"));
    database().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) "
                                      "VALUES (20, 2, 20, 5)"));
    equipment(14, 20, 2);
    database().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip) VALUES (15, 1, 15)"));
    equipment(16, 98, 1);
    for (int part : {6, 7, 8, 9}) {
        database().execute(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (?, ?)"),
                           {part, QStringLiteral("Part %1").arg(part)});
        database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, TotalUnits) "
                                          "VALUES (1, ?, ?, 40)"),
                           {part, 10 - part});
    }
    use(5, 10, 2);
    use(6, 14, 3);
    use(5, 11, 1);
    use(7, 15, 1);
    use(5, 12, 1);
    use(7, 10, 1);
    use(9, 16, 1);
    database().execute(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (10, 8)"));
    equipment(17, 17, 1);
    for (int part : {10, 11, 12, 13})
        database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, TotalUnits) "
                                          "VALUES (1, ?, ?, 40)"),
                           {part, part});
    use(10, 17, 1);
    use(10, 17, 1.5);
    use(11, 17, 2.5);
    use(11, 17, 0.7);
    use(12, 17, -1.5);
    use(12, 17, QStringLiteral("2x"));
    // Numbers as stored on any desktop: in the point form, and as text of a decimal-comma desktop.
    use(13, 17, 0.5);
    use(13, 17, QStringLiteral("0,5"));
    use(13, 17, 11.275);
    use(13, 17, 1234.5);
    const QString totals = QStringLiteral("SELECT SparePartID, TotalUnits FROM SpirSpare ORDER BY SparePartID");
    const auto stored = [&] {
        QList<QVariantList> rows;
        for (db::Recordset rs = database().openRecordset(totals); !rs.eof(); rs.moveNext())
            rows.append({rs.field(0), rs.field(1)});
        return rows;
    };

    {
        test::AnsweringDialogs messages;
        for (db::Recordset uses = database().openRecordset(QStringLiteral(
                 "SELECT SpareSpirEquipID FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (SELECT SPIREQUIPID FROM "
                 "SPIREQUIP WHERE SPIRID = 1)"));
             !uses.eof(); uses.moveNext()) {
            qint32 total = 0, units = 0, spare = 0;
            if (GetLinkUnits(1, uses.field(0).toInt(), total, units, spare))
                UpdateSpirSpareTotalUnits(uses.field(0).toInt(), total);
        }
    }
    const QList<QVariantList> expected = stored();
    EXPECT_EQ(expected.at(0), (QVariantList{5, 6 + 6 + 24}));
    EXPECT_EQ(expected.at(1), (QVariantList{6, 3 * 2 * 5}));
    EXPECT_EQ(expected.mid(2),
              (QList<QVariantList>{
                  {7, 40}, {8, 40}, {9, 40}, {10, 1 + 2}, {11, 3 + 1}, {12, -2 + 0}, {13, 1 + 0 + 11 + 1235}}));

    database().execute(QStringLiteral("UPDATE SpirSpare SET TotalUnits = 40"));
    test::ScriptedDialogs none;
    const QList<UncountedPart> uncounted = UpdateSpirTotalUnits(1);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(UncountedPartsLog(uncounted),
              (QStringList{"The total units of 3 spare parts could not be counted and were left as they were.",
                           "An equipment whose parents do not lead to a main equipment:", "    Item 001 - Part 9",
                           "A use without parts per unit:", "    Item 002 - Part 8",
                           "An equipment without a number of units:", "    Item 003 - Part 7"}));
    none.verify();
}

// A total beyond what a whole number holds is named so at either end, whichever step of the count
// passes it: parts per unit times units, times a parent's units, or the sum of the uses, also where a
// step passes what 64 bits hold. The stored total stays, and the use by use count fails as well.
TEST_F(SparePartUnits, APieceCountBeyondAWholeNumberIsNamedAtBothEnds)
{
    // Main equipment 17 (1 unit), 18 (2 units), 19 (4 units) and 21 (2^62 units), 22 (2 units) under 21.
    equipment(17, 17, 1);
    equipment(18, 18, 2);
    equipment(19, 19, 4);
    equipment(21, 21, 4611686018427387904);
    equipment(22, 21, 2);
    struct Use {
        int equipment;
        QVariant perUnit;
    };
    const QList<QList<Use>> rows{
        {{10, 1000000000}}, // times 3 units
        {{10, -1000000000}},
        {{10, 1e300}},
        {{10, -3e9}},
        {{18, Q_INT64_C(9223372036854775807)}, {17, 1}},
        {{19, Q_INT64_C(4611686018427387904)}, {17, 1}},
        {{22, 2}, {17, 1}},
        {{17, 2000000000}, {17, 2000000000}},
    };
    for (const QList<Use>& row : rows) {
        SCOPED_TRACE(row.first().perUnit.toString().toStdString() + " on " + std::to_string(row.first().equipment));
        database().execute(QStringLiteral("DELETE FROM SPARESPIREQUIP"));
        database().execute(QStringLiteral("UPDATE SpirSpare SET TotalUnits = 40"));
        for (const Use& each : row)
            use(5, each.equipment, each.perUnit);
        const QList<UncountedPart> uncounted = UpdateSpirTotalUnits(1);
        const QStringList log = UncountedPartsLog(uncounted);
        EXPECT_EQ(log, (QStringList{"The total units of 1 spare part could not be counted and were left as they were.",
                                    "A number of pieces outside -2147483648 to 2147483647:", "    Item 001 - "}));
        EXPECT_EQ(UncountedPartsMessage(uncounted), log.join(u'\n'));
        EXPECT_EQ(storedTotal(), 40);

        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 6 : Overflow"), ui::vbCritical, ui::vbOK);
        EXPECT_EQ(GetSparePartUnits(5, 1), 0);
        dialogs.verify();
    }
}

// A long list is told in one message with its first ten parts, under their reasons.
TEST(UncountedParts, OneMessageNamesTheFirstTenUnderTheirReasonsAndCountsTheRest)
{
    QList<UncountedPart> parts;
    for (int i = 1; i <= 12; ++i)
        parts.append({i, i, QStringLiteral("Seal"), QStringLiteral("A use without parts per unit")});
    parts[1].reason = QStringLiteral("An equipment without a number of units");
    parts[1].itemNo = QVariant();
    const QStringList message =
        UncountedPartsMessage(parts, QStringLiteral(" The import log lists them all.")).split(u'\n');
    EXPECT_EQ(message, (QStringList{"The total units of 12 spare parts could not be counted and were left as they "
                                    "were.",
                                    "A use without parts per unit:", "    Item 001 - Seal", "    Item 003 - Seal",
                                    "    Item 004 - Seal", "    Item 005 - Seal", "    Item 006 - Seal",
                                    "    Item 007 - Seal", "    Item 008 - Seal", "    Item 009 - Seal",
                                    "    Item 010 - Seal", "    Item 011 - Seal",
                                    "... and 2 more. The import log lists them all."}));
    const QStringList log = UncountedPartsLog(parts);
    EXPECT_EQ(log.size(), 1 + 2 + 12);
    EXPECT_EQ(log.mid(12), (QStringList{"    Item 012 - Seal", "An equipment without a number of units:",
                                        "    Spare part Seal"}));
    EXPECT_EQ(UncountedPartsMessage(parts.mid(0, 1)),
              "The total units of 1 spare part could not be counted and were left as they were.\n"
              "A use without parts per unit:\n    Item 001 - Seal");
}
