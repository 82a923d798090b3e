/*
 * Runs one window in three modes. The constructor builds the controls, and the first show runs
 * Form_Load, which lays the window out by FormMode and fills the lists, so the mode must be set
 * before showing. In the order and stock modes, choosing a SPIR loads its stored form into the
 * boxes; OK saves them, closes the window, prints the sheet and, unless it is a preview, marks the
 * lines ordered. In the generic mode OK hands the date and the requisitioner to the open
 * requisition window and has that print. The database and the project come from cdata().
 */
#include "advice/mdiStockProposal.h"

#include "advice/StockProposalStore.h"
#include "advice/mdiRequisition.h"
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "reports/Reports.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// One text serves as the object name, as the name to find an open window by and as the name to
// create one under.
const QString kFormName = QStringLiteral("mdiStockProposal");

// The database errors of the save and of the marking get this message; the step ends there.
bool ReportUpdateErrors(const std::function<void()>& step)
{
    // The handler ignores the error's number and text. It resets the pointer first, so that no
    // hourglass shows over the message box.
    return ReportErrorsWith(
        [](int, const QString&) {
            ui::setMousePointer(ui::MousePointer::Default);
            ui::MsgBox(QStringLiteral("An error ocurred in module mdiStockProposal while updating the database, "
                                      "please try again"),
                       ui::vbOKOnly | ui::vbInformation);
        },
        step);
}

// Appends without clearing, so a second call on the same list would double its entries. NewIndex
// is read right after AddItem to tie the id to the entry just added.
void fill(ui::ComboBox* list, const QList<ChoiceItem>& items)
{
    for (const ChoiceItem& item : items) {
        list->AddItem(item.text);
        list->setItemData(list->NewIndex(), item.id);
    }
}

// Selects the entry whose item data is the id; none matching leaves the selection as it is.
void selectById(ui::ComboBox* list, const QVariant& id)
{
    // toInt() turns a null or non-numeric id into 0, which would match an entry with item data 0;
    // callers therefore test for an empty value first. The loop runs on after a match, so of two
    // equal ids the later one stays selected.
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->ItemData(i) == id.toInt())
            list->setListIndex(i);
}

// Without a selection the result is an invalid QVariant, and the item data is not asked for index
// -1.
QVariant selectedId(const ui::ComboBox* list)
{
    return list->ListIndex() < 0 ? QVariant() : QVariant(list->ItemData(list->ListIndex()));
}

} // namespace

