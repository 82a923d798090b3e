/*
 * Runs the overview window: a tree beside a stack of detail panels, with menu states that follow
 * the selected node. A click first settles unsaved panel edits, then builds the node's children,
 * moves the current keys on and shows the details. Expanding, key presses and rebuilds go through
 * the same settling. These paths share bDirty, m_keepPanel and the walk flags, which keep refused
 * edits in the panel without asking again within one command. The constructor only builds widgets
 * and callbacks; the first show runs Form_Load, which opens the database before it fills the tree.
 */
#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/frmProgress.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/frmPopUpMenu.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DisabledScope.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel {

namespace {

// The expand-all walk shows its count from this many nodes on.
constexpr int kProgressFrom = 1000;

// How the tree and the panel area share the window's width.
constexpr int kTreeShare = 5055;
constexpr int kPanelShare = 6495;

// Each key doubles as an icon name in lower case: SPIR_BUSY loads :/icons/spir_busy.png. A new key
// needs an icon resource of the matching name.
const QStringList kImageKeys = {
    QStringLiteral("SPIR_RECEIVED"),
    QStringLiteral("SPIR_BUSY"),
    QStringLiteral("SPIR_ADVICE"),
    QStringLiteral("SPIR_ORDER_QUANTITY"),
    QStringLiteral("SPIR_REQUISITION"),
    QStringLiteral("EQUIPMENT"),
    QStringLiteral("SPAREPART"),
    QStringLiteral("SPAREPART_ADVICE"),
    QStringLiteral("SPAREPART_ORDER_QUANTITY"),
    QStringLiteral("SPAREPART_REQUISITION"),
    QStringLiteral("SPAREPART_RECEIVED"),
    QStringLiteral("SPAREPART_ADVICE_DUPLICATE"),
    QStringLiteral("SPAREPART_ORDER_QUANTITY_DUPLICATE"),
    QStringLiteral("SPAREPART_REQUISITION_DUPLICATE"),
    QStringLiteral("SPAREPART_RECEIVED_DUPLICATE"),
};

// Menu states by node kind: 'E' enabled, 'D' disabled, ' ' unchanged. Columns: SPIR node, equipment
// node, spare-part line and, for the right click, the empty tree.
struct MenuState {
    const char* item;
    const char* states;
};

// Three columns are enough here, because a left click takes its column from nodeKind, which goes
// no higher than 2. The strings are indexed directly, so each must be as long as the number of
// columns its table serves.
const MenuState kClickStates[] = {
    {"mnuTVAdd", "EED"},           {"mnuSPIR", "EDD"},
    {"mnuTVAddEquipment", "EED"},  {"mnuEquipment", "EED"},
    {"mnuTVAddSppart", "DED"},     {"mnuSpareParts", " E "},
    {"mnuSparePartAdvice", "EEE"}, {"mnuCopySpir", "EDD"},
    {"mnuCopyEquipment", "DED"},   {"mnuOptionCopyEquipment", "DED"},
    {"mnuOptionCopySPIR", "EDD"},  {"mnuOptionDelete", "EEE"},
};

// Column 3 serves a tree without nodes: there mnuTVAddSpir is enabled, while the copy and delete
// items are disabled.
const MenuState kRightClickStates[] = {
    {"mnuTVAdd", "EEDE"},
    {"mnuTVAddSpir", "   E"},
    {"mnuSPIR", "EDDE"},
    {"mnuTVAddEquipment", "EEDD"},
    {"mnuEquipment", "EEDD"},
    {"mnuTVAddSppart", "DEDD"},
    {"mnuSpareParts", " E  "},
    {"mnuSparePartAdvice", "EEE "},
    {"mnuTreeViewEdit", "  E "},
    {"mnuTVAdvice", "  ED"},
    {"mnuCopySpir", "EDDD"},
    {"mnuCopyEquipment", "DEDD"},
    {"mnuOptionCopyEquipment", "DEDD"},
    {"mnuOptionCopySPIR", "EDDD"},
    {"mnuTVDelete", "EEED"},
    {"mnuOptionDelete", "EEED"},
};

QWidget* mainForm()
{
    return mdiMainForm::instance();
}

// Decides by prefix which window owns an item: mnuTVDelete and mnuCopySpir belong to the context
// menu, mnuOptionDelete to the main window. A name such as mnuSerialAdd matches no prefix and
// would be looked for in the main window.
bool isPopupItem(const QString& name)
{
    return name.startsWith(QLatin1String("mnuTV")) || name.startsWith(QLatin1String("mnuCopy")) ||
           name == QLatin1String("mnuTreeViewEdit");
}

// A menu item of the main window or of the context-menu window, by name; nullptr when the main window
// is not loaded. A name the context menu lacks throws std::logic_error naming it.
QAction* menuItem(const QString& name)
{
    if (isPopupItem(name)) {
        auto* item = frmPopUpMenu::instance()->findChild<QAction*>(name);
        if (!item)
            throw std::logic_error("The context menu has no item named " + name.toStdString());
        return item;
    }
    mdiMainForm* main = mdiMainForm::instance();
    return main ? main->requireMenuItem(name) : nullptr;
}

void setItemEnabled(const char* name, bool enabled)
{
    SetMenuItemEnabled(QString::fromLatin1(name), enabled);
}

void setItemVisible(const char* name, bool visible)
{
    SetMenuItemVisible(QString::fromLatin1(name), visible);
}

} // namespace

