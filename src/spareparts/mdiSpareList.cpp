/*
 * Searches spare parts and, in the same window, collects what is needed to attach the chosen one
 * to an equipment. The window holds two pages, the list and the entry frame, and showEntry
 * switches between them. cmdOK_Click checks the selected row, remembers its ids and opens the
 * entry frame; cmdAddToEquip_Click validates the boxes, writes the line, updates the overview tree
 * and returns to the list. parentpart carries the equipment's id and must be set before
 * cmdOK_Click, which does nothing without it. The procedure names passed to report are part of the
 * behaviour, because the wording of an error message depends on them.
 */
#include "spareparts/mdiSpareList.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RowCommands.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "spareparts/SparePartStore.h"
#include "spareparts/SparePartsLog.h"
#include "spareparts/mdiSparePart.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace quorvel {

namespace {

// Falls back to a default key when no overview is open, so callers can ask isEquipment() without
// testing for a window first.
OverviewKey SelectedOverviewKey()
{
    OverviewWindow* overview = LoadedOverview();
    return overview ? overview->selectedKey() : OverviewKey();
}

} // namespace

mdiSpareList::mdiSpareList(QWidget* parent) : SpareListWindow(SpareListKind::SpareList, parent)
{
    setObjectName(QStringLiteral("mdiSpareList"));
    setWindowTitle(QStringLiteral("Spare parts"));
    txtArticleNumber = ui::textBox(this, "txtArticleNumber");
    lblArticleNumber = ui::label(this, "lblArticleNumber", QStringLiteral("Article num&ber:"));
    buildFrames({"Ori&ginal part number:", "Equipment Man&ufacturer:", "Use asterisk for total selection"},
                txtArticleNumber, lblArticleNumber);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Add &to equip"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Close"));

    // Qt makes widgets added to a layout children of the layout's widget, so hiding m_listPage
    // hides the search fields and the list in one step.
    m_listPage = new QWidget(this);
    auto* page = new QVBoxLayout(m_listPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Frame1);
    page->addWidget(Frame2, 1);
    page->addLayout(bottomRow());
    // This has to run before the layout below is filled, since it creates fraOtherInfo. Both pages
    // have stretch 1 there, so whichever is visible takes the whole window.
    buildEntryFrame();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listPage, 1);
    layout->addWidget(fraOtherInfo, 1);
    resize(ui::twipsToPixels(11915), ui::twipsToPixels(6350));
}

