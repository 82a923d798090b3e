#include "overview/OverviewTree.h"

#include "overview/OverviewTreeStore.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"

namespace quorvel {

namespace {

const QString kDummy = QStringLiteral("dummy");
constexpr int kMaxPathKeys = 20;

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

qlonglong idOf(const QString& key)
{
    return key.mid(1).toLongLong();
}

// The image of a line from the row's SupplCom, SupplInit, SupplNorm, Status and Dubbele, which stand in
// that order from column `first` on (read by position: a tree of many lines reads many rows).
QString lineImageKey(const db::Recordset& row, int first)
{
    return GetSparePartImageKey(false, row[first + 4].toInt() != 0, text(row[first + 1]), text(row[first]),
                                text(row[first + 2]), QString(), QString(), row[first + 3].toInt() != 0);
}

const QString kLinesOfEquipment = QStringLiteral(
    "SELECT SpareSpirEquip.SpareSpirEquipID, SpirSpare.SPIRItemNo, SparePart.SpareDescr, SpirSpare.SupplCom, "
    "SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Status, SpirSpare.Dubbele "
    "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SPIRID "
    "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
    "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
    "INNER JOIN SpirSpare ON SpirSpare.SPIRID = Spir.SPIRID AND SpirSpare.SparePartID = SparePart.SparePartID "
    "WHERE Spir.SPIRID = ? AND SpirEquip.SPIREQUIPID = ?");

} // namespace

bool QuantityFilled(const QVariant& quantity)
{
    return !quantity.isNull() && !quantity.toString().isEmpty();
}

QString SpirImageKey(int lines, int complete)
{
    if (complete == 0)
        return QStringLiteral("SPIR_RECEIVED");
    if (complete == lines)
        return QStringLiteral("SPIR_ADVICE");
    return QStringLiteral("SPIR_BUSY");
}

QString NodeText(const QVariant& first, const QVariant& second)
{
    return text(first) + QStringLiteral(" - ") + text(second);
}

QString SparePartLineText(const QVariant& itemNo, const QVariant& description)
{
    // A stored item number is a whole number: "000" pads it to three digits.
    const int type = itemNo.typeId();
    if ((type == QMetaType::LongLong || type == QMetaType::Int) && itemNo.toLongLong() >= 0)
        return QString::number(itemNo.toLongLong()).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ") +
               text(description);
    return runtime::Format(itemNo, QStringLiteral("000")) + QStringLiteral(" - ") + text(description);
}

ui::TreeNode SpirNodeOf(const ui::TreeNode& node)
{
    ui::TreeNode current = node;
    while (current && !current.Key().startsWith(QLatin1Char('S')))
        current = current.Parent();
    return current;
}

OverviewTree::OverviewTree(ui::TreeView& tree) : m_tree(tree) {}

void OverviewTree::setSource(std::shared_ptr<db::Database> database, const QString& projectCode)
{
    m_db = std::move(database);
    m_projectCode = projectCode;
}

void OverviewTree::select(const ui::TreeNode& node)
{
    m_tree.setSelectedItem(node);
}

void OverviewTree::InitSpirTreeView(bool)
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (!m_db)
            return;
        m_tree.setSorted(true);
        for (const SpirNodeRow& spir : SpirNodeRows(*m_db, m_projectCode))
            AddSpirNode(spir);
        if (m_tree.Count() == 0)
            return;
        ui::TreeNode first;
        const QString limit = QStringLiteral("ZZZZ");
        for (const ui::TreeNode& node : m_tree.Nodes()) {
            if (!node.Key().startsWith(QLatin1Char('S')))
                continue;
            const QString nodeText = node.Text();
            if (QString::compare(nodeText, limit, Qt::CaseSensitive) >= 0)
                continue;
            if (!first || QString::compare(nodeText, first.Text(), Qt::CaseSensitive) < 0)
                first = node;
        }
        if (!first)
            first = m_tree.Nodes().constFirst();
        select(first);
        if (showDetails)
            showDetails();
    });
}

void OverviewTree::AddSpirNode(const SpirNodeRow& spir)
{
    const QString key = QStringLiteral("S") + QString::number(spir.spirId);
    // A SPIR already in the tree keeps its node, children and icon.
    if (m_tree.FindNode(key))
        return;
    ui::TreeNode node = m_tree.Add(key, NodeText(spir.supplRef, spir.description), QStringLiteral("SPIR_RECEIVED"));
    node.setSorted(true);
    if (spir.hasChildren)
        m_tree.Add(key, ui::TreeView::tvwChild, kDummy + key, QString());
    node.setImage(SpirImageKey(spir.lines, spir.complete));
}