mdiStockProposal::mdiStockProposal(QWidget* parent) : QWidget(parent)
{
    setObjectName(kFormName);
    cmbSPIR = ui::comboBox(this, "cmbSPIR", ui::ComboBox::DropdownList);
    txtProposNo = ui::textBox(this, "txtProposNo");
    txtCompany = ui::textBox(this, "txtCompany");
    txtStatus = ui::textBox(this, "txtStatus");
    txtDateReq = ui::textBox(this, "txtDateReq");
    txtDrawNo = ui::textBox(this, "txtDrawNo");
    txtRequisitionNo = ui::textBox(this, "txtRequisitionNo");
    txtTypeSize = ui::textBox(this, "txtTypeSize");
    txtdeptRegNo = ui::textBox(this, "txtdeptRegNo");
    txtTagNo = ui::textBox(this, "txtTagNo");
    txtSerialNo = ui::textBox(this, "txtSerialNo");
    cmbRequisitioner = ui::comboBox(this, "cmbRequisitioner", ui::ComboBox::DropdownList);
    cmbOriginator = ui::comboBox(this, "cmbOriginator", ui::ComboBox::DropdownList);
    chkPreview = ui::checkBox(this, "chkPreview",
                              QStringLiteral("&Preview (items symbols will not change from blue to yellow)"));
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    frmNormalReport = ui::frame(this, "frmNormalReport");
    txtStoreNo = ui::textBox(frmNormalReport, "txtStoreNo");
    txtReason = ui::textBox(frmNormalReport, "txtReason");
    cmbApproved = ui::comboBox(frmNormalReport, "cmbApproved", ui::ComboBox::DropdownList);
    cmbStandardizer = ui::comboBox(frmNormalReport, "cmbStandardizer", ui::ComboBox::DropdownList);
    cmbBuyer = ui::comboBox(frmNormalReport, "cmbBuyer", ui::ComboBox::DropdownList);
    // These three lie outside frmNormalReport, so hiding the frame does not hide them; the list of
    // never shown fields below does.
    txtUnitsInstalled = ui::textBox(this, "txtUnitsInstalled");
    txtCode = ui::textBox(this, "txtCode");
    cmbSparesCoord = ui::comboBox(this, "cmbSparesCoord", ui::ComboBox::DropdownList);

    ui::FormGrid normal(frmNormalReport);
    normal.addRow(QStringLiteral("Store num&ber:"), txtStoreNo);
    normal.addRow(QStringLiteral("Reason &for proposal:"), txtReason);
    normal.addRow(QStringLiteral("Appro&ved by:"), cmbApproved);
    normal.addRow(QStringLiteral("Standardizer:"), cmbStandardizer);
    normal.addRow(QStringLiteral("Buyer:"), cmbBuyer);

    auto* grid = new QGridLayout(this);
    ui::FormGrid form(grid);
    m_spirLabel = form.addRow(QStringLiteral("&Select SPIR :"), cmbSPIR);
    form.addRow(QStringLiteral("Date requ&ired:"), txtDateReq);
    m_requisitionNoLabel = form.addRow(QStringLiteral("Re&quisition number:"), txtRequisitionNo);
    m_originatorLabel = form.addRow(QStringLiteral("Origi&nator:"), cmbOriginator);
    m_requisitionerLabel = form.addRow(QStringLiteral("Re&quisitioner:"), cmbRequisitioner);
    // The fields the window carries from the load to the save without showing them.
    const std::pair<const char*, QWidget*> hidden[] = {
        {"Proposa&l number:", txtProposNo},   {"Su&pplier:", txtCompany},
        {"Stat&us:", txtStatus},              {"Drawin&g number:", txtDrawNo},
        {"T&ype / size :", txtTypeSize},      {"Depart&ment / reg number:", txtdeptRegNo},
        {"T&AG number:", txtTagNo},           {"Serial &number:", txtSerialNo},
        {"Number of units installe&d:", txtUnitsInstalled},
        {"&Code:", txtCode},                  {"Spares coordinator:", cmbSparesCoord},
    };
    // Each label is collected with its field, so that no caption is left standing without its box.
    for (const auto& [caption, field] : hidden) {
        m_neverShown << form.addRow(QString::fromLatin1(caption), field) << field;
    }
    form.place(form.nextRow(), 0, frmNormalReport, 2);
    form.place(form.nextRow(), 0, chkPreview, 2);
    // Room to spare goes below the controls, which keep their own heights and stay together.
    grid->setRowStretch(form.nextRow(), 1);
    grid->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 2, 4, 1);
    // A child hidden explicitly stays hidden when Qt shows its parent. The fields still hold their
    // values, which printAndMark saves.
    for (QWidget* w : m_neverShown)
        w->hide();

    connect(cmbSPIR, &ui::ComboBox::Click, this, &mdiStockProposal::cmbSPIR_Click);
    connect(cmdOK, &QPushButton::clicked, this, &mdiStockProposal::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiStockProposal::cmdCancel_Click);
    CleanOnLeave({txtReason, txtStoreNo});
}

mdiStockProposal* mdiStockProposal::open(qint32 mode, bool setModeOfOpen)
{
    // With setModeOfOpen false the mode passed in is ignored for an open window. With it true only
    // FormMode changes: Form_Load does not run again, so the lists are not refilled either.
    if (auto* window = qobject_cast<mdiStockProposal*>(ui::findForm(kFormName))) {
        if (setModeOfOpen)
            window->FormMode = mode;
        ui::activateForm(window);
        return window;
    }
    auto* window = ui::formInstance<mdiStockProposal>(kFormName, [] { return new mdiStockProposal; });
    // Has to precede ShowMdiChild, because the first show event runs Form_Load, which reads
    // FormMode.
    window->FormMode = mode;
    ShowMdiChild(window);
    return window;
}

void mdiStockProposal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, but the loading must run once, or
    // the lists would be filled twice. The flag is set before Form_Load, so a show event that
    // arrives during the load does not start another.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

// The boxes that setInputsEnabled switches and cmbSPIR_Click clears. A new box has to be added
// here too, or it would keep the text of the SPIR chosen before.
QList<ui::TextBox*> mdiStockProposal::textBoxes() const
{
    return {txtProposNo, txtCompany, txtStatus, txtDateReq, txtDrawNo, txtRequisitionNo, txtTypeSize, txtdeptRegNo,
            txtTagNo, txtSerialNo, txtStoreNo, txtUnitsInstalled, txtCode, txtReason};
}

