// The overview's command buttons.
#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewSelection.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewStore.h"
#include "overview/OverviewTargets.h"
#include "overview/frmPopUpMenu.h"
#include "overview/mdiProjInfo.h"
#include "platform/db/Error.h"
#include "platform/db/RequireRow.h"
#include "platform/runtime/Error.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "reports/Reports.h"
#include "tables/Tables.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace quorvel {

mdiOverview* LoadedOverviewWindow()
{
    // The cast gives null when no form of that name is loaded or when the form is of another
    // class, so callers must test the result.
    return qobject_cast<mdiOverview*>(ui::findForm(QStringLiteral("mdiOverview")));
}

void mdiOverview::createCommandButtons()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("buttonRow"));
    row->setGeometry(ui::twipsToPixels(5160), ui::twipsToPixels(7440), ui::twipsToPixels(6495), ui::twipsToPixels(435));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    // Takes the member pointer by reference and fills it, so a button must be added before hide,
    // setEnabled or a connection uses it. The order of the calls below is the order from left to
    // right, and the stretch before them pushes the buttons to the right.
    auto add = [&](QPushButton*& b, const char* name, const char* caption) {
        b = ui::button(row, name, QString::fromLatin1(caption));
        layout->addWidget(b);
    };
    add(cmdAddEquipment, "cmdAddEquipment", "Add e&quip");
    add(cmdAddSparepart, "cmdAddSparepart", "Add &sp. part");
    add(cmdAdvice, "cmdAdvice", "Advi&ce");
    add(cmdEditSparePart, "cmdEditSparePart", "&Edit");
    add(cmdCodeSpPart, "cmdCodeSpPart", "C&ode Spares");
    add(cmdCreatePartsDesc, "cmdCreatePartsDesc", "Create BoM Parts List ");
    add(cmdEquipDetails, "cmdEquipDetails", "Add Eqpt details");
    add(cmdMatch, "cmdMatch", "&Match");
    add(cmdCancelPrintDate, "cmdCancelPrintDate", "Cancel yellow symbols");
    add(cmdFind, "cmdFind", "&Find");
    add(cmdOK, "cmdOK", "OK");
    add(cmdCancel, "cmdCancel", "Close");
    for (QPushButton* hidden :
         {cmdMatch, cmdEquipDetails, cmdCancelPrintDate, cmdEditSparePart, cmdAddSparepart, cmdAddEquipment, cmdAdvice})
        hidden->hide();
    cmdOK->setEnabled(false);

    // The lambda drops the checked flag that clicked carries, since the handlers take no argument.
    // With this as the context object, Qt ends the connection when the overview is destroyed.
    auto on = [this](QPushButton* b, void (mdiOverview::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(cmdAddEquipment, &mdiOverview::cmdAddEquipment_Click);
    on(cmdAddSparepart, &mdiOverview::cmdAddSparepart_Click);
    on(cmdAdvice, &mdiOverview::cmdAdvice_Click);
    on(cmdEditSparePart, &mdiOverview::cmdEditSparePart_Click);
    on(cmdCodeSpPart, &mdiOverview::cmdCodeSpPart_Click);
    on(cmdCreatePartsDesc, &mdiOverview::cmdCreatePartsDesc_Click);
    on(cmdEquipDetails, &mdiOverview::cmdEquipDetails_Click);
    on(cmdMatch, &mdiOverview::cmdMatch_Click);
    on(cmdCancelPrintDate, &mdiOverview::cmdCancelPrintDate_Click);
    // The buttons inside the panels.
    on(fraSpir->cmdSpirHistory, &mdiOverview::cmdSpirHistory_Click);
    // These buttons belong to the panels, so the three panel objects must be created before this
    // method runs.
    on(fraSpir->cmdSuppInfo, &mdiOverview::cmdSuppInfo_Click);
    on(fraEquipment->cmdEquipManufInfo, &mdiOverview::cmdEquipManufInfo_Click);
    on(fraSpPart->CmdEquipManuf, &mdiOverview::CmdEquipManuf_Click);
    on(fraSpPart->CmdOrigManuf, &mdiOverview::CmdOrigManuf_Click);
    on(fraSpPart->cmdDrawNo, &mdiOverview::cmdDrawNo_Click);
    on(fraSpir->cmdInsertLine, &mdiOverview::cmdInsertLine_Click);
    on(fraEquipment->cmdObjectType, &mdiOverview::cmdObjectType_Click);
    // The three buttons share one handler, and the index tells it which link to open. It is
    // captured by value because the loop variable is gone when a click arrives.
    for (int index = 0; index < 3; ++index)
        connect(fraSpPart->CmdGo[index], &QPushButton::clicked, this, [this, index] { CmdGo_Click(index); });
    fraEquipment->cmdEquipManufInfo->setToolTip(QStringLiteral("Open the Manufacturer and Supplier screen"));
    fraEquipment->cmdObjectType->setToolTip(QStringLiteral("Open the Manufacturer and Supplier screen"));
    fraSpPart->CmdEquipManuf->setToolTip(QStringLiteral("Open Supplier and Manufacturer screen"));
    fraSpPart->CmdOrigManuf->setToolTip(QStringLiteral("Open Original Manufacturer screen"));
    fraSpPart->cmdDrawNo->setToolTip(QStringLiteral("Open Original Manufacturer screen"));
    fraSpir->cmdInsertLine->setToolTip(QStringLiteral("Insert a new status line at the top of the list"));
    on(cmdFind, &mdiOverview::cmdFind_Click);
    on(cmdOK, &mdiOverview::cmdOK_Click);
    on(cmdCancel, &mdiOverview::cmdCancel_Click);

    // Enter presses OK and Esc presses Close, as on a dialog.
    new ui::ButtonRoles(this, cmdOK, cmdCancel);
}

bool mdiOverview::SaveChangesQuestion()
{
    // True tells the calling command to go on, and false, given on Cancel, tells it to stop. With
    // nothing changed the answer comes at once, without a message.
    if (!bDirty)
        return true;
    const int answer = ui::MsgBox(QStringLiteral("Do you want to save changes?"), ui::vbYesNoCancel | ui::vbQuestion);
    if (answer == ui::vbYes) {
        // Unit edits are kept before the panel is saved. bDirty is cleared only if a node is
        // selected and its save is accepted; a refused save leaves the window marked as changed.
        keepUnitEdits();
        if (const OverviewKey key = selectedKey(); key && SavePanel(key.format()))
            bDirty = false;
        return true;
    }
    if (answer == ui::vbNo) {
        bDirty = false;
        dropUnitEdits();
        return true;
    }
    // cmdAdvice_Click asks this question under a wait pointer, and since the command ends on
    // Cancel, the normal pointer is put back here.
    ui::setMousePointer(ui::MousePointer::Default);
    return false;
}

bool mdiOverview::SavePanel(const QString& key)
{
    // ok goes in as true and the answer is what SaveOverviewDetails leaves in it, so true means
    // that no refusal was signalled.
    bool ok = true;
    SaveOverviewDetails(key, ok);
    return ok;
}

void mdiOverview::cmdAddEquipment_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        // An equipment window that is already loaded only gets the focus. Otherwise the button
        // runs the context menu's own handler, so both routes to the command behave alike.
        if (ui::IsFormLoaded(QStringLiteral("mdiEquipment")))
            FocusLoadedWindow(QStringLiteral("mdiEquipment"));
        else
            frmPopUpMenu::instance()->mnuTVAddEquipment_Click();
    });
}