void OverviewTree::ExpandNode(const QString& spirId, const QString& key)
{
    if (key.startsWith(QLatin1Char('E'))) {
        buildEquip(spirId, key);
        buildSpareParts(spirId, key);
    } else if (key.startsWith(QLatin1Char('S'))) {
        buildEquip(spirId, key);
    }
}

bool OverviewTree::equipmentHasChildren(const QString& spirId, const QString& id, bool main)
{
    db::Recordset rs;
    if (main) {
        rs = m_db->openRecordset(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 'x' FROM SpirEquip WHERE SPIRID = ? "
                                                "AND [ParentEquip] <> [SpirEquipID] AND [ParentEquip] = ?) "
                                                "OR EXISTS (SELECT 'x' FROM [SpareSpirEquip] WHERE SPIREQUIPID = ?)"),
                                 {spirId.toLongLong(), id.toLongLong(), id.toLongLong()});
    } else {
        rs = m_db->openRecordset(
            QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 'Equipment' FROM SpirEquip "
                           "WHERE SpirEquip.ParentEquip = ? AND SpirEquip.SPIREQUIPID <> ?) "
                           "OR EXISTS (SELECT 'x' FROM SpirEquip "
                           "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
                           "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
                           "INNER JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID "
                           "WHERE SpareSpirEquip.SPIREQUIPID = ?)"),
            {id.toLongLong(), id.toLongLong(), id.toLongLong()});
    }
    return !rs.eof();
}

void OverviewTree::addEquipmentNode(const db::Recordset& row, const QString& spirId, const QString& parentKey,
                                    bool placeholders)
{
    const QString id = row["SPIREQUIPID"].toString();
    const QString parentEquip = row["ParentEquip"].toString();
    const bool main = parentEquip == id;
    QString parent;
    if (main && parentKey.startsWith(QLatin1Char('S')))
        parent = QStringLiteral("S") + row["SPIRID"].toString();
    else if (!main)
        parent = QStringLiteral("E") + parentEquip;
    else
        return;
    const QString key = QStringLiteral("E") + id;
    ui::TreeNode node = m_tree.Add(parent, ui::TreeView::tvwChild, key, NodeText(row["EquipModel"], row["EquipType"]),
                                   QStringLiteral("EQUIPMENT"));
    node.setSorted(true);
    if (placeholders) {
        if (equipmentHasChildren(spirId, id, main))
            m_tree.Add(key, ui::TreeView::tvwChild, kDummy + key, QString());
    } else {
        buildSpareParts(spirId, key);
        buildEquipTest(spirId, key);
    }
}

void OverviewTree::buildEquip(const QString& spirId, const QString& parentKey)
{
    ReportErrors([&] { addEquipmentNodes(spirId, parentKey, true); });
}

void OverviewTree::buildEquipTest(const QString& spirId, const QString& parentKey)
{
    addEquipmentNodes(spirId, parentKey, false);
}

void OverviewTree::addEquipmentNodes(const QString& spirId, const QString& parentKey, bool withPlaceholders)
{
    auto spir = m_db->openRecordset(QStringLiteral("Select * from [SPIR] where [SPIRID] = ?"), {spirId.toLongLong()});
    if (spir.eof())
        return;
    const QVariant id = spir["SPIRID"];
    auto equipment =
        parentKey.startsWith(QLatin1Char('S'))
            ? m_db->openRecordset(QStringLiteral("SELECT * FROM [SPIREQUIP] WHERE SPIRID = ? "
                                                 "AND [PARENTEQUIP] = [SPIREQUIPID] ORDER BY SPIREQUIPID ASC"),
                                  {id})
            : m_db->openRecordset(QStringLiteral("SELECT * FROM [SPIREQUIP] WHERE SPIRID = ? "
                                                 "AND [PARENTEQUIP] = ? ORDER BY SPIREQUIPID ASC"),
                                  {id, idOf(parentKey)});
    for (; !equipment.eof(); equipment.moveNext())
        addEquipmentNode(equipment, spirId, parentKey, withPlaceholders);
}

