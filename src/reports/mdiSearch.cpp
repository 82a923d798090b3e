/*
 * Searches the current project for SPIRs, equipment or spare parts, lists the hits in a grid and
 * leads from a hit to its node in the overview tree. The selected option decides the kind, and
 * applyKind enables the matching criteria by a marker in their object names. Find passes the kind
 * and all criteria to RunSearch, and ShowSearchResult fills the grid. m_gridKind keeps the kind of
 * that search for a later double-click. The constructor runs Form_Load last, because it needs both
 * the finished widgets and their connections.
 */
#include "reports/mdiSearch.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/StartUpWindows.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "reports/Reports.h"
#include "tables/Tables.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Length given to most criterion boxes; txtSPPARTDescription and txtSPPARTUserDefined2 are made
// without it.
constexpr int kBoxLength = 50;

// A criterion box with its named label, placed on the frame's form.
template <class Box>
Box* criterion(ui::FormGrid& form, int row, int column, QLabel*& label, const char* labelName, const char* caption,
               Box* box)
{
    // The label is created on the box's parent, so the box must already sit in its frame. The
    // label pointer is passed by reference, which lets one call set both the label member and,
    // through the return value, the box member.
    label = ui::label(box->parentWidget(), labelName, QString::fromUtf8(caption), box);
    form.add(row, column, label, box);
    return box;
}

void hideAll(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->hide();
}

} // namespace

