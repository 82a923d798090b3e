// The detail panel of the overview: showing the selected node, the field events and saving.
#include "app/ReportErrors.h"
#include "overview/OverviewStore.h"
#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>

namespace quorvel {

namespace {

QString text(const QVariant& value)
{
    return NullToString(value);
}

qint32 idOf(const QString& key)
{
    return key.mid(1).toInt();
}

const QColor kParentTagShade(212, 208, 200);

// Field length limit of the two contact combos: a key that goes down on a full text is refused, except
// the keys that delete or move (so a full text can still be shortened).
void limitLength(ui::ComboBox* combo, int& keyCode, int limit)
{
    static const QList<int> editing = {8, 9, 16, 17, 18, 35, 36, 37, 38, 39, 40, 46};
    if (combo->Text().size() < limit || editing.contains(keyCode))
        return;
    keyCode = 0;
    ui::Beep();
    combo->setText(combo->Text().left(limit));
    combo->setSelStart(limit);
}

// A box whose text is cleaned of disallowed characters when it loses the focus.
template <class Box>
void cleanOnLeave(Box* box, bool endOnly = false)
{
    QObject::connect(box, &Box::LostFocus, box, [box, endOnly] {
        QString typed = box->Text();
        const QString cleaned = CleanText(typed, endOnly);
        if (cleaned != box->Text())
            box->setText(cleaned);
    });
}

} // namespace

std::shared_ptr<db::Database> mdiOverview::database() const
{
    return m_db ? m_db : cdata().dbCurrent;
}

QPushButton* mdiOverview::commandButton(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void mdiOverview::setCommandButtons(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden)
{
    for (const char* name : shown)
        if (QPushButton* b = commandButton(name))
            b->show();
    for (const char* name : hidden)
        if (QPushButton* b = commandButton(name))
            b->hide();
}

void mdiOverview::connectPanelEvents()
{
    auto dirtyOnChange = [this](auto* control) {
        using Control = std::remove_pointer_t<decltype(control)>;
        connect(control, &Control::Change, this, &mdiOverview::makeDirty);
    };
    for (ui::TextBox* box : {txtProjectName, txtOperatingCompany, txtSupplierRef, txtSpirDescription, txtRemarks,
                             txtPlant, txtPlantNo, txtSpirNo, txtPurchaseOrder, txtEquipModel, txtDocumentName,
                             txtUnitNr, txtEquipEquipmentNo, txtEquipPenaltyCosts, txtSPDrawNo, txtSPPosNo}) {
        dirtyOnChange(box);
        cleanOnLeave(box);
    }
    for (ui::TextBox* box : {txtURLTechSpec, txtURLManufDraw, txtURLTechManual}) {
        dirtyOnChange(box);
        cleanOnLeave(box, true);
    }
    for (ui::TextBox* box : {txtClientPurchaseordernumber, txtLastRevision, txtEquipOrderRef, txtSPPartPerUnit})
        dirtyOnChange(box);
    dirtyOnChange(mskSpArticleNo);
    connect(txtEquipType, &ui::MultiLineTextBox::Change, this, &mdiOverview::makeDirty);
    cleanOnLeave(txtEquipType);

    // The purchase order takes no character that a file name cannot hold.
    for (ui::TextBox* box : {txtClientPurchaseordernumber, txtPurchaseOrder})
        connect(box, &ui::TextBox::KeyPress, this, [](int& keyAscii) {
            if (keyAscii >= 32 && !IsValidFileName(QString(QChar(keyAscii)), 0))
                keyAscii = 0;
        });
    cleanOnLeave(txtPurchaseOrder);

    // Supplier: the stored contact of the SPIR when the text changes, the company's contact on a pick.
    connect(cmbEquipSupp, &ui::ComboBox::Change, this, [this] {
        ReportErrors([&] {
            makeDirty();
            const ui::TreeNode node = m_treeView->SelectedItem();
            if (!database() || !node)
                return;
            const db::Recordset rs = database()->openRecordset(
                QStringLiteral("SELECT FocalPointSuppl FROM SPIR WHERE SPIRID = ?"), {idOf(node.Key())});
            if (!rs.eof())
                cmbFocalPoint->setText(text(rs.field(0)));
        });
    });
    connect(cmbEquipSupp, &ui::ComboBox::Click, this, [this] {
        ReportErrors([&] {
            makeDirty();
            const int index = cmbEquipSupp->ListIndex();
            if (!database() || index < 0)
                return;
            const db::Recordset rs = database()->openRecordset(
                QStringLiteral("SELECT FocalPoint FROM COMPANY WHERE CompanyID = ?"), {cmbEquipSupp->ItemData(index)});
            if (!rs.eof())
                cmbFocalPoint->setText(text(rs.field(0)));
        });
    });
    for (ui::ComboBox* combo : {cmbFocalPoint, cmbSpirSpPartAdvisor, cmbEquipManuf, cmbEquipClassif}) {
        connect(combo, &ui::ComboBox::Change, this, &mdiOverview::makeDirty);
        connect(combo, &ui::ComboBox::Click, this, &mdiOverview::makeDirty);
    }
    for (ui::ComboBox* combo : {cmbMaterialGroup, cmbSparePartIndicator})
        connect(combo, &ui::ComboBox::Click, this, &mdiOverview::makeDirty);
    connect(cmbFocalPoint, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbFocalPoint, keyCode, 20); });
    connect(cmbSpirSpPartAdvisor, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbSpirSpPartAdvisor, keyCode, 18); });
    for (ui::ComboBox* combo : {cmbFocalPoint, cmbSpirSpPartAdvisor})
        cleanOnLeave(combo);

    connect(vscrRevision, &QScrollBar::valueChanged, this, [this](int value) {
        txtLastRevision->setText(runtime::Format(value / 100.0, QStringLiteral("##0.00")));
        makeDirty();
    });
    for (QCheckBox* box : {chkProgressExport, chkBulkItem})
        connect(box, &QCheckBox::stateChanged, this, &mdiOverview::makeDirty);

    // Number of units: typed only where the box is enabled; the grid follows the number.
    connect(txtEquipNumber, &ui::TextBox::KeyDown, this, [this](int&, int) { makeDirty(); });
    connect(txtEquipNumber, &ui::TextBox::KeyUp, this, [this](int&, int) {
        makeDirty();
        const std::optional<qint32> units = WholeNumber(txtEquipNumber->Text());
        if (units && *units >= 0 && *units < 10000) {
            grdEquipSerNumbers->setRows(1);
            grdEquipSerNumbers->setRows(*units + 1);
        } else {
            txtEquipNumber->setText(QString::number(grdEquipSerNumbers->Rows() - 1));
        }
    });
    cleanOnLeave(txtEquipNumber);

    // Parts per unit: digits only; leaving the box after typing asks to reconsider the advice.
    connect(txtSPPartPerUnit, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 9)
            return;
        if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
            keyAscii = 0;
        bMessageDisplayed = false;
    });
    connect(txtSPPartPerUnit, &ui::TextBox::LostFocus, this, [this] {
        try {
            const QString cleaned = CleanText(txtSPPartPerUnit->Text());
            if (cleaned != txtSPPartPerUnit->Text())
                txtSPPartPerUnit->setText(cleaned);
            if (!bMessageDisplayed) {
                ui::MsgBox(QStringLiteral("Please reconsider your spare part advice"), ui::vbInformation);
                bMessageDisplayed = true;
            }
            makeDirty();
        } catch (const db::Error& e) {
            ui::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(), ui::vbInformation);
        } catch (const runtime::Error& e) {
            ui::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(), ui::vbInformation);
        }
    });
}

