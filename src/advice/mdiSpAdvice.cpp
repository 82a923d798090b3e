#include "advice/mdiSpAdvice.h"

#include "advice/Advice.h"
#include "advice/AdviceRules.h"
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
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// Grid columns the stocking advice relies on.
constexpr int ColLine = 0;
constexpr int ColPenalty = 3;
constexpr int ColConsumption = 4;
constexpr int ColAdvice = 5;

// Places a control in twips within its parent, as the window's design gives the positions.
template <class Control>
Control* at(Control* control, int left, int top, int width, int height = 315)
{
    ui::moveTwips(control, left, top, width, height);
    return control;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title, int left, int top, int width, int height)
{
    return at(ui::frame(parent, name, title), left, top, width, height);
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, QWidget* buddy = nullptr)
{
    return at(ui::caption(parent, text, buddy), left, top, width, 255);
}

QLabel* valueLabel(QWidget* parent, const char* name, int left, int top, int width)
{
    return at(ui::valueLabel(parent, name), left, top - 15, width, 285);
}

// The stored value of a combo box item, as the class boxes carry their class values.
int valueOf(const ui::ComboBox* box)
{
    return box->ItemData(box->ListIndex());
}

QStringList itemTexts(const ui::ComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->ListCount(); ++i)
        texts << box->List(i);
    return texts;
}

