// The project frame and the SPIR panel of the overview.
#include "overview/OverviewSpirPanel.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "overview/OverviewFieldChecks.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "tables/Tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>

namespace quorvel {

namespace {

// Field length limit of the two contact combos: a key that goes down on a full text is refused, except
// the keys that delete or move (so a full text can still be shortened).
void limitLength(ui::ComboBox* combo, int& keyCode, int limit)
{
    static const QList<int> editing = {8, 9, 16, 17, 18, 35, 36, 37, 38, 39, 40, 46};
    // With a limit of 20, a text of 19 still accepts a key and grows to 20; the next key that is
    // not in the list is refused.
    if (combo->Text().size() < limit || editing.contains(keyCode))
        return;
    // A code of 0 cancels the key before it reaches the text. The cut matters when the text is
    // already over the limit, for instance because it was set by code: 25 characters become the
    // first 20. The caret is then put at the end of what remains.
    keyCode = 0;
    ui::Beep();
    combo->setText(combo->Text().left(limit));
    combo->setSelStart(limit);
}

// The purchase order takes no character that a file name cannot hold.
void refuseFileNameCharacters(ui::TextBox* box)
{
    // Tests each typed character as if it were a whole file name. Codes under 32 are let through
    // first, so that Backspace (8) and other control keys keep working. Text that gets into the
    // box without key presses does not pass here; for the client's purchase order collectFaults
    // checks the complete text.
    QObject::connect(box, &ui::TextBox::KeyPress, box, [](int& keyAscii) {
        if (keyAscii >= 32 && !IsValidFileName(QString(QChar(keyAscii)), 0))
            keyAscii = 0;
    });
}

} // namespace

// Builds a single row with project name and company. Each value has a text box and a label in the
// same grid cell, so just one of the two may be visible at a time; the labels start hidden, which
// leaves the text boxes showing. Code that shows a label has to hide its box.
OverviewProjectFrame::OverviewProjectFrame(OverviewPanelHost& host, QWidget* parent)
    : OverviewPanel(host, parent, "fraProject")
{
    auto* grid = ui::FormGrid(this).layout();
    grid->setContentsMargins(8, 2, 8, 2);
    txtProjectName = ui::textBox(this, "txtProjectName", 24);
    txtOperatingCompany = ui::textBox(this, "txtOperatingCompany", 20);
    lblProjectName = ui::named<QLabel>(this, "lblProjectName");
    lblOperatingCompany = ui::named<QLabel>(this, "lblOperatingCompany");
    Label1 = ui::label(this, "Label1", QStringLiteral("Project name:"), txtProjectName);
    Label2 = ui::label(this, "Label2", QStringLiteral("Company:"), txtOperatingCompany);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtProjectName, 0, 1);
    grid->addWidget(lblProjectName, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(txtOperatingCompany, 0, 3);
    grid->addWidget(lblOperatingCompany, 0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    ui::showLongestValues({txtProjectName, txtOperatingCompany});
    lblProjectName->hide();
    lblOperatingCompany->hide();
    for (ui::TextBox* box : {txtProjectName, txtOperatingCompany}) {
        editedOnChange(box);
        cleanOnLeave(box);
    }
}

// The frame is filled by the SPIR's id, not by a project id: the lookup goes from the SPIR to the
// texts of its project.
void OverviewProjectFrame::showRecord(qint32 spirId)
{
    if (const std::optional<ProjectFrameInput> shown = ProjectTextsOfSpir(database(), spirId)) {
        txtProjectName->setText(shown->projectName);
        txtOperatingCompany->setText(shown->operatingCompany);
    }
}

ProjectFrameInput OverviewProjectFrame::input() const
{
    // The values are matched by position, project name first and company second. Swapping them, or
    // the members of the struct, would still compile and exchange the two texts.
    return {txtProjectName->Text(), txtOperatingCompany->Text()};
}

// Keeps a reference to the project frame, because collectFaults checks that frame's boxes together
// with its own; the frame must therefore live as long as the panel is used. connectEvents comes
// last since it also connects the controls that buildAdvisor makes.
OverviewSpirPanel::OverviewSpirPanel(OverviewPanelHost& host, QWidget* parent, OverviewProjectFrame& project)
    : OverviewPanel(host, parent, "fraSpir"), m_project(project)
{
    setTitle(QStringLiteral("SPIR"));
    buildFrame();
    buildAdvisor();
    connectEvents();
}

void OverviewSpirPanel::buildFrame()
{
    auto* grid = ui::FormGrid(this).layout();
    txtSupplierRef = ui::textBox(this, "txtSupplierRef", 10);
    txtSpirDescription = ui::textBox(this, "txtSpirDescription", 18);
    cmbEquipSupp = ui::comboBox(this, "cmbEquipSupp", ui::ComboBox::DropdownList);
    cmbFocalPoint = ui::comboBox(this, "cmbFocalPoint", ui::ComboBox::Dropdown);
    // The contact person follows the supplier; it is not typed into a free list.
    cmbFocalPoint->setEnabled(true);
    cmbFocalPoint->setLocked(true);
    // The button colour shows the user that the locked box is not meant for typing, though it
    // stays enabled.
    cmbFocalPoint->setBackColor(QApplication::palette().color(QPalette::Button));
    txtClientPurchaseordernumber = ui::textBox(this, "txtClientPurchaseordernumber", 18);
    txtPlant = ui::textBox(this, "txtPlant", 15);
    txtPlantNo = ui::textBox(this, "txtPlantNo", 10);
    txtRemarks = ui::textBox(this, "txtRemarks", 132);
    lblLastRevision = shownValue(this, "lblLastRevision");
    txtLastRevision = ui::textBox(this, "txtLastRevision", 4);
    txtLastRevision->setEnabled(false);
    txtLastRevision->hide();
    vscrRevision = ui::named<QScrollBar>(this, "vscrRevision", Qt::Vertical);
    // The scroll bar counts in hundredths, so 0 to 9999 stands for revisions 0.00 to 99.99;
    // connectEvents does the division.
    vscrRevision->setRange(0, 9999);
    vscrRevision->hide();
    lblRevisionDate = shownValue(this, "lblRevisionDate");
    cmdSuppInfo = ui::dotsButton(this, "cmdSuppInfo");
    cmdSpirHistory = ui::button(this, "cmdSpirHistory", QStringLiteral("Pro&ject info"));
    chkProgressExport = ui::checkBox(this, "chkProgressExport", QStringLiteral("Export progress control"));
    chkProgressExport->hide();
    // Has to run before the rows are filled, as the last of them places fraGridEntrySimulation.
    buildEntrySimulation();

    // One counter numbers all rows, and the lambda advances it through its reference capture. Rows
    // put together by hand must advance it themselves, exactly once and only with their last
    // widget, or the next row lands on top of them. The default span of 3 lets a control fill
    // columns 1 to 3.
    int row = 0;
    auto line = [&](const QString& text, QWidget* control, int span = 3) {
        grid->addWidget(ui::caption(this, text, control), row, 0);
        grid->addWidget(control, row, 1, 1, span);
        ++row;
    };
    line(QStringLiteral("S&uppl SPIR ref.:"), txtSupplierRef);
    line(QStringLiteral("SPIR de&scription:"), txtSpirDescription);
    grid->addWidget(ui::caption(this, QStringLiteral("Equip&ment supplier:"), cmbEquipSupp), row, 0);
    grid->addLayout(ui::beside(cmbEquipSupp, cmdSuppInfo), row++, 1, 1, 3);
    line(QStringLiteral("&Contact person (suppl):"), cmbFocalPoint);
    line(QStringLiteral("Client Eqpt. Purch. Order:"), txtClientPurchaseordernumber);
    grid->addWidget(ui::caption(this, QStringLiteral("P&lant:"), txtPlant), row, 0);
    grid->addWidget(txtPlant, row, 1);
    grid->addWidget(ui::caption(this, QStringLiteral("Plant n&o.:"), txtPlantNo), row, 2);
    grid->addWidget(txtPlantNo, row, 3);
    ++row;
    line(QStringLiteral("&Remarks:"), txtRemarks);
    grid->addWidget(ui::caption(this, QStringLiteral("Revision:")), row, 0);
    grid->addWidget(lblLastRevision, row, 1);
    // Shares its cell with lblLastRevision. The text box is hidden at the start, so the label is
    // what shows; the two are not meant to be visible together.
    grid->addWidget(txtLastRevision, row, 1);
    grid->addWidget(ui::caption(this, QStringLiteral("Submit date:")), row, 2);
    grid->addWidget(lblRevisionDate, row, 3);
    ++row;
    grid->addWidget(chkProgressExport, row, 1, 1, 2);
    grid->addWidget(cmdSpirHistory, row++, 3, Qt::AlignRight);
    grid->addWidget(fraGridEntrySimulation, row++, 0, 1, 4);
    // The counter has reached 10 here, one past the last row in use, so this empty row takes the
    // spare height and the fields stay at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    ui::showLongestValues({txtSupplierRef, txtSpirDescription, txtClientPurchaseordernumber, txtPlant, txtPlantNo});
}

// The advisor's fields of the SPIR (not shown to the supplier).
void OverviewSpirPanel::buildAdvisor()
{
    // Hidden from the start, but its controls are created in every case because connectEvents
    // connects them without a null check.
    fraSPIRAdvisor2 = ui::frame(this, "fraSPIRAdvisor2");
    fraSPIRAdvisor2->hide();
    auto* advisor = ui::FormGrid(fraSPIRAdvisor2).layout();
    txtSpirNo = ui::textBox(fraSPIRAdvisor2, "txtSpirNo", 18);
    txtPurchaseOrder = ui::textBox(fraSPIRAdvisor2, "txtPurchaseOrder", 18);
    cmbSpirSpPartAdvisor = ui::comboBox(fraSPIRAdvisor2, "cmbSpirSpPartAdvisor", ui::ComboBox::Dropdown);
    advisor->addWidget(ui::caption(fraSPIRAdvisor2, QStringLiteral("SPIR no.:"), txtSpirNo), 0, 0);
    advisor->addWidget(txtSpirNo, 0, 1);
    advisor->addWidget(ui::caption(fraSPIRAdvisor2, QStringLiteral("Purchase order:"), txtPurchaseOrder), 1, 0);
    advisor->addWidget(txtPurchaseOrder, 1, 1);
    advisor->addWidget(ui::caption(fraSPIRAdvisor2, QStringLiteral("Advisor:"), cmbSpirSpPartAdvisor), 2, 0);
    advisor->addWidget(cmbSpirSpPartAdvisor, 2, 1);
}

void OverviewSpirPanel::connectEvents()
{
    for (ui::TextBox* box :
         {txtSupplierRef, txtSpirDescription, txtRemarks, txtPlant, txtPlantNo, txtSpirNo, txtPurchaseOrder}) {
        editedOnChange(box);
        cleanOnLeave(box);
    }
    for (ui::TextBox* box : {txtClientPurchaseordernumber, txtLastRevision})
        editedOnChange(box);
    refuseFileNameCharacters(txtClientPurchaseordernumber);
    refuseFileNameCharacters(txtPurchaseOrder);

    // Supplier: the stored contact of the SPIR when the text changes, the company's contact on a pick.
    connect(cmbEquipSupp, &ui::ComboBox::Change, this, [this] {
        ReportErrors([&] {
            markEdited();
            const OverviewKey key = m_host.selectedKey();
            // The panel is marked as edited before this test, so a change counts even when there
            // is no database or selection to look a contact up with. The key's id is used as a
            // SPIR id, which fits as long as the selected node is the SPIR.
            if (!cdata().dbCurrent || !key)
                return;
            if (const std::optional<QString> contact = SpirFocalPoint(database(), key.id()))
                cmbFocalPoint->setText(*contact);
        });
    });
    connect(cmbEquipSupp, &ui::ComboBox::Click, this, [this] {
        ReportErrors([&] {
            markEdited();
            const int index = cmbEquipSupp->ListIndex();
            // An index below 0 means that no entry is picked, and ItemData has nothing to give for
            // it. For a picked entry ItemData holds the company's id, which is what the contact
            // lookup needs.
            if (!cdata().dbCurrent || index < 0)
                return;
            if (const std::optional<QString> contact = CompanyFocalPoint(database(), cmbEquipSupp->ItemData(index)))
                cmbFocalPoint->setText(*contact);
        });
    });
    // These two combos can hold typed text as well as a picked entry, so both kinds of event have
    // to mark the panel as edited.
    for (ui::ComboBox* combo : {cmbFocalPoint, cmbSpirSpPartAdvisor}) {
        editedOnChange(combo);
        editedOnPick(combo);
        cleanOnLeave(combo);
    }
    // The 20 must stay equal to the length that collectFaults accepts for the focal point.
    connect(cmbFocalPoint, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbFocalPoint, keyCode, 20); });
    connect(cmbSpirSpPartAdvisor, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { limitLength(cmbSpirSpPartAdvisor, keyCode, 18); });

