/*
 * Shows the spare parts of one SPIR in a tree and lets the user enter the supplier's quantities
 * for a part, or its stocking data in a panel that opens in the same window. Choosing a SPIR
 * checks it and fills the tree; clicking a part first saves the edits of the part before it, then
 * loads the new one by SparePartNo. Two flags hold unsaved work, bDirty for the quantities and
 * bStockDirty for the panel, and code that fills the boxes clears them afterwards. OK, Cancel and
 * the window's close button share one path, tied together by m_closing and bCancelClose.
 */
#include "advice/mdiSpAdvice.h"

#include "advice/Advice.h"
#include "advice/AdviceAdvisorFrame.h"
#include "advice/AdviceLayout.h"
#include "advice/AdviceRules.h"
#include "advice/AdviceStockingPanel.h"
#include "advice/AdviceStore.h"
#include "app/Anchors.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/SparePartUnits.h"
#include "app/WindowHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace quorvel {

namespace {

// The connection is looked up at each call instead of being kept, so it follows whatever dbCurrent
// points to. It must not be null when a query is run.
db::Database& database()
{
    return *cdata().dbCurrent;
}

void showUpdateError(const QString& text)
{
    ui::MsgBox(text, ui::vbInformation);
}

} // namespace

mdiSpAdvice::mdiSpAdvice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiSpAdvice"));
    setWindowTitle(QStringLiteral("Spare part advice"));
    ImageList1 = new ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // The icon file has the key's name in lower case: SPAREPART_ADVICE is read from
    // :/icons/sparepart_advice.png. A new key needs an icon file to match.
    for (const char* key : {"SPAREPART_RECEIVED", "SPAREPART_ADVICE", "EQUIPMENT"})
        ImageList1->Add(QLatin1String(key),
                        QIcon(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(key).toLower())));
    buildSpirFrame();
    buildInfoFrame();
    buildSupplierFrame();
    // The order matters from here on: the stocking panel is given the advisor frame, and the
    // layout, the anchors and the tab order use controls that must all exist by then.
    fraAdvisor = new AdviceAdvisorFrame(this);
    wireAdvisorFrame();
    fraStockingAdvice = new AdviceStockingPanel(*this, fraAdvisor);
    buildButtons();
    // The width returned here is kept because Form_Load needs it again to size the outer window.
    m_extraWidth = layout::placeAdviceScreen(*this);
    fraSupplier->hide();
    fraAdvisor->hide();
    fraStockingAdvice->hide();
    EnableStockAdvice();
    resize(layout::adviceScreenSize(m_extraWidth));
    layout::anchorAdviceScreen(m_anchors, *this);
    ui::setTabOrder({cmbSpirDescription, SpTreeview, txtSupCommis, txtSupInitial, txtSupNormOper,
                     fraStockingAdvice->cmbCrate, fraStockingAdvice->cmbPurcostsval, fraStockingAdvice->txtLeadTime,
                     fraStockingAdvice->cmbLdtimeval, fraStockingAdvice->txtPenaltyCosts,
                     fraStockingAdvice->cmbPencostsval, fraStockingAdvice->grdAdvice, cmdMatch, cmdStockAdvice, cmdOK,
                     cmdCancel});
}

void mdiSpAdvice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_anchors.apply(this);
}

void mdiSpAdvice::buildSpirFrame()
{
    Frame2 = ui::frame(this, "Frame2", QStringLiteral("SPIR information"));
    cmbSpirDescription = ui::comboBox(Frame2, "cmbSpirDescription", ui::ComboBox::Dropdown);
    lblSupplRef = ui::valueLabel(Frame2, "lblSupplRef");
    lblSpirNo = ui::valueLabel(Frame2, "lblSpirNo");
    SpTreeview = ui::named<ui::TreeView>(this, "SpTreeview");
    SpTreeview->setImageList(ImageList1);

    connect(cmbSpirDescription, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbSpirDescription_Click);
    connect(cmbSpirDescription, &ui::ComboBox::Change, this, &mdiSpAdvice::cmbSpirDescription_Change);
    connect(SpTreeview, &ui::TreeView::Click, this, &mdiSpAdvice::SpTreeview_Click);
    connect(SpTreeview, &ui::TreeView::KeyUp, this, &mdiSpAdvice::SpTreeview_KeyUp);
}

