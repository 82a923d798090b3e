#include "overview/OverviewTree.h"

#include "overview/OverviewTreeStore.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/frmWaitForDatabase.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/DisabledScope.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

namespace quorvel {

namespace {

const QString kDummy = QStringLiteral("dummy");
constexpr int kMaxPathKeys = 20;
// The SPIRs at the top of the tree whose totals are read with the tree: more than a screen shows.
constexpr int kFirstSpirs = 100;

// Runs a step before the widget it watches paints.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> beforePaint)
        : QObject(widget), m_beforePaint(std::move(beforePaint))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_beforePaint();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_beforePaint;
};

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

qint32 idOf(const QString& key)
{
    return OverviewKey::parse(key).id();
}

bool isSpirKey(const QString& key)
{
    return OverviewKey::parse(key).isSpir();
}

QString lineImageKey(const SparePartLineState& line)
{
    return GetSparePartImageKey(false, line.duplicate, text(line.supplInit), text(line.supplCom), text(line.supplNorm),
                                QString(), QString(), line.status);
}

// Of the SPIR nodes' texts in the order the tree shows them, the one the tree opens on: the smallest
// below "ZZZZ", compared with regard to case, the first of equal ones; -1 when none is below it.
int openingSpir(int count, const std::function<QString(int)>& textAt)
{
    const QString limit = QStringLiteral("ZZZZ");
    int opening = -1;
    QString openingText;
    for (int i = 0; i < count; ++i) {
        const QString nodeText = textAt(i);
        if (QString::compare(nodeText, limit, Qt::CaseSensitive) < 0 &&
            (opening < 0 || QString::compare(nodeText, openingText, Qt::CaseSensitive) < 0)) {
            opening = i;
            openingText = nodeText;
        }
    }
    return opening;
}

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

OverviewTree::OverviewTree(ui::TreeView& tree)
    : m_tree(tree), m_paintWatch(new PaintWatch(tree.viewport(), [this] { readTotalsOfShownSpirs(true); }))
{
}

OverviewTree::~OverviewTree()
{
    delete m_paintWatch;
}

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
        if (m_db)
            showSpirLevel(readSpirLevel(m_tree.topLevelItemCount() == 0));
    });
}

OverviewTree::SpirLevel OverviewTree::readSpirLevel(bool intoEmptyTree) const
{
    SpirLevel level;
    std::vector<qint64> ids;
    for (const SpirNodeRow& spir : SpirNodeRows(*m_db, m_projectCode)) {
        QString key = QStringLiteral("S") + QString::number(spir.spirId);
        // A SPIR already in the tree keeps its node, children and icon.
        if (!intoEmptyTree && m_tree.FindNode(key))
            continue;
        ui::TreeView::NewNode node{key, NodeText(spir.supplRef, spir.description), QStringLiteral("SPIR_RECEIVED")};
        node.sorted = true;
        if (spir.hasChildren) {
            node.placeholderKey = kDummy + key;
            level.withoutTotals.insert(spir.spirId);
        }
        level.nodes.append(std::move(node));
        ids.push_back(spir.spirId);
    }
    if (!intoEmptyTree || level.nodes.isEmpty())
        return level;
    QList<ui::TreeView::NewNode>& nodes = level.nodes;
    // The first SPIRs of the new tree, in the order it shows them, join it with their icons.
    std::vector<qsizetype> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    const auto top = order.begin() + std::min<std::ptrdiff_t>(kFirstSpirs, std::ssize(order));
    std::partial_sort(order.begin(), top, order.end(), [&](qsizetype a, qsizetype b) {
        const int c = nodes[a].text.compare(nodes[b].text, Qt::CaseInsensitive);
        return c < 0 || (c == 0 && a < b);
    });
    std::vector<qint64> topIds;
    for (auto i = order.begin(); i != top; ++i)
        if (level.withoutTotals.contains(ids[*i]))
            topIds.push_back(ids[*i]);
    std::sort(topIds.begin(), topIds.end());
    const std::vector<QString> images = readTotals(topIds);
    for (qint64 id : topIds)
        level.withoutTotals.remove(id);
    for (auto i = order.begin(); i != top; ++i)
        if (const auto at = std::lower_bound(topIds.begin(), topIds.end(), ids[*i]);
            at != topIds.end() && *at == ids[*i])
            nodes[*i].imageKey = images[at - topIds.begin()];
    // The nodes are added in the order of the tree's equal texts.
    const int at = openingSpir(int(nodes.size()), [&](int i) { return nodes[i].text; });
    level.openingKey = nodes[at >= 0 ? at : 0].key;
    return level;
}

