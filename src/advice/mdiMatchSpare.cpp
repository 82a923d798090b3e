/*
 * Lists the catalogue records that may duplicate a part and lets the user declare the part no
 * duplicate. The static open stores the SPIR, part and class values in the window; a new window
 * then searches from its first show event, an open one through Requery. Both ways end in fillList,
 * which turns the hits into rows. "No duplicate" clears the stored flag first, then refreshes the
 * overview and advice windows if they are loaded, and closes this one.
 */
#include "advice/mdiMatchSpare.h"

#include "advice/MatchSpareStore.h"
#include "advice/mdiSpAdvice.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "tables/Tables.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace quorvel {

namespace {

// Object name and registry key in one: the constructor and open must use the same name for an open
// window to be found.
const QString kFormName = QStringLiteral("mdiMatchSpare");

// Columns beyond the twelve of the search: the second user-defined field, the chosen line's purchase
// order, the advice letter and the minimal stock.
constexpr int kUserFieldColumn = 12;
// These indexes follow the AddColumn order in InitListView, where the fixed columns take 0 to 11.
// A column inserted there shifts them, and the numbers used in fillList as well.
constexpr int kPurchaseOrderColumn = 13;
constexpr int kAdviceColumn = 14;
constexpr int kMinimalStockColumn = 15;

// The item number of an advice tree node's text ("007 - Seal" gives "007").
QString itemNumberOf(const QString& text)
{
    // Takes the text before the first dash, less the one character in front of it, which is the
    // blank. In "007 - Seal" the dash is at 4, so three characters remain. No dash, or one at the
    // start, gives an empty string.
    const int dash = int(text.indexOf(QLatin1Char('-')));
    return dash < 1 ? QString() : text.left(dash - 1);
}

} // namespace

mdiMatchSpare::mdiMatchSpare(QWidget* parent) : QWidget(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Match Spare parts"));
    ImageList1 = new ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // The keys are the image names that rows ask for, so a line image needs its key here. Files
    // use the key in lower case: "SPAREPART_ADVICE" loads sparepart_advice.png, and its duplicate
    // form sparepart_advice_duplicate.png. The plain "SPAREPART" has no duplicate form.
    for (const char* key : {"SPAREPART", "SPAREPART_ADVICE", "SPAREPART_ORDER_QUANTITY", "SPAREPART_REQUISITION",
                            "SPAREPART_RECEIVED"}) {
        const QString name = QString::fromLatin1(key);
        ImageList1->Add(name, QIcon(QStringLiteral(":/icons/%1.png").arg(name.toLower())));
        if (name != QLatin1String("SPAREPART"))
            ImageList1->Add(name + QStringLiteral("_DUPLICATE"),
                            QIcon(QStringLiteral(":/icons/%1_duplicate.png").arg(name.toLower())));
    }
    // Marks the rows of the window's own part in fillList; it shares the picture of a received
    // part.
    ImageList1->Add(QStringLiteral("SPAREPART_ZWART"), QIcon(QStringLiteral(":/icons/sparepart_received.png")));
    Frame2 = ui::frame(this, "Frame2", QStringLiteral("Spare parts"));
    SpareListView = ui::named<ui::ListView>(Frame2, "SpareListView");
    SpareListView->setSmallIcons(ImageList1);
    cmdView = ui::button(Frame2, "cmdView", QStringLiteral("&View"));
    cmdNoDubplicate = ui::button(Frame2, "cmdNoDubplicate", QStringLiteral("No &duplicate"));
    cmdReplace = ui::button(Frame2, "cmdReplace", QStringLiteral("Re&place"));
    cmdCancel = ui::button(Frame2, "cmdCancel", QStringLiteral("&Close"));
    // Hidden until Form_Load finds the mode "Match".
    for (QPushButton* b : {cmdView, cmdNoDubplicate, cmdReplace})
        b->hide();
    auto* frameLayout = new QGridLayout(Frame2);
    frameLayout->addWidget(SpareListView, 0, 0);
    frameLayout->addLayout(ui::buttonColumn({cmdView, cmdNoDubplicate, cmdReplace, cmdCancel}), 0, 1);
    (new QGridLayout(this))->addWidget(Frame2, 0, 0);

    connect(SpareListView, &ui::ListView::Click, this, &mdiMatchSpare::SpareListView_Click);
    connect(SpareListView, &ui::ListView::ColumnClick, this, &mdiMatchSpare::SpareListView_ColumnClick);
    connect(cmdView, &QPushButton::clicked, this, &mdiMatchSpare::cmdView_Click);
    connect(cmdNoDubplicate, &QPushButton::clicked, this, &mdiMatchSpare::cmdNoDubplicate_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &mdiMatchSpare::cmdReplace_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiMatchSpare::cmdCancel_Click);
}

