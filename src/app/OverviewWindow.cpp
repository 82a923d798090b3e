/*
 * Turns the selection in the overview's tree into typed keys. The selected node's key text is
 * parsed directly, while the SPIR is found by climbing the parents. A missing tree, selection or
 * SPIR passes through as a null node and comes out as an empty key.
 */
#include "app/OverviewWindow.h"

#include "platform/runtime/Error.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TreeView.h"

#include <QWidget>

namespace quorvel {

OverviewKey OverviewKey::parse(const QString& text)
{
    if (text.size() < 2)
        return {};
    const QChar letter = text.front();
    if (letter != QLatin1Char(Spir) && letter != QLatin1Char(Equipment) && letter != QLatin1Char(SparePartLine))
        return {};
    bool ok = false;
    const qint32 id = QStringView(text).mid(1).toInt(&ok);
    // "S0" and "S-4" convert as numbers, but the constructor turns ids below 1 into the empty key.
    return ok ? OverviewKey(Kind(letter.toLatin1()), id) : OverviewKey();
}

QString OverviewKey::format() const
{
    return m_kind == None ? QString() : QLatin1Char(m_kind) + QString::number(m_id);
}

ui::TreeNode SpirNodeOf(const ui::TreeNode& node)
{
    // The climb starts at the node itself, so a SPIR node returns itself; past the root the null
    // parent ends it.
    ui::TreeNode current = node;
    while (current && !OverviewKey::parse(current.Key()).isSpir())
        current = current.Parent();
    return current;
}

ui::TreeNode OverviewWindow::selectedNode() const
{
    const ui::TreeView* tree = SpirTreeView();
    return tree ? tree->SelectedItem() : ui::TreeNode();
}

ui::TreeNode OverviewWindow::selectedSpirNode() const
{
    return SpirNodeOf(selectedNode());
}

OverviewKey OverviewWindow::selectedKey() const
{
    const ui::TreeNode node = selectedNode();
    return node ? OverviewKey::parse(node.Key()) : OverviewKey();
}

OverviewKey OverviewWindow::selectedSpir() const
{
    const ui::TreeNode node = selectedSpirNode();
    return node ? OverviewKey::parse(node.Key()) : OverviewKey();
}

OverviewWindow* LoadedOverview()
{
    // The cast also gives nullptr when the form found under that name is no OverviewWindow.
    return dynamic_cast<OverviewWindow*>(ui::findForm(QStringLiteral("mdiOverview")));
}

OverviewWindow& TheOverview()
{
    OverviewWindow* window = LoadedOverview();
    if (!window)
        throw runtime::Error(runtime::Error::ObjectVariableNotSet);
    return *window;
}

} // namespace quorvel