// For an item of the main window this does nothing while that window is not loaded. A context-menu
// name goes through menuItem(), so an unknown one throws.
void SetMenuItemEnabled(const QString& name, bool enabled)
{
    if (isPopupItem(name)) {
        menuItem(name)->setEnabled(enabled);
    } else if (mdiMainForm* main = mdiMainForm::instance()) {
        main->setMenuEnabled(name, enabled);
    }
}

void SetMenuItemVisible(const QString& name, bool visible)
{
    if (isPopupItem(name)) {
        menuItem(name)->setVisible(visible);
    } else if (mdiMainForm* main = mdiMainForm::instance()) {
        main->setMenuVisible(name, visible);
    }
}

namespace {

// 0 SPIR, 1 equipment, 2 spare-part line, -1 none; the first letter found anywhere in the key wins.
int nodeKind(const QString& key)
{
    // The tests run in the order S, E, A, wherever the letters stand: a key holding both E and A
    // gives 1, even when the A comes first. The match is case-sensitive.
    if (key.contains(QLatin1Char('S')))
        return 0;
    if (key.contains(QLatin1Char('E')))
        return 1;
    if (key.contains(QLatin1Char('A')))
        return 2;
    return -1;
}

} // namespace

mdiOverview::mdiOverview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiOverview"));
    setWindowTitle(QStringLiteral("Overview SPIR"));

    ImageList1 = new ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    for (const QString& key : kImageKeys)
        ImageList1->Add(key, QIcon(QStringLiteral(":/icons/%1.png").arg(key.toLower())));

    m_treeView = new ui::TreeView(this);
    m_treeView->setObjectName(QStringLiteral("SpirTreeView"));
    m_treeView->setImageList(ImageList1);

    OverviewPanelHost& host = *this;
    // The SPIR panel is handed the project frame by reference, so the frame has to be made before
    // it.
    fraProject = new OverviewProjectFrame(host, this);
    fraSpir = new OverviewSpirPanel(host, this, *fraProject);
    fraEquipment = new OverviewEquipmentPanel(host, this);
    fraSpPart = new OverviewSparePartPanel(host, this);
    for (QGroupBox* hidden :
         {static_cast<QGroupBox*>(fraSpir), static_cast<QGroupBox*>(fraEquipment), static_cast<QGroupBox*>(fraSpPart)})
        hidden->hide();

    // layOutWindow() looks for a direct child named buttonRow, so that widget has to exist before
    // it runs.
    createCommandButtons();
    layOutWindow();

    m_tree = std::make_unique<OverviewTree>(*m_treeView);
    m_tree->showDetails = [this] { ShowOverviewDetails(); };
    // While edits are being kept for the current command, a request from the tree to click its
    // selection goes back to the panel's node instead. Running the click would ask about the same
    // edits again.
    m_tree->clickSelected = [this] {
        if (bDirty && m_keepPanel)
            selectPanelNode();
        else
            SpirTreeView_Click();
    };
    m_tree->hideDetails = [this] {
        fraEquipment->fraEqAdvisor->hide();
        fraEquipment->hide();
        fraSpPart->fraSpAdvisor->hide();
        fraSpPart->hide();
    };
    m_tree->window = this;

    // A click into the tree's empty area raises no Click and keeps the shown node selected: the panel
    // keeps its changes without a question until the user leaves the node (another node, F5, closing).
    // Asked at that click, the modal question would take the key pressed right after it, and the F5
    // meant for the window behind it would be lost.
    connect(m_treeView, &ui::TreeView::Click, this, [this] {
        if (m_treeView->SelectedItem())
            SpirTreeView_Click();
    });
    connect(m_treeView, &ui::TreeView::Expand, this, &mdiOverview::SpirTreeView_Expand);
    connect(m_treeView, &ui::TreeView::KeyDown, this,
            [this](int& keyCode, int shift) { SpirTreeView_KeyDown(keyCode, shift); });
    connect(m_treeView, &ui::TreeView::KeyUp, this,
            [this](int& keyCode, int shift) { SpirTreeView_KeyUp(keyCode, shift); });
    connect(m_treeView, &ui::TreeView::MouseDown, this, &mdiOverview::SpirTreeView_MouseDown);
    ui::registerForm(this);
}