    connect(vscrRevision, &QScrollBar::valueChanged, this, [this](int value) {
        // Dividing by 100.0 keeps the fraction: 125 gives 1.25, where a whole-number division
        // would give 1. The text goes to txtLastRevision; lblLastRevision keeps the stored
        // revision.
        txtLastRevision->setText(runtime::Format(value / 100.0, QStringLiteral("##0.00")));
        markEdited();
    });
    connect(chkProgressExport, &QCheckBox::stateChanged, this, [this] { markEdited(); });
}

void OverviewSpirPanel::showRecord(qint32 spirId)
{
    const db::Recordset spir = SpirRecord(database(), spirId);
    if (spir.eof())
        return;
    // The supplier is selected before the contact is written. Selecting can set off the supplier's
    // handlers, which put a contact of their own into cmbFocalPoint; written afterwards, the
    // stored contact is the one that stays.
    selectCompany(cmbEquipSupp, spir.field("EquipmSuppl"));
    cmbFocalPoint->setText(NullToString(spir.field("FocalPointSuppl")));
    txtSupplierRef->setText(NullToString(spir.field("SupplRef")));
    txtSpirDescription->setText(NullToString(spir.field("SPIRDescrip")));
    const QVariant submitted = spir.field("SubmitDateSuppl");
    // The brackets are needed because + binds tighter than the ?: choice. A SPIR that was not
    // submitted has a Null date, which must not reach Format and leaves just the leading blank.
    lblRevisionDate->setText(QLatin1Char(' ') + (IsNull(submitted)
                                                     ? QString()
                                                     : runtime::Format(submitted, QStringLiteral("Short Date"))));
    txtRemarks->setText(NullToString(spir.field("Remarks")));
    // Plant and plant number come from a lookup of their own, not from the SPIR record read above.
    if (const std::optional<SpirPlantTexts> plant = SpirPlant(database(), spirId)) {
        txtPlant->setText(plant->plant);
        txtPlantNo->setText(plant->plantNo);
    }
    lblLastRevision->setText(NullToString(spir.field("LastRevision")));
    txtClientPurchaseordernumber->setText(NullToString(spir.field("PurchaseOrder")));
}

