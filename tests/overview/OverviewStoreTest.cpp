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

} // namespace
} // namespace quorvel