void mdiSpAdvice::buildInfoFrame()
{
    Frame3 = ui::frame(this, "Frame3", QStringLiteral("Spare part information"));
    lblOrgmanName = ui::valueLabel(Frame3, "lblOrgmanName");
    lblEqOrgPartno = ui::valueLabel(Frame3, "lblEqOrgPartno");
    lblEQmanName = ui::valueLabel(Frame3, "lblEQmanName");
    lblEqmanPartno = ui::valueLabel(Frame3, "lblEqmanPartno");
    lblSpDescription = ui::valueLabel(Frame3, "lblSpDescription");
    lblSpUnitPrice = ui::valueLabel(Frame3, "lblSpUnitPrice");
    lblUnitPriceCurr = ui::valueLabel(Frame3, "lblUnitPriceCurr");
    lblSpDeliveryTime = ui::valueLabel(Frame3, "lblSpDeliveryTime");
    lblDeliveryTimeType = ui::valueLabel(Frame3, "lblDeliveryTimeType");
    // Stands here until ShowInfo puts in the supplier's own lead time type.
    lblDeliveryTimeType->setText(QStringLiteral("D/W/M"));
    lblLastPriceUpdate = ui::valueLabel(Frame3, "lblLastPriceUpdate");
    lblTotalSpares = ui::valueLabel(Frame3, "lblTotalSpares");
}

// Sets up a box for whole numbers. Each key press calls makeDirty, even one the filter refuses;
// changeMarks adds the same for every change of the text, which also covers changes made without a
// key. That is why code that loads values, such as ShowInfo, resets bDirty after it has set the
// texts.
void mdiSpAdvice::wireQuantityBox(ui::TextBox* box, bool changeMarks)
{
    box->setSelectAllOnFocus(true);
    if (changeMarks)
        connect(box, &ui::TextBox::Change, this, &mdiSpAdvice::makeDirty);
    // The key code comes by reference, so the filter can replace it before the box goes on with
    // it.
    connect(box, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        NumericKeyFilter(keyAscii);
        makeDirty();
    });
}