void mdiSpareList::buildEntryFrame()
{
    fraOtherInfo = ui::frame(this, "fraOtherInfo");
    txtSPPartPerUnit = ui::textBox(fraOtherInfo, "txtSPPartPerUnit", 5);
    txtSPDrawNo = ui::textBox(fraOtherInfo, "txtSPDrawNo", 30);
    txtSPPosNo = ui::textBox(fraOtherInfo, "txtSPPosNo", 7);
    fraURL = ui::frame(fraOtherInfo, "fraURL", QStringLiteral("Webaddresses (URL) :"));
    txtURLTechManual = ui::textBox(fraURL, "txtURLTechManual", 255);
    txtURLManufDraw = ui::textBox(fraURL, "txtURLManufDraw", 255);
    txtURLTechSpec = ui::textBox(fraURL, "txtURLTechSpec", 255);
    cmdAddToEquip = ui::button(fraOtherInfo, "cmdAddToEquip", QStringLiteral("OK"));
    cmdCancelOther = ui::button(fraOtherInfo, "cmdCancelOther", QStringLiteral("Cancel"));
    for (ui::TextBox* box : {txtURLTechManual, txtURLManufDraw, txtURLTechSpec})
        box->setToolTip(QStringLiteral("Fill in URL starting with http://"));

    ui::FormGrid urls(fraURL);
    urls.addRow(QStringLiteral("Maintenance &manual:"), txtURLTechManual);
    urls.addRow(QStringLiteral("Manufacturer &drawings:"), txtURLManufDraw);
    urls.addRow(QStringLiteral("Parts &list:"), txtURLTechSpec);
    urls.layout()->setColumnStretch(1, 1);
    ui::FormGrid form(fraOtherInfo);
    form.addRow(QStringLiteral("&No of parts per units:"), txtSPPartPerUnit);
    form.addRow(QStringLiteral("Drawin&g number:"), txtSPDrawNo);
    form.addRow(QStringLiteral("&Position number:"), txtSPPosNo);
    form.place(form.nextRow(), 0, fraURL, 3);
    // The buttons stand in column 3 beside the rows of fields. nextRow() serves as their row span,
    // so this line must follow the calls that add those rows.
    form.layout()->addLayout(ui::buttonColumn({cmdAddToEquip, cmdCancelOther}), 0, 3, form.nextRow(), 1);
    form.layout()->setColumnStretch(2, 1);
    // A maximised window keeps the fields together at the top.
    form.layout()->setRowStretch(form.nextRow(), 1);
    fraOtherInfo->hide();

    // Only digits (and control keys) go into the number of parts.
    connect(txtSPPartPerUnit, &ui::TextBox::KeyPress, this, [this](int& key) {
        // The key comes in by reference, and setting it to 0 drops it. A "5" (53) and Backspace
        // (8) pass, while "a" (97) is dropped.
        report("txtSPPartPerUnit_KeyPress", [&] {
            if (key >= 20 && !(key >= '0' && key <= '9'))
                key = 0;
        });
    });
    // Each box is paired with the name its errors are reported under. The ending "LostFocus"
    // matters, because report picks the message form by it.
    const struct {
        ui::TextBox* box;
        const char* procedure;
    } cleaned[] = {{txtSPDrawNo, "txtSpDrawNo_LostFocus"},
                   {txtSPPosNo, "txtSPPosNo_LostFocus"},
                   {txtURLManufDraw, "txtURLManufDraw_LostFocus"},
                   {txtURLTechManual, "txtURLTechManual_LostFocus"},
                   {txtURLTechSpec, "txtURLTechSpec_LostFocus"}};
    for (const auto& c : cleaned) {
        // The entry is captured by value, because the cleaned array is gone once this method
        // returns, while the handler lives on with the window.
        connect(c.box, &ui::TextBox::LostFocus, this, [this, c] {
            report(c.procedure, [&] {
                const QString text = CleanText(c.box->Text());
                // The text is written back only if CleanText altered it, so leaving a box that
                // needs no change does not touch it.
                if (text != c.box->Text())
                    c.box->setText(text);
            });
        });
    }
    connect(cmdAddToEquip, &QPushButton::clicked, this, &mdiSpareList::cmdAddToEquip_Click);
    connect(cmdCancelOther, &QPushButton::clicked, this, &mdiSpareList::cmdCancelOther_Click);
}

bool mdiSpareList::report(const char* procedure, const std::function<void()>& step)
{
    const QString name = QString::fromLatin1(procedure);
    // The name decides the form of the message. Error 13 reads "Error 13 in CheckFields(): ...",
    // "Error 13 txtSPPosNo_LostFocus: ..." or, for other names, "Error 13 Form_Load(): ...".
    return ReportErrorsWith(
        [&](int number, const QString& description) {
            // The export says "Error n : description" like the manage list.
            if (name == QStringLiteral("cmdExport_Click")) {
                ShowErrorMessage(number, description);
                return;
            }
            // The comparison is case-sensitive: cmdOK_Click reports itself as "cmdOk_Click", and
            // with another spelling its message would lose the " in ".
            const QString where = name.startsWith(QStringLiteral("cmdOk_Click")) ||
                                          name.startsWith(QStringLiteral("cmdAddToEquip_Click")) ||
                                          name.startsWith(QStringLiteral("CheckFields"))
                                      ? QStringLiteral(" in ") + name + QStringLiteral("(): ")
                                  : name.endsWith(QStringLiteral("LostFocus"))
                                      ? QStringLiteral(" ") + name + QStringLiteral(": ")
                                      : QStringLiteral(" ") + name + QStringLiteral("(): ");
            ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + where + description, ui::vbCritical);
        },
        step);
}

void mdiSpareList::Form_Load()
{
    report("Form_Load", [&] {
        SizeWindowTwips(this, 11915, 6350);
        InitListView();
        // The drawing number and the addresses start with the texts of the last line, if there is
        // one. The number of parts and the position are not filled in.
        if (const std::optional<LastLineTexts> last = ReadLastLineTexts(*cdata().dbCurrent)) {
            const std::pair<const QVariant&, ui::TextBox*> fields[] = {{last->drawNo, txtSPDrawNo},
                                                                       {last->urlManufDraw, txtURLManufDraw},
                                                                       {last->urlTechManual, txtURLTechManual},
                                                                       {last->urlTechSpec, txtURLTechSpec}};
            for (const auto& [value, box] : fields) {
                // A Null column leaves its box as it is.
                if (!IsNull(value))
                    box->setText(value.toString());
            }
        }
    });
}