void mdiOverview::cmdAddSparepart_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        frmPopUpMenu::instance()->mnuTVAddSppart_Click();
    });
}

void mdiOverview::cmdAdvice_Click()
{
    // Declared outside the reporting step, so the wait pointer spans the whole command. The two
    // refusals below call wait.normal() first, so that their messages appear with the normal
    // pointer.
    ui::WaitCursor wait;
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        const OverviewKey line = selectedKey();
        if (!line)
            return;
        const qint32 lineId = line.id();
        const std::optional<qint32> spirId = SpirOfSparePartLine(*database(), lineId);
        if (!spirId)
            return;
        if (SpirHasEquipmentWithoutUnits(*database(), *spirId)) {
            wait.normal();
            ui::MsgBox(QStringLiteral("Not all equipments of this SPIR have a number of units.\n"
                                      "Use Add to specify serial and Tagnumber."),
                       ui::vbInformation);
            return;
        }
        // Completeness is judged by the labels in the panel, not by a database read: both the
        // delivery time and the unit price must show some text.
        if (fraSpPart->lblSpDeliveryTime->text().isEmpty() || fraSpPart->lblSpUnitPrice->text().isEmpty()) {
            wait.normal();
            ui::MsgBox(QStringLiteral("Spare part not complete, please complete this spare part\n"
                                      "in the manage spare parts screen."),
                       ui::vbInformation);
            return;
        }
        // A loaded advice window gets the focus and the command ends, so OpenAdvice runs only when
        // no such window is loaded.
        if (FocusLoadedWindow(QStringLiteral("mdiSpAdvice")))
            return;
        const qint32 partId = db::requireRow(ReadSparePartLine(*database(), lineId)).sparePartId;
        OpenAdvice(*spirId, 0, partId);
    });
}

void mdiOverview::cmdEditSparePart_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        const OverviewKey line = selectedKey();
        const OverviewKey spir = selectedSpir();
        if (!line || !spir)
            return;
        // The tree node holds the id of the line, while the editor works on the spare part, so the
        // part id is read from the line's row.
        const qint32 partId = db::requireRow(ReadSparePartLine(*database(), line.id())).sparePartId;
        OpenSparePartEditor(partId, spir.id());
    });
}

