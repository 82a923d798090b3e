#pragma once

#include "app/OverviewWindow.h"
#include "platform/ui/TreeView.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace quorvel::db {
class Database;
} // namespace quorvel::db

namespace quorvel {

// A quantity counts as filled in when it is neither Null nor empty text (a stored zero counts).
bool QuantityFilled(const QVariant& quantity);
// The SPIR icon from its number of lines and of complete lines.
QString SpirImageKey(int lines, int complete);
// "SupplRef - SPIRDescrip" and the like: Null parts give nothing, the separator always stands.
QString NodeText(const QVariant& first, const QVariant& second);
// A spare-part line's text: the item number with at least three digits, " - ", the description.
QString SparePartLineText(const QVariant& itemNo, const QVariant& description);

// The tree of SPIRs, equipment and spare-part lines of the overview: node keys "S", "E" and "A" + id,
// placeholders "dummy" + key below nodes whose children are not read yet, sorted levels.
// A SPIR's icon needs the totals of its lines: they are read for the first SPIRs of the tree at once
// and for the others when they come into view, so that a project of many SPIRs opens quickly.
class OverviewTree {
public:
    explicit OverviewTree(ui::TreeView& tree);
    ~OverviewTree();
    OverviewTree(const OverviewTree&) = delete;
    OverviewTree& operator=(const OverviewTree&) = delete;

    // The database and project the tree shows.
    void setSource(std::shared_ptr<db::Database> database, const QString& projectCode);
    db::Database* database() const { return m_db.get(); }

    // Called to show the selected node (ShowOverviewDetails), to run the click processing of the
    // selected node (SpirTreeView_Click), and to hide the detail frames when nothing is selected.
    std::function<void()> showDetails;
    std::function<void()> clickSelected;
    std::function<void()> hideDetails;
    // The window disabled around the click processing of the node a rebuild selects again.
    QWidget* window = nullptr;

    void InitSpirTreeView(bool unused = false);
    void RefreshTree(bool rebuild);
    void buildEquip(const QString& spirId, const QString& parentKey);
    void buildSpareParts(const QString& spirId, const QString& parentKey);
    void buildEquipTest(const QString& spirId, const QString& parentKey);
    void buildOneSpir(int& spirId, const QString& keyToSelect);
    void ExpandNode(const QString& spirId, const QString& key);
    // Builds the children of a node that still carries its placeholder. They are read before the
    // placeholder goes, so that a node whose read fails keeps it and can be opened again.
    void buildNodeOnce(const ui::TreeNode& node);
    // The icon of the SPIR from its lines; 0: of every SPIR.
    void UpdateSpirIcons(int spirId);
    void updateSparePartIcons();

private:
    // The SPIR nodes read for the tree, ready to join it.
    struct SpirLevel {
        QList<ui::TreeView::NewNode> nodes;
        QSet<qint64> withoutTotals; // SPIRs whose icons wait for their totals
        QString openingKey;         // into an empty tree: the SPIR it opens on
    };
    // Children read for a node, ready to join it.
    struct ChildNodes {
        QString parentKey;
        QList<ui::TreeView::NewNode> nodes;
    };
    // The SPIRs of the project; into a filled tree only those not in it yet. Into an empty tree the
    // first SPIRs it shows come with their icons.
    SpirLevel readSpirLevel(bool intoEmptyTree) const;
    // Adds the SPIR nodes, then selects and shows the SPIR the tree opens on.
    void showSpirLevel(const SpirLevel& level);
    // The equipment directly under parentKey ("S..." for main equipment, "E..." for sub-equipment).
    QList<ui::TreeView::NewNode> readEquipment(const QString& spirId, const QString& parentKey,
                                               bool withPlaceholders) const;
    QList<ui::TreeView::NewNode> readSpareParts(const QString& spirId, const QString& parentKey) const;
    // What the first opening of a node adds: sub-equipment, then spare-part lines.
    QList<ui::TreeView::NewNode> readNodeChildren(const QString& spirId, const QString& key) const;
    // The whole subtree below parentKey, parents before their children.
    void readSubtree(const QString& spirId, const QString& parentKey, std::vector<ChildNodes>& into) const;
    // Adds read children to their nodes; an unbuilt node loses its placeholder first.
    void addChildNodes(const std::vector<ChildNodes>& children);
    void select(const ui::TreeNode& node);
    // Reads the totals of the SPIRs whose icons wait for them among the first of the tree or, when
    // onlyShown, of those in view.
    void readTotalsOfShownSpirs(bool onlyShown);
    // The icons of the SPIRs (in SPIRID order) from their totals; showTotals also sets them.
    std::vector<QString> readTotals(const std::vector<qint64>& spirIds) const;
    void showTotals(const std::vector<qint64>& spirIds);

    ui::TreeView& m_tree;
    std::shared_ptr<db::Database> m_db;
    QString m_projectCode;
    // SPIRs whose nodes show no totals yet.
    QSet<qint64> m_withoutTotals;
    QPointer<QObject> m_paintWatch;
    bool m_repaintAfterWait = false;
};

} // namespace quorvel