void OverviewTree::showSpirLevel(const SpirLevel& level)
{
    m_tree.setSorted(true);
    // A new or cleared tree forgets the SPIRs it showed before.
    if (m_tree.topLevelItemCount() == 0)
        m_withoutTotals = level.withoutTotals;
    else
        m_withoutTotals.unite(level.withoutTotals);
    m_tree.AddChildren(QString(), level.nodes);
    readTotalsOfShownSpirs(false);
    if (m_tree.topLevelItemCount() == 0)
        return;
    ui::TreeNode first;
    if (!level.openingKey.isEmpty()) {
        first = m_tree.Node(level.openingKey);
    } else {
        // The SPIR nodes are the roots, in the order they stand.
        const int at =
            openingSpir(m_tree.topLevelItemCount(), [&](int i) { return m_tree.topLevelItem(i)->text(0); });
        first = at >= 0 ? ui::TreeNode(m_tree.topLevelItem(at)) : m_tree.Nodes().constFirst();
    }
    select(first);
    if (showDetails)
        showDetails();
}

std::vector<QString> OverviewTree::readTotals(const std::vector<qint64>& spirIds) const
{
    const std::vector<SpirTotals> totals = SpirLineTotals(*m_db, spirIds);
    std::vector<QString> images;
    images.reserve(spirIds.size());
    auto found = totals.cbegin();
    for (qint64 id : spirIds) {
        while (found != totals.cend() && found->spirId < id)
            ++found;
        const bool read = found != totals.cend() && found->spirId == id;
        images.push_back(read ? SpirImageKey(found->lines, found->complete) : SpirImageKey(0, 0));
    }
    return images;
}

void OverviewTree::showTotals(const std::vector<qint64>& spirIds)
{
    const std::vector<QString> images = readTotals(spirIds);
    for (std::size_t i = 0; i < spirIds.size(); ++i) {
        m_withoutTotals.remove(spirIds[i]);
        if (ui::TreeNode node = m_tree.FindNode(QStringLiteral("S") + QString::number(spirIds[i])))
            node.setImage(images[i]);
    }
}

void OverviewTree::readTotalsOfShownSpirs(bool onlyShown)
{
    if (m_withoutTotals.isEmpty() || !m_db)
        return;
    std::vector<qint64> ids;
    auto take = [&](QTreeWidgetItem* item) {
        const QString key = ui::TreeNode(item).Key();
        if (isSpirKey(key) && m_withoutTotals.contains(idOf(key)))
            ids.push_back(idOf(key));
    };
    if (!onlyShown) {
        // Those in view get theirs before they paint.
        for (int i = 0; i < std::min(kFirstSpirs, m_tree.topLevelItemCount()); ++i)
            take(m_tree.topLevelItem(i));
        std::sort(ids.begin(), ids.end());
        showTotals(ids);
        return;
    }
    if (m_db->statementWaiting()) {
        // A statement of the connection waits for another program: the tree paints what it shows and
        // reads the totals when it paints after the wait.
        if (!std::exchange(m_repaintAfterWait, true))
            ui::RunLater(m_paintWatch, [this] {
                m_repaintAfterWait = false;
                m_tree.viewport()->update();
            });
        return;
    }
    const int bottom = m_tree.viewport()->height();
    for (QTreeWidgetItem* item = m_tree.itemAt(0, 0); item && m_tree.visualItemRect(item).top() < bottom;
         item = m_tree.itemBelow(item))
        take(item);
    std::sort(ids.begin(), ids.end());
    // While the tree paints, a failure is reported once it has painted; a read that failed because the
    // running command gave its wait up is that command's to report.
    try {
        showTotals(ids);
    } catch (...) {
        for (qint64 id : ids)
            m_withoutTotals.remove(id);
        if (!BusyWaitGivenUp())
            ui::RunLater(QCoreApplication::instance(), [failure = std::current_exception()] {
                ReportErrors([&] { std::rethrow_exception(failure); });
            });
    }
}