void mdiSpareList::InitListView()
{
    report("IniLitView", [&] {
        SpareListView->Clear();
        SpareListView->ClearColumns();
        // The order fixes the column indexes used by addRow and the column constants:
        // SupplierSPIRID is 7, SparepartID 8 and SupplierID 9. The reference stands at index 1
        // here, so the columns after it do not match those of mdiManageSpare.
        const std::pair<const char*, int> columns[] = {{"Part number", 1635},
                                                       {"Suppl. SPIR Ref", 0},
                                                       {"Article number", 0},
                                                       {"Description", 1890},
                                                       {"Original part no", 1649},
                                                       {"Original Manufacturer", 1700},
                                                       {"Equipment Manufacturer", 1709},
                                                       {"SupplierSPIRID", 0},
                                                       {"SparepartID", 0},
                                                       {"SupplierID", 0},
                                                       {"CleanPartNo", 0},
                                                       {"CleanOrgPartNo", 0}};
        for (const auto& [heading, width] : columns)
            SpareListView->AddColumn(QString::fromLatin1(heading), width);
        chkShowSupplRef->setText(QStringLiteral("Show Spare parts including Suppl. Ref"));
        // The constructor needs the article number box and its label for buildFrames, but this
        // window does not show them.
        lblArticleNumber->hide();
        txtArticleNumber->hide();
        if (SpareListView->Count() == 0) {
            m_rowCommands->setEnabled({cmdOK, cmdCopy, cmdEdit, cmdDelete}, false);
            SpareListView->setEnabled(false);
        }
    });
}

void mdiSpareList::Requery(bool showmsg)
{
    ui::WaitCursor wait;
    report("Requery", [&] {
        const SpareSearchCriteria c = criteria();
        sortOnCriteria();
        if (c.isEmpty(kind())) {
            SpareListView->Clear();
            SpareListView->setEnabled(false);
            return;
        }
        // The database is opened before dbCurrent is dereferenced below. If that fails, the search
        // ends here and the old rows stay.
        if (!OpenDB(cdata().strDbName, false))
            return;
        // The check box is read once, so the column width, the search and the row texts all follow
        // the same setting. Column 1 is 1100 wide with references and hidden without them.
        const bool withRef = chkShowSupplRef->isChecked();
        SpareListView->setColWidth(1, withRef ? 1100 : 0);
        db::Database& database = *cdata().dbCurrent;
        const std::vector<SpareListRow> rows = SearchSpareParts(database, kind(), c, withRef);
        SpareListView->setEnabled(!rows.empty());
        SpareListView->Clear();
        for (const SpareListRow& row : rows) {
            // These texts fill columns 1 to 11 in the order of InitListView. The reference is a
            // single space when it was not asked for or the SPIR was not found, which keeps the
            // later texts in their columns.
            addRow(row,
                   {withRef && row.spirFound ? row.spirReference : QStringLiteral(" "), row.articleNumber,
                    row.spareDescr, row.manufactOrderNo, row.manufact, row.companyName,
                    QString::number(row.supplSpirId), QString::number(row.sparePartId),
                    QString::number(row.spareSupplId), CleanKey(row.supplOrderNumb), CleanKey(row.manufactOrderNo)});
        }
        WriteSearchResult(*cdata().wspCurrent, kind(), rows);
        // The message comes after all rows have been added, so nothing is cut off. A result of
        // exactly SpareListLimit rows brings no message.
        if (showmsg && int(rows.size()) > SpareListLimit) {
            wait.normal();
            ui::MsgBox(QStringLiteral("There are more than 600 items found. \nPlease specify your search criterium"),
                       ui::vbInformation);
        }
    });
}

void mdiSpareList::SpareListView_Click()
{
    report("SpareListView_Click", [&] {
        m_rowCommands->setEnabled({cmdDelete, cmdEdit}, true);
        // Adding needs an equipment as its target: either one is selected in the overview or the
        // list was opened for one. Edit, Copy and Delete do not depend on that.
        if (SelectedOverviewKey().isEquipment() || blnOpenViaEquipment)
            m_rowCommands->setEnabled(cmdOK, true);
        m_rowCommands->setEnabled(cmdCopy, true);
    });
}

void mdiSpareList::SpareListView_DblClick()
{
    report("SpareListView_DblClick", [&] {
        // blnOpenViaEquipment does not count here. If the overview's selection is no equipment, a
        // double click does nothing, even when the row click has enabled cmdOK.
        if (SelectedOverviewKey().isEquipment() && cmdOK->isEnabled())
            cmdOK->click();
    });
}