void mdiOverview::clearPanel()
{
    const auto boxes = findChildren<ui::TextBox*>();
    for (ui::TextBox* box : boxes) {
        if (box == txtEquipSerNumbers)
            continue;
        if (auto* masked = qobject_cast<ui::MaskEdBox*>(box)) {
            const QString mask = masked->Mask();
            masked->setMask(QString());
            masked->setText(QString());
            masked->setMask(mask);
            continue;
        }
        box->setText(QString());
    }
    txtEquipType->setText(QString());
    const auto combos = findChildren<ui::ComboBox*>();
    for (ui::ComboBox* combo : combos) {
        if (combo->ComboStyle() == ui::ComboBox::Dropdown)
            combo->setText(QString());
        else
            combo->setListIndex(-1);
    }
    // The labels that show the previous node's values.
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->property("shows").toBool())
            label->clear();
    chkBulkItem->setChecked(false);
    grdEquipSerNumbers->setRows(1);
}

void mdiOverview::selectCompany(ui::ComboBox* combo, const QVariant& companyId)
{
    if (!database())
        return;
    db::Recordset companies = database()->openRecordset(QStringLiteral("SELECT COMPANYID, NAME FROM COMPANY"));
    qint32 first = 0;
    FillCombo(combo, companies, first, false, QString());
    int found = -1;
    if (!IsNull(companyId)) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == companyId.toInt()) {
                found = i;
                break;
            }
    }
    combo->setListIndex(found);
}

