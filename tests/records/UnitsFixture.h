/*
 * Prepares the ground for tests on equipment units: a grid filled the way the windows fill theirs,
 * and a session whose database holds one project and one SPIR. A test adds equipment with equip,
 * hangs units on it with addUnit, runs the code it checks, then reads the tables back through the
 * query helpers. These helpers share the db handle, which is null until SetUp has run.
 */
#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "support/FakeOverview.h"
#include "support/NextModal.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quorvel::test {

// A unit grid as the windows build it: the header row and one row per unit, the cells of a row given
// as a tab-separated text (column 0 the unit id, 1 serial, 2 tag, ...).
inline std::unique_ptr<ui::FlexGrid> UnitGrid(const QStringList& rows, int cols = 6,
                                              const QString& name = QStringLiteral("grdEquipSerNumbers"))
{
    auto grid = std::make_unique<ui::FlexGrid>();
    grid->setObjectName(name);
    grid->setFixedCols(0);
    grid->setFixedRows(0);
    // The grid is emptied before the heading is added, so the heading becomes row 0 and the units
    // start at row 1.
    grid->setRows(0);
    grid->setCols(cols);
    grid->AddItem(QStringLiteral(" \tManuf. Serial Number\tTag Number\tLege kolom\tParent Tag"));
    grid->setFixedRows(1);
    for (const QString& row : rows)
        grid->AddItem(row);
    return grid;
}

// A session on a fresh installation with one SPIR (id 1) for equipment and units.
class UnitsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')");
    }

    void equip(int id, int parent, int units, bool bulk = false)
    {
        // Bulk is stored as -1 for true. The units figure fills just NumberUnits: equip(3, 0, 2)
        // gives model M3 with a count of 2 and no unit rows, so numberUnits and unitsOf can
        // differ.
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, BulkIndicator, "
                    "EquipModel, EquipType) VALUES (?, 1, ?, ?, ?, ?, 'T')",
                    QVariantList{id, parent, units, bulk ? -1 : 0, QStringLiteral("M%1").arg(id)});
    }
    qint32 addUnit(int equipId, const QString& serial, const QString& tag, const QVariant& parent = {})
    {
        db->execute("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                    "ParentID) VALUES (?, ?, ?, '', ?)",
                    QVariantList{equipId, serial, tag, parent});
        // Read straight after the insert, before another one on this connection replaces it.
        return qint32(db->lastInsertId());
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const { return Scalar(*db, sql, params); }
    int unitsOf(int equipId) const
    {
        return scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = ?", {equipId}).toInt();
    }
    int numberUnits(int equipId) const
    {
        return scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?", {equipId}).toInt();
    }
    // "serial|tag" of a unit.
    QString numbersOf(qint32 serialId) const
    {
        return Rows(*db, "SELECT SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SerialID = ?", {serialId},
                    QString())
            .value(0);
    }

    // Declared before db, so it is destroyed after it: the handle is let go while the session
    // still stands.
    TestSession session;
    std::shared_ptr<db::Database> db;
};

} // namespace quorvel::test