// Only digits and the control keys below 20 (backspace, return) go in.
void mdiSpAdvice::NumericKeyFilter(int& keyAscii)
{
    // A refused key becomes 0. The digit 7 has code 55 and stays, a point has code 46 and becomes
    // 0, and backspace, code 8, passes because it is below 20.
    if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void mdiSpAdvice::buildSupplierFrame()
{
    fraSupplier = ui::frame(this, "fraSupplier");
    grdSparePartSup = ui::named<ui::FlexGrid>(fraSupplier, "grdSparePartSup");
    Frame1 = ui::frame(fraSupplier, "Frame1", QStringLiteral("Spare part advice"));
    txtSupCommis = ui::textBox(Frame1, "txtSupCommis", 8);
    txtSupInitial = ui::textBox(Frame1, "txtSupInitial", 8);
    txtSupNormOper = ui::textBox(Frame1, "txtSupNormOper", 8);
    lblTotalsparesSup = ui::valueLabel(Frame1, "lblTotalsparesSup");
    for (ui::TextBox* box : {txtSupCommis, txtSupInitial, txtSupNormOper})
        wireQuantityBox(box, true);
}

void mdiSpAdvice::wireAdvisorFrame()
{
    AdviceAdvisorFrame* f = fraAdvisor;
    for (ui::TextBox* box :
         {f->txtAdvCommis, f->txtAdvInit, f->txtAdvNormOper, f->txtMinimalStock, f->txtEmergencyStock, f->txtOrderqty})
        wireQuantityBox(box, true);
    // This box selects its text on focus but has no part in marking the window as changed.
    f->txtSuppNormOper->setSelectAllOnFocus(true);
    f->mskArtNo->setSelectAllOnFocus(true);
    connect(f->mskArtNo, &ui::TextBox::Change, this, &mdiSpAdvice::makeDirty);
    connect(f->cmbPartIndicator, &ui::ComboBox::Click, this, &mdiSpAdvice::makeDirty);
    // The type can be picked from the list or altered as text, so both signals are connected.
    connect(f->cmbTypeIndicator, &ui::ComboBox::Click, this, &mdiSpAdvice::makeDirty);
    connect(f->cmbTypeIndicator, &ui::ComboBox::Change, this, &mdiSpAdvice::makeDirty);
}

void mdiSpAdvice::buildButtons()
{
    cmdMatch = ui::button(this, "cmdMatch", QStringLiteral("&Match"));
    cmdStockAdvice = ui::button(this, "cmdStockAdvice", QStringLiteral("Stoc&k advice"));
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(cmdMatch, &QPushButton::clicked, this, &mdiSpAdvice::cmdMatch_Click);
    connect(cmdStockAdvice, &QPushButton::clicked, this, &mdiSpAdvice::cmdStockAdvice_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiSpAdvice::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSpAdvice::cmdCancel_Click);
}

// --- Opening, the SPIR box and the tree -------------------------------------------------------

void mdiSpAdvice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at every show; m_loaded in Load makes all but the first call do nothing.
    Load();
}

bool mdiSpAdvice::event(QEvent* event)
{
    // The tree gets the focus when the user comes to the window. Coming back from a message box or
    // another dialog of the program leaves it where the window put it (on the box a check refused).
    if (event->type() == QEvent::WindowDeactivate) {
        // A modal widget that is active at the moment the window loses the focus means that one of
        // the program's own dialogs took it. The next activation reads this once and resets it.
        m_leftForDialog = QApplication::activeModalWidget() != nullptr;
    } else if (event->type() == QEvent::WindowActivate) {
        if (!m_leftForDialog && SpTreeview)
            SpTreeview->setFocus();
        m_leftForDialog = false;
    }
    return QWidget::event(event);
}

void mdiSpAdvice::Load()
{
    if (m_loaded)
        return;
    // Set before Form_Load runs, so that a show event during the load cannot start it again.
    m_loaded = true;
    Form_Load();
}