// The company editor on the company selected in one of the panel's company lists.
static void editSelectedCompany(mdiOverview& overview, const ui::ComboBox* combo)
{
    if (!overview.SaveChangesQuestion())
        return;
    // ListIndex is negative when no entry is selected. There is no item data to read then, so
    // nothing opens.
    if (combo->ListIndex() < 0)
        return;
    if (OpenCompanyEditor(combo->ItemData(combo->ListIndex()), QString()) == EditorResult::NotFound)
        ui::MsgBox(QStringLiteral("Supplier not found"), ui::vbInformation);
}

void mdiOverview::cmdSuppInfo_Click()
{
    ReportErrors([&] { editSelectedCompany(*this, fraSpir->cmbEquipSupp); });
}

void mdiOverview::cmdEquipManufInfo_Click()
{
    ReportErrors([&] { editSelectedCompany(*this, fraEquipment->cmbEquipManuf); });
}

void mdiOverview::CmdEquipManuf_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        // The panel has only a name here, so the editor is opened by name, with 0 in place of the
        // id that editSelectedCompany passes. A label holding only spaces opens nothing.
        const QString name = fraSpPart->lblSPEquipManuName->text().trimmed();
        if (name.isEmpty())
            return;
        if (OpenCompanyEditor(0, name) == EditorResult::NotFound)
            ui::MsgBox(QStringLiteral("Supplier not found"), ui::vbInformation);
    });
}

void mdiOverview::CmdOrigManuf_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        const QString shown = fraSpPart->lblSPOrgManuName->text();
        if (shown.isEmpty())
            return;
        // Other events can run while the editor is open and may close the overview, so self is
        // tested before the panel is touched again.
        const QPointer<mdiOverview> self(this);
        const EditorResult result = EditOriginalManufacturer(shown.trimmed());
        if (result == EditorResult::NotFound) {
            ui::MsgBox(QStringLiteral("Supplier not found"), ui::vbInformation);
            return;
        }
        // The editor's closing showed the node again: the saved name is compared with the name shown now.
        if (self && LastSavedOriginalManufacturer() != fraSpPart->lblSPOrgManuName->text())
            bDirty = true;
    });
}

void mdiOverview::cmdDrawNo_Click()
{
    ReportErrors([&] {
        // The number is read before the save question, so a blank one ends the command without
        // asking, and the number opened is the one shown at the click.
        const QString drawNo = fraSpPart->txtSPDrawNo->text();
        if (drawNo.trimmed().isEmpty())
            return;
        if (!SaveChangesQuestion())
            return;
        OpenDrawingNumber(drawNo);
    });
}

void mdiOverview::CmdGo_Click(int index)
{
    ReportErrors([&] {
        if (index < 0 || index > 2)
            throw runtime::Error(runtime::Error::SubscriptOutOfRange);
        // The order must match the CmdGo buttons: index 0 reads txtURLTechSpec, 1 reads
        // txtURLManufDraw and 2 reads txtURLTechManual. The range check above keeps the access
        // within these three.
        const ui::TextBox* links[] = {fraSpPart->txtURLTechSpec, fraSpPart->txtURLManufDraw,
                                      fraSpPart->txtURLTechManual};
        const QString link = links[index]->text();
        // The desktop opens the document with the program it has for its type; a program or script
        // named by the link is never started. Neither outcome is reported.
        if (!link.isEmpty())
            sys::ShellOpen(link);
    });
}

void mdiOverview::cmdFind_Click()
{
    ReportErrors([&] {
        if (!FocusLoadedWindow(QStringLiteral("mdiSearch")))
            OpenSearch();
    });
}

void mdiOverview::cmdSpirHistory_Click()
{
    ui::WaitCursor wait;
    // Run-time error 91 means that an object is not set. It is shown as the request to select a
    // SPIR, the same text as for an empty selection below; other errors show their number and
    // description.
    ReportErrorsWith(
        [&](int number, const QString& description) {
            wait.normal();
            if (number == 91)
                ui::MsgBox(QStringLiteral("Select a SPIR in the tree to show information about"), ui::vbInformation);
            else
                ShowErrorMessage(number, description);
        },
        [&] {
            const OverviewKey selected = selectedKey();
            if (!selected) {
                wait.normal();
                ui::MsgBox(QStringLiteral("Select a SPIR in the tree to show information about"), ui::vbInformation);
                return;
            }
            const qint32 spirId = selected.id();
            if (!SpirHasHistory(*database(), spirId)) {
                wait.normal();
                ui::MsgBox(QStringLiteral("This Spir has no project information"), ui::vbInformation);
                return;
            }
            // formInstance gets the same name that FocusLoadedWindow looks for, so a second click
            // finds the loaded window. The lambda creates the window when there is none yet.
            if (!FocusLoadedWindow(QStringLiteral("mdiProjInfo")))
                ShowMdiChild(
                    ui::formInstance<mdiProjInfo>(QStringLiteral("mdiProjInfo"), [] { return new mdiProjInfo; }));
        });
}

