#include "overview/OverviewStore.h"
#include "records/EquipmentStore.h"
#include "records/Records.h"
#include "records/RecordsFixture.h"

namespace quorvel::test {
namespace {

// The add-equipment window and the overview's equipment panel store model and type alike, so that the
// uniqueness check of each finds what the other saved.
class EquipmentModelType : public RecordsFixture {
protected:
    void SetUp() override
    {
        RecordsFixture::SetUp();
        db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (5, '####')"));
        NewEquipment added;
        added.spirId = 5;
        added.numberOfUnits = QStringLiteral("1");
        added.model = QStringLiteral(" Pump|A ");
        added.type = QStringLiteral("T1 ");
        added.manufacturerId = acmeId;
        added.units = {{QStringLiteral("S"), QStringLiteral("T-1"), {}}};
        ASSERT_TRUE(InsertEquipment(*db, *workspace, 80, added));
        ASSERT_TRUE(InsertEquipment(*db, *workspace, 81, added));

        EquipmentPanelInput panel;
        panel.numberOfUnits = QStringLiteral("1");
        panel.model = QStringLiteral(" Valve|B ");
        panel.type = QStringLiteral(" T2");
        SaveEquipmentPanel(*db, *workspace, 5, 81, {}, panel);
    }
    QString stored(const char* column, int equipId) const
    {
        return scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                      " FROM SPIREQUIP WHERE SPIREQUIPID = " + QString::number(equipId))
            .toString();
    }
};

TEST_F(EquipmentModelType, BothWindowsStoreTheSameText)
{
    EXPECT_EQ(stored("EquipModel", 80), "Pump A");
    EXPECT_EQ(stored("EquipType", 80), "T1");
    EXPECT_EQ(stored("EquipModel", 81), "Valve B");
    EXPECT_EQ(stored("EquipType", 81), "T2");
}

TEST_F(EquipmentModelType, EachCheckFindsWhatTheOtherSaved)
{
    const struct {
        const char* model;
        const char* type;
        qint32 exclude;
        bool taken;
    } cases[] = {
        {"Valve|B", "T2 ", 0, true},  // the add window, after a save in the overview
        {" pump|a", "t1", 81, true},  // the overview's check on equipment 81, after a save in the add window
        {"Valve B", "T2", 81, false}, // an equipment does not clash with itself
        {"Pump A", "T2", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EquipmentModelTypeExists(*db, 5, c.model, c.type, c.exclude), c.taken) << c.model << " / " << c.type;
}

} // namespace
} // namespace quorvel::test
