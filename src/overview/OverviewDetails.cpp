// The detail panel of the overview: which frame shows the selected node, and its check and save.
#include "overview/mdiOverview.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "overview/OverviewEquipmentPanel.h"
#include "overview/OverviewLog.h"
#include "overview/OverviewSparePartPanel.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewStore.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "spareparts/SpareParts.h"
#include "tables/Tables.h"

#include <QCheckBox>
#include <QPushButton>

namespace quorvel {

namespace {

qint32 idOf(const QString& key)
{
    return OverviewKey::parse(key).id();
}

} // namespace

// Handing out the shared pointer keeps the connection alive for the caller even if the session
// switches to another one meanwhile. It can be null, which the methods below test before they read
// or save.
std::shared_ptr<db::Database> mdiOverview::database() const
{
    return cdata().dbCurrent;
}

QPushButton* mdiOverview::commandButton(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// A button named in neither list keeps the state it had, and one named in both ends up hidden,
// because the hiding loop runs second. Names without a matching child are skipped.
void mdiOverview::setCommandButtons(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden)
{
    for (const char* name : shown)
        if (QPushButton* b = commandButton(name))
            b->show();
    for (const char* name : hidden)
        if (QPushButton* b = commandButton(name))
            b->hide();
}

void mdiOverview::clearPanel()
{
    fraProject->clear();
    fraSpir->clear();
    fraEquipment->clear();
    fraSpPart->clear();
}

// The project frame is left out of the list, so it stays visible beside whichever of the three is
// shown.
void mdiOverview::showOnly(QWidget* panel)
{
    for (QWidget* frame :
         {static_cast<QWidget*>(fraSpir), static_cast<QWidget*>(fraEquipment), static_cast<QWidget*>(fraSpPart)})
        if (frame != panel)
            frame->hide();
    panel->show();
}

void mdiOverview::ShowOverviewDetails()
{
    // What another window or command shows fills the panel from the database: its unsaved changes are
    // settled first. Changes that stay are shown on their own node.
    if (!panelMayChange()) {
        selectPanelNode();
        return;
    }
    // With no nodes or no open database there is nothing to read, and the panel stays as it is.
    if (m_treeView->topLevelItemCount() == 0 || !cdata().dbCurrent)
        return;
    showPanelOf(m_treeView->SelectedItem());
}

// Loads the panel for a node and makes that node the one a later save writes to. The project frame
// shows the SPIR above the node, whatever the node's kind; one of the other frames shows the
// record itself. A failed read ends with an empty, disabled panel.
void mdiOverview::showPanelOf(const ui::TreeNode& node)
{
    ui::WaitCursor wait;
    // Runs while m_panelKey still names the node shown until now, so the unit edits are kept
    // before the panel moves to another record.
    fraEquipment->keepUnitEdits();
    const QString key = node ? node.Key() : QString();
    m_panelKey = key;
    fraEquipment->closeUnitEditor();
    const bool read = ReportErrorsWith(
        [&](int number, const QString& description) {
            wait.normal();
            if (number == 3021)
                ui::MsgBox(QStringLiteral("SPIR Deleted"), ui::vbOKOnly);
            else
                ShowErrorMessage(number, description);
        },
        [&] {
            // Emptied before reading, so that nothing of the previous record stays visible beside
            // the new one.
            clearPanel();
            if (const ui::TreeNode spir = node ? SpirNodeOf(node) : ui::TreeNode())
                fraProject->showRecord(idOf(spir.Key()));
            const OverviewKey shown = OverviewKey::parse(key);
            if (shown.isSpir())
                showSpirPanel(shown.id());
            else if (shown.isEquipment())
                showEquipmentPanel(shown.id());
            else if (shown.isSparePartLine())
                showSparePartPanel(shown.id());
        });
    // A record that could not be read (another program writing for longer than the program could wait)
    // shows nothing, and nothing can be typed in its place: a save then writes nothing, never blanks.
    m_panelUnread = !read;
    fraProject->setEnabled(read);
    if (!read) {
        // Cleared a second time because the read may have failed halfway, with some frames already
        // filled.
        clearPanel();
        for (QWidget* frame :
             {static_cast<QWidget*>(fraSpir), static_cast<QWidget*>(fraEquipment), static_cast<QWidget*>(fraSpPart)})
            frame->hide();
    }
    // Has to be last: filling and clearing the fields from code must not count as changes the user
    // made.
    ClearDirtyFlag(this);
}

OverviewWindow::ClientTexts mdiOverview::clientTexts() const
{
    // The values go into ClientTexts by position, so their order here must follow the order of its
    // members.
    return {fraProject->txtProjectName->Text(), fraProject->txtOperatingCompany->Text(), fraSpir->txtPlant->Text(),
            fraSpir->txtPlantNo->Text()};
}

void mdiOverview::showSpirPanel(qint32 spirId)
{
    setWindowTitle(QStringLiteral("Overview - SPIR"));
    // Read before the frame is shown: if this throws, the buttons and visible frames are not
    // switched to a record that could not be loaded.
    fraSpir->showRecord(spirId);
    showOnly(fraSpir);
    setCommandButtons({"cmdAddEquipment", "cmdFind"}, {"cmdAddSparepart", "cmdEditSparePart", "cmdAdvice", "cmdMatch",
                                                       "cmdCodeSpPart", "cmdCreatePartsDesc", "cmdEquipDetails"});
    fraSpir->chkProgressExport->hide();
}

void mdiOverview::showEquipmentPanel(qint32 equipId)
{
    setWindowTitle(QStringLiteral("Overview - Equipment"));
    fraEquipment->showRecord(equipId);
    showOnly(fraEquipment);
    setCommandButtons({"cmdAddSparepart", "cmdFind"}, {"cmdAdvice", "cmdAddEquipment", "cmdMatch", "cmdEditSparePart",
                                                       "cmdCodeSpPart", "cmdCreatePartsDesc", "cmdEquipDetails"});
    // The button is hidden at this point; just its caption is switched, as the spare part view
    // gives it a different one.
    cmdCreatePartsDesc->setText(QStringLiteral("Create BoM Title"));
}

void mdiOverview::showSparePartPanel(qint32 lineId)
{
    setWindowTitle(QStringLiteral("Overview - Spare part"));
    fraSpPart->showRecord(lineId);
    showOnly(fraSpPart);
    setCommandButtons({"cmdAdvice", "cmdEditSparePart", "cmdFind"},
                      {"cmdAddEquipment", "cmdAddSparepart", "cmdEquipDetails", "cmdCodeSpPart", "cmdCreatePartsDesc"});
    cmdCreatePartsDesc->setText(QStringLiteral("Create BoM Parts List"));
}

// Finds the SPIR a key belongs to. A SPIR key answers for itself; for other keys the search goes
// up from the node with that key, or from the selected node if the key is no longer in the tree.
// The result is 0 when there is no SPIR above.
qint32 mdiOverview::spirIdOfKey(const QString& key) const
{
    if (OverviewKey::parse(key).isSpir())
        return idOf(key);
    // The SPIR above the node whose panel is saved, not above a node selected since.
    ui::TreeNode node = m_treeView->FindNode(key);
    if (!node)
        node = m_treeView->SelectedItem();
    const ui::TreeNode spir = SpirNodeOf(node);
    return spir ? idOf(spir.Key()) : 0;
}

// Checks the panel and writes it to the database. ok is set to false on failure and never to true,
// so the caller has to pass it in as true. The project frame is saved together with each kind of
// record, since it is visible beside all of them.
void mdiOverview::SaveOverviewDetails(const QString& requestedKey, bool& ok)
{
    // The panel is written to the record it shows.
    const QString key = m_panelKey.isEmpty() ? requestedKey : m_panelKey;
    // A record that could not be read is not written: changes put in its place stay unsaved.
    if (m_panelUnread) {
        ok = false;
        // The save counts as failed either way, but the message appears only when there are
        // changes that would stay unsaved.
        if (bDirty)
            ui::MsgBox(UpdateFailedMessage, ui::vbInformation);
        return;
    }
    if (!CheckOverviewFields(key) || !cdata().dbCurrent) {
        ok = false;
        return;
    }
    ui::WaitCursor wait;
    db::Database& database = *cdata().dbCurrent;
    db::Workspace& workspace = *cdata().wspCurrent;
    const ProjectFrameInput project = fraProject->input();
    const std::optional<QString> failure =
        WriteFailure<db::Error, runtime::Error>(lcOverview(), UpdateFailedMessage, [&] {
            const qint32 spirId = spirIdOfKey(key);
            const OverviewKey node = OverviewKey::parse(key);
            const qint32 id = node.id();
            if (node.isSpir()) {
                SaveSpirPanel(database, workspace, spirId, project, fraSpir->input());
                // Reached only if the save did not throw, so the tree never shows a caption that
                // was not stored. A reference "A12" with the description "Pump" becomes "A12 -
                // Pump". The inner node hides the key of the same name for this statement.
                if (ui::TreeNode node = m_treeView->FindNode(key))
                    node.setText(fraSpir->txtSupplierRef->Text() + QStringLiteral(" - ") +
                                 fraSpir->txtSpirDescription->Text());
            } else if (node.isEquipment()) {
                SaveEquipmentPanel(database, workspace, spirId, id, project, fraEquipment->input());
                if (ui::TreeNode node = m_treeView->FindNode(key))
                    node.setText(fraEquipment->txtEquipModel->Text() + QStringLiteral(" - ") +
                                 fraEquipment->txtEquipType->Text());
            } else if (node.isSparePartLine()) {
                SaveSparePartLine(database, workspace, spirId, id, project, fraSpPart->input());
            } else if (spirId != 0) {
                SaveProjectFrame(database, workspace, spirId, project);
            }
        });
    if (failure) {
        wait.normal();
        ui::MsgBox(*failure, ui::vbInformation);
        ok = false;
    }
}

void mdiOverview::fillCompanyCombos()
{
    // Both lists hold every company and show the first one.
    db::Recordset companies = CompanyComboRows(*cdata().dbCurrent);
    // Without companies both lists are left as the caller cleared them.
    if (companies.eof())
        return;
    qint32 first = 0;
    FillCombo(fraSpir->cmbEquipSupp, companies, first, false, QString());
    // The first fill has read through the rows, so they are rewound; otherwise the manufacturer
    // list would stay empty.
    companies.moveFirst();
    FillCombo(fraEquipment->cmbEquipManuf, companies, first, false, QString());
}

void mdiOverview::initcombos()
{
    if (!cdata().dbCurrent) {
        bDirty = false;
        return;
    }
    fraEquipment->cmbEquipManuf->Clear();
    fraSpir->cmbEquipSupp->Clear();
    fraSpir->cmbFocalPoint->Clear();
    fillCompanyCombos();
    db::Database& database = *cdata().dbCurrent;
    QStringList typeIndicators;
    // Code and description are joined for display: "A" and "Seal" give "A - Seal".
    for (const CodeEntry& indicator : CodeListEntries(database, CodeList::SparePartIndicators))
        typeIndicators << indicator.code + QStringLiteral(" - ") + indicator.description;
    fraSpPart->fillLists(typeIndicators, StoredArticleMask(database));
    // Refilling the lists is not an edit, so the flag is cleared after the last field has been
    // touched.
    bDirty = false;
}

void mdiOverview::showSavedContact(qint32 companyId, const QString& focalPoint)
{
    const ui::ComboBox* suppliers = fraSpir->cmbEquipSupp;
    // The contact is shown only while the supplier it was saved for is still selected. The index
    // is tested first because -1, nothing selected, has no item data.
    if (suppliers->ListIndex() >= 0 && suppliers->ItemData(suppliers->ListIndex()) == companyId)
        fraSpir->cmbFocalPoint->setText(focalPoint);
}

void mdiOverview::checkBulkItem()
{
    fraEquipment->chkBulkItem->setChecked(true);
}

// Reads the company lists again and restores both selections. Positions can shift when companies
// are added or removed, so the id decides: a supplier with id 7 at index 2 is selected again at
// index 3 if a new company now stands before it.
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
    ui::ComboBox* supplierList = fraSpir->cmbEquipSupp;
    ui::ComboBox* manufacturerList = fraEquipment->cmbEquipManuf;
    // Both selections must be remembered before the lists are cleared, as clearing loses the
    // index, the id and the text.
    const Remembered supplier = remember(supplierList);
    const Remembered manufacturer = remember(manufacturerList);

    manufacturerList->Clear();
    supplierList->Clear();
    fraSpir->cmbFocalPoint->Clear();
    fillCompanyCombos();

    // A company is found again by its id only; one that is gone leaves nothing selected.
    auto reselect = [this](ui::ComboBox* combo, const Remembered& r, const QString& message) {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == r.id) {
                combo->setListIndex(i);
                return;
            }
        // The fill leaves the first company selected, so without this a vanished company would
        // silently be replaced by another one.
        combo->setListIndex(-1);
        // Nothing is reported when nothing was selected before. Otherwise the panel no longer
        // matches the stored record, so it is marked as changed.
        if (r.index >= 0) {
            ui::MsgBox(message + r.text + QStringLiteral(" not found.. please reselect"), ui::vbExclamation);
            bDirty = true;
        }
    };
    reselect(supplierList, supplier, QStringLiteral("Previous supplier "));
    reselect(manufacturerList, manufacturer, QStringLiteral("Previous manufacturor "));
}

} // namespace quorvel
