/*
 * Simulates the overview window on a real tree filled from the session's current database.
 * RefreshTree lays down the top nodes and buildOneSpir hangs the equipment under one of them, so a
 * node has to be there before it is built. Most other requests change nothing and are only noted
 * in the public lists, which a test reads afterwards. The two fail flags make the tree methods
 * throw instead of doing their work.
 */
#pragma once

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

namespace quorvel::test {

// Stands in for the loaded SPIR overview: a tree with one node per SPIR of the session's project and,
// after buildOneSpir, its equipment under it; it records what the records windows ask of it.
class FakeOverview : public QWidget, public OverviewWindow {
public:
    FakeOverview()
    {
        setObjectName(QStringLiteral("mdiOverview"));
        tree = new ui::TreeView(this);
        (new QVBoxLayout(this))->addWidget(tree); // shown, the tree fills the window
        // Registered as a form once its object name and tree are set.
        ui::registerForm(this);
    }

    // Logged as "RefreshTree" too, and failRefresh makes it throw as well.
    void InitSpirTreeView(bool) override { RefreshTree(true); }
    void buildOneSpir(int& spirId, const QString& keyToSelect) override
    {
        // The call is logged before it can fail, so a test sees the attempt as well: "buildOneSpir
        // 7 E12".
        calls << QStringLiteral("buildOneSpir %1 %2").arg(spirId).arg(keyToSelect);
        if (failBuild)
            throw db::Error(3000, QStringLiteral("Tree broke"));
        const QString spirKey = QStringLiteral("S") + QString::number(spirId);
        ui::TreeNode spir = tree->Node(spirKey);
        // The old children go first, so building the same node twice does not add its equipment
        // keys twice.
        while (spir.Children() > 0)
            tree->RemoveNode(spir.Child());
        db::Recordset rs = cdata().dbCurrent->openRecordset(
            QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? ORDER BY SPIREQUIPID"), {spirId});
        // With equipment 12 and 15 on SPIR 7, node S7 gets the children E12 and E15.
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = QStringLiteral("E") + rs.field(0).toString();
            tree->Add(spirKey, ui::TreeView::tvwChild, key, key);
        }
        // Selected last, because the key may be that of a child added just above.
        if (!keyToSelect.isEmpty())
            tree->Node(keyToSelect).setSelected(true);
    }
    void RefreshTree(bool) override
    {
        calls << QStringLiteral("RefreshTree");
        // Thrown before the tree is cleared, so a failed refresh leaves the old nodes standing.
        if (failRefresh)
            throw db::Error(3000, QStringLiteral("Tree broke"));
        tree->Clear();
        db::Recordset rs = cdata().dbCurrent->openRecordset(
            QStringLiteral("SELECT SPIRID FROM SPIR WHERE ProjectCode = ? ORDER BY SPIRID"), {cdata().strProjectCode});
        // SPIR 7 becomes key S7 with the text 7. Equipment nodes built earlier are gone until
        // buildOneSpir runs again.
        for (; !rs.eof(); rs.moveNext())
            tree->Add(QStringLiteral("S") + rs.field(0).toString(), rs.field(0).toString());
    }
    void UpdateSpirIcons(int spirId) override { icons << QStringLiteral("UpdateSpirIcons %1").arg(spirId); }
    void updateSparePartIcons() override { icons << QStringLiteral("updateSparePartIcons"); }
    void setCancelPrintDateEnabled(bool enabled) override { cancelPrintDateEnabled = enabled; }
    void SpirTreeView_Click() override
    {
        // Both lists grow together, so entries at the same index belong to the same click.
        clicks << selectedKey().format();
        clickAsked << blnVragenBevestiging;
    }
    void Requery() override { calls << QStringLiteral("Requery"); }
    void refillComboBoxes() override {}
    void UpdateTreeKey(const QString& key) override { calls << QStringLiteral("UpdateTreeKey ") + key; }
    ui::TreeView* SpirTreeView() const override { return tree; }
    void ShowOverviewDetails() override
    {
        const ui::TreeNode node = tree->SelectedItem();
        // With nothing selected the entry ends after the space that follows the method's name.
        calls << QStringLiteral("ShowOverviewDetails ") + (node ? node.Key() : QString());
        ++shown;
    }
    void Saveserials(QString& serial, QString& tag, qint32& serialid) override
    {
        // The arguments are references the real window may change; here they keep the caller's
        // values.
        saved << QStringLiteral("%1|%2|%3").arg(serial, tag).arg(serialid);
    }
    ClientTexts clientTexts() const override { return client; }
    void showSavedContact(qint32 companyId, const QString& focalPoint) override
    {
        calls << QStringLiteral("showSavedContact %1 %2").arg(companyId).arg(focalPoint);
    }
    void checkBulkItem() override { calls << QStringLiteral("checkBulkItem"); }
    void buildEquip(const QString&, const QString&) override {}
    void buildSpareParts(const QString&, const QString&) override {}

    // Selects the node of this key, adding it at the top level when the tree lacks it.
    void select(const QString& key)
    {
        ui::TreeNode node = tree->FindNode(key);
        if (!node)
            node = tree->Add(key, key);
        tree->setSelectedItem(node);
    }

    ui::TreeView* tree = nullptr;
    ClientTexts client; // what the panel's client boxes hold
    QStringList calls;
    QStringList icons; // the icon updates asked for
    // The last state asked for; true until the first request.
    bool cancelPrintDateEnabled = true;
    int shown = 0;          // ShowOverviewDetails calls
    QStringList saved;      // Saveserials calls: "serial|tag|serialid"
    QStringList clicks;     // SpirTreeView_Click calls: the selected key
    QList<bool> clickAsked; // blnVragenBevestiging at each SpirTreeView_Click
    bool failRefresh = false;
    bool failBuild = false;
};

} // namespace quorvel::test