void OverviewTree::ExpandNode(const QString& spirId, const QString& key)
{
    if (OverviewKey::parse(key).isEquipment()) {
        buildEquip(spirId, key);
        buildSpareParts(spirId, key);
    } else if (isSpirKey(key)) {
        buildEquip(spirId, key);
    }
}

namespace {

bool unbuilt(const ui::TreeNode& node)
{
    return node && node.Children() == 1 && node.Child().Key().startsWith(kDummy);
}

} // namespace

void OverviewTree::buildNodeOnce(const ui::TreeNode& node)
{
    if (!unbuilt(node))
        return;
    ReportErrors([&] {
        const QString key = node.Key();
        addChildNodes({{key, readNodeChildren(QString::number(idOf(SpirNodeOf(node).Key())), key)}});
    });
}

QList<ui::TreeView::NewNode> OverviewTree::readNodeChildren(const QString& spirId, const QString& key) const
{
    if (OverviewKey::parse(key).isEquipment())
        return readEquipment(spirId, key, true) + readSpareParts(spirId, key);
    if (isSpirKey(key))
        return readEquipment(spirId, key, true);
    return {};
}

void OverviewTree::addChildNodes(const std::vector<ChildNodes>& children)
{
    for (const ChildNodes& child : children) {
        const ui::TreeNode parent = m_tree.FindNode(child.parentKey);
        if (!parent)
            continue; // deleted meanwhile
        if (unbuilt(parent))
            m_tree.RemoveNode(parent.Child());
        m_tree.AddChildren(child.parentKey, child.nodes);
    }
}

QList<ui::TreeView::NewNode> OverviewTree::readEquipment(const QString& spirId, const QString& parentKey,
                                                         bool withPlaceholders) const
{
    const bool underSpir = isSpirKey(parentKey);
    QList<ui::TreeView::NewNode> nodes;
    for (const EquipmentNodeRow& row : EquipmentNodeRows(*m_db, spirId.toLongLong(), underSpir ? 0 : idOf(parentKey))) {
        // Below an equipment the query also gives the equipment itself, when it is main equipment.
        const bool main = row.parentEquip == row.equipId;
        if (main && !underSpir)
            continue;
        const QString key = QStringLiteral("E") + QString::number(row.equipId);
        ui::TreeView::NewNode node{key, NodeText(row.model, row.type), QStringLiteral("EQUIPMENT")};
        node.sorted = true;
        if (withPlaceholders && EquipmentHasChildren(*m_db, spirId.toLongLong(), row.equipId, main))
            node.placeholderKey = kDummy + key;
        nodes.append(std::move(node));
    }
    return nodes;
}

QList<ui::TreeView::NewNode> OverviewTree::readSpareParts(const QString& spirId, const QString& parentKey) const
{
    QList<ui::TreeView::NewNode> nodes;
    if (isSpirKey(parentKey))
        return nodes;
    // The lines join the tree together: an equipment can carry thousands.
    for (const SparePartLineNodeRow& line : SparePartLineNodeRows(*m_db, spirId.toLongLong(), idOf(parentKey)))
        nodes.append({QStringLiteral("A") + QString::number(line.lineId),
                      SparePartLineText(line.itemNo, line.description), lineImageKey(line.state)});
    return nodes;
}

void OverviewTree::readSubtree(const QString& spirId, const QString& parentKey, std::vector<ChildNodes>& into) const
{
    into.push_back({parentKey, readEquipment(spirId, parentKey, false)});
    // Each equipment's lines, then its sub-equipment.
    const QList<ui::TreeView::NewNode> equipment = into.back().nodes;
    for (const ui::TreeView::NewNode& node : equipment) {
        into.push_back({node.key, readSpareParts(spirId, node.key)});
        readSubtree(spirId, node.key, into);
    }
}

void OverviewTree::buildEquip(const QString& spirId, const QString& parentKey)
{
    ReportErrors([&] { m_tree.AddChildren(parentKey, readEquipment(spirId, parentKey, true)); });
}