// Collects what the supplier can enter in this panel. The revision, the submit date and the
// advisor's fields are not part of it, and the project texts come from the project frame's own
// input().
SpirPanelInput OverviewSpirPanel::input() const
{
    SpirPanelInput input;
    const int supplier = cmbEquipSupp->ListIndex();
    // With nothing selected the index is negative and must not go to ItemData; the supplier id is
    // then 0.
    input.supplierId = supplier < 0 ? 0 : cmbEquipSupp->ItemData(supplier);
    input.focalPoint = cmbFocalPoint->Text();
    input.supplierRef = txtSupplierRef->Text();
    input.description = txtSpirDescription->Text();
    input.remarks = txtRemarks->Text();
    input.purchaseOrder = txtClientPurchaseordernumber->Text();
    input.plant = txtPlant->Text();
    input.plantNo = txtPlantNo->Text();
    return input;
}

// Names the faulty fields in the list and returns true in either case, so the list is what tells
// whether something is wrong. It covers the project frame's two boxes too, which makes the
// project's name and company required along with the SPIR's own fields.
bool OverviewSpirPanel::collectFaults(qint32, QString& faults)
{
    if (txtSupplierRef->Text().isEmpty())
        fault(faults, txtSupplierRef, QStringLiteral("Supplier ref.\n"));
    // Empty and too long exclude each other, so the contact is named at most once: 20 characters
    // pass, 21 do not. The length is tested again here because a contact put in from the database
    // does not go through the KeyDown limit.
    if (cmbFocalPoint->Text().isEmpty())
        fault(faults, cmbFocalPoint, QStringLiteral("Focal point name\n"));
    else if (cmbFocalPoint->Text().size() > 20)
        fault(faults, cmbFocalPoint, QStringLiteral("Focal point name (too long)\n"));
    if (cmbEquipSupp->Text().isEmpty())
        fault(faults, cmbEquipSupp, QStringLiteral("Equipment supplier\n"));
    if (txtSpirDescription->Text().isEmpty())
        fault(faults, txtSpirDescription, QStringLiteral("SPIR description\n"));
    if (m_project.txtOperatingCompany->Text().isEmpty())
        fault(faults, m_project.txtOperatingCompany, QStringLiteral("Company\n"));
    if (m_project.txtProjectName->Text().isEmpty())
        fault(faults, m_project.txtProjectName, QStringLiteral("Projectname\n"));
    // The check returns the text for the list itself, and an empty string when the number is
    // acceptable, so different faults can be worded differently.
    const QString poFault = PurchaseOrderFault(txtClientPurchaseordernumber->Text());
    if (!poFault.isEmpty())
        fault(faults, txtClientPurchaseordernumber, poFault);
    return true;
}

} // namespace quorvel