void mdiOverview::ShowOverviewDetails()
{
    if (m_treeView->Count() == 0 || !database())
        return;
    ui::WaitCursor wait;
    blnGrdEqpSerNr = false;
    const ui::TreeNode node = m_treeView->SelectedItem();
    const QString key = node ? node.Key() : QString();
    m_panelKey = key;
    closeUnitEditor();
    try {
        clearPanel();
        if (node)
            showProjectFrame(SpirNodeOf(node));
        if (key.contains(u'S'))
            showSpirPanel(idOf(key));
        else if (key.contains(u'E'))
            showEquipmentPanel(idOf(key));
        else if (key.contains(u'A'))
            showSparePartPanel(idOf(key));
    } catch (const db::Error& e) {
        wait.normal();
        if (e.number() == 3021)
            ui::MsgBox(QStringLiteral("SPIR Deleted"), ui::vbOKOnly);
        else
            ShowErrorMessage(e.number(), e.description());
    } catch (const runtime::Error& e) {
        wait.normal();
        ShowErrorMessage(e.number(), e.description());
    }
    ClearDirtyFlag(this);
}

OverviewWindow::ClientTexts mdiOverview::clientTexts() const
{
    return {txtProjectName->Text(), txtOperatingCompany->Text(), txtPlant->Text(), txtPlantNo->Text()};
}

void mdiOverview::showProjectFrame(const ui::TreeNode& spirNode)
{
    if (!spirNode || !database())
        return;
    const db::Recordset hist = database()->openRecordset(
        QStringLiteral("SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ?"),
        {idOf(spirNode.Key())});
    if (hist.eof())
        return;
    if (IsNull(hist.field(0))) {
        const db::Recordset project =
            database()->openRecordset(QStringLiteral("SELECT ProjectName, Operating FROM Project"));
        if (!project.eof()) {
            txtProjectName->setText(text(project.field(0)));
            txtOperatingCompany->setText(text(project.field(1)));
        }
    } else {
        txtProjectName->setText(text(hist.field(0)));
        txtOperatingCompany->setText(text(hist.field(1)));
    }
}