mdiMatchSpare* mdiMatchSpare::open(qint32 spirId, qint32 sparePartId, const MatchClassValues& classes)
{
    auto* window = qobject_cast<mdiMatchSpare*>(ui::findForm(kFormName));
    const bool wasOpen = window != nullptr;
    if (!wasOpen)
        window = ui::formInstance<mdiMatchSpare>(kFormName, [] { return new mdiMatchSpare; });
    // Set before the window is shown, because the first show event reads the mode and searches
    // with these values.
    window->SpirID = spirId;
    window->SparePartID = sparePartId;
    window->Mode = QStringLiteral("Match");
    window->classes = classes;
    if (!wasOpen) {
        ShowMdiChild(window);
        return window;
    }
    ui::activateForm(window);
    // The show event loads the window just once, so a window that was already open has to search
    // for the new part here.
    window->Requery(DuplicateCondition(ReadPartKeys(*cdata().dbCurrent, sparePartId)));
    return window;
}

void mdiMatchSpare::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before loading, because Form_Activate processes pending events and a further show event
    // among them would otherwise load the window again.
    m_loaded = true;
    Form_Load();
    Form_Activate();
    // Connected after the first fill, so that later activations repeat the search but the first
    // one does not run it twice.
    ConnectActivation(this, [this] { Form_Activate(); });
}

void mdiMatchSpare::closeEvent(QCloseEvent* event)
{
    if (OverviewWindow* overview = LoadedOverview())
        overview->ShowOverviewDetails();
    QWidget::closeEvent(event);
}

void mdiMatchSpare::Form_Load()
{
    ReportErrors([&] {
        if (Mode == QLatin1String("Match")) {
            for (QPushButton* b : {cmdNoDubplicate, cmdReplace, cmdView}) {
                b->show();
                b->setEnabled(false);
            }
        }
        InitListView();
    });
}

void mdiMatchSpare::InitListView()
{
    SpareListView->Clear();
    SpareListView->ClearColumns();
    // Columns of width 0 carry values without showing them, such as the part and supplier record
    // ids. The order is fixed by the subitem numbers in fillList.
    const std::pair<const char*, int> columns[] = {
        {"Description", 1750},    {"Article number", 0},         {"Eqpt Mfr part no", 1635},
        {"Equipment Manufacturer", 1300}, {"Original part no", 1550}, {"Original Manufacturer", 1100},
        {"SUPPLSPIRId", 0},       {"SparepartID", 0},            {"SupplierID", 0},
        {"CleanPartNo", 0},       {"Orginal Part No.", 0},       {"Suppl. SPIR ref", 1050}};
    for (const auto& [title, width] : columns)
        SpareListView->AddColumn(QString::fromLatin1(title), width);
    // Without a database these four columns are missing; fillList checks the column count before
    // it fills them.
    if (OpenDB(cdata().strDbName, false)) {
        SpareListView->AddColumn(SecondUserFieldLabel(*cdata().dbCurrent), 1050);
        SpareListView->AddColumn(QStringLiteral("Purchase order"), 1050);
        SpareListView->AddColumn(QStringLiteral("Advice"), 600);
        SpareListView->AddColumn(QStringLiteral("Min. stock"), 800);
    }
    // The list was cleared above, so it starts disabled until a search enables it.
    SpareListView->setEnabled(SpareListView->Count() > 0);
}