mdiOverview::~mdiOverview() = default;

// The tree takes the window's extra height and shares its extra width with the panel area, which
// scrolls when the window is smaller than the shown panel; the command buttons stay in view below.
void mdiOverview::layOutWindow()
{
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto* panels = new QWidget;
    panels->setObjectName(QStringLiteral("panelArea"));
    auto* stack = new QVBoxLayout(panels);
    stack->setContentsMargins(0, 0, 0, 0);
    for (QWidget* frame : {static_cast<QWidget*>(fraProject), static_cast<QWidget*>(fraSpir),
                           static_cast<QWidget*>(fraEquipment), static_cast<QWidget*>(fraSpPart)})
        stack->addWidget(frame);
    // Indexes 1 to 3 are the SPIR, equipment and spare-part panels in the order added above. The
    // project frame at index 0 gets no stretch, so spare height goes to the panel that is showing.
    // Changing the order of the list means changing these indexes.
    stack->setStretch(1, 1);
    stack->setStretch(2, 1);
    stack->setStretch(3, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("panelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A click in the panel leaves the focus to the control clicked (the unit grid takes it itself).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(panels);

    m_treeView->setMinimumWidth(ui::twipsToPixels(2000));
    m_treeView->setMinimumHeight(ui::twipsToPixels(2000));
    scroll->setMinimumSize(ui::twipsToPixels(3000), ui::twipsToPixels(2000));
    // At its load size the tree has its first width; both grow from there.
    m_treeView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* top = new QHBoxLayout;
    // The shares act as stretch factors: of 1155 pixels the tree gets about 505 and the panel area
    // about 650, unless a minimum width stands in the way.
    top->addWidget(m_treeView, kTreeShare);
    top->addWidget(scroll, kPanelShare);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(4, 4, 4, 4);
    window->addLayout(top, 1);
    window->addWidget(findChild<QWidget*>(QStringLiteral("buttonRow"), Qt::FindDirectChildrenOnly));
    // The window is never made smaller than the tree, a part of the panel and the buttons need.
    window->setSizeConstraint(QLayout::SetMinimumSize);
}

// At the load size each panel stands whole: the window grows by what the panel area lacks for the
// widest of them, the area taking its share of the growth.
void mdiOverview::widenForPanels()
{
    int need = 0;
    // All four frames are measured, shown or hidden, so the width does not depend on which panel
    // happens to be up.
    for (QWidget* frame : {static_cast<QWidget*>(fraProject), static_cast<QWidget*>(fraSpir),
                           static_cast<QWidget*>(fraEquipment), static_cast<QWidget*>(fraSpPart)})
        need = std::max(need, frame->minimumSizeHint().width());
    // Brings the geometry up to date after the resize in Form_Load; otherwise the viewport could
    // still report its old width.
    layout()->activate();
    const auto* scroll = findChild<QScrollArea*>(QStringLiteral("panelScroll"));
    const int lack = need - scroll->viewport()->width();
    if (lack <= 0)
        return;
    QWidget* outer = OuterWindow(this);
    // The panel area gets only its share of any growth, so the lack is scaled up and rounded up.
    // Lacking 100 pixels gives (100 * 11550 + 6494) / 6495 = 178, of which the area receives about
    // 100.
    const int growth = (lack * (kTreeShare + kPanelShare) + kPanelShare - 1) / kPanelShare;
    outer->resize(outer->width() + growth, outer->height());
}

void mdiOverview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can get several show events. The flag is set before the load starts, so a show
    // event raised during loading does not start a second one.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiOverview::closeEvent(QCloseEvent* event)
{
    if (Form_QueryUnload())
        event->accept();
    else
        event->ignore();
}

void mdiOverview::Form_Load()
{
    ui::WaitCursor wait;
    const bool loaded = ReportErrors([&] {
        cdata().overviewTreeChanged = false;
        OuterWindow(this)->resize(ui::twipsToPixels(13205), ui::twipsToPixels(8750));
        // Has to follow the resize, because it measures what the panels lack at the load size.
        widenForPanels();
        for (QPushButton* b :
             {cmdCodeSpPart, cmdCreatePartsDesc, cmdEquipDetails, cmdCancelPrintDate, fraEquipment->cmdObjectType})
            b->hide();

        for (const char* item : {"mnuReportS", "mnuExtern", "mnuSystab"})
            setItemVisible(item, true);
        setItemEnabled("mnuOptionsRefresh", true);
        setItemEnabled("mnuSpirOverview", true);
        setItemVisible("mnuSpirOverview", true);
        for (const char* item : {"mnuSearch", "mnuOptionsRefresh", "sep5", "mnuSPIR", "mnuEquipment", "mnuSpareParts"})
            setItemVisible(item, true);
        setItemVisible("mnuManSpareParts", false);
        for (const char* item : {"sept7", "mnuOptionDelete", "sept8", "mnuOptionCopySPIR", "mnuOptionCopyEquipment",
                                 "sep6", "mnuSparePartAdvice"})
            setItemVisible(item, true);
        setItemEnabled("mnuSparePartAdvice", false);
        OuterWindow(this)->move(0, 0);

        // The window reads the session's database and project.
        if (!OpenDB(cdata().strDbName, false))
            return;
        // Needs the database opened above, which the next line dereferences, and has to come
        // before InitSpirTreeView, which fills the tree from this source.
        m_tree->setSource(cdata().dbCurrent, cdata().strProjectCode);
        if (const std::optional<UserDefLabels> labels = UserDefinedLabels(*cdata().dbCurrent))
            fraSpPart->showUserLabels(*labels);
        initcombos();
        InitSpirTreeView(true);
        // Without any nodes there is nothing for the find and detail buttons to work on, so they
        // are hidden and cmdOK keeps its state.
        if (m_treeView->topLevelItemCount() > 0)
            cmdOK->setEnabled(true);
        else
            for (QPushButton* b : {cmdFind, cmdCodeSpPart, cmdCreatePartsDesc, cmdEquipDetails})
                b->hide();

        for (const char* item :
             {"mnuReportS", "mnuExtern", "mnuManSpareParts", "mnuSearch", "mnuSPIR", "mnuOptionsRequisition"})
            setItemEnabled(item, true);
        setItemVisible("mnuCurrency", true);
        if (m_treeView->topLevelItemCount() > 0)
            for (const char* item : {"mnuEquipment", "mnuSparePartAdvice", "mnuOptionDelete"})
                setItemEnabled(item, true);
        setItemEnabled("mnuSpirOverview", false);
        setItemVisible("mnuSpirOverview", false);
        setItemVisible("sep5", false);
        setItemVisible("mnuDataExportStockproposal", false);
        // Cleared at the end, so that nothing done to the flag while the combos and the tree were
        // filled counts as an edit by the user.
        bDirty = false;
    });
    if (!loaded)
        wait.normal();
    // These flags are set even when the database did not open, because the return above leaves
    // only the lambda.
    bMessageDisplayed = true;
    blnVragenBevestiging = true;
    fraEquipment->blnInvoerOK = true;
}

void mdiOverview::Requery()
{
    ReportErrors([&] { initcombos(); });
}

// Returns false when the user asked to keep the changes and the save reported failure; the window
// then stays open with its menus untouched. Answering No drops the changes and lets it close.
bool mdiOverview::Form_QueryUnload()
{
    bool closing = true;
    ReportErrors([&] {
        if (bDirty) {
            if (ui::MsgBox(QStringLiteral("Do you want to keep the changes ?"), ui::vbYesNo | ui::vbQuestion) ==
                ui::vbYes) {
                bool saved = true;
                SaveOverviewDetails(strShownKey, saved);
                if (!saved) {
                    // The changes stay in the panel; closing again asks again.
                    closing = false;
                    return;
                }
                bDirty = false;
                keepUnitEdits();
            } else {
                bDirty = false;
                dropUnitEdits();
            }
        }
        // Takes back menu changes made by Form_Load, and brings mnuSpirOverview back, which the
        // load had hidden. An item that the load newly shows for this window needs hiding here as
        // well.
        for (const char* item : {"mnuReportS", "mnuExtern", "mnuSystab"})
            setItemVisible(item, false);
        setItemEnabled("mnuOptionsRefresh", false);
        setItemEnabled("mnuSpirOverview", true);
        setItemVisible("mnuSpirOverview", true);
        for (const char* item : {"mnuSearch", "mnuOptionsRefresh", "sep5", "mnuSPIR", "mnuEquipment", "mnuSpareParts",
                                 "mnuManSpareParts", "sept7", "mnuOptionDelete", "sept8", "mnuOptionCopySPIR",
                                 "mnuOptionCopyEquipment", "sep6", "mnuSparePartAdvice", "mnuCurrency"})
            setItemVisible(item, false);
        if (QWidget* main = mainForm())
            main->setWindowTitle(ui::programTitle());
        ui::UnloadForms(QStringLiteral("mdi"), {QStringLiteral("mdiMainForm"), QStringLiteral("mdiOverview")});
        ui::UnloadForm(QStringLiteral("frmPopUpMenu"));
    });
    return closing;
}

void mdiOverview::InitSpirTreeView(bool unused)
{
    // The answer is not needed here. The call either settles the edits or sets m_keepPanel, and
    // the clickSelected callback reads that flag if the tree selects a node while it is filled.
    panelMayChange();
    m_tree->InitSpirTreeView(unused);
}

void mdiOverview::buildOneSpir(int& spirId, const QString& keyToSelect)
{
    // A rebuild that shows no node leaves the panel as it is.
    if (!keyToSelect.isEmpty())
        panelMayChange();
    m_tree->buildOneSpir(spirId, keyToSelect);
    // A flag still set here means the edits were not settled, either because the save failed or
    // because no key was given and nobody was asked. Their node is selected again if the rebuilt
    // tree has it.
    if (bDirty)
        selectPanelNode();
}

void mdiOverview::RefreshTree(bool rebuild)
{
    // Changes that stay in the panel keep their node selected: its path is the one opened again.
    const bool keep = !panelMayChange();
    if (keep)
        selectPanelNode();
    m_tree->RefreshTree(rebuild);
    // The refresh can replace nodes and move the selection, so the panel's node is looked up by
    // key a second time.
    if (keep)
        selectPanelNode();
}

// Tells whether the panel's contents may be replaced. Without edits the answer is yes; while edits
// are being kept for this command it is no, without a question; otherwise settlePanelEdits()
// decides. An error reported during the save leaves settled false and so counts as a no.
bool mdiOverview::panelMayChange()
{
    if (!bDirty)
        return true;
    if (m_keepPanel)
        return false;
    bool settled = false;
    ReportErrors([&] { settled = settlePanelEdits(false); });
    if (settled)
        return true;
    keepPanelForCommand();
    return false;
}

void mdiOverview::keepPanelForCommand()
{
    // The user is asked once: what the same command does next to the tree or the panel keeps them too.
    m_keepPanel = true;
    // Resetting the flag right here would make the next step of the same command ask again, so the
    // reset is put off.
    ui::RunLater(this, [this] { m_keepPanel = false; });
}

void mdiOverview::UpdateSpirIcons(int spirId)
{
    m_tree->UpdateSpirIcons(spirId);
}

void mdiOverview::updateSparePartIcons()
{
    m_tree->updateSparePartIcons();
}

// The tree's selection may already be on the new node when this runs. A true result lets the
// caller show that node; on false the selection has been put back and the caller must not load
// another record into the panel.
bool mdiOverview::leaveShownNode(bool keyboard)
{
    if (settlePanelEdits(keyboard))
        return true;
    // The edits stay: the node whose panel holds them is selected again.
    selectPanelNode();
    return false;
}

// Returns false in one case, a save that was tried and failed; edits the user dropped count as
// settled. With keyboard set the question always comes. Otherwise it comes only while
// blnVragenBevestiging is on, and with that off the edits are saved unasked.
bool mdiOverview::settlePanelEdits(bool keyboard)
{
    if (!bDirty)
        return true;
    const int answer =
        (keyboard || blnVragenBevestiging)
            ? ui::MsgBox(QStringLiteral("Do you want to keep the changes ?"), ui::vbYesNo | ui::vbQuestion)
            : ui::vbYes;
    if (answer == ui::vbYes) {
        bool saved = true;
        // A click assigns strTreeKey only after its edits are settled, so it still names the node
        // being left. SpirTreeView_MouseDown may by then have moved strShownKey on to the new
        // selection, which is why the two cases save under different keys.
        SaveOverviewDetails(keyboard ? strShownKey : strTreeKey, saved);
        if (!saved)
            return false;
        bDirty = false;
        keepUnitEdits();
    } else {
        bDirty = false;
        dropUnitEdits();
        // With no node selected nothing shows a record again: the panel reads its own back, so that
        // changes the user dropped do not stay in view.
        if (!m_treeView->SelectedItem() && cdata().dbCurrent)
            showPanelOf(m_treeView->FindNode(m_panelKey));
    }
    return true;
}

void mdiOverview::forgetEditsOfDeleted(const QString& key)
{
    // Has to be called while the record's node is still in the tree, since the comparison below
    // needs it. An unknown key changes nothing.
    const ui::TreeNode deleted = m_treeView->FindNode(key);
    if (!deleted)
        return;
    // Climbs from the panel's node to the root, so deleting an ancestor drops the edits too. With
    // a spare-part line in the panel, deleting the equipment above it clears them, while deleting
    // a neighbouring line leaves them alone.
    for (ui::TreeNode node = m_treeView->FindNode(m_panelKey); node; node = node.Parent()) {
        if (node == deleted) {
            bDirty = false;
            keepUnitEdits(); // the unit rows went with the record: nothing to write back
            return;
        }
    }
}

// Moves the selection only and does not itself reload the panel, so unsaved input survives. When
// the panel's record has no node in the tree, the selection stays where it is.
void mdiOverview::selectPanelNode()
{
    if (const ui::TreeNode shown = m_treeView->FindNode(m_panelKey))
        m_treeView->setSelectedItem(shown);
}

void mdiOverview::keepUnitEdits()
{
    fraEquipment->keepUnitEdits();
}

void mdiOverview::dropUnitEdits()
{
    fraEquipment->dropUnitEdits();
}

void mdiOverview::showSubEquipment(const QString& equipKey, qint32 subEquipId)
{
    // The sub-equipment may have no node until its parent's children are built, so this comes
    // before the lookup.
    buildNodeOnce(m_treeView->FindNode(equipKey));
    // Equipment keys are the letter E followed by the id: 42 is looked up as E42. When there is no
    // such node, nothing is selected or shown.
    ui::TreeNode sub = m_treeView->FindNode(QStringLiteral("E") + QString::number(subEquipId));
    if (sub) {
        sub.EnsureVisible();
        m_treeView->setSelectedItem(sub);
        // With the flag off, the click saves pending edits without a question. It is switched on
        // again straight afterwards for the user's own clicks.
        blnVragenBevestiging = false;
        SpirTreeView_Click();
        blnVragenBevestiging = true;
    }
}

void mdiOverview::setNodeMenuStates(const QString& key, bool rightClick)
{
    // An empty tree has no key, and nodeKind would give -1, so the right click picks column 3
    // itself. Otherwise the kind is the column: a right click on equipment reads column 1, where
    // mnuTVAddSppart is E and mnuCopySpir is D. A key of no known kind leaves the menus as they
    // are.
    const int column = (rightClick && m_treeView->topLevelItemCount() == 0) ? 3 : nodeKind(key);
    if (column < 0)
        return;
    // Generic because the two tables are arrays of different lengths.
    auto apply = [column](const auto& table) {
        for (const MenuState& state : table) {
            const char c = state.states[column];
            if (c != ' ')
                setItemEnabled(state.item, c == 'E');
        }
    };
    if (rightClick)
        apply(kRightClickStates);
    else
        apply(kClickStates);
}

void mdiOverview::SpirTreeView_Click()
{
    ReportErrors([&] {
        // Settling comes before anything else, because the steps below overwrite the keys the save
        // needs and load another record into the panel.
        if (!leaveShownNode(false)) {
            // An expand-all asks once: the rest of its walk keeps the refused changes.
            if (m_walking)
                m_walkRefused = true;
            return;
        }
        if (m_treeView->topLevelItemCount() == 0)
            return;
        const ui::TreeNode selected = m_treeView->SelectedItem();
        buildNodeOnce(selected);
        if (!selected)
            return;
        // Both keys move on together, once the old node's edits are saved or dropped. From here a
        // save is meant for the newly selected node.
        strTreeKey = selected.Key();
        strShownKey = strTreeKey;
        cmdOK->setEnabled(true);
        setItemEnabled("mnuSparePartAdvice", true);
        setNodeMenuStates(strTreeKey, false);
        ShowOverviewDetails();
    });
}

void mdiOverview::buildNodeOnce(const ui::TreeNode& node)
{
    m_tree->buildNodeOnce(node);
}

void mdiOverview::SpirTreeView_Expand(const ui::TreeNode& node)
{
    // The key is copied so that the node can be found again at the end. The click in between can
    // run a save, and the handle passed in is not relied on after it.
    const QString key = node.Key();
    // Changes kept in this command stay in the panel: the node is only built.
    if (!(bDirty && (m_keepPanel || m_walkRefused))) {
        // Lasts for the selection and the click only; the scope ends before the final build of the
        // node.
        const ui::DisabledScope disabled(this);
        m_treeView->setSelectedItem(node);
        SpirTreeView_Click();
    }
    // Changes whose save was refused keep their own node selected; the opened node still shows its
    // children.
    ReportErrors([&] { buildNodeOnce(m_treeView->FindNode(key)); });
}

void mdiOverview::SpirTreeView_KeyDown(int keyCode, int)
{
    ReportErrors([&] {
        if (keyCode == 32) {
            // Passing true asks even when confirmation is switched off, and saves under
            // strShownKey.
            if (leaveShownNode(true))
                ShowOverviewDetails();
        } else if (keyCode == 116) {
            // Goes through the menu action, so a disabled refresh item also stops the key:
            // trigger() has no effect on a disabled action. Without a main window there is no
            // action and nothing happens.
            if (QAction* refresh = menuItem(QStringLiteral("mnuOptionsRefresh")))
                refresh->trigger();
        }
    });
}

// Expands depth first: to the first child, else to the next sibling, else up to the nearest
// ancestor that has one. With E1 (holding line A1) and E2 under a SPIR, starting at the SPIR
// visits E1, A1 and E2, then stops. A start node without children is left alone.
void mdiOverview::expandAllFrom(const ui::TreeNode& start)
{
    if (!start || start.Children() == 0)
        return;
    // Expanding a node can run SpirTreeView_Click through the Expand signal. While this flag is
    // set, a refusal there is remembered in m_walkRefused, and later nodes are built without
    // touching the panel.
    m_walking = true;
    // A guard, so the flags are also reset when an exception ends the walk. A refusal is handed
    // over to m_keepPanel, which stops SpirTreeView_KeyUp from asking once more right after the
    // walk.
    const auto endWalk = qScopeGuard([this] {
        m_walking = false;
        if (std::exchange(m_walkRefused, false))
            keepPanelForCommand();
    });
    ui::TreeNode node = start;
    node.setExpanded(true);
    ui::TreeNode current = node.Child();
    int count = 0;
    // Long walks show how far they are.
    QPointer<frmProgress> progress;
    const auto closeProgress = qScopeGuard([&] {
        if (progress)
            progress->close();
    });
    while (current) {
        // Comes before the test of Children() below, because a node's children may be built only
        // when it is expanded.
        current.setExpanded(true);
        ++count;
        // Tests for equality so that the window is made once: 999 nodes never show it, and if the
        // user closes it at node 1200 it does not come back.
        if (count == kProgressFrom) {
            progress = new frmProgress;
            progress->setAttribute(Qt::WA_DeleteOnClose);
            progress->setWindowTitle(QStringLiteral("Expanding Spir Tree"));
            progress->lblTeller1->setText(QStringLiteral("Items read:"));
            progress->lblTeller2->hide();
            progress->lblTeller22->hide();
            progress->show();
        }
        // The user can close the progress window while events are processed. It then deletes
        // itself and the QPointer turns null, so the walk goes on without it.
        if (progress && count >= kProgressFrom)
            progress->lblTeller12->setText(QString::number(count));
        // Lets the progress text repaint and input through; whatever is handled here runs in the
        // middle of the walk.
        ui::DoEvents();
        if (current.Children() > 0) {
            current = current.Child();
        } else if (current.Next()) {
            current = current.Next();
        } else {
            // The climb ends at a SPIR node or at the top of the tree. An ancestor on the way was
            // expanded already, so only its next sibling is of interest.
            for (;;) {
                const ui::TreeNode parent = current.Parent();
                if (!parent || OverviewKey::parse(parent.Key()).isSpir()) {
                    current = ui::TreeNode();
                    break;
                }
                if (parent.Next()) {
                    current = parent.Next();
                    break;
                }
                current = parent;
            }
        }
    }
}

// Collapses a whole SPIR from the inside out, whichever of its nodes is given. With E1 (holding
// E3) and E2 under the SPIR, the order is E3, E1, E2 and the SPIR last. A SPIR without children is
// left as it is.
void mdiOverview::collapseSpir(const ui::TreeNode& start)
{
    ui::TreeNode node = start;
    if (!node)
        return;
    if (OverviewKey::parse(node.Key()).isSpir()) {
        node = node.Child();
        if (!node)
            return;
    }
    // Climbs to the entry directly below the SPIR; together with the step to the first sibling,
    // this makes the result independent of where the user stood.
    while (node.Parent() && !OverviewKey::parse(node.Parent().Key()).isSpir())
        node = node.Parent();
    ui::TreeNode spir = node.Parent();
    node = node.FirstSibling();
    auto isLine = [](const ui::TreeNode& n) { return OverviewKey::parse(n.Key()).isSparePartLine(); };
    while (node) {
        ui::TreeNode entry;
        // Looks for the first child that is not a spare-part line. A node holding nothing but
        // lines counts as a leaf of this walk and is collapsed without visiting them.
        for (ui::TreeNode child = node.Child(); child; child = child.Next()) {
            if (!isLine(child)) {
                entry = child;
                break;
            }
        }
        if (entry) {
            node = entry;
            continue;
        }
        node.setExpanded(false);
        if (node.Next()) {
            node = node.Next();
            continue;
        }
        ui::TreeNode current = node;
        node = ui::TreeNode();
        // The last sibling is done, so each parent is collapsed on the way up until one has a next
        // sibling to go on with. The climb halts below the SPIR.
        while (current.Parent() && !(current.Parent() == spir)) {
            current = current.Parent();
            current.setExpanded(false);
            if (current.Next()) {
                node = current.Next();
                break;
            }
        }
        // No sibling was left on any level, so every entry has been handled and the SPIR itself
        // can close.
        if (!node) {
            if (spir)
                spir.setExpanded(false);
            return;
        }
    }
}

void mdiOverview::SpirTreeView_KeyUp(int keyCode, int)
{
    ReportErrors([&] {
        // The walk or collapse runs before the node is shown, as either can change what is
        // selected or pending. When leaveShownNode(true) succeeds the edits are settled, so the
        // second check inside SpirTreeView_Click finds nothing to ask.
        if (keyCode == 39)
            expandAllFrom(m_treeView->SelectedItem());
        else if (keyCode == 37)
            collapseSpir(m_treeView->SelectedItem());
        // Changes refused during the walk were asked about already.
        if (keyCode >= 37 && keyCode <= 40 && !(bDirty && m_keepPanel) && leaveShownNode(true))
            SpirTreeView_Click();
    });
}

void mdiOverview::SpirTreeView_MouseDown(int button, int, float, float)
{
    ReportErrors([&] {
        const bool hasNodes = m_treeView->topLevelItemCount() > 0;
        const ui::TreeNode selected = m_treeView->SelectedItem();
        if (hasNodes) {
            // With nodes present but none selected there is no key to choose menu states by, so no
            // context menu opens either.
            if (!selected)
                return;
            strShownKey = selected.Key();
        }
        if (button != 2)
            return;
        // The states are set anew before each popup, because the same menu serves every kind of
        // node and would otherwise show those of the previous one.
        setNodeMenuStates(hasNodes ? selected.Key() : QString(), true);
        if (hasNodes)
            ui::DoEvents();
        // popup() returns at once, unlike exec(); the chosen command arrives later through the
        // action's triggered signal.
        frmPopUpMenu::instance()->mnuTreeViewEdit->popup(QCursor::pos());
    });
}

} // namespace quorvel