// The counterpart of textBoxes() for the person lists; cmbSPIR is not among them, since clearing
// it would lose the choice being loaded.
QList<ui::ComboBox*> mdiStockProposal::personLists() const
{
    return {cmbRequisitioner, cmbOriginator, cmbSparesCoord, cmbApproved, cmbStandardizer, cmbBuyer};
}

void mdiStockProposal::setInputsEnabled(bool enabled)
{
    // cmbSPIR is in neither list, so it stays usable while the rest is disabled, and choosing a
    // SPIR there is what enables the rest.
    for (ui::TextBox* box : textBoxes())
        box->setEnabled(enabled);
    for (ui::ComboBox* list : personLists())
        list->setEnabled(enabled);
    // The preview tick does not depend on a chosen SPIR, so it ignores the argument.
    chkPreview->setEnabled(true);
    cmdOK->setEnabled(enabled);
}

void mdiStockProposal::layOutMode()
{
    const bool generic = FormMode == GenericRequisition;
    setWindowTitle(FormMode == OrderRequisition ? QStringLiteral("Order requisition")
                   : FormMode == StockProposal  ? QStringLiteral("Stock proposal")
                                                : QStringLiteral("Generic requisition"));
    frmNormalReport->setVisible(FormMode == StockProposal);
    for (QWidget* w : {static_cast<QWidget*>(cmbSPIR), static_cast<QWidget*>(m_spirLabel),
                       static_cast<QWidget*>(chkPreview), static_cast<QWidget*>(txtRequisitionNo),
                       static_cast<QWidget*>(m_requisitionNoLabel), static_cast<QWidget*>(cmbOriginator),
                       static_cast<QWidget*>(m_originatorLabel)})
        w->setVisible(!generic);
    cmbRequisitioner->setVisible(generic);
    m_requisitionerLabel->setVisible(generic);
    // One pair of sizes in twips for each mode, in the order of the enum. qBound keeps an
    // unexpected FormMode inside the table: 5 takes the last row and -1 the first.
    const int sizes[3][2] = {{6595, 3460}, {8835, 4280}, {6595, 2930}};
    SizeWindowTwips(this, sizes[qBound(0, FormMode, 2)][0], sizes[qBound(0, FormMode, 2)][1]);
    // The order and stock modes start disabled until cmbSPIR_Click runs. The generic mode shows no
    // SPIR list, so its two inputs and OK are enabled here at once.
    setInputsEnabled(false);
    if (generic) {
        txtDateReq->setEnabled(true);
        cmbRequisitioner->setEnabled(true);
        cmdOK->setEnabled(true);
    }
}

void mdiStockProposal::Form_Load()
{
    ReportErrors([&] {
        db::Database& db = *cdata().dbCurrent;
        chkPreview->setChecked(ProjectPreview(db, cdata().strProjectCode));
        layOutMode();
        // Shows the number of the SPIR selected in the overview before one is chosen here;
        // choosing one clears the box and reads the number again.
        if (OverviewWindow* overview = LoadedOverview()) {
            if (const OverviewKey spir = overview->selectedSpir())
                txtRequisitionNo->setText(NullToString(SpirAdvisorNumber(db, spir.id())));
        }
        FillStockProposalCombos();
    });
}

void mdiStockProposal::FillStockProposalCombos()
{
    db::Database& db = *cdata().dbCurrent;
    fill(cmbSPIR, StockProposalSpirs(db, cdata().strProjectCode));
    const QList<ChoiceItem> persons = StockProposalPersons(db);
    // Only the list that layOutMode shows for this mode gets entries. The persons are read once
    // and shared by the lists filled below.
    fill(FormMode == GenericRequisition ? cmbRequisitioner : cmbOriginator, persons);
    if (FormMode == StockProposal)
        for (ui::ComboBox* list : {cmbSparesCoord, cmbApproved, cmbStandardizer, cmbBuyer})
            fill(list, persons);
}