void OverviewTree::buildEquipTest(const QString& spirId, const QString& parentKey)
{
    std::vector<ChildNodes> subtree;
    readSubtree(spirId, parentKey, subtree);
    addChildNodes(subtree);
}

void OverviewTree::buildSpareParts(const QString& spirId, const QString& parentKey)
{
    if (isSpirKey(parentKey))
        return;
    ReportErrors([&] { m_tree.AddChildren(parentKey, readSpareParts(spirId, parentKey)); });
}

void OverviewTree::buildOneSpir(int& spirId, const QString& keyToSelect)
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (spirId == 0) {
            // The SPIR at or above the selected node; nothing selected names no SPIR.
            const ui::TreeNode spir = SpirNodeOf(m_tree.SelectedItem());
            if (!spir)
                return;
            spirId = idOf(spir.Key());
        }
        const QString key = QStringLiteral("S") + QString::number(spirId);
        ui::TreeNode node = m_tree.Node(key);
        // The subtree is read before the shown one goes: a read that fails leaves it as it was.
        std::vector<ChildNodes> subtree;
        readSubtree(QString::number(spirId), key, subtree);
        select(node);
        while (node.Children() > 0)
            m_tree.RemoveNode(node.Child());
        addChildNodes(subtree);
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
    // The window stays open when its database could not be opened: there is nothing to read then.
    if (!m_db)
        return;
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
                for (ui::TreeNode node = selected; node && !isSpirKey(node.Key()); node = node.Parent()) {
                    if (path.size() == kMaxPathKeys)
                        throw runtime::Error(runtime::Error::SubscriptOutOfRange); // Subscript out of range
                    path.append(node.Key());
                }
            }
            // What the rebuilt tree shows, down to the nodes opened again, is read before the tree is
            // cleared: a read that fails (another program writing for longer than the busy timeout)
            // leaves the tree as it was.
            const SpirLevel spirs = readSpirLevel(true);
            std::vector<ChildNodes> reopened;
            if (!spirKey.isEmpty()) {
                const QString spirId = QString::number(idOf(spirKey));
                reopened.push_back({spirKey, readNodeChildren(spirId, spirKey)});
                for (auto it = path.crbegin(); it != path.crend(); ++it)
                    if (!OverviewKey::parse(*it).isSparePartLine())
                        reopened.push_back({*it, readNodeChildren(spirId, *it)});
            }
            m_tree.Clear();
            ReportErrors([&] {
                showSpirLevel(spirs);
                addChildNodes(reopened);
            });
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
            // The nodes above the remembered one open again, each built and shown as it opens; the node
            // itself is then shown by the click processing, whatever its kind and whether it has
            // children to open. A node deleted meanwhile ends the restoration: the node reached is
            // shown then.
            const auto showReached = qScopeGuard([this] {
                const ui::DisabledScope disabled(window);
                if (clickSelected)
                    clickSelected();
            });
            QStringList above{spirKey};
            for (auto it = path.crbegin(); it != path.crend(); ++it)
                above.append(*it);
            above.removeLast();
            for (const QString& key : std::as_const(above)) {
                ui::TreeNode node = m_tree.Node(key);
                select(node);
                node.setExpanded(true);
            }
            ui::TreeNode node = m_tree.Node(selectedKey);
            select(node);
            node.setExpanded(wasExpanded);
        }
    });
}

void OverviewTree::UpdateSpirIcons(int spirId)
{
    if (spirId != 0) {
        showTotals({spirId});
        return;
    }
    for (const ui::TreeNode& node : m_tree.Nodes())
        if (isSpirKey(node.Key()))
            m_withoutTotals.insert(idOf(node.Key()));
    readTotalsOfShownSpirs(false);
    // Those in view read theirs as they paint again.
    m_tree.viewport()->update();
}

void OverviewTree::updateSparePartIcons()
{
    for (ui::TreeNode node : m_tree.Nodes()) {
        if (!OverviewKey::parse(node.Key()).isSparePartLine())
            continue;
        for (const SparePartLineState& line : SparePartLineStates(*m_db, idOf(node.Key())))
            node.setImage(lineImageKey(line));
    }
}

} // namespace quorvel