void OverviewTree::buildSpareParts(const QString& spirId, const QString& parentKey)
{
    if (parentKey.startsWith(QLatin1Char('S')))
        return;
    ReportErrors([&] {
        auto lines = m_db->openRecordset(kLinesOfEquipment, {spirId.toLongLong(), idOf(parentKey)});
        // The lines join the tree together: an equipment can carry thousands.
        QList<ui::TreeView::NewNode> nodes;
        for (; !lines.eof(); lines.moveNext())
            nodes.append({QStringLiteral("A") + lines[0].toString(), SparePartLineText(lines[1], lines[2]),
                          lineImageKey(lines, 3)});
        m_tree.AddChildren(parentKey, nodes);
    });
}

void OverviewTree::buildOneSpir(int& spirId, const QString& keyToSelect)
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (spirId == 0) {
            const ui::TreeNode selected = m_tree.SelectedItem();
            if (!selected)
                throw runtime::Error(91);
            spirId = static_cast<int>(idOf(selected.Key()));
        }
        const QString key = QStringLiteral("S") + QString::number(spirId);
        ui::TreeNode node = m_tree.Node(key);
        select(node);
        while (node.Children() > 0)
            m_tree.RemoveNode(node.Child());
        buildEquipTest(QString::number(spirId), key);
        UpdateSpirIcons(spirId);
        if (!keyToSelect.isEmpty()) {
            ui::TreeNode target = m_tree.Node(keyToSelect);
            target.EnsureVisible();
            select(target);
            if (showDetails)
                showDetails();
        }
    });
}

void OverviewTree::RefreshTree(bool rebuild)
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        QString selectedKey;
        QString spirKey;
        bool wasExpanded = false;
        QStringList path;
        if (ui::TreeNode selected = m_tree.SelectedItem()) {
            selectedKey = selected.Key();
            spirKey = SpirNodeOf(selected).Key();
        }
        if (rebuild) {
            if (ui::TreeNode selected = m_tree.SelectedItem()) {
                wasExpanded = selected.Expanded();
                for (ui::TreeNode node = selected; node && !node.Key().startsWith(QLatin1Char('S'));
                     node = node.Parent()) {
                    if (path.size() == kMaxPathKeys)
                        throw runtime::Error(9); // Subscript out of range
                    path.append(node.Key());
                }
            }
            m_tree.Clear();
            InitSpirTreeView(true);
        }
        if (!selectedKey.isEmpty() && !rebuild)
            select(m_tree.Node(selectedKey));
        if (m_tree.SelectedItem()) {
            if (showDetails)
                showDetails();
        } else if (hideDetails) {
            hideDetails();
        }
        if (rebuild && !selectedKey.isEmpty()) {
            ui::TreeNode spir = m_tree.Node(spirKey);
            select(spir);
            spir.setExpanded(true);
            for (auto it = path.crbegin(); it != path.crend(); ++it) {
                ui::TreeNode node = m_tree.Node(*it);
                select(node);
                if (it->contains(QLatin1Char('A'))) {
                    if (enableWindow)
                        enableWindow(false);
                    if (clickSelected)
                        clickSelected();
                    if (enableWindow)
                        enableWindow(true);
                } else {
                    node.setExpanded(true);
                }
            }
            m_tree.Node(selectedKey).setExpanded(wasExpanded);
        }
    });
}

void OverviewTree::UpdateSpirIcons(int spirId)
{
    for (const SpirNodeRow& spir : SpirNodeRows(*m_db, m_projectCode, spirId))
        m_tree.Node(QStringLiteral("S") + QString::number(spir.spirId))
            .setImage(SpirImageKey(spir.lines, spir.complete));
}

void OverviewTree::updateSparePartIcons()
{
    const QString sql = QStringLiteral(
        "SELECT SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Status, SpirSpare.Dubbele "
        "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SPIRID "
        "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
        "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
        "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
        "INNER JOIN SpirSpare ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID "
        "AND SpirSpare.SPIRID = Spir.SPIRID "
        "WHERE SpareSpirEquip.SpareSpirEquipID = ?");
    for (ui::TreeNode node : m_tree.Nodes()) {
        if (!node.Key().startsWith(QLatin1Char('A')))
            continue;
        auto rows = m_db->openRecordset(sql, {idOf(node.Key())});
        for (; !rows.eof(); rows.moveNext())
            node.setImage(lineImageKey(rows, 0));
    }
}

} // namespace quorvel
