/*
 * Lists spare-part lines waiting to be ordered, lets the user pick some, prints them and stamps
 * them as ordered. The first show event loads the list through Form_Load and FillRequisitionList.
 * OK prints nothing itself: it stores the preview choice and opens the stock proposal window, and
 * the printing happens in PrintRapport, which reads the selection again at that moment. The list
 * rows are the shared state, since the ids of each line travel in two columns of zero width and
 * selectedLines turns them back into numbers.
 */
#include "advice/mdiRequisition.h"

#include "advice/StockProposalStore.h"
#include "advice/mdiStockProposal.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RowCommands.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

const QString kFormName = QStringLiteral("mdiRequisition");
// The message in PrintRapport spells out 1000 as text, so both have to change together.
constexpr int kMaxLines = 1000;
// Both column numbers count from 0 and follow the order of the columns added in Form_Load: "Item
// no." is 0, so SPAREPARTID is 6 and SPIRID is 7. Inserting a column before them shifts both.
constexpr int kSparePartIdColumn = 6;
constexpr int kSpirIdColumn = 7;

} // namespace

mdiRequisition::mdiRequisition(QWidget* parent) : QWidget(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Requisition"));
    ImageList2 = new ui::ImageList(this);
    ImageList2->setObjectName(QStringLiteral("ImageList2"));
    ImageList2->Add(QStringLiteral("SPARE_PART"), QIcon(QStringLiteral(":/icons/sparepart_order_quantity.png")));
    ImageList2->Add(QStringLiteral("COMPLETE_SPARE_PART"), QIcon(QStringLiteral(":/icons/sparepart_advice.png")));
    lvSpares = ui::named<ui::ListView>(this, "lvSpares");
    lvSpares->setMultiSelect(true);
    lvSpares->setSmallIcons(ImageList2);
    chkPreview = ui::checkBox(this, "chkPreview", QStringLiteral("Preview"));
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOK->setEnabled(false);
    m_rowCommands = new ui::RowCommands(lvSpares, {cmdOK});

    auto* layout = new QGridLayout(this);
    layout->addWidget(lvSpares, 0, 0, 1, 2);
    layout->addWidget(chkPreview, 1, 0);
    layout->addWidget(ui::caption(this, QStringLiteral("Note:")), 2, 0);
    layout->addWidget(ui::caption(this, QStringLiteral("General items selected for purchase will not be shown in stock "
                                                       "proposals or requisitions for purchase")),
                      3, 0);
    layout->addWidget(ui::caption(this, QStringLiteral("(items symbols will not change from blue to yellow)")), 4, 0);
    layout->addLayout(ui::controlRow({cmdOK, cmdCancel}), 5, 0, 1, 2);

    connect(lvSpares, &ui::ListView::Click, this, &mdiRequisition::lvSpares_Click);
    connect(lvSpares, &ui::ListView::ColumnClick, this, &mdiRequisition::lvSpares_ColumnClick);
    connect(cmdOK, &QPushButton::clicked, this, &mdiRequisition::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiRequisition::cmdCancel_Click);
}

void mdiRequisition::open()
{
    if (QWidget* window = ui::findForm(kFormName)) {
        ui::activateForm(window);
        return;
    }
    ShowMdiChild(ui::formInstance<mdiRequisition>(kFormName, [] { return new mdiRequisition; }));
}

void mdiRequisition::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before loading, so a further show event, even one raised during the load, does not add
    // the columns and rows a second time.
    m_loaded = true;
    Form_Load();
}

void mdiRequisition::Form_Load()
{
    ReportErrors([&] {
        chkPreview->setChecked(ProjectPreview(*cdata().dbCurrent, cdata().strProjectCode));
        SizeWindowTwips(this, 9745, 5195);
        const std::pair<const char*, int> columns[] = {
            {"Item no.", 500},    {"Operators art.no.", 1150},  {"Description", 1450},
            {"Supp. code Orig. manuf.", 1350}, {"Part no org. manuf.", 1350}, {"Order qty.", 600},
            {"SPAREPARTID", 0},   {"SPIRID", 0}};
        for (const auto& [title, width] : columns)
            lvSpares->AddColumn(QString::fromLatin1(title), width);
        // The columns, as wide as their captions need, show in the window without scrolling.
        layout()->activate();
        WidenForAllCols(this, *lvSpares);
        FillRequisitionList();
    });
}

