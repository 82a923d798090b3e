/*
 * Looks up equipment lines by drawing number and changes the number of one line, on seven lines
 * spread over two SPIRs. The two Get functions describe the scope, a whole SPIR or one equipment
 * of it, and DrawNoLines runs the result and returns the line ids.
 */
#include "spareparts/PricingFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "spareparts/DrawNoStore.h"

namespace quorvel::test {
namespace {

class DrawNoStoreTest : public PricingFixture {
protected:
    void SetUp() override
    {
        PricingFixture::SetUp();
        // SPIR 10: "D-1" on lines 1-3 (equipment 100) and 4-5 (equipment 101), "D'2" on line 6;
        // SPIR 20: "D-1" on line 7.
        const struct {
            int id;
            int equip;
            const char* drawNo;
        } lines[] = {{1, 100, "D-1"}, {2, 100, "D-1"}, {3, 100, "d-1"}, {4, 101, "D-1"},
                     {5, 101, "D-1"}, {6, 100, "D'2"}, {7, 200, "D-1"}};
        for (const auto& line : lines)
            db().execute(QStringLiteral("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID, "
                                        "DrawNo) VALUES (?, ?, 1, ?)"),
                         QVariantList{line.id, line.equip, QString::fromLatin1(line.drawNo)});
    }
};

TEST_F(DrawNoStoreTest, LookUpsFindTheLinesOfTheScopeWithTheNumber)
{
    EXPECT_EQ(DrawNoLines(db(), GetSpirDrawNoParts(10, "D-1")), QList<qint32>({1, 2, 3, 4, 5}));
    EXPECT_EQ(DrawNoLines(db(), GetEquipDrawNoParts(10, 101, "D-1")), QList<qint32>({4, 5}));
    EXPECT_EQ(DrawNoLines(db(), GetSpirDrawNoParts(20, "D-1")), QList<qint32>({7}));
    // The apostrophe must reach the database as part of the value and not end the SQL text.
    EXPECT_EQ(DrawNoLines(db(), GetSpirDrawNoParts(10, "D'2")), QList<qint32>({6}));
    EXPECT_TRUE(DrawNoLines(db(), GetEquipDrawNoParts(10, 101, "D'2")).isEmpty());
    // The whole number has to match; a leading part such as "D-" finds nothing.
    EXPECT_TRUE(DrawNoLines(db(), GetSpirDrawNoParts(10, "D-")).isEmpty());
}

TEST_F(DrawNoStoreTest, UpdateGivesOneLineTheNumberOrNothing)
{
    UpdateLineDrawNo(*cdata().wspCurrent, 6, "N'ew");
    EXPECT_EQ(scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 6").toString(), "N'ew");
    EXPECT_EQ(scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toString(), "D-1");

    // A number of 31 characters is refused with an exception. The line keeps its old number and no
    // transaction stays open.
    EXPECT_THROW(UpdateLineDrawNo(*cdata().wspCurrent, 1, QString(31, u'X')), db::Error);
    EXPECT_EQ(scalar("SELECT DrawNo FROM SPARESPIREQUIP WHERE SpareSpirEquipID = 1").toString(), "D-1");
    EXPECT_EQ(db().transactionLevel(), 0);
}

} // namespace
} // namespace quorvel::test