void mdiSpAdvice::Form_Load()
{
    ReportErrors([&] {
        QWidget* outer = OuterWindow(this);
        // A maximized or minimized window keeps its state; any other is sized, centred and then
        // moved to the top edge, keeping the horizontal place that centring gave it.
        if (!(outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            outer->resize(layout::adviceScreenLoadSize(m_extraWidth));
            CenterForm(this);
            outer->move(outer->x(), 0);
        }
        setWindowTitle(QStringLiteral("Spare part advice - [") + cdata().strProject + QStringLiteral("]"));
        layout::formatSupplierGrid(*grdSparePartSup);
        cmdMatch->hide();
        FillSpirCombo();
        // Cleared last, because filling the controls above may have set the flags although the
        // user has changed nothing.
        bDirty = false;
        fraStockingAdvice->bStockDirty = false;
    });
}

void mdiSpAdvice::FillSpirCombo()
{
    ReportErrors([&] {
        for (const AdviceSpirChoice& choice : AdviceSpirChoices(database())) {
            cmbSpirDescription->AddItem(choice.text);
            // The id is attached to the entry just added, found by NewIndex, so it stays with its
            // text wherever the box puts it. chosenSpirId reads it back.
            cmbSpirDescription->setItemData(cmbSpirDescription->NewIndex(), choice.spirId);
        }
        // An id of 0 means that no SPIR was asked for, and the box is left without a choice.
        if (m_spirId == 0)
            return;
        // cmbSpirDescription_Click saves first when this flag is set, so it is cleared before an
        // entry is selected from code.
        bDirty = false;
        for (int i = 0; i < cmbSpirDescription->ListCount(); ++i) {
            if (cmbSpirDescription->ItemData(i) == m_spirId) {
                cmbSpirDescription->setListIndex(i);
                break;
            }
        }
    });
}

qint32 mdiSpAdvice::chosenSpirId() const
{
    const int index = cmbSpirDescription->ListIndex();
    // Gives 0 when no list entry is chosen, the same value that m_spirId uses for no SPIR.
    return index < 0 ? 0 : cmbSpirDescription->ItemData(index);
}

bool mdiSpAdvice::panelOpen() const
{
    return fraStockingAdvice->isOpen();
}

// Stock advice and Match need a SPIR that passed the checks of the SPIR box.
void mdiSpAdvice::EnableStockAdvice()
{
    cmdMatch->setEnabled(bSpirFlag);
    cmdStockAdvice->setEnabled(bSpirFlag);
}

void mdiSpAdvice::cmbSpirDescription_Change()
{
    // An altered text no longer stands for the SPIR that was checked, so the commands stay off
    // until cmbSpirDescription_Click has run the checks again.
    bSpirFlag = false;
    EnableStockAdvice();
}

void mdiSpAdvice::cmbSpirDescription_Click()
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        // The box already shows the new SPIR here, but the save goes by SparePartNo, which still
        // names the old part. Unsaved quantities therefore go to the line they were typed for.
        // Refused or failed saves stop the change before the tree is cleared.
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
        }
        bSpirFlag = false;
        EnableStockAdvice();
        if (cmbSpirDescription->Text().isEmpty())
            return;
        const qint32 spirId = chosenSpirId();
        lblSupplRef->setText(SpirSupplRef(database(), spirId));
        lblTotalSpares->clear();
        // The old tree and frames go before the checks, so a refused SPIR does not leave the parts
        // of the one before it on the screen.
        SpTreeview->Clear();
        fraSupplier->hide();
        fraAdvisor->hide();
        fraStockingAdvice->hide();
        const SpirReadiness readiness = CheckSpirReadiness(database(), spirId);
        if (readiness != SpirReadiness::Ready) {
            // Without spare parts both commands disappear; after the other refusals they are
            // merely disabled, as bSpirFlag is still false.
            if (readiness == SpirReadiness::NoSpareParts) {
                cmdMatch->hide();
                cmdStockAdvice->hide();
            }
            // The wait pointer has to go before the message box waits for the user.
            wait.normal();
            ui::MsgBox(SpirReadinessMessage(readiness), ui::vbInformation);
            return;
        }
        InitSpTreeView(QStringLiteral("All"));
        // A SPIR refused before may have hidden the command.
        cmdStockAdvice->show();
        bSpirFlag = true;
        EnableStockAdvice();
    });
}

void mdiSpAdvice::InitSpTreeView(const QString& filter)
{
    // Any other filter leaves the tree as it is.
    if (filter != QLatin1String("All"))
        return;
    ReportErrorsTitled(QStringLiteral(" Quorvel"), [&] {
        qint32 previous = -1;
        for (const AdviceTreeLine& line : AdviceTreeLines(database(), chosenSpirId())) {
            const QString partKey = QStringLiteral("A") + QString::number(line.sparePartId);
            // The comparison with the previous line spares a lookup for lines that follow each
            // other; FindNode catches a part that comes back later in the list.
            if (line.sparePartId != previous && !SpTreeview->FindNode(partKey))
                SpTreeview->Add(partKey, line.partText);
            ui::TreeNode part = SpTreeview->Node(partKey);
            part.setSorted(true);
            // Set again for each line, so the image of a part's last line is the one that stays.
            part.setImage(line.imageKey);
            const QString lineKey = QStringLiteral("E") + QString::number(line.spareSpirEquipId);
            if (!SpTreeview->FindNode(lineKey))
                SpTreeview->Add(partKey, ui::TreeView::tvwChild, lineKey, line.equipText, QStringLiteral("EQUIPMENT"));
            previous = line.sparePartId;
        }
    });
}