void mdiRequisition::FillRequisitionList()
{
    for (const RequisitionLine& line : RequisitionLines(*cdata().dbCurrent)) {
        // The slash keeps pairs of ids apart: part 1 in SPIR 23 gives A1/23 and part 12 in SPIR 3
        // gives A12/3, which would both be A123 without it. The same part in two SPIRs gives two
        // rows.
        const QString key =
            QStringLiteral("A") + QString::number(line.sparePartId) + QLatin1Char('/') + QString::number(line.spirId);
        // A line the query gives twice is listed once.
        if (lvSpares->FindKey(key))
            continue;
        ui::ListItem item = lvSpares->AddItem(
            key, line.itemNo, line.advised ? QStringLiteral("COMPLETE_SPARE_PART") : QStringLiteral("SPARE_PART"));
        item.setSubItems(1, line.articleNo);
        item.setSubItems(2, line.description);
        item.setSubItems(3, line.origSupplierCode);
        item.setSubItems(4, line.origPartNo);
        item.setSubItems(5, line.orderQnty);
        // The ids are stored as text because selectedLines has nothing but the row to work from.
        item.setSubItems(kSparePartIdColumn, QString::number(line.sparePartId));
        item.setSubItems(kSpirIdColumn, QString::number(line.spirId));
    }
    if (lvSpares->Count() == 0)
        lvSpares->setEnabled(false);
    lvSpares->setSortKey(0);
}

void mdiRequisition::lvSpares_Click()
{
    m_rowCommands->setEnabled(cmdOK, true);
}

void mdiRequisition::lvSpares_ColumnClick(int column)
{
    // The column number of the click counts from 1 and the sort key from 0, so a click on the
    // third column, Description, gives key 2.
    lvSpares->setSortKey(column - 1);
    lvSpares->setSorted(true);
}

void mdiRequisition::cmdOK_Click()
{
    ReportErrors([&] {
        if (chkPreview->isChecked())
            ui::MsgBox(QStringLiteral("Note: Printed items via the preview option will not turn yellow."),
                       ui::vbOKOnly | ui::vbExclamation);
        // Stored per project, so that Form_Load can set the box the same way the next time the
        // window opens.
        SaveProjectPreview(*cdata().dbCurrent, cdata().strProjectCode, chkPreview->isChecked());
        mdiStockProposal::open(mdiStockProposal::GenericRequisition, true);
    });
}

QList<SpirPart> mdiRequisition::selectedLines(bool* more) const
{
    QList<SpirPart> lines;
    if (more)
        *more = false;
    // List items count from 1, so the loop includes Count() itself.
    for (int i = 1; i <= lvSpares->Count(); ++i) {
        const ui::ListItem item = lvSpares->Item(i);
        if (!item.Selected())
            continue;
        // Tested before a line is added, so exactly 1000 selected lines leave more at false; the
        // 1001st sets it and ends the loop without being added.
        if (lines.size() == kMaxLines) {
            if (more)
                *more = true;
            break;
        }
        // The SPIR id goes first and the spare part id second, the reverse of their order in the
        // list columns.
        lines.append({item.SubItems(kSpirIdColumn).toInt(), item.SubItems(kSparePartIdColumn).toInt()});
    }
    return lines;
}

void mdiRequisition::PrintRapport()
{
    ReportErrors([&] {
        bool more = false;
        const QList<SpirPart> lines = selectedLines(&more);
        if (lines.isEmpty())
            return;
        if (more)
            ui::MsgBox(QStringLiteral("More than 1000 items have been selected, only the first 1000 items will be shown."),
                       ui::vbOKOnly | ui::vbInformation);
        const bool preview = chkPreview->isChecked();
        const bool printed = PrintGenericRequisition(lines, preview, {strDaterequired, strRequistioner, QString()});
        // A preview or a print that did not go through leaves the lines unmarked and the window
        // open with its selection.
        if (preview || !printed)
            return;
        // Marks the same list that was printed, not a fresh reading of the selection. On an error
        // the handler shows its own message in place of the error's text, marked is false, and the
        // window stays open.
        const bool marked = ReportErrorsWith(
            [](int, const QString&) {
                ui::setMousePointer(ui::MousePointer::Default);
                ui::MsgBox(
                    QStringLiteral("An error occured while registering all selected items as ordered, please try again"),
                    ui::vbOKOnly | ui::vbInformation);
            },
            [&] { MarkChosenLinesOrdered(*cdata().dbCurrent, *cdata().wspCurrent, lines, runtime::Now().date()); });
        if (!marked)
            return;
        ui::setMousePointer(ui::MousePointer::Default);
        ui::UnloadForm(this);
        // Works without any member of this window, which has been unloaded by now; the overview
        // may not be open, hence the test.
        if (OverviewWindow* overview = LoadedOverview())
            overview->RefreshTree(true);
    });
}

void mdiRequisition::cmdCancel_Click()
{
    ui::UnloadForm(this);
}

} // namespace quorvel
