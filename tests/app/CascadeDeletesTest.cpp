/*
 * Checks that deleting a spare part, an equipment or a whole SPIR removes the rows that depend on
 * it and keeps those that other records still use. Before each test the fixture inserts two SPIRs
 * with their equipment, and the test then adds parts and their uses. The test calls one of the
 * delete functions and counts the rows left. The inserts, the counts and the final argument of the
 * delete functions matter together: a part's catalogue row should go only when that argument is
 * true and no use of the part is left anywhere.
 */
#include "app/CascadeDeletes.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

db::Database& database()
{
    // Read again on each call and dereferenced at once, so a database must be current before any
    // helper runs.
    return *cdata().dbCurrent;
}

void exec(const QString& sql, const QVariantList& params = {})
{
    if (params.isEmpty())
        database().execute(sql);
    else
        database().execute(sql, params);
}

int count(const QString& tableAndWhere, const QVariantList& params = {})
{
    return test::CountRows(database(), tableAndWhere, params);
}

// Two SPIRs: SPIR 1 with main equipment 10 (units 3) and its sub-equipment 11 and 12; SPIR 2 with
// main equipment 20. Parts are added per test.
class CascadeDeletes : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("INSERT INTO Project (ProjectCode) VALUES ('####')"));
        for (int spir : {1, 2})
            exec(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (?, '####')"), QVariantList{spir});
        // A main equipment is its own parent: 10 and 20 name themselves in ParentEquip, while 11
        // and 12 name 10.
        addEquipment(10, 1, 10);
        addEquipment(11, 1, 10);
        addEquipment(12, 1, 10);
        addEquipment(20, 2, 20);
        // Only SPIR 1 gets this row, so that deleting the SPIR has one to remove.
        exec(QStringLiteral("INSERT INTO ProgressControl (SpirID) VALUES (1)"));
    }

    void addEquipment(int id, int spir, int parent)
    {
        exec(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, EquipModel) "
                            "VALUES (?, ?, ?, 1, ?)"),
             {id, spir, parent, QStringLiteral("Model %1").arg(id)});
        exec(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (?, 'S', ?)"),
             QVariantList{id, QStringLiteral("TAG-%1").arg(id)});
    }

    void addPart(int part)
    {
        exec(QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES (?, 'Part')"), QVariantList{part});
        // SupplSpirID 0 marks the supplier record that belongs to no SPIR; it is expected to stay
        // or go with the catalogue row.
        exec(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID) VALUES (?, ?, 0)"),
             QVariantList{part * 100, part});
    }

    // A use of the part on an equipment, with the SPIR's line and supplier record when the SPIR has none.
    void use(int part, int equipment, int spir)
    {
        exec(QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (?, ?, 1)"),
             QVariantList{equipment, part});
        // A second use in the same SPIR adds only the SPARESPIREQUIP row. Part 5 on equipment 11
        // and 12 thus has two uses but one line and one supplier record.
        if (count(QStringLiteral("SpirSpare WHERE SPIRID = ? AND SparePartID = ?"), {spir, part}) == 0) {
            exec(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (?, ?, 1)"),
                 QVariantList{spir, part});
            // Part 5 gets supplier record 500 from addPart and 501 here for SPIR 1, so the ids
            // don't collide.
            exec(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID) VALUES (?, ?, ?)"),
                 QVariantList{part * 100 + spir, part, spir});
        }
    }

    int uses(int part) { return count(QStringLiteral("SPARESPIREQUIP WHERE SparePartID = ?"), {part}); }
    int lines(int part, int spir)
    {
        return count(QStringLiteral("SpirSpare WHERE SparePartID = ? AND SPIRID = ?"), {part, spir});
    }
    int supplierRecords(int part, int spir)
    {
        return count(QStringLiteral("SpareSuppl WHERE SparePartID = ? AND SupplSpirID = ?"), {part, spir});
    }
    int catalogue(int part) { return count(QStringLiteral("SparePart WHERE SparePartID = ?"), {part}); }

    // As a member it is constructed before SetUp, whose first insert already needs the current
    // database.
    test::TestSession session;
};

} // namespace

TEST_F(CascadeDeletes, APartUsedOnlyHereLeavesTheCatalogueOnlyWhenAsked)
{
    addPart(5);
    use(5, 11, 1);
    addPart(6);
    use(6, 12, 1);

    EXPECT_TRUE(DeleteSparePart(5, 11, 1, true));
    // Counts can't be negative, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(uses(5) + lines(5, 1) + supplierRecords(5, 0) + supplierRecords(5, 1) + catalogue(5), 0);

    EXPECT_TRUE(DeleteSparePart(6, 12, 1, false));
    EXPECT_EQ(uses(6) + lines(6, 1) + supplierRecords(6, 1), 0);
    EXPECT_EQ(catalogue(6), 1);
    EXPECT_EQ(supplierRecords(6, 0), 1);
}

TEST_F(CascadeDeletes, APartUsedElsewhereKeepsWhatTheOtherUsesNeed)
{
    addPart(5);
    use(5, 11, 1);
    use(5, 12, 1);
    EXPECT_TRUE(DeleteSparePart(5, 11, 1, true));
    EXPECT_EQ(uses(5), 1);
    // Equipment 12 still uses the part in SPIR 1, so that SPIR's line and supplier record must
    // stay.
    EXPECT_EQ(lines(5, 1), 1);
    EXPECT_EQ(supplierRecords(5, 1), 1);

    addPart(7);
    use(7, 11, 1);
    use(7, 20, 2);
    EXPECT_TRUE(DeleteSparePart(7, 11, 1, true));
    EXPECT_EQ(catalogue(7), 1);
    // Equipment 11 was the part's only use in SPIR 1, so these go although SPIR 2 keeps the part
    // in the catalogue.
    EXPECT_EQ(lines(7, 1) + supplierRecords(7, 1), 0);
    EXPECT_EQ(lines(7, 2) + supplierRecords(7, 2), 2);
}

TEST_F(CascadeDeletes, AnEquipmentGoesWithItsSubEquipmentUnitsAndUses)
{
    addPart(5);
    use(5, 11, 1);
    addPart(6);
    use(6, 12, 1);
    use(6, 20, 2);
    EXPECT_TRUE(DeleteEquipment(10, true));
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID IN (10, 11, 12)")), 0);
    // Part 5 was used only on sub-equipment 11, which shows that the deletion of 10 reaches the
    // parts of its children.
    EXPECT_EQ(catalogue(5), 0);
    EXPECT_EQ(catalogue(6), 1);
    EXPECT_EQ(uses(6), 1);
    // An equipment already gone is no failure.
    EXPECT_TRUE(DeleteEquipment(10, true));
}

TEST_F(CascadeDeletes, ASpirGoesWithAllItsRowsAndKeepsPartsOfOtherSpirs)
{
    addPart(6);
    use(6, 11, 1);
    use(6, 20, 2);
    EXPECT_TRUE(DeleteSpir(1, true));
    EXPECT_EQ(count(QStringLiteral("SPIR WHERE SPIRID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("ProgressControl WHERE SpirID = 1")), 0);
    // The use on equipment 20 in SPIR 2 keeps the part, even though removal from the catalogue was
    // asked for.
    EXPECT_EQ(catalogue(6), 1);
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 2")), 1);
}