void mdiSpAdvice::SpTreeview_Click()
{
    ReportErrors([&] {
        const ui::TreeNode node = SpTreeview->SelectedItem();
        // Equipment nodes, with keys in E, are passed over, so the part shown before stays with
        // its edits.
        if (SpTreeview->Count() == 0 || !node || !node.Key().startsWith(QLatin1Char('A')))
            return;
        // Both saves have to come before SparePartNo changes below, otherwise the old part's
        // quantities would be stored under the new line. A refusal leaves the old part loaded.
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
            bDirty = false;
        }
        if (fraStockingAdvice->bStockDirty) {
            if (!fraStockingAdvice->CheckAdviceInputs() || !fraStockingAdvice->SaveAdviceInputs())
                return;
            fraStockingAdvice->bStockDirty = false;
        }
        // Kept so that SpTreeview_KeyUp can select this node again when a save fails.
        sPartNodeKey = node.Key();
        // SparePartNo is the id of a line, not of the part: it comes from the first child, so E301
        // gives 301 while the parent may be A12. The loading and saving methods look up the part
        // from that line.
        if (const ui::TreeNode first = node.Child())
            SparePartNo = qint32(runtime::Val(first.Key().mid(1)));
        if (!panelOpen()) {
            fraAdvisor->hide();
            fraSupplier->show();
            ShowInfo();
            ShowSpareTotals();
            bDirty = false;
        } else {
            // With the panel open ShowInfo stops after the labels, and the grid and inputs of the
            // panel are filled for the new part instead.
            ShowInfo();
            fraStockingAdvice->InitAdviceGrid();
            fraStockingAdvice->FillAdviceInputs(true);
            fraStockingAdvice->bStockDirty = false;
        }
    });
}

