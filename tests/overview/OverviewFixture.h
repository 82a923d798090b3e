#pragma once

#include "app/CApplication.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/ui/TreeView.h"
#include "support/TestSession.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace quorvel::test {

// Project P1: SPIR 1 with main equipment 10 (sub-equipment 12 below it) and 11, lines of items 100,
// 1000 and 101 on equipment 10 and item 7 on sub-equipment 12; SPIR 2 empty; SPIR 3 with one line and
// no equipment. SPIR 4 belongs to another project.
class OverviewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        cdata().strProjectCode = QStringLiteral("P1");
        db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('P1', 'Plant'), ('P2', 'Other')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES "
                    "(1, 'P1', 'R1', 'Pump skid'), (2, 'P1', 'R2', 'Empty'), (3, 'P1', 'A0', NULL), "
                    "(4, 'P2', 'X', 'Elsewhere')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) VALUES "
                    "(10, 1, 10, 'P-100', 'A'), (11, 1, 11, 'C-200', 'B'), (12, 1, 10, 'Motor', 'M1')");
        db->execute("INSERT INTO SparePart (SparePartID, SpareDescr) VALUES "
                    "(1, 'Seal'), (2, 'Bearing'), (3, 'Gasket'), (4, 'Impeller'), (5, 'Filter')");
        db->execute("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status, "
                    "Dubbele) VALUES (1, 1, 100, '1', '0', '2', -1, 0), (1, 2, 1000, '1', '1', '1', 0, 0), "
                    "(1, 3, 101, '1', NULL, '', 0, -1), (1, 4, 7, '2', '2', '2', 0, 0), "
                    "(3, 5, 1, '1', '1', '1', -1, 0)");
        db->execute("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (10, 1), (10, 2), (10, 3), (12, 4)");
        overview = new mdiOverview;
        overview->show();
        tree = overview->SpirTreeView();
    }
    void TearDown() override { delete overview; }

    QStringList childTexts(const QString& key) const
    {
        QStringList texts;
        for (ui::TreeNode n = tree->Node(key).Child(); n; n = n.Next())
            texts << n.Text();
        return texts;
    }
    QStringList childKeys(const QString& key) const
    {
        QStringList keys;
        for (ui::TreeNode n = tree->Node(key).Child(); n; n = n.Next())
            keys << n.Key();
        return keys;
    }
    // The tree as the user sees it: every node's key and text, and the selected node.
    QStringList treeShown() const
    {
        QStringList shown;
        for (const ui::TreeNode& node : tree->Nodes())
            shown << node.Key() + "=" + node.Text() + (node.Expanded() ? " open" : "");
        shown.sort();
        return shown << "selected " + tree->SelectedItem().Key();
    }
    // As the user clicks a node: its parents are open.
    void click(const QString& key)
    {
        tree->Node(key).EnsureVisible();
        tree->setSelectedItem(tree->Node(key));
        overview->SpirTreeView_Click();
    }

    // What a refresh must bring back: SPIR 1 and its equipment open and line A4 selected; then a SPIR
    // is added that the tree does not show yet.
    void openLineA4AndAddASpir()
    {
        tree->Node("S1").setExpanded(true);
        tree->Node("E10").setExpanded(true);
        tree->Node("E12").setExpanded(true);
        click("A4");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) VALUES (5, 'P1', 'R5', 'New')");
    }

    test::TestSession session;
    std::shared_ptr<db::Database> db;
    QPointer<mdiOverview> overview;
    ui::TreeView* tree = nullptr;
};

} // namespace quorvel::test
