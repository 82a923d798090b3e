#include "overview/OverviewTree.h"

#include "overview/OverviewTreeStore.h"

#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <numeric>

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
        if (!m_db)
            return;
        m_tree.setSorted(true);
        const QString openingKey = AddSpirNodes(SpirNodeRows(*m_db, m_projectCode));
        readTotalsOfShownSpirs(false);
        if (m_tree.topLevelItemCount() == 0)
            return;
        ui::TreeNode first;
        if (!openingKey.isEmpty()) {
            first = m_tree.Node(openingKey);
        } else {
            // The SPIR nodes are the roots, in the order they stand.
            const int at = openingSpir(m_tree.topLevelItemCount(),
                                       [&](int i) { return m_tree.topLevelItem(i)->text(0); });
            first = at >= 0 ? ui::TreeNode(m_tree.topLevelItem(at)) : m_tree.Nodes().constFirst();
        }
        select(first);
        if (showDetails)
            showDetails();
    });
}

QString OverviewTree::AddSpirNodes(const std::vector<SpirNodeRow>& spirs)
{
    QList<ui::TreeView::NewNode> nodes;
    std::vector<qint64> ids;
    nodes.reserve(qsizetype(spirs.size()));
    const bool first = m_tree.topLevelItemCount() == 0;
    for (const SpirNodeRow& spir : spirs) {
        QString key = QStringLiteral("S") + QString::number(spir.spirId);
        // A SPIR already in the tree keeps its node, children and icon.
        if (!first && m_tree.FindNode(key))
            continue;
        ui::TreeView::NewNode node{key, NodeText(spir.supplRef, spir.description), QStringLiteral("SPIR_RECEIVED")};
        node.sorted = true;
        if (spir.hasChildren) {
            node.placeholderKey = kDummy + key;
            m_withoutTotals.insert(spir.spirId);
        }
        nodes.append(std::move(node));
        ids.push_back(spir.spirId);
    }
    if (first) {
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
            if (m_withoutTotals.contains(ids[*i]))
                topIds.push_back(ids[*i]);
        std::sort(topIds.begin(), topIds.end());
        const std::vector<QString> images = readTotals(topIds);
        for (auto i = order.begin(); i != top; ++i)
            if (const auto at = std::lower_bound(topIds.begin(), topIds.end(), ids[*i]);
                at != topIds.end() && *at == ids[*i])
                nodes[*i].imageKey = images[at - topIds.begin()];
    }
    m_tree.AddChildren(QString(), nodes);
    if (!first || nodes.isEmpty())
        return QString();
    // The nodes were added in the order of the tree's equal texts.
    const int at = openingSpir(int(nodes.size()), [&](int i) { return nodes[i].text; });
    return nodes[at >= 0 ? at : 0].key;
}

std::vector<QString> OverviewTree::readTotals(const std::vector<qint64>& spirIds)
{
    const std::vector<SpirTotals> totals = SpirLineTotals(*m_db, spirIds);
    std::vector<QString> images;
    images.reserve(spirIds.size());
    auto found = totals.cbegin();
    for (qint64 id : spirIds) {
        m_withoutTotals.remove(id);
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
    for (std::size_t i = 0; i < spirIds.size(); ++i)
        if (ui::TreeNode node = m_tree.FindNode(QStringLiteral("S") + QString::number(spirIds[i])))
            node.setImage(images[i]);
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
    const int bottom = m_tree.viewport()->height();
    for (QTreeWidgetItem* item = m_tree.itemAt(0, 0); item && m_tree.visualItemRect(item).top() < bottom;
         item = m_tree.itemBelow(item))
        take(item);
    std::sort(ids.begin(), ids.end());
    // While the tree paints, a failure is reported once it has painted.
    try {
        showTotals(ids);
    } catch (...) {
        for (qint64 id : ids)
            m_withoutTotals.remove(id);
        QTimer::singleShot(
            0, [failure = std::current_exception()] { ReportErrors([&] { std::rethrow_exception(failure); }); });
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

void OverviewTree::addEquipmentNode(const EquipmentNodeRow& row, const QString& spirId, const QString& parentKey,
                                    bool placeholders)
{
    const bool main = row.parentEquip == row.equipId;
    QString parent;
    if (main && isSpirKey(parentKey))
        parent = QStringLiteral("S") + QString::number(row.spirId);
    else if (!main)
        parent = QStringLiteral("E") + QString::number(row.parentEquip);
    else
        return;
    const QString key = QStringLiteral("E") + QString::number(row.equipId);
    ui::TreeNode node =
        m_tree.Add(parent, ui::TreeView::tvwChild, key, NodeText(row.model, row.type), QStringLiteral("EQUIPMENT"));
    node.setSorted(true);
    if (placeholders) {
        if (EquipmentHasChildren(*m_db, spirId.toLongLong(), row.equipId, main))
            node.AddPlaceholder(kDummy + key);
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
    const qint64 parentEquipId = isSpirKey(parentKey) ? 0 : idOf(parentKey);
    for (const EquipmentNodeRow& row : EquipmentNodeRows(*m_db, spirId.toLongLong(), parentEquipId))
        addEquipmentNode(row, spirId, parentKey, withPlaceholders);
}

void OverviewTree::buildSpareParts(const QString& spirId, const QString& parentKey)
{
    if (isSpirKey(parentKey))
        return;
    ReportErrors([&] {
        // The lines join the tree together: an equipment can carry thousands.
        QList<ui::TreeView::NewNode> nodes;
        for (const SparePartLineNodeRow& line : SparePartLineNodeRows(*m_db, spirId.toLongLong(), idOf(parentKey)))
            nodes.append({QStringLiteral("A") + QString::number(line.lineId),
                          SparePartLineText(line.itemNo, line.description), lineImageKey(line.state)});
        m_tree.AddChildren(parentKey, nodes);
    });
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
                for (ui::TreeNode node = selected; node && !isSpirKey(node.Key()); node = node.Parent()) {
                    if (path.size() == kMaxPathKeys)
                        throw runtime::Error(runtime::Error::SubscriptOutOfRange); // Subscript out of range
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
                if (OverviewKey::parse(*it).isSparePartLine()) {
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