void mdiSpAdvice::SpTreeview_KeyUp(int& keyCode, int)
{
    // Any other key leaves the shown part alone.
    if (keyCode != 38 && keyCode != 40)
        return;
    if (bDirty) {
        // Moving by key asks before saving, whereas a mouse click saves without a question. The
        // tree selection has already moved at this point, but SparePartNo still names the old
        // part.
        const bool keep = ui::MsgBox(AdviceKeepChangesQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
        if (keep && !SaveAdviceQuantities()) {
            // The edits stay: back to the part they belong to.
            if (const ui::TreeNode shown = SpTreeview->FindNode(sPartNodeKey))
                SpTreeview->setSelectedItem(shown);
            return;
        }
        // After a No this drops the edits: SpTreeview_Click would otherwise save them.
        bDirty = false;
    }
    SpTreeview_Click();
}

// --- Part data, totals and the advice grid ------------------------------------------------------

void mdiSpAdvice::ShowInfo()
{
    ReportErrors([&] {
        // Emptied first, so a part without stored quantities shows blanks and not the numbers of
        // the part before it.
        txtSupCommis->setText(QString());
        txtSupInitial->setText(QString());
        txtSupNormOper->setText(QString());
        if (!OpenDB(cdata().strDbName, false))
            return;
        // Looks up the part and its supplier from the line in SparePartNo. The part id it returns
        // is then used with the SPIR to find the quantities.
        const AdviceLineData data = LoadAdviceLineData(database(), SparePartNo);
        if (data.part) {
            lblOrgmanName->setText(data.part->manufacturer);
            lblEqOrgPartno->setText(data.part->manufacturerPartNo);
            lblSpDescription->setText(data.part->description);
        }
        if (data.supplier) {
            lblSpUnitPrice->setText(data.supplier->price);
            lblUnitPriceCurr->setText(data.supplier->currency);
            if (data.supplier->companyName)
                lblEQmanName->setText(*data.supplier->companyName);
            lblEqmanPartno->setText(data.supplier->orderNumber);
            lblDeliveryTimeType->setText(data.supplier->leadTimeType);
            lblSpDeliveryTime->setText(data.supplier->deliveryTime);
            lblLastPriceUpdate->setText(data.supplier->priceDate);
        }
        // The quantity boxes belong to the supplier frame, which is hidden while the panel is
        // open, so they stay empty. cmdCancel_Click calls this method again after closing the
        // panel to fill them.
        if (panelOpen())
            return;
        if (const auto quantities = LoadSupplierQuantities(database(), chosenSpirId(), data.sparePartId)) {
            txtSupCommis->setText(quantities->commissioning);
            txtSupInitial->setText(quantities->initial);
            txtSupNormOper->setText(quantities->normal);
            bDirty = false;
        }
    });
}

void mdiSpAdvice::ShowSpareTotals()
{
    ReportErrors([&] {
        // Keeps the heading row and drops the rows of the part before.
        grdSparePartSup->setRows(1);
        const QString blank = QStringLiteral(" ");
        // Summed in 64 bits and converted to 32 once at the end, so the sum itself does not
        // overflow on the way. Rows of 4 and 6 pieces give 10.
        qint64 total = 0;
        for (const SpareTotalsRow& row : SpareTotalsRows(database(), SparePartNo, chosenSpirId())) {
            // Tabs separate the grid columns, so the order here has to match the columns set up by
            // formatSupplierGrid.
            grdSparePartSup->AddItem(QString::number(row.spareSpirEquipId) + u'\t' + blank + row.model + u'\t' + blank +
                                     row.type + u'\t' + blank + QString::number(row.units) + u'\t' + blank +
                                     QString::number(row.perUnit) + u'\t' + blank + QString::number(row.pieces));
            total += row.pieces;
        }
        const qint32 units = runtime::CLng(double(total));
        lblTotalsparesSup->setText(QString::number(units));
        bDirty = false;
        // Showing a part does more than display: the total just computed is passed on for its line
        // each time.
        UpdateSpirSpareTotalUnits(SparePartNo, units);
    });
}

// --- Commands ---------------------------------------------------------------------------------------

void mdiSpAdvice::closePanel()
{
    // Undoes what cmdStockAdvice_Click did to open the panel, except that the advisor frame stays
    // in view; the supplier frame returns with the next click on a part. Nothing is saved here, so
    // callers must have saved or dropped the panel's edits first.
    cmdStockAdvice->show();
    cmdMatch->show();
    fraStockingAdvice->hide();
    fraAdvisor->show();
}

void mdiSpAdvice::cmdStockAdvice_Click()
{
    ReportErrors([&] {
        // Quantities are saved before the view changes, because the supplier frame with its boxes
        // is about to be hidden. If that fails the view stays as it was.
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
        }
        if (!panelOpen()) {
            // The class lists are filled before FillAdviceInputs runs below.
            fraStockingAdvice->FillAdviceClassCombos();
            // The panel lies in the advisor frame, which takes the place of the supplier frame.
            fraSupplier->hide();
            fraAdvisor->show();
            fraStockingAdvice->show();
            // Brings the panel above the advisor frame, which is shown in the same place.
            fraStockingAdvice->raise();
            cmdStockAdvice->hide();
            cmdMatch->hide();
            fraStockingAdvice->InitAdviceGrid();
        } else {
            fraStockingAdvice->hide();
            cmdStockAdvice->show();
            cmdMatch->show();
        }
        fraStockingAdvice->FillAdviceInputs(false);
        fraStockingAdvice->bStockDirty = false;
    });
}