int findItem(const ui::ComboBox* box, const QString& text)
{
    for (int i = 0; i < box->ListCount(); ++i) {
        if (box->List(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void fillClassBox(ui::ComboBox* box, AdviceClass table)
{
    box->Clear();
    const QList<AdviceClassItem> items = AdviceClassItems(table);
    if (items.isEmpty())
        return;
    if (table == AdviceClass::Consumption) {
        box->AddItem(SelectConsumptionRate);
        box->setItemData(box->NewIndex(), NoConsumptionRate);
    }
    for (const AdviceClassItem& item : items) {
        box->AddItem(item.text);
        box->setItemData(box->NewIndex(), item.value);
    }
    box->setListIndex(0);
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
    for (const char* key : {"SPAREPART_RECEIVED", "SPAREPART_ADVICE", "EQUIPMENT"})
        ImageList1->Add(QLatin1String(key),
                        QIcon(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(key).toLower())));
    buildSpirFrame();
    buildInfoFrame();
    buildSupplierFrame();
    buildAdvisorFrame();
    buildStockingPanel();
    buildButtons();
    fraSupplier->hide();
    fraAdvisor->hide();
    fraStockingAdvice->hide();
    EnableStockAdvice();
    resize(ui::twipsToPixels(12905), ui::twipsToPixels(6915));
    anchorControls();
    ui::setTabOrder({cmbSpirDescription, SpTreeview, txtSupCommis, txtSupInitial, txtSupNormOper, cmbCrate,
                     cmbPurcostsval, txtLeadTime, cmbLdtimeval, txtPenaltyCosts, cmbPencostsval, grdAdvice, cmdMatch,
                     cmdStockAdvice, cmdOK, cmdCancel});
}

// From the design size on, the tree and the grids take the extra height and the tree the extra width;
// the right-hand frames and the buttons move with the window's right and bottom edges.
void mdiSpAdvice::anchorControls()
{
    m_anchors.add(SpTreeview, Anchors::GrowWidth | Anchors::GrowHeight);
    m_anchors.add(Frame3, Anchors::MoveX);
    m_anchors.add(fraSupplier, Anchors::MoveX | Anchors::GrowHeight);
    m_anchors.add(fraAdvisor, Anchors::MoveX | Anchors::GrowHeight);
    m_anchors.add(fraStockingAdvice, Anchors::GrowHeight);
    for (QWidget* grid : {grdSparePartSup, grdAdvice, grdSparePartAdv})
        m_anchors.add(grid, Anchors::GrowHeight);
    m_anchors.add(Frame1, Anchors::MoveY);
    for (QWidget* b : {cmdMatch, cmdStockAdvice, cmdOK, cmdCancel})
        m_anchors.add(b, Anchors::MoveX | Anchors::MoveY);
    m_anchors.capture(this);
}

void mdiSpAdvice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_anchors.apply(this);
}

void mdiSpAdvice::buildSpirFrame()
{
    Frame2 = frame(this, "Frame2", QStringLiteral("SPIR information"), 120, 60, 4600, 1260);
    cmbSpirDescription = at(ui::comboBox(Frame2, "cmbSpirDescription", ui::ComboBox::Dropdown), 1600, 260, 2880);
    caption(Frame2, QStringLiteral("De&scription:"), 120, 300, 1450, cmbSpirDescription);
    caption(Frame2, QStringLiteral("Supplier ref.:"), 120, 660, 1450);
    lblSupplRef = valueLabel(Frame2, "lblSupplRef", 1600, 660, 2880);
    caption(Frame2, QStringLiteral("Requisition no.:"), 120, 940, 1450);
    lblSpirNo = valueLabel(Frame2, "lblSpirNo", 1600, 940, 2880);

    SpTreeview = at(ui::named<ui::TreeView>(this, "SpTreeview"), 120, 1400, 4600, 4900);
    SpTreeview->setImageList(ImageList1);

    connect(cmbSpirDescription, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbSpirDescription_Click);
    connect(cmbSpirDescription, &ui::ComboBox::Change, this, &mdiSpAdvice::cmbSpirDescription_Change);
    connect(SpTreeview, &ui::TreeView::Click, this, &mdiSpAdvice::SpTreeview_Click);
    connect(SpTreeview, &ui::TreeView::KeyUp, this, &mdiSpAdvice::SpTreeview_KeyUp);
}

void mdiSpAdvice::buildInfoFrame()
{
    Frame3 = frame(this, "Frame3", QStringLiteral("Spare part information"), 4840, 60, 7960, 2000);
    auto* original = caption(Frame3, QStringLiteral("Original manufacturer"), 120, 240, 3600);
    auto* equipment = caption(Frame3, QStringLiteral("Equipment manufacturer"), 4000, 240, 3800);
    for (QLabel* heading : {original, equipment}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    caption(Frame3, QStringLiteral("Name:"), 120, 520, 800);
    lblOrgmanName = valueLabel(Frame3, "lblOrgmanName", 950, 520, 2900);
    caption(Frame3, QStringLiteral("Part no:"), 120, 800, 800);
    lblEqOrgPartno = valueLabel(Frame3, "lblEqOrgPartno", 950, 800, 2900);
    caption(Frame3, QStringLiteral("Name:"), 4000, 520, 800);
    lblEQmanName = valueLabel(Frame3, "lblEQmanName", 4830, 520, 3000);
    caption(Frame3, QStringLiteral("Part no:"), 4000, 800, 800);
    lblEqmanPartno = valueLabel(Frame3, "lblEqmanPartno", 4830, 800, 3000);
    caption(Frame3, QStringLiteral("Description:"), 120, 1100, 1300);
    lblSpDescription = valueLabel(Frame3, "lblSpDescription", 1450, 1100, 6400);
    caption(Frame3, QStringLiteral("Unit price:"), 120, 1380, 1300);
    lblSpUnitPrice = valueLabel(Frame3, "lblSpUnitPrice", 1450, 1380, 1300);
    lblUnitPriceCurr = valueLabel(Frame3, "lblUnitPriceCurr", 2800, 1380, 700);
    caption(Frame3, QStringLiteral("Delivery time:"), 4000, 1380, 1300);
    lblSpDeliveryTime = valueLabel(Frame3, "lblSpDeliveryTime", 5400, 1380, 800);
    lblDeliveryTimeType = valueLabel(Frame3, "lblDeliveryTimeType", 6250, 1380, 1500);
    lblDeliveryTimeType->setText(QStringLiteral("D/W/M"));
    caption(Frame3, QStringLiteral("Last price update:"), 120, 1660, 1800);
    lblLastPriceUpdate = valueLabel(Frame3, "lblLastPriceUpdate", 1950, 1660, 1800);
    caption(Frame3, QStringLiteral("Total spare parts installed:"), 4000, 1660, 2500);
    lblTotalSpares = valueLabel(Frame3, "lblTotalSpares", 6550, 1660, 1200);
}

void mdiSpAdvice::wireQuantityBox(ui::TextBox* box, bool changeMarks)
{
    box->setSelectAllOnFocus(true);
    if (changeMarks)
        connect(box, &ui::TextBox::Change, this, &mdiSpAdvice::makeDirty);
    connect(box, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        NumericKeyFilter(keyAscii);
        makeDirty();
    });
}

// Only digits and the control keys below 20 (backspace, return) go in.
void mdiSpAdvice::NumericKeyFilter(int& keyAscii)
{
    if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void mdiSpAdvice::buildSupplierFrame()
{
    fraSupplier = frame(this, "fraSupplier", QString(), 4840, 2120, 7960, 4180);
    grdSparePartSup = at(ui::named<ui::FlexGrid>(fraSupplier, "grdSparePartSup"), 120, 180, 7720, 2220);
    Frame1 = frame(fraSupplier, "Frame1", QStringLiteral("Spare part advice"), 120, 2500, 7720, 1560);
    txtSupCommis = at(ui::textBox(Frame1, "txtSupCommis", 8), 1500, 360, 900);
    caption(Frame1, QStringLiteral("&Commission:"), 200, 400, 1250, txtSupCommis);
    txtSupInitial = at(ui::textBox(Frame1, "txtSupInitial", 8), 3400, 360, 900);
    caption(Frame1, QStringLiteral("&Initial:"), 2600, 400, 750, txtSupInitial);
    txtSupNormOper = at(ui::textBox(Frame1, "txtSupNormOper", 8), 6300, 360, 900);
    caption(Frame1, QStringLiteral("&Normal operation:"), 4500, 400, 1750, txtSupNormOper);
    caption(Frame1, QStringLiteral("Total number of spare parts installed:"), 200, 900, 3600);
    lblTotalsparesSup = valueLabel(Frame1, "lblTotalsparesSup", 3850, 900, 1200);
    for (ui::TextBox* box : {txtSupCommis, txtSupInitial, txtSupNormOper})
        wireQuantityBox(box, true);
}

void mdiSpAdvice::buildAdvisorFrame()
{
    fraAdvisor = frame(this, "fraAdvisor", QString(), 4840, 2120, 7960, 4180);
    Frame4 = frame(fraAdvisor, "Frame4", QStringLiteral("Spare part advice"), 120, 180, 7720, 2220);
    caption(Frame4, QStringLiteral("Commission"), 1500, 240, 1000);
    caption(Frame4, QStringLiteral("Initial"), 2600, 240, 1000);
    caption(Frame4, QStringLiteral("Normal"), 3700, 240, 1000);
    txtAdvCommis = at(ui::textBox(Frame4, "txtAdvCommis", 8), 1500, 500, 1000);
    txtAdvInit = at(ui::textBox(Frame4, "txtAdvInit", 8), 2600, 500, 1000);
    txtAdvNormOper = at(ui::textBox(Frame4, "txtAdvNormOper", 8), 3700, 500, 1000);
    caption(Frame4, QStringLiteral("A&dvisor:"), 200, 540, 1200, txtAdvCommis);
    txtSuppCommis = at(ui::textBox(Frame4, "txtSuppCommis", 8), 1500, 880, 1000);
    txtSuppInit = at(ui::textBox(Frame4, "txtSuppInit", 8), 2600, 880, 1000);
    txtSuppNormOper = at(ui::textBox(Frame4, "txtSuppNormOper", 8), 3700, 880, 1000);
    caption(Frame4, QStringLiteral("Supplier:"), 200, 920, 1200);
    txtMinimalStock = at(ui::textBox(Frame4, "txtMinimalStock", 4), 6700, 500, 800);
    caption(Frame4, QStringLiteral("Minimum &stock:"), 4900, 540, 1750, txtMinimalStock);
    txtEmergencyStock = at(ui::textBox(Frame4, "txtEmergencyStock", 4), 6700, 880, 800);
    caption(Frame4, QStringLiteral("&Emergency stock:"), 4900, 920, 1750, txtEmergencyStock);
    txtOrderqty = at(ui::textBox(Frame4, "txtOrderqty", 5), 6700, 1260, 800);
    caption(Frame4, QStringLiteral("Order &quantity:"), 4900, 1300, 1750, txtOrderqty);
    mskArtNo = at(ui::named<ui::MaskEdBox>(Frame4, "mskArtNo"), 1500, 1260, 2200);
    caption(Frame4, QStringLiteral("Article no.:"), 200, 1300, 1200, mskArtNo);
    cmbPartIndicator = at(ui::comboBox(Frame4, "cmbPartIndicator", ui::ComboBox::DropdownList), 1500, 1640, 1500);
    cmbTypeIndicator = at(ui::comboBox(Frame4, "cmbTypeIndicator", ui::ComboBox::Dropdown), 3100, 1640, 1500);
    caption(Frame4, QStringLiteral("Indicators:"), 200, 1680, 1200, cmbPartIndicator);
    lblTotalsparesAdv = valueLabel(Frame4, "lblTotalsparesAdv", 4900, 1680, 1200);
    grdSparePartAdv = at(ui::named<ui::FlexGrid>(fraAdvisor, "grdSparePartAdv"), 120, 2500, 7720, 1560);

    for (ui::TextBox* box : {txtAdvCommis, txtAdvInit, txtAdvNormOper, txtMinimalStock, txtEmergencyStock, txtOrderqty})
        wireQuantityBox(box, true);
    txtSuppNormOper->setSelectAllOnFocus(true);
    mskArtNo->setSelectAllOnFocus(true);
    connect(mskArtNo, &ui::TextBox::Change, this, &mdiSpAdvice::makeDirty);
    connect(cmbPartIndicator, &ui::ComboBox::Click, this, &mdiSpAdvice::makeDirty);
    connect(cmbTypeIndicator, &ui::ComboBox::Click, this, &mdiSpAdvice::makeDirty);
    connect(cmbTypeIndicator, &ui::ComboBox::Change, this, &mdiSpAdvice::makeDirty);
}

void mdiSpAdvice::buildStockingPanel()
{
    fraStockingAdvice =
        frame(fraAdvisor, "fraStockingAdvice", QStringLiteral("Decision support stocking advice"), 0, 0, 7960, 4180);
    // The panel covers the advisor frame's own boxes while it is open.
    fraStockingAdvice->setAutoFillBackground(true);
    cmbCrate = at(ui::comboBox(fraStockingAdvice, "cmbCrate", ui::ComboBox::DropdownList), 2500, 300, 3100);
    caption(fraStockingAdvice, QStringLiteral("&Consumption Rate:"), 120, 340, 2300, cmbCrate);
    cmbPurcostsval = at(ui::comboBox(fraStockingAdvice, "cmbPurcostsval", ui::ComboBox::DropdownList), 2500, 700, 3100);
    caption(fraStockingAdvice, QStringLiteral("&Purchase costs (USD):"), 120, 740, 2300, cmbPurcostsval);
    txtLeadTime = at(ui::textBox(fraStockingAdvice, "txtLeadTime", 0), 2500, 1100, 800);
    cmbLdtimeval = at(ui::comboBox(fraStockingAdvice, "cmbLdtimeval", ui::ComboBox::DropdownList), 3400, 1100, 2200);
    caption(fraStockingAdvice, QStringLiteral("&Lead-time (days):"), 120, 1140, 2300, txtLeadTime);
    txtPenaltyCosts = at(ui::textBox(fraStockingAdvice, "txtPenaltyCosts", 0), 2500, 1500, 800);
    cmbPencostsval =
        at(ui::comboBox(fraStockingAdvice, "cmbPencostsval", ui::ComboBox::DropdownList), 3400, 1500, 2200);
    caption(fraStockingAdvice, QStringLiteral("Penalt&y costs (USD / day):"), 120, 1540, 2300, txtPenaltyCosts);
    caption(fraStockingAdvice, QStringLiteral("Advice"), 5900, 340, 800);
    lblAdvice = valueLabel(fraStockingAdvice, "lblAdvice", 5900, 700, 1950);
    QFont bold = lblAdvice->font();
    bold.setBold(true);
    lblAdvice->setFont(bold);
    grdAdvice = at(ui::named<ui::FlexGrid>(fraStockingAdvice, "grdAdvice"), 120, 1980, 7720, 2080);
    resetAdviceGrid();

    connect(cmbCrate, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbCrate_Click);
    connect(cmbLdtimeval, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbLdtimeval_Click);
    connect(cmbPurcostsval, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbPurcostsval_Click);
    connect(cmbPencostsval, &ui::ComboBox::Click, this, &mdiSpAdvice::cmbPencostsval_Click);
    connect(txtLeadTime, &ui::TextBox::Change, this, &mdiSpAdvice::txtLeadTime_Change);
    connect(txtPenaltyCosts, &ui::TextBox::Change, this, &mdiSpAdvice::txtPenaltyCosts_Change);
    connect(txtPenaltyCosts, &ui::TextBox::KeyPress, this, &mdiSpAdvice::txtPenaltyCosts_KeyPress);
    connect(grdAdvice, &ui::FlexGrid::Click, this, &mdiSpAdvice::grdAdvice_Click);
}

void mdiSpAdvice::buildButtons()
{
    cmdMatch = at(ui::button(this, "cmdMatch", QStringLiteral("&Match")), 4840, 6420, 1215, 375);
    cmdStockAdvice = at(ui::button(this, "cmdStockAdvice", QStringLiteral("Stoc&k advice")), 6175, 6420, 1215, 375);
    cmdOK = at(ui::button(this, "cmdOK", QStringLiteral("OK")), 10250, 6420, 1215, 375);
    cmdCancel = at(ui::button(this, "cmdCancel", QStringLiteral("Cancel")), 11585, 6420, 1215, 375);
    connect(cmdMatch, &QPushButton::clicked, this, &mdiSpAdvice::cmdMatch_Click);
    connect(cmdStockAdvice, &QPushButton::clicked, this, &mdiSpAdvice::cmdStockAdvice_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiSpAdvice::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSpAdvice::cmdCancel_Click);
}

// --- Opening, the SPIR box and the tree -------------------------------------------------------

void mdiSpAdvice::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Load();
}

bool mdiSpAdvice::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && SpTreeview)
        SpTreeview->setFocus();
    return QWidget::event(event);
}