void mdiStockProposal::cmbSPIR_Click()
{
    if (cmbSPIR->ListIndex() < 0)
        return;
    ReportErrors([&] {
        // Everything is enabled first and the mode's exceptions are taken back after it, so the
        // order of these two steps matters.
        setInputsEnabled(true);
        // In the order mode the stock-proposal fields are disabled here, are not loaded below and
        // are not saved by printAndMark.
        const bool normal = FormMode == StockProposal;
        for (QWidget* w : {static_cast<QWidget*>(txtStoreNo), static_cast<QWidget*>(txtUnitsInstalled),
                           static_cast<QWidget*>(txtCode), static_cast<QWidget*>(cmbSparesCoord),
                           static_cast<QWidget*>(cmbApproved), static_cast<QWidget*>(cmbStandardizer),
                           static_cast<QWidget*>(cmbBuyer)})
            w->setEnabled(normal);
        // Nothing of the SPIR chosen before stays behind.
        for (ui::TextBox* box : textBoxes())
            box->clear();
        for (ui::ComboBox* list : personLists())
            list->setListIndex(-1);

        db::Database& db = *cdata().dbCurrent;
        const qint32 id = cmbSPIR->ItemData(cmbSPIR->ListIndex());
        // The number and the supplier's name are fetched afresh for the SPIR and not taken from
        // the stored form, although printAndMark saves both with it, as EquipmentNo and
        // OPCONUMBER.
        txtRequisitionNo->setText(NullToString(SpirAdvisorNumber(db, id)));
        const QString supplier = SpirSupplierName(db, id);
        if (!supplier.isEmpty())
            txtCompany->setText(supplier);
        const StockProposalForm form = ReadStockProposalForm(db, id);
        // With no stored values the boxes stay cleared, apart from the number and the supplier set
        // above.
        if (form.empty())
            return;
        const auto text = [&](const char* column, ui::TextBox* box) {
            const QString value = NullToString(form.at(QString::fromLatin1(column)));
            if (!value.isEmpty())
                box->setText(value);
        };
        // The value is tested before the search, because selectById would read a null as id 0.
        const auto person = [&](const char* column, ui::ComboBox* list) {
            const QVariant value = form.at(QString::fromLatin1(column));
            if (!NullToString(value).isEmpty())
                selectById(list, value);
        };
        text("ProposalNumber", txtProposNo);
        text("Status", txtStatus);
        text("DateRequired", txtDateReq);
        text("DrawingNumber", txtDrawNo);
        text("TypeSize", txtTypeSize);
        text("TAGNumber", txtTagNo);
        text("SerialNumber", txtSerialNo);
        person("Requisitioner", cmbRequisitioner);
        text("DepartRegNumber", txtdeptRegNo);
        person("Originator", cmbOriginator);
        if (normal) {
            text("ReasonProposal", txtReason);
            text("UnitsInstalled", txtUnitsInstalled);
            text("Code", txtCode);
            text("StoreNumber", txtStoreNo);
            person("SparesCoordinator", cmbSparesCoord);
            person("AppSuppDepartm", cmbApproved);
            person("Standardiser", cmbStandardizer);
            person("Buyer", cmbBuyer);
        }
    });
}

void mdiStockProposal::cmdOK_Click()
{
    if (FormMode == GenericRequisition) {
        ReportErrors([&] {
            ui::setMousePointer(ui::MousePointer::Hourglass);
            // If the requisition window is no longer open nothing is printed, yet this window
            // closes all the same.
            if (auto* requisition = qobject_cast<mdiRequisition*>(ui::findForm(QStringLiteral("mdiRequisition")))) {
                requisition->strDaterequired = txtDateReq->Text();
                // The requisitioner goes over as the text shown in the list, not as the person's
                // id.
                requisition->strRequistioner = cmbRequisitioner->Text();
                requisition->PrintRapport();
            }
            ui::setMousePointer(ui::MousePointer::Default);
            ui::UnloadForm(this);
        });
        return;
    }
    printAndMark();
}

