// What the overview's panels read, without a window.
#include "overview/OverviewStore.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "records/Records.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

class OverviewStoreReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        db->execute("DELETE FROM Project");
        db->execute("INSERT INTO Project (ProjectCode, ProjectName, Operating) VALUES ('####', 'North', 'OpCo')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####'), (2, '####'), (3, '####')");
        db->execute("INSERT INTO HistSpir (SPIRID, Hist_Project, Hist_Oper_Company) VALUES (1, 'Proj X', NULL), "
                    "(2, NULL, 'Ignored')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip) VALUES (10, 1, 10), (14, 1, 10), "
                    "(12, 1, 10), (13, 1, 12), (20, 1, 20)");
    }

    test::TestSession session;
    db::Database* db = cdata().dbCurrent.get();
};

// The project frame shows the SPIR's own project texts, the project's when the SPIR's row names no
// project, and nothing when the SPIR has no row.
TEST_F(OverviewStoreReads, ProjectTextsOfASpir)
{
    const std::optional<ProjectFrameInput> own = ProjectTextsOfSpir(*db, 1);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->projectName, "Proj X");
    EXPECT_EQ(own->operatingCompany, "");
    const std::optional<ProjectFrameInput> project = ProjectTextsOfSpir(*db, 2);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->projectName, "North");
    EXPECT_EQ(project->operatingCompany, "OpCo");
    EXPECT_FALSE(ProjectTextsOfSpir(*db, 3));
}

// A new unit directs the user to the main equipment's first sub-equipment by id, not one further down.
TEST_F(OverviewStoreReads, FirstSubEquipment)
{
    EXPECT_EQ(FirstSubEquipment(*db, 10), 12);
    EXPECT_EQ(FirstSubEquipment(*db, 12), 13);
    EXPECT_EQ(FirstSubEquipment(*db, 20), 0);
    EXPECT_EQ(FirstSubEquipment(*db, 99), 0);
}

// A delete of the cascade keeps what it wrote only when it reports success; a refused statement goes
// on to the caller after the rollback.
TEST_F(OverviewStoreReads, CascadeDeleteCommitsOnlyWhatSucceeded)
{
    auto deleteSpir = [&](qint32 spirId, bool succeeds) {
        return [=, this] {
            db->execute("DELETE FROM HistSpir WHERE SPIRID = ?", {spirId});
            return succeeds;
        };
    };
    EXPECT_FALSE(RunCascadeDelete(*cdata().wspCurrent, deleteSpir(1, false)));
    EXPECT_TRUE(RunCascadeDelete(*cdata().wspCurrent, deleteSpir(2, true)));
    EXPECT_THROW(RunCascadeDelete(*cdata().wspCurrent,
                                  [&] {
                                      db->execute("DELETE FROM HistSpir WHERE SPIRID = 1");
                                      db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (3, '####')");
                                      return true;
                                  }),
                 db::Error);
    EXPECT_EQ(test::Rows(*db, "SELECT SPIRID FROM HistSpir ORDER BY SPIRID"), QStringList{"1"});
}

// Every text the panels save is stored with a "|" as a blank, as the program's quoted statements store it;
// a manufacturer that only differs by its bar is not renamed.
TEST_F(OverviewStoreReads, PanelTextsStoreABarAsABlank)
{
    db->execute("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean) VALUES (7, 'Seal', "
                "'A B', 'AB'), (8, 'Ring', 'Old', 'OLD')");
    db->execute("INSERT INTO SPARESPIREQUIP (SpareSpirEquipID, SPIREQUIPID, SparePartID) VALUES (70, 10, 7), "
                "(80, 10, 8)");
    db->execute("INSERT INTO Material (GROUPCODE) VALUES ('M G')");
    const ProjectFrameInput project{"P|1", "Op|Co"};
    SaveSpirPanel(*db, *cdata().wspCurrent, 1, project, {0, "F|P", "R|1", "D|1", "Re|m", "PO|1", "Pl|1", "N|1"});
    SaveProjectFrame(*db, *cdata().wspCurrent, 3, project);
    EquipmentPanelInput equipment;
    equipment.numberOfUnits = "0";
    equipment.documentName = "doc|1";
    equipment.objectType = "ob|1";
    SaveEquipmentPanel(*db, *cdata().wspCurrent, 1, 10, project, equipment);
    SaveSparePartLine(*db, *cdata().wspCurrent, 1, 70, project,
                      {"1", "Dr|1", "P|2", "u|1", "u|2", "u|3", "M|G - group", "A|B"});
    SaveSparePartLine(*db, *cdata().wspCurrent, 1, 80, project, {"1", "", "", "", "", "", "", "N|ew"});

    const struct {
        const char* query;
        QStringList rows;
    } cases[] = {
        {"SELECT Hist_Project, Hist_Oper_Company, Hist_Plant, Hist_Plant_No FROM HistSpir WHERE SPIRID IN (1, 3) "
         "ORDER BY SPIRID",
         {"P 1|Op Co|Pl 1|N 1", "P 1|Op Co|<null>|<null>"}},
        {"SELECT FocalPointSuppl, SupplRef, SPIRDescrip, Remarks, PurchaseOrder FROM SPIR WHERE SPIRID = 1",
         {"F P|R 1|D 1|Re m|PO 1"}},
        {"SELECT PathToDoc, ObjectType FROM SPIREQUIP WHERE SPIREQUIPID = 10", {"doc 1|ob 1"}},
        {"SELECT DrawNo, POSNO, URLTechSpec, URLManufDraw, URLTechManual FROM SPARESPIREQUIP "
         "WHERE SpareSpirEquipID = 70",
         {"Dr 1|P 2|u 1|u 2|u 3"}},
        {"SELECT Material, Manufact, ManufactClean FROM SparePart WHERE SparePartID IN (7, 8) ORDER BY SparePartID",
         {"M G|A B|AB", "<null>|N ew|NEW"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::Rows(*db, c.query), c.rows) << c.query;
}

} // namespace
} // namespace quorvel