void mdiOverview::cmdOK_Click()
{
    ReportErrors([&] {
        const OverviewKey key = selectedKey();
        if (!key)
            return;
        const bool saved = SavePanel(key.format());
        bMessageDisplayed = false;
        // A refused save keeps its edits: the window stays marked as changed, and the refresh below
        // leaves them in the panel.
        if (saved)
            bDirty = false;
        else if (bDirty)
            keepPanelForCommand();
        // The refresh follows the save so that the tree is rebuilt after it. The flag is cleared
        // last: if RefreshTree raises an error, it stays set and the next OK tries again.
        if (cdata().overviewTreeChanged) {
            RefreshTree(false);
            cdata().overviewTreeChanged = false;
        }
    });
}

void mdiOverview::cmdCancel_Click()
{
    ReportErrors([&] {
        const OverviewKey selected = selectedKey();
        // Only a selected equipment or spare-part line brings up the question. With a SPIR or
        // nothing selected, the command goes straight to UnloadForm.
        if (selected.isEquipment() || selected.isSparePartLine()) {
            if (ui::MsgBox(QStringLiteral("This action will close the current project. Are you sure?"),
                           ui::vbYesNo | ui::vbInformation) == ui::vbNo)
                return;
        }
        ui::UnloadForm(this);
    });
}

void mdiOverview::cmdCancelPrintDate_Click()
{
    ReportErrors([] { CancelYellowSymbols(); });
}

void mdiOverview::setCancelPrintDateEnabled(bool enabled)
{
    cmdCancelPrintDate->setEnabled(enabled);
}

void mdiOverview::cmdInsertLine_Click()
{
    ReportErrors([&] {
        ui::FlexGrid* grid = fraSpir->grdEntrySim;
        auto shift = [grid](int col) {
            // Runs from the bottom up, because a top-down loop would copy row 0 into every row. A
            // column holding A, B, C, D, E becomes A, A, B, C, D, and the old row 4 drops out.
            for (int row = 4; row >= 1; --row)
                grid->setTextMatrix(row, col, grid->TextMatrix(row - 1, col));
        };
        shift(0);
        // Written after column 0 has moved, otherwise the prompt would be copied to row 1 and the
        // old first entry lost. A, A, B, C, D now reads prompt, A, B, C, D.
        grid->setTextMatrix(0, 0, QStringLiteral("<Enter the status description here>"));
        shift(2);
        shift(1);
    });
}

void mdiOverview::cmdCodeSpPart_Click()
{
    bool proceed = false;
    // Stops both when the question itself fails, which has then been reported, and when the user
    // cancels. proceed carries the answer out of the step.
    if (!ReportErrors([&] { proceed = SaveChangesQuestion(); }) || !proceed)
        return;
    // A failure while the coding window opens is passed over.
    IgnoreErrors(lcOverview(), [&] { OpenSparePartCoding(fraSpPart->mskSpArticleNo->Mask()); });
}

void mdiOverview::cmdCreatePartsDesc_Click()
{
    ReportErrors([&] {
        // Tested before the save question, so the user isn't asked to save for a screen that can't
        // open. A non-empty caption names the window that is in the way.
        const QString open = OpenPartsDescriptionCaption();
        if (!open.isEmpty()) {
            ui::MsgBox(QStringLiteral("This screen cannot be opened while '") + open +
                           QStringLiteral("' is still open."),
                       ui::vbInformation);
            return;
        }
        if (!SaveChangesQuestion())
            return;
        OpenPartsDescription(cmdCreatePartsDesc->text());
    });
}

void mdiOverview::cmdEquipDetails_Click()
{
    ReportErrors([&] {
        if (!SaveChangesQuestion())
            return;
        OpenEquipmentCoding();
    });
}

// The object-type pick: a picked type shows in the equipment panel and marks the overview changed;
// Cancel puts back what the panel showed.
void mdiOverview::cmdObjectType_Click()
{
    ReportErrors([&] {
        // The callback may run after the overview has closed, so it holds a QPointer and sets
        // bDirty only while the window exists. The pick arrives through this callback and not as a
        // return value, so code placed after the call can't count on a type having been chosen.
        QPointer<mdiOverview> self(this);
        OpenAbbreviationList(QStringLiteral("ObjOverview"),
                             ObjectTypeBoxPick(fraEquipment->txtObjectType, fraEquipment->lblObjectType, [self] {
                                 if (self)
                                     self->bDirty = true;
                             }));
    });
}

} // namespace quorvel