void mdiSpAdvice::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void mdiSpAdvice::Form_Load()
{
    ReportErrors([&] {
        QWidget* outer = OuterWindow(this);
        if (!(outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            outer->resize(ui::twipsToPixels(13025), ui::twipsToPixels(7395));
            CenterForm(this);
            outer->move(outer->x(), 0);
        }
        setWindowTitle(QStringLiteral("Spare part advice - [") + cdata().strProject + QStringLiteral("]"));
        grdSparePartSup->setCols(6);
        grdSparePartSup->setRows(1);
        grdSparePartSup->setFixedRows(1);
        grdSparePartSup->setFixedCols(0);
        grdSparePartSup->setFormatString(QStringLiteral(" |Eq. Model|Eq. Type|No of Eq|No of Spares|Total"));
        grdSparePartSup->setColWidth(0, 0);
        grdSparePartSup->setColWidth(1, 1500);
        grdSparePartSup->setColWidth(2, 1200);
        grdSparePartSup->setColWidth(5, 825);
        cmdMatch->hide();
        FillSpirCombo();
        bDirty = false;
        bStockDirty = false;
    });
}

void mdiSpAdvice::FillSpirCombo()
{
    ReportErrors([&] {
        for (const SpirChoice& choice : AdviceSpirChoices()) {
            cmbSpirDescription->AddItem(choice.text);
            cmbSpirDescription->setItemData(cmbSpirDescription->NewIndex(), choice.spirId);
        }
        if (m_spirId == 0)
            return;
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
    return index < 0 ? 0 : cmbSpirDescription->ItemData(index);
}

bool mdiSpAdvice::panelOpen() const
{
    return !fraStockingAdvice->isHidden();
}

// Stock advice and Match need a SPIR that passed the checks of the SPIR box.
void mdiSpAdvice::EnableStockAdvice()
{
    cmdMatch->setEnabled(bSpirFlag);
    cmdStockAdvice->setEnabled(bSpirFlag);
}

void mdiSpAdvice::cmbSpirDescription_Change()
{
    bSpirFlag = false;
    EnableStockAdvice();
}

void mdiSpAdvice::cmbSpirDescription_Click()
{
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
        }
        bSpirFlag = false;
        EnableStockAdvice();
        if (cmbSpirDescription->Text().isEmpty())
            return;
        const qint32 spirId = chosenSpirId();
        lblSupplRef->setText(SpirSupplRef(spirId));
        lblTotalSpares->clear();
        SpTreeview->Clear();
        fraSupplier->hide();
        fraAdvisor->hide();
        fraStockingAdvice->hide();
        const SpirReadiness readiness = CheckSpirReadiness(spirId);
        if (readiness != SpirReadiness::Ready) {
            if (readiness == SpirReadiness::NoSpareParts) {
                cmdMatch->hide();
                cmdStockAdvice->hide();
            }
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
    if (filter != QLatin1String("All"))
        return;
    ReportErrorsTitled(QStringLiteral(" Quorvel"), [&] {
        qint32 previous = -1;
        for (const AdviceTreeLine& line : AdviceTreeLines(chosenSpirId())) {
            const QString partKey = QStringLiteral("A") + QString::number(line.sparePartId);
            if (line.sparePartId != previous && !SpTreeview->FindNode(partKey))
                SpTreeview->Add(partKey, line.partText);
            ui::TreeNode part = SpTreeview->Node(partKey);
            part.setSorted(true);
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
        if (SpTreeview->Count() == 0 || !node || !node.Key().startsWith(QLatin1Char('A')))
            return;
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
            bDirty = false;
        }
        if (bStockDirty) {
            if (!CheckAdviceInputs() || !SaveAdviceInputs())
                return;
            bStockDirty = false;
        }
        sPartNodeKey = node.Key();
        if (const ui::TreeNode first = node.Child())
            SparePartNo = qint32(runtime::Val(first.Key().mid(1)));
        if (!panelOpen()) {
            fraAdvisor->hide();
            fraSupplier->show();
            ShowInfo();
            ShowSpareTotals();
            bDirty = false;
        } else {
            ShowInfo();
            InitAdviceGrid();
            FillAdviceInputs(true);
            bStockDirty = false;
        }
    });
}

void mdiSpAdvice::SpTreeview_KeyUp(int& keyCode, int)
{
    if (keyCode != 38 && keyCode != 40)
        return;
    if (bDirty) {
        const bool keep = ui::MsgBox(AdviceKeepChangesQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
        if (keep && !SaveAdviceQuantities()) {
            // The edits stay: back to the part they belong to.
            if (const ui::TreeNode shown = SpTreeview->FindNode(sPartNodeKey))
                SpTreeview->setSelectedItem(shown);
            return;
        }
        bDirty = false;
    }
    SpTreeview_Click();
}

// --- Part data, totals and the advice grid ------------------------------------------------------

void mdiSpAdvice::ShowInfo()
{
    ReportErrors([&] {
        txtSupCommis->setText(QString());
        txtSupInitial->setText(QString());
        txtSupNormOper->setText(QString());
        if (!OpenDB(cdata().strDbName, false))
            return;
        const AdviceLineData data = LoadAdviceLineData(SparePartNo);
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
        if (panelOpen())
            return;
        if (const auto quantities = LoadSupplierQuantities(chosenSpirId(), data.sparePartId)) {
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
        grdSparePartSup->setRows(1);
        const QString blank = QStringLiteral(" ");
        qint64 total = 0;
        for (const SpareTotalsRow& row : SpareTotalsRows(SparePartNo, chosenSpirId())) {
            grdSparePartSup->AddItem(QString::number(row.spareSpirEquipId) + u'\t' + blank + row.model + u'\t' + blank +
                                     row.type + u'\t' + blank + QString::number(row.units) + u'\t' + blank +
                                     QString::number(row.perUnit) + u'\t' + blank + QString::number(row.pieces));
            total += row.pieces;
        }
        const qint32 units = runtime::CLng(double(total));
        lblTotalsparesSup->setText(QString::number(units));
        bDirty = false;
        UpdateSpirSpareTotalUnits(SparePartNo, units);
    });
}

void mdiSpAdvice::resetAdviceGrid()
{
    grdAdvice->setRows(1);
    grdAdvice->setCols(6);
    grdAdvice->setFixedRows(1);
    grdAdvice->setFixedCols(0);
    grdAdvice->setFormatString(QStringLiteral(" |Eq. Model|Units|Penalty costs| Consumption rate|Advice"));
    // The columns are a little wider than the old design's, for today's larger default font.
    const int widths[] = {0, 1200, 650, 1300, 2700, 800};
    for (int col = 0; col < 6; ++col)
        grdAdvice->setColWidth(col, widths[col]);
}

void mdiSpAdvice::InitAdviceGrid()
{
    ReportErrors([&] {
        resetAdviceGrid();
        const QString blank = QStringLiteral(" ");
        int shownRow = -1;
        for (const AdviceGridRow& row : AdviceGridRows(chosenSpirId(), SparePartNo)) {
            const QString consumption = row.hasConsumption ? blank + row.consumption : row.consumption;
            grdAdvice->AddItem(QString::number(row.spareSpirEquipId) + u'\t' + blank + row.model + u'\t' + blank +
                               row.units + u'\t' + blank + row.penaltyCost + u'\t' + consumption + u'\t' +
                               (row.hasConsumption ? blank : QStringLiteral("-")));
            const int added = grdAdvice->Rows() - 1;
            if (row.hasConsumption)
                writeRowAdvice(added);
            if (row.spareSpirEquipId == SparePartNo)
                shownRow = added;
        }
        // The class choices act on the row of the line shown.
        if (grdAdvice->Rows() > 1)
            grdAdvice->setRow(shownRow > 0 ? shownRow : 1);
        grdAdvice->setCol(ColConsumption);
    });
}

// --- The stocking advice -------------------------------------------------------------------------

void mdiSpAdvice::FillAdviceClassCombos()
{
    ReportErrors([&] {
        fillClassBox(cmbCrate, AdviceClass::Consumption);
        fillClassBox(cmbPurcostsval, AdviceClass::PurchaseCost);
        fillClassBox(cmbPencostsval, AdviceClass::PenaltyCost);
        fillClassBox(cmbLdtimeval, AdviceClass::LeadTime);
    });
}

bool mdiSpAdvice::currentAdviceRow() const
{
    return grdAdvice->Rows() > 1 && grdAdvice->Row() >= 1;
}

// The letter of one grid row from its own consumption class and penalty cost, with the lead time and
// purchase cost of the part as the panel has them.
void mdiSpAdvice::writeRowAdvice(int row)
{
    if (cmbLdtimeval->ListIndex() < 0 || cmbPurcostsval->ListIndex() < 0)
        return;
    const int consumptionItem = findItem(cmbCrate, grdAdvice->TextMatrix(row, ColConsumption).trimmed());
    const int consumption = consumptionItem < 0 ? NoConsumptionRate : cmbCrate->ItemData(consumptionItem);
    const int penaltyItem = PenaltyCostItemFor(itemTexts(cmbPencostsval), grdAdvice->TextMatrix(row, ColPenalty));
    if (penaltyItem < 0 && cmbPencostsval->ListIndex() < 0)
        return;
    const int penalty = cmbPencostsval->ItemData(penaltyItem >= 0 ? penaltyItem : cmbPencostsval->ListIndex());
    const int state = StockingAdviceState(consumption, valueOf(cmbLdtimeval), valueOf(cmbPurcostsval), penalty);
    const int currentRow = grdAdvice->Row();
    const int currentCol = grdAdvice->Col();
    grdAdvice->setRow(row);
    SetAdviceCell(state, grdAdvice, ColAdvice, true);
    grdAdvice->setRow(currentRow);
    grdAdvice->setCol(currentCol);
}

void mdiSpAdvice::ShowAdviceText(int state)
{
    const QString text = AdviceText(state);
    if (!text.isNull())
        lblAdvice->setText(text);
}

void mdiSpAdvice::ComputeStockingAdvice(bool writeGrid, bool refusal)
{
    ReportErrors([&] {
        if (cmbCrate->ListIndex() < 0)
            return;
        int state = 0;
        if (valueOf(cmbCrate) != NoConsumptionRate) {
            // A class table without rows leaves its box without a choice: no advice can be computed.
            if (cmbLdtimeval->ListIndex() < 0 || cmbPurcostsval->ListIndex() < 0 || cmbPencostsval->ListIndex() < 0)
                return;
            state = StockingAdviceState(valueOf(cmbCrate), valueOf(cmbLdtimeval), valueOf(cmbPurcostsval),
                                        valueOf(cmbPencostsval));
        }
        ShowAdviceText(state);
        if (writeGrid && currentAdviceRow())
            SetAdviceCell(state, grdAdvice, ColAdvice, refusal);
        bStockDirty = true;
    });
}

void mdiSpAdvice::cmbCrate_Click()
{
    if (cmbCrate->ListIndex() < 0)
        return;
    ComputeStockingAdvice(true, false);
    ReportErrors([&] {
        if (valueOf(cmbCrate) != NoConsumptionRate && currentAdviceRow()) {
            grdAdvice->setCol(ColConsumption);
            grdAdvice->setText(cmbCrate->Text().trimmed() + QStringLiteral(" "));
        }
    });
}

void mdiSpAdvice::cmbLdtimeval_Click()
{
    if (cmbLdtimeval->ListIndex() >= 0)
        ComputeStockingAdvice(true, true);
}

void mdiSpAdvice::cmbPurcostsval_Click()
{
    if (cmbPurcostsval->ListIndex() >= 0)
        ComputeStockingAdvice(true, true);
}

void mdiSpAdvice::cmbPencostsval_Click()
{
    if (cmbPencostsval->ListIndex() >= 0)
        ComputeStockingAdvice(true, false);
}

void mdiSpAdvice::txtLeadTime_Change()
{
    bStockDirty = true;
    ReportErrors([&] {
        const int item = LeadTimeItemFor(itemTexts(cmbLdtimeval), txtLeadTime->Text());
        if (item >= 0)
            cmbLdtimeval->setListIndex(item);
    });
}

void mdiSpAdvice::txtPenaltyCosts_Change()
{
    ReportErrors([&] {
        const int item = PenaltyCostItemFor(itemTexts(cmbPencostsval), txtPenaltyCosts->Text());
        if (item < 0) {
            bStockDirty = true;
            return;
        }
        cmbPencostsval->setListIndex(item);
        if (currentAdviceRow())
            grdAdvice->setTextMatrix(grdAdvice->Row(), ColPenalty, txtPenaltyCosts->Text() + QStringLiteral(" "));
    });
}

void mdiSpAdvice::txtPenaltyCosts_KeyPress(int& keyAscii)
{
    if (keyAscii > 10 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void mdiSpAdvice::selectPurchaseCost()
{
    const QString price = lblSpUnitPrice->text();
    const double unitPrice = runtime::IsNumeric(price) ? runtime::CDbl(price) : 0;
    const std::optional<double> rate = ExchangeRateOf(lblUnitPriceCurr->text());
    const double cost = rate ? PurchaseCost(unitPrice, *rate) : 0;
    const int item = PurchaseCostItemFor(itemTexts(cmbPurcostsval), cost);
    if (item >= 0)
        cmbPurcostsval->setListIndex(item);
}

void mdiSpAdvice::selectConsumption(const QString& description)
{
    const int item = description == QLatin1String("-") ? 0 : findItem(cmbCrate, description);
    if (item >= 0 && item < cmbCrate->ListCount())
        cmbCrate->setListIndex(item);
}

void mdiSpAdvice::FillAdviceInputs(bool)
{
    lblTotalSpares->setText(lblTotalsparesAdv->text());
    ReportErrors([&] {
        const AdviceInputRecord record = LoadAdviceInputRecord(SparePartNo);
        if (!record.penaltyCost.isNull())
            txtPenaltyCosts->setText(runtime::CStr(record.penaltyCost));
        switch (record.missing) {
        case AdviceInputsMissing::Line: ui::MsgBox(QStringLiteral("Spare part not found"), ui::vbInformation); break;
        case AdviceInputsMissing::Part: ui::MsgBox(QStringLiteral("supplier not found"), ui::vbInformation); break;
        case AdviceInputsMissing::Supplier: ui::MsgBox(QStringLiteral("Lead time not found"), ui::vbInformation); break;
        case AdviceInputsMissing::None:
            if (!record.leadTime.isNull())
                txtLeadTime->setText(runtime::CStr(record.leadTime));
            txtPenaltyCosts_Change();
            txtLeadTime_Change();
            selectPurchaseCost();
            if (currentAdviceRow()) {
                const QString consumption = grdAdvice->TextMatrix(grdAdvice->Row(), ColConsumption).trimmed();
                selectConsumption(consumption);
                if (consumption != QLatin1String("-"))
                    ComputeStockingAdvice(false, false);
            }
            break;
        }
    });
    if (currentAdviceRow())
        txtPenaltyCosts->setText(grdAdvice->TextMatrix(grdAdvice->Row(), ColPenalty).trimmed());
    // The rows were lettered before the part's lead time and purchase cost were loaded.
    ReportErrors([&] {
        for (int row = 1; row < grdAdvice->Rows(); ++row) {
            if (grdAdvice->TextMatrix(row, ColConsumption).trimmed() != QLatin1String("-"))
                writeRowAdvice(row);
        }
    });
}

void mdiSpAdvice::grdAdvice_Click()
{
    if (!currentAdviceRow())
        return;
    const bool stockDirty = bStockDirty;
    grdAdvice->setEnabled(false);
    ReportErrors([&] {
        const int row = grdAdvice->Row();
        SparePartNo = qint32(runtime::Val(grdAdvice->TextMatrix(row, ColLine)));
        txtPenaltyCosts->setText(grdAdvice->TextMatrix(row, ColPenalty).trimmed());
        selectConsumption(grdAdvice->TextMatrix(row, ColConsumption).trimmed());
    });
    grdAdvice->setEnabled(true);
    bStockDirty = stockDirty;
}

// --- Commands ---------------------------------------------------------------------------------------

void mdiSpAdvice::closePanel()
{
    cmdStockAdvice->show();
    cmdMatch->show();
    fraStockingAdvice->hide();
    fraAdvisor->show();
}

void mdiSpAdvice::cmdStockAdvice_Click()
{
    ReportErrors([&] {
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities())
                return;
        }
        if (!panelOpen()) {
            FillAdviceClassCombos();
            // The panel lies in the advisor frame, which takes the place of the supplier frame.
            fraSupplier->hide();
            fraAdvisor->show();
            fraStockingAdvice->show();
            fraStockingAdvice->raise();
            cmdStockAdvice->hide();
            cmdMatch->hide();
            InitAdviceGrid();
        } else {
            fraStockingAdvice->hide();
            cmdStockAdvice->show();
            cmdMatch->show();
        }
        FillAdviceInputs(false);
        bStockDirty = false;
    });
}

void mdiSpAdvice::cmdOK_Click()
{
    ReportErrors([&] {
        if (panelOpen()) {
            if (!CheckAdviceInputs() || !SaveAdviceInputs())
                return;
            bStockDirty = false;
            closePanel();
            return;
        }
        if (bDirty) {
            if (!CheckSupplierQuantities() || !SaveAdviceQuantities()) {
                bCancelClose = true;
                return;
            }
            bDirty = false;
        }
        unloadWindow();
    });
}

void mdiSpAdvice::cmdCancel_Click()
{
    ReportErrors([&] {
        if (panelOpen()) {
            if (bStockDirty) {
                const int answer = ui::MsgBox(AdviceStockChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion);
                if (answer == ui::vbCancel) {
                    bCancelClose = true;
                    return;
                }
                if (answer == ui::vbNo) {
                    bStockDirty = false;
                    closePanel();
                } else {
                    cmdOK_Click();
                }
            } else {
                closePanel();
            }
            ShowInfo();
            bDirty = false;
            return;
        }
        if (bDirty) {
            const int answer = ui::MsgBox(AdviceSaveChangedQuestion, ui::vbYesNoCancel | ui::vbQuestion);
            if (answer == ui::vbYes) {
                cmdOK_Click();
            } else if (answer == ui::vbCancel) {
                bCancelClose = true;
            } else {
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
    m_closing = true;
    bCancelClose = false;
    cmdCancel_Click();
    m_closing = false;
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
    const QList<ui::TextBox*> boxes{txtSupNormOper, txtSupInitial, txtSupCommis};
    const FieldCheckResult result = CheckFields({{txtSupNormOper->Text(), QStringLiteral("Normal operating value")},
                                                 {txtSupInitial->Text(), QStringLiteral("Initial value")},
                                                 {txtSupCommis->Text(), QStringLiteral("Commissioning value")}});
    if (!result.failed())
        return true;
    boxes.at(result.focus)->setFocus();
    ui::MsgBox(AdviceRequiredLead + QLatin1Char('\n') + result.message, ui::vbInformation);
    return false;
}

bool mdiSpAdvice::CheckAdviceInputs()
{
    FieldCheckResult result = CheckFields({{txtPenaltyCosts->Text(), QStringLiteral("Penalty costs")},
                                           {txtLeadTime->Text(), QStringLiteral("Lead time")}});
    QWidget* focus = result.focus == 0 ? static_cast<QWidget*>(txtPenaltyCosts) : txtLeadTime;
    grdAdvice->setCol(ColLine);
    if (grdAdvice->Text().isEmpty() || !currentAdviceRow()) {
        result.message.prepend(QStringLiteral("Equipment\n"));
        result.focus = 2;
        focus = grdAdvice;
    }
    if (!result.failed())
        return true;
    focus->setFocus();
    ui::MsgBox(AdviceRequiredLead + QLatin1Char('\n') + result.message, ui::vbInformation);
    return false;
}

bool mdiSpAdvice::SaveAdviceQuantities()
{
    bool saved = false;
    ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        const std::optional<AdviceLineKey> line = AdviceLineKeyOf(SparePartNo);
        if (!line)
            throw db::Error(3021, QStringLiteral("No current record."));
        if (!StoreSupplierQuantities(*line, {txtSupCommis->Text(), txtSupInitial->Text(), txtSupNormOper->Text()})) {
            showUpdateError(QStringLiteral("An error ocurred while updating the database,please try again"));
            return;
        }
        saved = true;
        const QString image = GetSparePartImageKey(false, false, txtSupInitial->Text(), txtSupCommis->Text(),
                                                   txtSupNormOper->Text(), QString(), QString(), true);
        if (ui::TreeNode node = SpTreeview->FindNode(QStringLiteral("A") + QString::number(line->sparePartId)))
            node.setImage(image);
        if (OverviewWindow* overview = LoadedOverview()) {
            ui::TreeView* tree = overview->SpirTreeView();
            const QString selectedKey = overview->selectedKey().format();
            // Every line of the part in the SPIR shows the advice icon in the overview too.
            for (const qint32 id : LinesOfPartInSpir(line->spirId, line->sparePartId)) {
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

bool mdiSpAdvice::SaveAdviceInputs()
{
    QList<AdviceInputRow> rows;
    for (int row = 1; row < grdAdvice->Rows(); ++row)
        rows.append({grdAdvice->TextMatrix(row, ColLine), grdAdvice->TextMatrix(row, ColPenalty),
                     grdAdvice->TextMatrix(row, ColConsumption)});
    bool saved = false;
    ReportErrors([&] {
        saved = StoreAdviceInputs(rows, SparePartNo, runtime::CDbl(txtLeadTime->Text()));
        if (!saved)
            showUpdateError(QStringLiteral("An error ocurred while updating the database, please try again"));
    });
    if (saved)
        bStockDirty = false;
    return saved;
}

void ShowSpareAdvice(qint32 spirId, qint32 sparePartNo, qint32 partToSelect)
{
    if (QWidget* open = ui::findForm(QStringLiteral("mdiSpAdvice"), Qt::CaseSensitive)) {
        ui::activateForm(open);
        return;
    }
    auto* window = new mdiSpAdvice;
    window->setSpirID(spirId);
    window->SparePartNo = sparePartNo;
    ShowMdiChild(window);
    window->Load();
    if (partToSelect != 0) {
        if (const ui::TreeNode node =
                window->SpTreeview->FindNode(QStringLiteral("A") + QString::number(partToSelect))) {
            window->SpTreeview->setSelectedItem(node);
            window->SpTreeview_Click();
        }
    }
    window->bDirty = false;
}

} // namespace quorvel