void mdiOverview::showSpirPanel(qint32 spirId)
{
    setWindowTitle(QStringLiteral("Overview - SPIR"));
    const db::Recordset spir =
        database()->openRecordset(QStringLiteral("SELECT * FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (!spir.eof()) {
        selectCompany(cmbEquipSupp, spir.field("EquipmSuppl"));
        cmbFocalPoint->setText(text(spir.field("FocalPointSuppl")));
        txtSupplierRef->setText(text(spir.field("SupplRef")));
        txtSpirDescription->setText(text(spir.field("SPIRDescrip")));
        const QVariant submitted = spir.field("SubmitDateSuppl");
        lblRevisionDate->setText(
            QLatin1Char(' ') +
            (IsNull(submitted) ? QString() : QLocale().toString(submitted.toDate(), QLocale::ShortFormat)));
        txtRemarks->setText(text(spir.field("Remarks")));
        const db::Recordset plant = database()->openRecordset(
            QStringLiteral("SELECT Hist_Plant, Hist_Plant_No FROM HistSpir WHERE SPIRID = ?"), {spirId});
        if (!plant.eof()) {
            txtPlant->setText(text(plant.field(0)));
            txtPlantNo->setText(text(plant.field(1)));
        }
        lblLastRevision->setText(text(spir.field("LastRevision")));
        txtClientPurchaseordernumber->setText(text(spir.field("PurchaseOrder")));
    }
    fraSpir->show();
    fraEquipment->hide();
    fraSpPart->hide();
    setCommandButtons({"cmdAddEquipment", "cmdFind"}, {"cmdAddSparepart", "cmdEditSparePart", "cmdAdvice", "cmdMatch",
                                                       "cmdCodeSpPart", "cmdCreatePartsDesc", "cmdEquipDetails"});
    chkProgressExport->hide();
}

void mdiOverview::showEquipmentPanel(qint32 equipId)
{
    setWindowTitle(QStringLiteral("Overview - Equipment"));
    const db::Recordset equip =
        database()->openRecordset(QStringLiteral("SELECT * FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipId});
    if (!equip.eof()) {
        const bool main = equip.field("ParentEquip").toInt() == equipId;
        fraEquipment->setTitle(main ? QStringLiteral("Equipment") : QStringLiteral("Sub Equipment"));
        LabelNrOfUnits->setText(main ? QStringLiteral("Num&ber of units:")
                                     : QStringLiteral("No of &sub units per main eqpt:"));
        lblTotSubUnits->setVisible(!main);
        txtTotSubUnits->setVisible(!main);
        for (QPushButton* b : {cmdAddSerial, cmdDeleteSerial}) {
            b->setEnabled(main);
            b->setVisible(main);
        }
        cmdConfirmSerial->hide();
        cmdCancelSerial->hide();

        selectCompany(cmbEquipManuf, equip.field("EquipManuf"));
        txtEquipModel->setText(text(equip.field("EquipModel")));
        txtEquipType->setText(text(equip.field("EquipType")).trimmed());
        txtDocumentName->setText(text(equip.field("PathToDoc")));
        chkBulkItem->setChecked(equip.field("BulkIndicator").toInt() != 0);
        const QVariant objectType = equip.field("ObjectType");
        if (!IsNull(objectType)) {
            const db::Recordset type = database()->openRecordset(
                QStringLiteral("SELECT ObjText FROM ObjectType WHERE ObjType = ?"), {objectType});
            txtObjectType->setText(text(objectType));
            lblObjectType->setText(type.eof() ? text(objectType)
                                              : text(objectType) + QStringLiteral(" - ") + text(type.field(0)));
        }

        // The units, ordered by tag number and then by the tag of the parent unit they hang under.
        grdEquipSerNumbers->setRows(1);
        db::Recordset units = database()->openRecordset(
            QStringLiteral("SELECT SerialSpirEquip.SerialID, SerialSpirEquip.SerialNumber, SerialSpirEquip.TAGNumber, "
                           "SerialSpirEquip.OperatorEquipNumber, SerialSpirEquip_1.TAGNumber AS ParentTAG "
                           "FROM SerialSpirEquip LEFT JOIN SerialSpirEquip AS SerialSpirEquip_1 "
                           "ON SerialSpirEquip.ParentID = SerialSpirEquip_1.SerialID "
                           "WHERE SerialSpirEquip.SpirEquipID = ? "
                           "ORDER BY SerialSpirEquip.TAGNumber ASC, SerialSpirEquip_1.TAGNumber ASC"),
            {equipId});
        int count = 0;
        for (; !units.eof(); units.moveNext(), ++count) {
            QStringList cells;
            for (int i = 0; i < 4; ++i)
                cells << text(units.field(i));
            if (!main)
                cells << text(units.field(4));
            grdEquipSerNumbers->AddItem(cells.join(u'\t'));
        }
        const int widths[2][4] = {{2600, 2600, 0, 0}, {1900, 1900, 0, 1900}};
        grdEquipSerNumbers->setFixedWidth(ui::twipsToPixels(main ? 5280 : 6000));
        for (int col = 1; col <= 4; ++col)
            grdEquipSerNumbers->setColWidth(col, widths[main ? 0 : 1][col - 1]);
        if (!main) {
            for (int row = 1; row < grdEquipSerNumbers->Rows(); ++row) {
                grdEquipSerNumbers->setRow(row);
                grdEquipSerNumbers->setCol(4);
                grdEquipSerNumbers->setCellBackColor(kParentTagShade);
            }
            grdEquipSerNumbers->setCol(1);
            if (grdEquipSerNumbers->Rows() > 1)
                grdEquipSerNumbers->setRow(1);
        } else if (grdEquipSerNumbers->Rows() > 1) {
            grdEquipSerNumbers->setRow(1);
            grdEquipSerNumbers->setCol(1);
        }

        if (main) {
            txtEquipNumber->setText(QString::number(count));
        } else {
            txtTotSubUnits->setText(QString::number(count));
            txtEquipNumber->setText(text(equip.field("NumberUnits")));
        }
        // The stored number of units of main equipment follows its unit rows.
        if (main) {
            try {
                db::Workspace workspace(database());
                RepairNumberUnits(*database(), workspace, equipId, count);
            } catch (const db::Error& e) {
                ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" : ") +
                               e.description(),
                           ui::vbInformation);
            }
        }
        cmdDeleteSerial->setEnabled(HasSerialRows(*grdEquipSerNumbers));
    }
    fraSpir->hide();
    fraSpPart->hide();
    fraEquipment->show();
    setCommandButtons({"cmdAddSparepart", "cmdFind"}, {"cmdAdvice", "cmdAddEquipment", "cmdMatch", "cmdEditSparePart",
                                                       "cmdCodeSpPart", "cmdCreatePartsDesc", "cmdEquipDetails"});
    if (QPushButton* b = commandButton("cmdCreatePartsDesc"))
        b->setText(QStringLiteral("Create BoM Title"));
}

void mdiOverview::showSparePartPanel(qint32 lineId)
{
    lblUserDef4->setText(QStringLiteral("Extra parts info:"));
    lblUserDef5->hide();
    lblUserDef2->hide();
    setWindowTitle(QStringLiteral("Overview - Spare part"));

    const db::Recordset line =
        database()->openRecordset(QStringLiteral("SELECT * FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {lineId});
    if (line.eof())
        throw db::Error(3021, QStringLiteral("No current record."));
    txtSPPartPerUnit->setText(text(line.field("NoPartsEquip")));
    txtSPDrawNo->setText(text(line.field("DrawNo")));
    txtSPPosNo->setText(text(line.field("PosNo")));
    txtURLTechSpec->setText(text(line.field("URLTechSpec")));
    txtURLManufDraw->setText(text(line.field("URLManufDraw")));
    txtURLTechManual->setText(text(line.field("URLTechManual")));
    const QVariant partId = line.field("SparePartID");

    const db::Recordset part =
        database()->openRecordset(QStringLiteral("SELECT * FROM SparePart WHERE SparePartID = ?"), {partId});
    if (!part.eof()) {
        lblSpDescription->setText(text(part.field("SpareDescr")));
        lblSPOrgManuName->setText(text(part.field("Manufact")));
        lblSPOrgManuPartNo->setText(text(part.field("ManufactOrderNo")));
        lblDimension->setText(text(part.field("Dimension")));
        lblHazardous->setText(text(part.field("Hazardous")));
        lblShelfLife->setText(text(part.field("ShelfLife")));
        lblUserDef1->setText(text(part.field("UserDef1")));
        lblUserDef2->setText(text(part.field("UserDef2")));
        lblMaterial->setText(text(part.field("SparePartMaterial")));
        const db::Recordset measure = database()->openRecordset(
            QStringLiteral("SELECT DESCRIPTION FROM Measure WHERE MEASURECODE = ?"), {part.field("Measure")});
        if (!measure.eof())
            lblUnitsofMes->setText(text(measure.field(0)));
    }

    // The SPIR's own supplier record of the part.
    const db::Recordset spirSpare = database()->openRecordset(
        QStringLiteral("SELECT SpirSpare.SupplierID FROM SPARESPIREQUIP "
                       "INNER JOIN SPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                       "INNER JOIN SpirSpare ON SpirSpare.SPIRID = SPIREQUIP.SPIRID "
                       "AND SpirSpare.SparePartID = SPARESPIREQUIP.SparePartID "
                       "WHERE SPARESPIREQUIP.SPARESPIREQUIPID = ?"),
        {lineId});
    if (spirSpare.eof())
        throw db::Error(3021, QStringLiteral("No current record."));
    const db::Recordset suppl = database()->openRecordset(
        QStringLiteral("SELECT * FROM SpareSuppl WHERE SpareSupplID = ?"), {spirSpare.field(0)});
    if (!suppl.eof()) {
        const QVariant price = suppl.field("SupplPrice");
        lblSpUnitPrice->setText(IsNull(price) ? QString() : runtime::Format(price, QStringLiteral(".00")));
        lblSPEquipManuPartNo->setText(text(suppl.field("SupplOrderNumb")));
        const db::Recordset company = database()->openRecordset(
            QStringLiteral("SELECT Name FROM COMPANY WHERE COMPANYID = ?"), {suppl.field("CompanyID")});
        if (!company.eof())
            lblSPEquipManuName->setText(text(company.field(0)));
        lblSpDeliveryTime->setText(text(suppl.field("SupplDelivTime")));
        lblDeliveTimeType->setText(text(suppl.field("LeadTimeType")));
        lblCurrency->setText(text(suppl.field("Currency")));
    }

    fraSpir->hide();
    fraEquipment->hide();
    fraSpPart->show();
    setCommandButtons({"cmdAdvice", "cmdEditSparePart", "cmdFind"},
                      {"cmdAddEquipment", "cmdAddSparepart", "cmdEquipDetails", "cmdCodeSpPart", "cmdCreatePartsDesc"});
    if (QPushButton* b = commandButton("cmdCreatePartsDesc"))
        b->setText(QStringLiteral("Create BoM Parts List"));
}

qint32 mdiOverview::spirIdOfKey(const QString& key) const
{
    if (key.startsWith(u'S'))
        return idOf(key);
    // The SPIR above the node whose panel is saved, not above a node selected since.
    ui::TreeNode node = m_treeView->FindNode(key);
    if (!node)
        node = m_treeView->SelectedItem();
    const ui::TreeNode spir = SpirNodeOf(node);
    return spir ? idOf(spir.Key()) : 0;
}

void mdiOverview::SaveOverviewDetails(const QString& requestedKey, bool& ok)
{
    // The panel is written to the record it shows.
    const QString key = m_panelKey.isEmpty() ? requestedKey : m_panelKey;
    if (!CheckOverviewFields(key)) {
        ok = false;
        return;
    }
    if (!database()) {
        ok = false;
        return;
    }
    ui::WaitCursor wait;
    const ProjectFrameInput project{txtProjectName->Text(), txtOperatingCompany->Text()};
    try {
        db::Workspace workspace(database());
        const qint32 spirId = spirIdOfKey(key);
        const qint32 id = idOf(key);
        if (key.contains(u'S')) {
            SpirPanelInput input;
            const int supplier = cmbEquipSupp->ListIndex();
            input.supplierId = supplier < 0 ? 0 : cmbEquipSupp->ItemData(supplier);
            input.focalPoint = cmbFocalPoint->Text();
            input.supplierRef = txtSupplierRef->Text();
            input.description = txtSpirDescription->Text();
            input.remarks = txtRemarks->Text();
            input.purchaseOrder = txtClientPurchaseordernumber->Text();
            input.plant = txtPlant->Text();
            input.plantNo = txtPlantNo->Text();
            SaveSpirPanel(*database(), workspace, spirId, project, input);
            if (ui::TreeNode node = m_treeView->FindNode(key))
                node.setText(txtSupplierRef->Text() + QStringLiteral(" - ") + txtSpirDescription->Text());
        } else if (key.contains(u'E')) {
            EquipmentPanelInput input;
            input.numberOfUnits = txtEquipNumber->Text();
            input.unitRows = grdEquipSerNumbers->Rows() - 1;
            input.model = txtEquipModel->Text();
            input.type = txtEquipType->Text();
            input.documentName = txtDocumentName->Text();
            input.objectType = txtObjectType->Text();
            input.bulk = chkBulkItem->isChecked();
            const int manufacturer = cmbEquipManuf->ListIndex();
            input.manufacturerId = manufacturer < 0 ? 0 : cmbEquipManuf->ItemData(manufacturer);
            input.units = unitGridRows();
            SaveEquipmentPanel(*database(), workspace, spirId, id, project, input);
            if (ui::TreeNode node = m_treeView->FindNode(key))
                node.setText(txtEquipModel->Text() + QStringLiteral(" - ") + txtEquipType->Text());
        } else if (key.contains(u'A')) {
            SparePartLineInput input;
            input.partsPerUnit = txtSPPartPerUnit->Text();
            input.drawNo = txtSPDrawNo->Text();
            input.posNo = txtSPPosNo->Text();
            input.urlTechSpec = txtURLTechSpec->Text();
            input.urlManufDraw = txtURLManufDraw->Text();
            input.urlTechManual = txtURLTechManual->Text();
            input.materialGroup = cmbMaterialGroup->Text();
            input.manufacturer = lblSPOrgManuName->text();
            SaveSparePartLine(*database(), workspace, spirId, id, project, input);
        } else if (spirId != 0) {
            SaveProjectFrame(*database(), workspace, spirId, project);
        }
    } catch (const db::Error&) {
        wait.normal();
        ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
        ok = false;
    } catch (const runtime::Error&) {
        wait.normal();
        ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
        ok = false;
    }
}

QList<UnitGridRow> mdiOverview::unitGridRows() const
{
    QList<UnitGridRow> rows;
    for (int row = 1; row < grdEquipSerNumbers->Rows(); ++row)
        rows.append({grdEquipSerNumbers->TextMatrix(row, 0), grdEquipSerNumbers->TextMatrix(row, 1),
                     grdEquipSerNumbers->TextMatrix(row, 2), grdEquipSerNumbers->TextMatrix(row, 3)});
    return rows;
}

void mdiOverview::fillCompanyCombos()
{
    // Both lists hold every company and show the first one.
    db::Recordset companies = database()->openRecordset(QStringLiteral("SELECT COMPANYID, NAME FROM COMPANY"));
    if (companies.eof())
        return;
    qint32 first = 0;
    FillCombo(cmbEquipSupp, companies, first, false, QString());
    companies.moveFirst();
    FillCombo(cmbEquipManuf, companies, first, false, QString());
}

void mdiOverview::initcombos()
{
    if (!database()) {
        bDirty = false;
        return;
    }
    cmbEquipManuf->Clear();
    cmbEquipSupp->Clear();
    cmbFocalPoint->Clear();
    fillCompanyCombos();

    cmbSparePartIndicator->Clear();
    db::Recordset indicators =
        database()->openRecordset(QStringLiteral("SELECT [Index], [Description] FROM TypeIndicator ORDER BY [Index]"));
    for (; !indicators.eof(); indicators.moveNext())
        cmbSparePartIndicator->AddItem(text(indicators.field(0)) + QStringLiteral(" - ") + text(indicators.field(1)));

    const db::Recordset defaults = database()->openRecordset(QStringLiteral("SELECT ArticleMask FROM DEFAULTS"));
    if (!defaults.eof()) {
        const QString mask = text(defaults.field(0));
        if (!mask.isEmpty()) {
            mskSpArticleNo->setMask(mask);
            mskSpArticleNo->setMaxLength(mask.size());
        }
    }
    bDirty = false;
}

void mdiOverview::refillComboBoxes()
{
    struct Remembered {
        qint32 id = 0;
        QString text;
        int index = -1;
        int count = 0;
    };
    auto remember = [](const ui::ComboBox* combo) {
        Remembered r;
        r.index = combo->ListIndex();
        r.id = r.index >= 0 ? combo->ItemData(r.index) : 0;
        r.text = combo->Text();
        r.count = combo->ListCount();
        return r;
    };
    const Remembered supplier = remember(cmbEquipSupp);
    const Remembered manufacturer = remember(cmbEquipManuf);

    cmbEquipManuf->Clear();
    cmbEquipSupp->Clear();
    cmbFocalPoint->Clear();
    fillCompanyCombos();

    // A company is found again by its id only; one that is gone leaves nothing selected.
    auto reselect = [this](ui::ComboBox* combo, const Remembered& r, const QString& message) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == r.id) {
                combo->setListIndex(i);
                return;
            }
        combo->setListIndex(-1);
        if (r.index >= 0) {
            ui::MsgBox(message + r.text + QStringLiteral(" not found.. please reselect"), ui::vbExclamation);
            bDirty = true;
        }
    };
    reselect(cmbEquipSupp, supplier, QStringLiteral("Previous supplier "));
    reselect(cmbEquipManuf, manufacturer, QStringLiteral("Previous manufacturor "));
}

} // namespace quorvel