void mdiMatchSpare::Form_Activate()
{
    ReportErrors([&] {
        ui::DoEvents();
        ui::WaitCursor wait;
        db::Database& db = *cdata().dbCurrent;
        bool bothKeys = false;
        // bothKeys reports which search ran; fillList fills the clean original part number only if
        // the original key took part.
        const QList<MatchHit> hits = SearchDuplicates(db, ReadPartKeys(db, SparePartID), &bothKeys);
        fillList(hits, bothKeys, wait);
        SpareListView->setEnabled(true);
        for (QPushButton* b : {cmdReplace, cmdView, cmdNoDubplicate})
            b->setEnabled(!hits.isEmpty());
        SizeWindowTwips(this, 13200, 4100);
    });
}

void mdiMatchSpare::Requery(const MatchCondition& condition)
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        // Unlike Form_Activate, this leaves Replace and No duplicate disabled until a row is
        // clicked, and disables the list when nothing was found.
        const QList<MatchHit> hits = RequeryDuplicates(*cdata().dbCurrent, condition);
        SpareListView->setEnabled(!hits.isEmpty());
        cmdView->setEnabled(!hits.isEmpty());
        cmdReplace->setEnabled(false);
        cmdNoDubplicate->setEnabled(false);
        fillList(hits, true, wait);
    });
}

void mdiMatchSpare::fillList(const QList<MatchHit>& hits, bool originalKeys, ui::WaitCursor& wait)
{
    db::Database& db = *cdata().dbCurrent;
    const QString mask = hits.isEmpty() ? QString() : MatchArticleMask(db);
    // One advice state serves all rows, since it depends on the window's class values and not on
    // the hit. The four arguments have the same type and do not follow the field order of
    // MatchClassValues, so the compiler would not notice a swap.
    const int state =
        GetAdviceState(classes.ConsumptionRate, classes.LeadTime, classes.PurchaseCost, classes.PenaltyCost);
    SpareListView->Clear();
    QList<MatchHit> ordered;
    QList<MatchHit> own;
    for (const MatchHit& hit : hits)
        (hit.sparePartId == SparePartID ? own : ordered).append(hit);
    // The split keeps the search order within each group, and firstOwn is where the own records
    // begin. With part 5 in the window, hits of parts 5, 9, 5, 7 become 9, 7, 5, 5 and firstOwn is
    // 2.
    const int firstOwn = int(ordered.size());
    ordered.append(own);
    for (int i = 0; i < ordered.size(); ++i) {
        const MatchHit& hit = ordered[i];
        // The slash keeps the ids apart: part 1 with record 23 gives "A1/23", part 12 with record
        // 3 gives "A12/3".
        const QString key = QStringLiteral("A") + QString::number(hit.sparePartId) + QLatin1Char('/') +
                            QString::number(hit.spareSupplId);
        // A supplier record that comes back more than once gets one row, made from its first hit.
        if (SpareListView->FindKey(key))
            continue;
        // Being the window's own part outranks the state of a bound SPIR line; a record bound to
        // no SPIR gets the plain image.
        const QString icon = i >= firstOwn          ? QStringLiteral("SPAREPART_ZWART")
                             : hit.spirId != 0      ? hit.lineImage
                                                    : QStringLiteral("SPAREPART");
        ui::ListItem item = SpareListView->AddItem(key, hit.description, icon);
        const MatchSpirLine line = HitSpirLine(db, hit, SpirID);
        item.setSubItems(1, FormatArticleNo(hit.articleNo, mask));
        item.setSubItems(2, hit.supplierPartNo);
        item.setSubItems(3, hit.companyName);
        item.setSubItems(4, hit.originalPartNo);
        item.setSubItems(5, hit.manufacturer);
        item.setSubItems(6, line.spirId ? QString::number(line.spirId) : QStringLiteral(" "));
        item.setSubItems(7, QString::number(hit.sparePartId));
        item.setSubItems(8, QString::number(hit.spareSupplId));
        item.setSubItems(9, CleanCode(hit.supplierPartNo));
        if (originalKeys)
            item.setSubItems(10, CleanCode(hit.originalPartNo));
        item.setSubItems(11, line.spirId ? QString() : QStringLiteral(" "));
        if (SpareListView->ColumnCount() > kUserFieldColumn) {
            item.setSubItems(kUserFieldColumn, hit.userDef2);
            item.setSubItems(kPurchaseOrderColumn, line.spirId ? line.purchaseOrder : QStringLiteral(" "));
            SetAdviceCell(state, SpareListView, kAdviceColumn, true);
            item.setSubItems(kMinimalStockColumn, hit.minimalStock);
        }
    }
    // A search limited to 1001 hits returns that many when more than 1000 match. The test uses the
    // hits found, not the rows left after repeats are skipped. The wait cursor is ended first, so
    // that it does not stay on behind the message.
    if (hits.size() > 1000) {
        wait.normal();
        ui::MsgBox(QStringLiteral("There are more than 1000 items found. \nPlease specify your search criterium"),
                   ui::vbOKOnly | ui::vbInformation);
    }
}