void mdiSpareList::cmdEdit_Click()
{
    report("cmdEdit_Click", [&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        // An open editor is brought forward with its contents kept, whereas mdiManageSpare
        // discards it and opens the selected row.
        if (mdiSparePart* open = LoadedSparePartEditor()) {
            focusEditor(open);
            return;
        }
        // The row is read before the editor opens: without one, nothing is left open.
        const SelectedIds ids = selectedIds();
        editSelected(OpenSparePartEditorWindow(SparePartMode::Edit, QStringLiteral(" - [Edit]")), ids,
                     QStringLiteral("Error importing Spare part"), false);
    });
}

void mdiSpareList::cmdCopy_Click()
{
    report("cmdCopy_Click", [&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        if (mdiSparePart* open = LoadedSparePartEditor()) {
            focusEditor(open);
            return;
        }
        const SelectedIds ids = selectedIds();
        mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New, QStringLiteral(" - [Copy]"));
        // The ids are 0 so that the editor starts on a new record; the loads below only use the
        // ids of the copied row as their source.
        editor->txtSparePartID->setText(QStringLiteral("0"));
        editor->txtSpareSuppl->setText(QStringLiteral("0"));
        LoadSparePartFields(*editor, ids.part.toInt());
        LoadSparePartSupplierRecord(*editor, ids.supplier.toInt());
        // A copy starts without a price.
        editor->txtSPUnitPrice->setText(QString());
        // The flag is cleared after the last field has been set, the emptied price included, so
        // the prepared copy counts as unchanged.
        ClearDirtyFlag(editor);
        SpareListView->setEnabled(false);
    });
}

void mdiSpareList::cmdDelete_Click()
{
    // The call is not wrapped in report. Errors go to the handler given here, which words them
    // like the messages of the other commands.
    deleteSelected(6, true, [](int number, const QString& text) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" cmdDelete_Click(): ") + text,
                   ui::vbCritical);
    });
}

void mdiSpareList::cmdOK_Click()
{
    ui::WaitCursor wait;
    report("cmdOk_Click", [&] {
        // Without an equipment there is nothing to add to.
        if (parentpart.isEmpty())
            return;
        // The check takes the supplier's SPIR id from the row, while the add later works with the
        // supplier id; they come from two different hidden columns.
        const QString refusal =
            AddToEquipmentRefusal(*cdata().dbCurrent, parentpart.toInt(), selectedColumn(SparePartColumn).toInt(),
                                  selectedColumn(SupplierSpirColumn).toInt());
        if (!refusal.isEmpty()) {
            wait.normal();
            ui::MsgBox(refusal, ui::vbInformation);
            return;
        }
        // From here on the add uses these two ids and no longer looks at the list's selection.
        m_entryPartId = selectedColumn(SparePartColumn).toInt();
        m_entrySupplId = selectedColumn(SupplierColumn).toInt();
        showEntry(true);
        // The focus is set after the frame is shown, so typing can start in the first box.
        txtSPPartPerUnit->setFocus();
    });
}

void mdiSpareList::showEntry(bool entry)
{
    m_listPage->setVisible(!entry);
    fraOtherInfo->setVisible(entry);
    setWindowTitle(entry ? QStringLiteral("Add spare part to equipment") : windowTitle());
    if (entry) {
        SizeWindowTwips(this, 8525, 4385);
        // The default and cancel roles move with the page, because the buttons of the other page
        // are hidden.
        m_roles->setDefaultButton(cmdAddToEquip);
        m_roles->setCancelButton(cmdCancelOther);
    } else {
        SizeWindowTwips(this, 11915, 6350);
        m_roles->setDefaultButton(cmdOK);
        m_roles->setCancelButton(cmdCancel);
    }
}

// Gathers the remembered ids and the current texts of the boxes. CheckFields and
// cmdAddToEquip_Click both build their input here, so what is validated and what is written come
// from the same sources. The texts are passed on as typed, without conversion.
AddToEquipmentInput mdiSpareList::entryInput() const
{
    AddToEquipmentInput in;
    in.equipmentId = parentpart.toInt();
    in.sparePartId = m_entryPartId;
    in.spareSupplId = m_entrySupplId;
    in.partsPerUnit = txtSPPartPerUnit->Text();
    in.drawNo = txtSPDrawNo->Text();
    in.posNo = txtSPPosNo->Text();
    in.urlTechSpec = txtURLTechSpec->Text();
    in.urlManufDraw = txtURLManufDraw->Text();
    in.urlTechManual = txtURLTechManual->Text();
    return in;
}