mdiSearch::mdiSearch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiSearch"));
    setWindowTitle(QStringLiteral("Find (search items linked to Quorvel within one project)"));

    auto* frames = new QVBoxLayout;
    optSpir = ui::named<QRadioButton>(this, "optSpir", QStringLiteral("&SPIR"));
    optEquipment = ui::named<QRadioButton>(this, "optEquipment", QStringLiteral("E&quipment"));
    optSparePart = ui::named<QRadioButton>(this, "optSparePart", QStringLiteral("Sp&are Part"));
    // The pairs copy the option pointers, so the options must be created before this list. The
    // frames are made while the list is evaluated, from left to right. All three options are
    // children of the window, not of the frames, which makes them exclude one another.
    for (auto [option, frame] : {std::pair{optSpir, makeSpirFrame()}, std::pair{optEquipment, makeEquipmentFrame()},
                                 std::pair{optSparePart, makeSparePartFrame()}}) {
        frames->addWidget(option);
        frames->addWidget(frame);
    }

    cmdFind = ui::button(this, "cmdFind", QStringLiteral("F&ind"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Close"));
    cmdExport = ui::button(this, "cmdExport", QStringLiteral("Export"));
    new ui::ButtonRoles(this, cmdFind, cmdCancel);

    grdResult = ui::named<ui::FlexGrid>(this, "grdResult");
    // Until the first search the grid has one row and one column of width 0. It looks empty, and a
    // row count below 2 keeps export and double-click from acting.
    grdResult->setFixedCols(0);
    grdResult->setCols(1);
    grdResult->setRows(1);
    grdResult->setColWidth(0, 0);

    auto* top = new QHBoxLayout;
    top->addLayout(frames, 1);
    top->addLayout(ui::buttonColumn({cmdFind, cmdCancel, cmdExport}));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdResult, 1);

    ui::setTabOrder({optSpir,
                     txtSPIREqSupp,
                     txtSPIROpSpirNo,
                     txtSPIRSupplRef,
                     txtSPIRPurchaseOrderNo,
                     txtSPIRDescr,
                     optEquipment,
                     txtEQUIPEqManuf,
                     txtEQUIPOpEqNo,
                     txtEQUIPModelNo,
                     txtEQUIPTagNo,
                     optSparePart,
                     txtSPPARTEqManufArtNo,
                     txtSPPARTAdvArtNo,
                     txtSPPARTEqManufName,
                     txtSPPARTDescription,
                     cmbSPPARTMaterialGroup,
                     txtSPPARTUserDefined2,
                     cmdFind,
                     cmdCancel,
                     cmdExport,
                     grdResult});

    // Choosing another kind toggles two buttons, one off and one on; only the one switched on
    // applies its kind.
    connect(optSpir, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OptSpir_Click();
    });
    connect(optEquipment, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optEquipment_Click();
    });
    connect(optSparePart, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optSparePart_Click();
    });
    connect(cmdFind, &QPushButton::clicked, this, &mdiSearch::cmdFind_Click);
    connect(cmdExport, &QPushButton::clicked, this, &mdiSearch::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSearch::cmdCancel_Click);
    ui::onCellDblClick(grdResult, this, [this] { grdResult_DblClick(); });

    // A click anywhere on a frame, its disabled labels and boxes included, selects the frame's kind.
    for (QGroupBox* frame : {fraSpir, fraEquipment, fraSparePart}) {
        // An event filter sees the press before the widget's own handling, which ignores it on a
        // disabled widget. Each child needs the filter too, since a press on a child goes to that
        // child first. Controls added to a frame after this loop would not be covered.
        frame->installEventFilter(this);
        for (QWidget* child : frame->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // Must follow the connections: checking optSpir in there is what runs OptSpir_Click and sets
    // the first enabled state.
    Form_Load();
}

QGroupBox* mdiSearch::makeSpirFrame()
{
    fraSpir = ui::frame(this, "fraSpir");
    ui::FormGrid form(fraSpir);
    // The object names matter beyond identification: applyKind looks for SPIR, EQUIP or SPPART in
    // them, so a new criterion needs its frame's marker in the names of both label and box.
    txtSPIREqSupp = criterion(form, 0, 0, lblSPIREqSupp, "lblSPIREqSupp",
                              "E&quipment supplier:", ui::textBox(fraSpir, "txtSPIREqSupp", kBoxLength));
    txtSPIROpSpirNo = criterion(form, 0, 2, lblSPIROpSpirNo, "lblSPIROpSpirNo",
                                "&Requisition no.:", ui::textBox(fraSpir, "txtSPIROpSpirNo", kBoxLength));
    txtSPIRSupplRef = criterion(form, 1, 0, lblSPIRSupplRef, "lblSPIRSupplRef",
                                "S&upplier ref:", ui::textBox(fraSpir, "txtSPIRSupplRef", kBoxLength));
    txtSPIRPurchaseOrderNo =
        criterion(form, 1, 2, lblSPIRPurchaseOrderNo, "lblSPIRPurchaseOrderNo",
                  "Purc&hase Order no.:", ui::textBox(fraSpir, "txtSPIRPurchaseOrderNo", kBoxLength));
    txtSPIRDescr = criterion(form, 2, 0, lblSPIRDescr, "lblSPIRDescr",
                             "SPIR descri&ption:", ui::textBox(fraSpir, "txtSPIRDescr", kBoxLength));
    // Hidden controls still exist, because criteria() and the tab order go on using them.
    hideAll({lblSPIROpSpirNo, txtSPIROpSpirNo, lblSPIRPurchaseOrderNo, txtSPIRPurchaseOrderNo});
    return fraSpir;
}

QGroupBox* mdiSearch::makeEquipmentFrame()
{
    fraEquipment = ui::frame(this, "fraEquipment");
    ui::FormGrid form(fraEquipment);
    txtEQUIPEqManuf = criterion(form, 0, 0, lblEQUIPEqManuf, "lblEQUIPEqManuf",
                                "Eqpt. man&ufacturer:", ui::textBox(fraEquipment, "txtEQUIPEqManuf", kBoxLength));
    txtEQUIPOpEqNo = criterion(form, 0, 2, lblEQUIPOpEqNo, "lblEQUIPOpEqNo",
                               "Funct. Location:", ui::textBox(fraEquipment, "txtEQUIPOpEqNo", kBoxLength));
    txtEQUIPModelNo = criterion(
        form, 1, 0, lblEQUIPNumbers, "lblEQUIPNumbers",
        "Eqpt. description, &Model, Type, Serial no.:", ui::textBox(fraEquipment, "txtEQUIPModelNo", kBoxLength));
    txtEQUIPTagNo = criterion(form, 1, 2, lblEQUIPTagNo, "lblEQUIPTagNo",
                              "&Tag no.:", ui::textBox(fraEquipment, "txtEQUIPTagNo", kBoxLength));
    hideAll({lblEQUIPOpEqNo, txtEQUIPOpEqNo});
    return fraEquipment;
}

QGroupBox* mdiSearch::makeSparePartFrame()
{
    fraSparePart = ui::frame(this, "fraSparePart");
    ui::FormGrid form(fraSparePart);
    txtSPPARTEqManufArtNo = criterion(form, 0, 0, lblSPPARTEqManufArtNo, "lblSPPARTEqManufArtNo",
                                      "Part &no.:", ui::textBox(fraSparePart, "txtSPPARTEqManufArtNo", kBoxLength));
    txtSPPARTAdvArtNo = criterion(form, 0, 2, lblSPPARTAdvArtNo, "lblSPPARTAdvArtNo",
                                  "Advisor arti&cle no.:", ui::textBox(fraSparePart, "txtSPPARTAdvArtNo", kBoxLength));
    txtSPPARTEqManufName = criterion(form, 1, 0, lblSPPARTEqManufName, "lblSPPARTEqManufName",
                                     "&Manuf. name:", ui::textBox(fraSparePart, "txtSPPARTEqManufName", kBoxLength));
    txtSPPARTDescription = criterion(form, 1, 2, lblSPPARTDescription, "lblSPPARTDescription",
                                     "&Description:", ui::textBox(fraSparePart, "txtSPPARTDescription"));
    cmbSPPARTMaterialGroup =
        criterion(form, 2, 0, lblSPPARTMaterialGroup, "lblSPPARTMaterialGroup",
                  "Material group:", ui::comboBox(fraSparePart, "cmbSPPARTMaterialGroup", ui::ComboBox::Dropdown));
    txtSPPARTUserDefined2 = criterion(form, 2, 2, lblSPPARTUserdef2, "lblSPPARTUserdef2",
                                      "Userdefined2:", ui::textBox(fraSparePart, "txtSPPARTUserDefined2"));
    hideAll({lblSPPARTAdvArtNo, txtSPPARTAdvArtNo});
    return fraSparePart;
}

void mdiSearch::open()
{
    // One window at most: an open one is brought forward with its criteria and hits untouched. The
    // name must equal the object name set in the constructor, case included.
    if (QWidget* loaded = ui::findForm(QStringLiteral("mdiSearch"), Qt::CaseSensitive)) {
        ui::activateForm(loaded);
        return;
    }
    auto* form = new mdiSearch;
    // Shown first, because the sizing and centring below work on the outer window that holds the
    // form.
    ShowMdiChild(form);
    // 100 twips below the top of the main window's client area, centred across it.
    SizeWindowTwips(form, 12915, 8050);
    QWidget* outer = OuterWindow(form);
    // Half of the free width goes to the left: a viewport of 1200 pixels and a window of 900 give
    // x = 150. A window wider than the viewport gets a negative x and overhangs evenly on both
    // sides. Outside an MDI area the position is left alone.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(outer); frame && frame->mdiArea())
        outer->move((frame->mdiArea()->viewport()->width() - outer->width()) / 2, ui::twipsToPixels(100));
    form->optSpir->setFocus();
}

void mdiSearch::Form_Load()
{
    // The material group and the second user field are not offered.
    hideAll({lblSPPARTMaterialGroup, cmbSPPARTMaterialGroup, lblSPPARTUserdef2, txtSPPARTUserDefined2});
    // Wrapped on its own, so that a failure to read the groups is reported and the kind SPIR is
    // still selected below.
    ReportErrors([&] { FillMaterialGroupCombo(); });
    // The option starts unchecked, so this emits toggled and leads through OptSpir_Click to
    // applyKind, which disables the criteria of the other two kinds.
    optSpir->setChecked(true);
}

void mdiSearch::FillMaterialGroupCombo()
{
    // Emptied first so that a second call does not list the groups twice.
    cmbSPPARTMaterialGroup->Clear();
    for (const QString& description : MaterialGroupDescriptions(*cdata().dbCurrent))
        cmbSPPARTMaterialGroup->AddItem(description);
}

void mdiSearch::SetUserDefinedLabel2()
{
    const QString name = SecondUserFieldLabel(*cdata().dbCurrent);
    if (!name.isEmpty())
        lblSPPARTUserdef2->setText(name + QStringLiteral(":"));
}

SearchKind mdiSearch::selectedKind() const
{
    if (optSpir->isChecked())
        return SearchKind::Spir;
    if (optEquipment->isChecked())
        return SearchKind::Equipment;
    if (optSparePart->isChecked())
        return SearchKind::SparePart;
    // Reached only when no option is checked; Form_Load checks one, and exclusive options then
    // keep one checked.
    return SearchKind::None;
}

SearchCriteria mdiSearch::criteria() const
{
    // Gathers the texts of all three kinds, disabled and hidden boxes included. A tag number typed
    // earlier is therefore still handed over in a SPIR search, which is why RunSearch is told the
    // kind separately.
    SearchCriteria c;
    c.spirSupplier = txtSPIREqSupp->Text();
    c.spirSupplRef = txtSPIRSupplRef->Text();
    c.spirDescription = txtSPIRDescr->Text();
    c.spirRequisitionNo = txtSPIROpSpirNo->Text();
    c.spirPurchaseOrderNo = txtSPIRPurchaseOrderNo->Text();
    c.equipManufacturer = txtEQUIPEqManuf->Text();
    c.equipModel = txtEQUIPModelNo->Text();
    c.equipFunctLocation = txtEQUIPOpEqNo->Text();
    c.equipTag = txtEQUIPTagNo->Text();
    c.partNo = txtSPPARTEqManufArtNo->Text();
    c.partManufName = txtSPPARTEqManufName->Text();
    c.partAdvArtNo = txtSPPARTAdvArtNo->Text();
    c.partDescription = txtSPPARTDescription->Text();
    c.partMaterialGroup = cmbSPPARTMaterialGroup->Text();
    c.partUserDefined2 = txtSPPARTUserDefined2->Text();
    c.projectCode = cdata().strProjectCode;
    return c;
}

void mdiSearch::cmdFind_Click()
{
    ReportErrors([this] {
        const SearchKind kind = selectedKind();
        // Kept apart from the option buttons, because the user may select another kind while the
        // grid still lists these hits.
        m_gridKind = kind;
        SearchResult result;
        {
            // The inner block ends the wait cursor before ShowSearchResult, which may open message
            // boxes.
            ui::WaitCursor wait;
            result = RunSearch(*cdata().dbCurrent, kind, criteria());
        }
        ShowSearchResult(result, *grdResult);
    });
}

void ShowSearchResult(const SearchResult& result, ui::FlexGrid& grid)
{
    // Drops the former hits even when the new result has no headings, so old rows never stand
    // beside new messages.
    grid.Clear();
    grid.setRows(1);
    if (!result.headings.isEmpty()) {
        // One fixed heading row and no fixed column; a width of 0 hides a column.
        grid.setFixedCols(0);
        grid.setCols(int(result.headings.size()));
        // The row count runs 0, then 1 with the heading, then 2, then 1 again. The spare second
        // row is there while the heading is made fixed and is gone before the hits are added, so
        // the first hit lands in row 1.
        grid.setRows(0);
        grid.AddItem(result.headings.join(QLatin1Char('\t')));
        grid.setRows(2);
        grid.setFixedRows(1);
        grid.setRows(1);
        // Runs over the widths, not the headings, so widths should hold no more entries than there
        // are columns.
        for (int col = 0; col < result.widths.size(); ++col)
            grid.setColWidth(col, result.widths[col]);
    }
    QStringList rows;
    rows.reserve(result.rows.size());
    for (const QVariantList& row : result.rows)
        rows.append(SearchHitRow(row));
    // Added in one call below the heading: 3 hits give 4 rows, which is why other methods take a
    // count of 2 or more as having hits.
    grid.AddItems(rows);
    for (const SearchMessage& message : result.messages)
        ui::MsgBox(message.text, message.information ? ui::vbInformation : ui::vbOKOnly);
    // Raised last, so that the hits and messages gathered before the failure are already on screen
    // when cmdFind_Click's ReportErrors receives it.
    if (result.failure)
        std::rethrow_exception(result.failure);
}

void mdiSearch::cmdExport_Click()
{
    ReportErrors([this] {
        // Indexed by the number of the SearchKind, so the order must follow that enum, and a new
        // kind needs an entry here.
        static const QString letters[] = {QString(), QStringLiteral("S"), QStringLiteral("E"), QStringLiteral("A")};
        QString mode = letters[int(selectedKind())];
        if (grdResult->Rows() >= 2)
            ExportSearchResult(mode);
    });
}

void mdiSearch::cmdCancel_Click()
{
    close();
}

void mdiSearch::grdResult_DblClick()
{
    // A lone heading row, or the grid's state before any search, has no hit to follow.
    if (grdResult->Rows() < 2)
        return;
    ui::WaitCursor wait;
    ReportErrorsWith(
        [&wait](int number, const QString& description) {
            // wait is declared outside the guarded work so that this handler can reset the cursor
            // before the error is shown.
            wait.normal();
            ShowErrorMessage(number, description);
        },
        [this] {
            const SearchKind kind = m_gridKind;
            grdResult->setCol(0);
            // Column 0 carries the hit's key. Its number and the kind of the search together form
            // the node key, since a number alone does not say whether it means a SPIR, a unit of
            // equipment or a part.
            const QString key = grdResult->TextMatrix(grdResult->Row(), 0).trimmed();
            const QString nodeKey = HitNodeKey(kind, qint32(runtime::Val(key))).format();
            // The overview is opened only when none is loaded and an opener has been registered.
            // It is looked up again afterwards, because opening may not have produced one.
            if (!LoadedOverview() && startUpWindows().openOverview)
                startUpWindows().openOverview();
            OverviewWindow* overview = LoadedOverview();
            if (!overview)
                return;
            ui::TreeView* tree = overview->SpirTreeView();
            if (ui::TreeNode node = tree->FindNode(nodeKey)) {
                node.EnsureVisible();
                // The node is selected before the details are requested, so that they can follow
                // the selection.
                tree->setSelectedItem(node);
                overview->ShowOverviewDetails();
                ui::activateForm(dynamic_cast<QWidget*>(overview));
                return;
            }
            // A hit below a SPIR whose subtree is not built yet: the SPIR is built in full.
            if (kind == SearchKind::Spir)
                return;
            // For equipment and spare parts the owning SPIR is looked up and built, with the node
            // key passed along to identify the hit. A hit without an owning SPIR leaves the
            // overview as it is.
            if (const auto spirId = SpirOfSearchHit(*cdata().dbCurrent, kind, qint32(runtime::Val(key)))) {
                int id = *spirId;
                overview->buildOneSpir(id, nodeKey);
                ui::activateForm(dynamic_cast<QWidget*>(overview));
            }
        });
}

void mdiSearch::OptSpir_Click()
{
    // The marker is compared with object names, case included, so it must be spelled as in the
    // names given by makeSpirFrame; the other two handlers depend on their frames likewise.
    applyKind(QStringLiteral("SPIR"));
}

void mdiSearch::optEquipment_Click()
{
    applyKind(QStringLiteral("EQUIP"));
}

void mdiSearch::optSparePart_Click()
{
    applyKind(QStringLiteral("SPPART"));
}

void mdiSearch::applyKind(const QString& marker)
{
    // With the marker SPIR, txtSPIRDescr is enabled and txtEQUIPTagNo disabled. Only the enabled
    // state changes; typed texts stay for when the user returns to that kind.
    for (QLabel* label : findChildren<QLabel*>())
        label->setEnabled(label->objectName().contains(marker));
    for (ui::TextBox* box : findChildren<ui::TextBox*>()) {
        // The combo box's own line edit is not a criterion box.
        if (!box->objectName().isEmpty())
            box->setEnabled(box->objectName().contains(marker));
    }
}

void mdiSearch::selectKindOf(QObject* control)
{
    // Climbs from the clicked control through its parents until it meets one of the frames: a
    // label in fraEquipment reaches that frame in one step and checks optEquipment. Each miss
    // continues past the return, and a control outside the frames changes nothing. Checking an
    // option that is already checked emits no signal.
    for (QObject* o = control; o; o = o->parent()) {
        if (o == fraSpir)
            optSpir->setChecked(true);
        else if (o == fraEquipment)
            optEquipment->setChecked(true);
        else if (o == fraSparePart)
            optSparePart->setChecked(true);
        else
            continue;
        return;
    }
}

bool mdiSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only observed: the base class's answer is returned, so a click in a box still
    // reaches the box as usual.
    if (event->type() == QEvent::MouseButtonPress)
        selectKindOf(watched);
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