void mdiStockProposal::printAndMark()
{
    if (cmbSPIR->ListIndex() < 0)
        return;
    ui::WaitCursor wait;
    // Preview, id and mode are copied now because the window is unloaded before the sheet is
    // printed; from then on no member or control may be read.
    const bool preview = chkPreview->isChecked();
    const qint32 id = cmbSPIR->ItemData(cmbSPIR->ListIndex());
    const qint32 mode = FormMode;
    db::Database& db = *cdata().dbCurrent;
    if (!ReportErrors([&] {
            if (preview) {
                // The note waits for the user, so the normal pointer comes back before it opens.
                wait.normal();
                ui::MsgBox(QStringLiteral("Note: Printed items via the preview option will not turn yellow."),
                           ui::vbOKOnly | ui::vbExclamation);
            }
            // The choice is kept for the project, and Form_Load sets the tick from it the next
            // time. If this fails, nothing is saved or printed.
            SaveProjectPreview(db, cdata().strProjectCode, preview);
        }))
        return;

    StockProposalForm values;
    const std::pair<const char*, ui::TextBox*> texts[] = {
        {"ProposalNumber", txtProposNo}, {"OPCONUMBER", txtCompany},   {"Status", txtStatus},
        {"DateRequired", txtDateReq},    {"DrawingNumber", txtDrawNo}, {"EquipmentNo", txtRequisitionNo},
        {"TypeSize", txtTypeSize},       {"DepartRegNumber", txtdeptRegNo}, {"TAGNumber", txtTagNo},
        {"SerialNumber", txtSerialNo}};
    for (const auto& [column, box] : texts)
        values[QString::fromLatin1(column)] = box->Text();
    std::vector<std::pair<const char*, ui::ComboBox*>> persons = {{"Requisitioner", cmbRequisitioner},
                                                                  {"Originator", cmbOriginator}};
    if (mode == StockProposal) {
        values[QStringLiteral("StoreNumber")] = txtStoreNo->Text();
        values[QStringLiteral("UnitsInstalled")] = txtUnitsInstalled->Text();
        values[QStringLiteral("Code")] = txtCode->Text();
        values[QStringLiteral("ReasonProposal")] = txtReason->Text();
        persons.insert(persons.end(), {{"SparesCoordinator", cmbSparesCoord},
                                       {"AppSuppDepartm", cmbApproved},
                                       {"Standardiser", cmbStandardizer},
                                       {"Buyer", cmbBuyer}});
    }
    // A list without a selection adds no entry to the values, so the save is given no column for
    // that person.
    for (const auto& [column, list] : persons)
        if (list->ListIndex() >= 0)
            values[QString::fromLatin1(column)] = selectedId(list);
    // Saving comes before unloading: when it fails, the window stays open with what the user
    // typed.
    if (!ReportUpdateErrors([&] { SaveStockProposalForm(db, *cdata().wspCurrent, id, values); }))
        return;

    ui::UnloadForm(this);
    // Modes other than the order requisition print the stock proposal; the generic mode never gets
    // here, as cmdOK_Click returns before the call.
    const bool printed = mode == OrderRequisition ? PrintOrderRequisition(id, preview) : PrintStockProposal(id, preview);
    wait.normal();
    // Lines are marked only after a real print. A preview, or a sheet that was not printed, leaves
    // them as they were.
    if (preview || !printed)
        return;
    if (!ReportUpdateErrors([&] { MarkSpirLinesOrdered(db, *cdata().wspCurrent, id, runtime::Now().date()); }))
        return;
    // The tree is rebuilt last, when the marking has succeeded, so that it can show the lines' new
    // state.
    if (OverviewWindow* overview = LoadedOverview())
        overview->RefreshTree(true);
}

void mdiStockProposal::cmdCancel_Click()
{
    // Nothing is stored, not even a changed preview tick, because only printAndMark writes.
    ui::UnloadForm(this);
}

void RunStockProposalReport(const QString& mode)
{
    ReportErrors([&] {
        OverviewWindow* overview = LoadedOverview();
        // The window is not opened when the overview is closed or its tree is empty; both cases
        // get the same message.
        if (!overview || overview->SpirTreeView()->Count() == 0) {
            ui::MsgBox(QStringLiteral("No SPIR's in the database."), ui::vbOKOnly | ui::vbInformation);
            return;
        }
        // Tested before open(), which does not tell its caller whether the window is new. An open
        // window keeps the SPIR and the mode it has; the 0 is ignored because the second argument
        // is false.
        if (ui::findForm(kFormName)) {
            mdiStockProposal::open(0, false);
            return;
        }
        // The comparison is case-sensitive: "simple" would open the stock proposal.
        mdiStockProposal* window = mdiStockProposal::open(
            mode == QStringLiteral("Simple") ? mdiStockProposal::OrderRequisition : mdiStockProposal::StockProposal,
            false);
        // Has to follow open(), since cmbSPIR gets its entries when the window is first shown.
        if (const OverviewKey spir = overview->selectedSpir())
            selectById(window->cmbSPIR, spir.id());
    });
}

} // namespace quorvel