bool mdiSpareList::CheckFields()
{
    // The result turns true only at the end of the step, so a reported problem and an error on the
    // way both give false.
    bool ok = false;
    report("CheckFields", [&] {
        const QStringList problems = AddToEquipmentProblems(entryInput());
        if (fraOtherInfo->isVisible()) {
            // These names must match the texts from AddToEquipmentProblems letter for letter, or
            // the box will not get the focus.
            const std::pair<const char*, ui::TextBox*> boxes[] = {{"Number of parts per unit", txtSPPartPerUnit},
                                                                  {"Draw number", txtSPDrawNo},
                                                                  {"Pos number", txtSPPosNo}};
            // The loop does not stop at the first match, so the last box with a problem keeps the
            // focus: if the number of parts and the position are both wrong, it ends in
            // txtSPPosNo.
            for (const auto& [problem, box] : boxes) {
                if (problems.contains(QString::fromLatin1(problem)))
                    box->setFocus();
            }
        }
        if (!problems.isEmpty()) {
            ui::MsgBox(FieldsRequiredLead + QLatin1Char('\n') + problems.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                       ui::vbInformation);
            return;
        }
        ok = true;
    });
    return ok;
}

void mdiSpareList::cmdAddToEquip_Click()
{
    report("cmdAddToEquip_Click", [&] {
        if (!CheckFields())
            return;
        if (OpenDB(cdata().strDbName, false)) {
            // One copy of the input serves both the write and the display of the new line, so the
            // two use the same equipment and part.
            const AddToEquipmentInput in = entryInput();
            AddToEquipmentResult result = AddToEquipmentResult::SupplierRecordMissing;
            std::optional<db::Error> gone;
            // The write has its own error handler inside the outer report, so that a failed update
            // asks the user to try again instead of showing a number and description.
            const bool written = ReportErrorsWith(
                [&](int number, const QString& description) {
                    // The equipment or its SPIR is not there (another program deleted it): the read of it,
                    // which comes before the add, ends the handler with its error.
                    if (number == db::err::NoCurrentRecord) {
                        gone = db::Error(number, description);
                        return;
                    }
                    ui::MsgBox(QStringLiteral("An error ocurred while updating the database in cmdAddToEquip_Click, "
                                              "please try again"),
                               ui::vbInformation);
                },
                [&] { result = AddPartToEquipment(*cdata().dbCurrent, *cdata().wspCurrent, in); });
            // The error kept by the handler is thrown after ReportErrorsWith has returned. The
            // outer report then shows it under cmdAddToEquip_Click with its number.
            if (gone)
                throw *gone;
            // In both cases the entry frame stays open with its texts. A missing supplier record
            // brings no message at this point.
            if (!written || result == AddToEquipmentResult::SupplierRecordMissing)
                return;
            showAddedLine(in.equipmentId, in.sparePartId);
        }
        // Ready for the next part of the same drawing.
        txtSPPartPerUnit->setText(QString());
        txtSPPosNo->setText(QString());
        // The drawing number and the addresses keep their texts while the frame is hidden, so they
        // are there for the next part.
        showEntry(false);
        if (OverviewWindow* overview = LoadedOverview())
            overview->UpdateSpirIcons(0);
    });
}

void mdiSpareList::showAddedLine(qint32 equipmentId, qint32 sparePartId)
{
    // Without an open overview there is nothing to update; the line has been written by then.
    OverviewWindow* overview = LoadedOverview();
    if (!overview)
        return;
    // What goes wrong in showing the new line leaves what was written, without a message.
    IgnoreErrors(lcSpareParts(), [&] {
        ui::TreeView* tree = overview->SpirTreeView();
        ui::TreeNode selected = overview->selectedNode();
        // Removes the first child until none is left. The selected node itself stays in the tree.
        while (selected && selected.Children() > 0)
            tree->RemoveNode(selected.Child());
        // An equipment for which no SPIR is found gives id 0.
        int spirId = SpirOfEquipment(*cdata().dbCurrent, equipmentId).value_or(0);
        overview->buildOneSpir(spirId, QString());
        const qint32 line = LineOfPartOnEquipment(*cdata().dbCurrent, equipmentId, sparePartId);
        if (ui::TreeNode node = tree->FindNode(QStringLiteral("A%1").arg(line)))
            node.EnsureVisible();
    });
}

void mdiSpareList::cmdCancelOther_Click()
{
    // The boxes are not emptied, so their texts show up again at the next add. The remembered ids
    // need no reset, because cmdOK_Click sets both before it opens the frame.
    report("cmdCancelOther_Click", [&] { showEntry(false); });
}

} // namespace quorvel