void mdiSpAdvice::cmdOK_Click()
{
    ReportErrors([&] {
        // With the panel open, OK saves and closes the panel alone; a second OK is needed to close
        // the window.
        if (panelOpen()) {
            if (!fraStockingAdvice->CheckAdviceInputs() || !fraStockingAdvice->SaveAdviceInputs())
                return;
            fraStockingAdvice->bStockDirty = false;
            closePanel();
            return;
        }
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities()) {
                // Tells closeEvent to keep the window when this method was reached through a Yes
                // in cmdCancel_Click.
                bCancelClose = true;
                return;
            }
            // Has to be false before unloadWindow: close() leads through closeEvent to
            // cmdCancel_Click, which would ask about saving once more.
            bDirty = false;
        }
        unloadWindow();
    });
}

void mdiSpAdvice::cmdCancel_Click()
{
    ReportErrors([&] {
        if (panelOpen()) {
            if (fraStockingAdvice->bStockDirty) {
                const int answer = ui::MsgBox(AdviceStockChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion);
                if (answer == ui::vbCancel) {
                    // Read by closeEvent; when Cancel was pressed as a button it has no effect,
                    // since closeEvent clears it at its start.
                    bCancelClose = true;
                    return;
                }
                if (answer == ui::vbNo) {
                    fraStockingAdvice->bStockDirty = false;
                    closePanel();
                } else {
                    // The panel is still open, so this saves its inputs and closes the panel, not
                    // the window.
                    cmdOK_Click();
                }
            } else {
                closePanel();
            }
            // Comes after the panel is closed, since ShowInfo fills the quantity boxes only then.
            ShowInfo();
            bDirty = false;
            return;
        }
        if (bDirty) {
            const int answer = ui::MsgBox(AdviceSaveChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion);
            if (answer == ui::vbYes) {
                // Checks, saves and closes the window in one go; if the check or the save fails,
                // the window stays with the edits in it.
                cmdOK_Click();
            } else if (answer == ui::vbCancel) {
                bCancelClose = true;
            } else {
                // Cleared first, because closing runs this method a second time and would repeat
                // the question.
                bDirty = false;
                unloadWindow();
            }
            return;
        }
        unloadWindow();
    });
}

void mdiSpAdvice::unloadWindow()
{
    // While the window is closing its close goes on by itself.
    if (!m_closing)
        close();
}

void mdiSpAdvice::closeEvent(QCloseEvent* event)
{
    // Marks that a close is under way, so the call to cmdCancel_Click can ask and save but its
    // unloadWindow does not call close() again. A press on Cancel with nothing changed therefore
    // passes through cmdCancel_Click twice, the second time from here.
    m_closing = true;
    bCancelClose = false;
    cmdCancel_Click();
    m_closing = false;
    // Whatever ran inside cmdCancel_Click reports a refusal through this flag alone, since the
    // method returns nothing.
    if (bCancelClose)
        event->ignore();
    else
        QWidget::closeEvent(event);
    ReportErrors([] {
        if (OverviewWindow* overview = LoadedOverview())
            overview->RefreshTree(false);
    });
}

// --- Checks and saves -------------------------------------------------------------------------------

bool mdiSpAdvice::CheckSupplierQuantities()
{
    // Must be in the same order as the fields handed to CheckFields, because its result names the
    // failing one by position: focus 1 is the initial value and leads to txtSupInitial.
    const QList<ui::TextBox*> boxes{txtSupNormOper, txtSupInitial, txtSupCommis};
    const FieldCheckResult result = CheckFields({{txtSupNormOper->Text(), QStringLiteral("Normal operating value")},
                                                 {txtSupInitial->Text(), QStringLiteral("Initial value")},
                                                 {txtSupCommis->Text(), QStringLiteral("Commissioning value")}});
    if (!result.failed())
        return true;
    // The focus is set before the message appears, and event() leaves it there when the user comes
    // back from the box.
    boxes.at(result.focus)->setFocus();
    ui::MsgBox(AdviceRequiredLead + QLatin1Char('\n') + result.message, ui::vbInformation);
    return false;
}