void mdiMatchSpare::SpareListView_Click()
{
    // Enables the buttons again after Requery. The row itself is not remembered: No duplicate
    // works on the window's SpirID and SparePartID, not on the clicked record.
    cmdReplace->setEnabled(true);
    cmdNoDubplicate->setEnabled(true);
}

void mdiMatchSpare::SpareListView_ColumnClick(int column)
{
    // Columns count from 1 in the event and from 0 in the sort key, so a click on Description,
    // column 1, sorts by key 0.
    SpareListView->setSortKey(column - 1);
    SpareListView->setSorted(true);
}

void mdiMatchSpare::cmdNoDubplicate_Click()
{
    ReportErrors([&] {
        // The flag is cleared before any window is refreshed, so that the trees are rebuilt from
        // the new state.
        const QString image = ClearDuplicateFlag(*cdata().dbCurrent, SpirID, SparePartID);
        QString itemNo;
        if (OverviewWindow* overview = LoadedOverview()) {
            ui::TreeNode selected = overview->SpirTreeView()->SelectedItem();
            if (selected)
                selected.setImage(image);
            int spirId = SpirID;
            overview->buildOneSpir(spirId, QString());
            overview->ShowOverviewDetails();
        }
        if (auto* advice = qobject_cast<mdiSpAdvice*>(ui::findForm(QStringLiteral("mdiSpAdvice")))) {
            ui::TreeView* tree = advice->SpTreeview;
            if (const ui::TreeNode node = tree->SelectedItem())
                itemNo = itemNumberOf(node.Text());
            // Finds the first node with the remembered item number. An empty number matches
            // nothing; otherwise nodes without a number would match it.
            const auto findItem = [&]() -> ui::TreeNode {
                for (const ui::TreeNode& node : tree->Nodes())
                    if (!itemNo.isEmpty() && itemNumberOf(node.Text()) == itemNo)
                        return node;
                return {};
            };
            // Clearing the tree removes the found node, so it is looked up a second time by number
            // after the rebuild to restore the selection.
            if (const ui::TreeNode found = findItem()) {
                tree->setSelectedItem(found);
                advice->SpTreeview_Click();
                tree->Clear();
                advice->InitSpTreeView(QStringLiteral("All"));
                if (const ui::TreeNode again = findItem())
                    tree->setSelectedItem(again);
            }
        }
    });
    // Stands outside the error handling above, so the window is also closed after an error that
    // was reported there.
    ui::UnloadForm(this);
}

void mdiMatchSpare::cmdCancel_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