bool mdiSpAdvice::SaveAdviceQuantities()
{
    // ReportErrors takes the lambda's errors, so the outcome is carried out in this variable; an
    // early return or an exception before the store leaves it false.
    bool saved = false;
    ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        const std::optional<AdviceLineKey> line = AdviceLineKeyOf(database(), SparePartNo);
        // Thrown inside ReportErrors, so a missing line is reported like a database error and the
        // callers just see false.
        if (!line)
            throw db::Error(3021, QStringLiteral("No current record."));
        if (!StoreSupplierQuantities(database(), *cdata().wspCurrent, *line,
                                     {txtSupCommis->Text(), txtSupInitial->Text(), txtSupNormOper->Text()})) {
            showUpdateError(QStringLiteral("An error ocurred while updating the database,please try again"));
            return;
        }
        // Set as soon as the store has succeeded. An error while the icons below are refreshed
        // does not turn a finished save into a failed one.
        saved = true;
        // Takes the initial quantity before the commissioning one, unlike the store call above,
        // which starts with commissioning.
        const QString image = GetSparePartImageKey(false, false, txtSupInitial->Text(), txtSupCommis->Text(),
                                                   txtSupNormOper->Text(), QString(), QString(), true);
        if (ui::TreeNode node = SpTreeview->FindNode(QStringLiteral("A") + QString::number(line->sparePartId)))
            node.setImage(image);
        if (OverviewWindow* overview = LoadedOverview()) {
            ui::TreeView* tree = overview->SpirTreeView();
            // The selection is remembered as a key and put back once the icons are updated.
            const QString selectedKey = overview->selectedKey().format();
            // Every line of the part in the SPIR shows the advice icon in the overview too.
            for (const qint32 id : LinesOfPartInSpir(database(), line->spirId, line->sparePartId)) {
                // The overview's A keys carry line ids, while the A keys of this window's tree
                // carry part ids, so the two trees need different lookups.
                if (ui::TreeNode node = tree->FindNode(QStringLiteral("A") + QString::number(id)))
                    node.setImage(image);
            }
            overview->UpdateSpirIcons(0);
            if (const ui::TreeNode again = tree->FindNode(selectedKey))
                tree->setSelectedItem(again);
        }
    });
    if (saved)
        bDirty = false;
    return saved;
}

void ShowSpareAdvice(qint32 spirId, qint32 sparePartNo, qint32 partToSelect)
{
    // One window at a time: if it is already open it is brought forward as it stands, and the SPIR
    // and part passed in are not used.
    if (QWidget* open = ui::findForm(QStringLiteral("mdiSpAdvice"), Qt::CaseSensitive)) {
        ui::activateForm(open);
        return;
    }
    auto* window = new mdiSpAdvice;
    // The SPIR has to be given before the window is shown, because showing loads the form and
    // FillSpirCombo looks for m_spirId then.
    window->setSpirID(spirId);
    window->SparePartNo = sparePartNo;
    ShowMdiChild(window);
    // Does nothing if showing has already loaded the form; otherwise it makes sure the tree is
    // ready for the selection below.
    window->Load();
    if (partToSelect != 0) {
        if (const ui::TreeNode node =
                window->SpTreeview->FindNode(QStringLiteral("A") + QString::number(partToSelect))) {
            // Selecting the node from code is followed by an explicit click call, which loads the
            // part's data. An id of 0, or one without a node, leaves the tree without this step.
            window->SpTreeview->setSelectedItem(node);
            window->SpTreeview_Click();
        }
    }
    // Opening the window is not an edit, so closing it straight away asks nothing.
    window->bDirty = false;
}

void mdiSpAdvice::cmdMatch_Click()
{
    ReportErrors([&] {
        const ui::TreeNode node = SpTreeview->SelectedItem();
        // Matching works on a part, so an equipment node or no selection does nothing. The part id
        // is the key without its letter: A12 gives 12.
        if (!node || !node.Key().startsWith(QLatin1Char('A')))
            return;
        mdiMatchSpare::open(m_spirId, qint32(runtime::Val(node.Key().mid(1))), matchClasses);
    });
}

} // namespace quorvel
