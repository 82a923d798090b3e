/*
 * Opens the spare-part lists and the editor, and refreshes lists that are already open. A list
 * that is found open is reused, while the editor is discarded and built anew on each call. The
 * editor's id fields, filled last, decide whether it stays open.
 */
#include "spareparts/SpareParts.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "spareparts/mdiManageSpare.h"
#include "spareparts/mdiSpareList.h"
#include "spareparts/mdiSparePart.h"

#include <QPushButton>

namespace quorvel {

namespace {

// Gives null both when no form has the name and when the form found is of another class, because
// qobject_cast passes null through.
template <class Window>
Window* LoadedWindow(const char* name)
{
    return qobject_cast<Window*>(ui::findForm(QString::fromLatin1(name)));
}

// A list window made and loaded, then shown in the middle of the main window.
template <class Window>
Window* OpenListWindow()
{
    auto* window = new Window;
    ShowMdiChild(window);
    window->Form_Load();
    CenterForm(window);
    return window;
}

} // namespace

void ShowSpareList(const QString& parentPart)
{
    auto* list = LoadedWindow<mdiSpareList>("mdiSpareList");
    if (!list)
        list = OpenListWindow<mdiSpareList>();
    ui::activateForm(list);
    // Set on each call, so a reused window does not keep the value of an earlier opening.
    list->blnOpenViaEquipment = false;
    // An empty text leaves the list's present parentpart as it is.
    if (!parentPart.isEmpty())
        list->parentpart = parentPart;
}

void ShowManageSpare()
{
    const QString caption = QStringLiteral("Manage spare parts");
    // The search goes by title, so a manage window under another title does not count as open and
    // a second one is made.
    for (QWidget* form : ui::loadedForms()) {
        if (form->windowTitle() == caption) {
            ui::activateForm(form);
            return;
        }
    }
    auto* manage = OpenListWindow<mdiManageSpare>();
    manage->setWindowTitle(caption);
    manage->cmdNew->setEnabled(true);
    for (QPushButton* button : {manage->cmdNew, manage->cmdDelete, manage->cmdEdit, manage->cmdCopy})
        button->show();
    manage->cmdOK->hide();
    ui::activateForm(manage);
}

bool ShowSparePartEditor(qint32 sparePartId, qint32 spirId)
{
    ui::WaitCursor wait;
    DiscardSparePartEditor(LoadedSparePartEditor());
    mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::EditFromOverview);
    editor->PricePartID = sparePartId;
    const std::optional<db::Recordset> part = LoadSparePartFields(*editor, sparePartId);
    if (part && !part->eof()) {
        // Run twice with the same parameters: the loader fills the supplier fields, then the
        // record read here gives the two ids.
        const QString sql = QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SparePartID] = ? AND [SupplSpirID] = ?");
        LoadSparePartSupplier(*editor, sql, {sparePartId, spirId});
        const db::Recordset record = cdata().dbCurrent->openRecordset(sql, {sparePartId, spirId});
        // A missing record has been reported by the loader, once.
        if (!record.eof()) {
            editor->txtSparePartID->setText(record[QStringLiteral("SparePartID")].toString());
            editor->txtSpareSuppl->setText(record[QStringLiteral("SpareSupplID")].toString());
        }
    }
    // An editor without its part or record would save nothing: it closes again.
    if (editor->txtSparePartID->Text().isEmpty() || editor->txtSparePartID->Text() == QStringLiteral("0") ||
        editor->txtSpareSuppl->Text().isEmpty() || editor->txtSpareSuppl->Text() == QStringLiteral("0")) {
        // The wait cursor would otherwise last until the function returns, and so lie over the
        // message box.
        wait.normal();
        ui::MsgBox(QStringLiteral("Cannot find spare part"), ui::vbInformation);
        DiscardSparePartEditor(editor);
        return false;
    }
    // Comes after the last field is filled, so that loading does not count as a change by the
    // user.
    ClearDirtyFlag(editor);
    ui::activateForm(editor);
    return true;
}

void RequerySpareLists()
{
    if (auto* list = LoadedWindow<mdiSpareList>("mdiSpareList"))
        list->Requery(false);
    if (auto* manage = LoadedWindow<mdiManageSpare>("mdiManageSpare")) {
        // The position is kept, not the record. Positions start at 1: with row 5 selected and only
        // 4 rows after the search, nothing is selected again here.
        const ui::ListItem selected = manage->SpareListView->SelectedItem();
        const int index = selected ? selected.Index() : -1;
        manage->Requery(false);
        if (index > 0 && index <= manage->SpareListView->Count())
            manage->SpareListView->setSelectedItem(manage->SpareListView->Item(index));
    }
}

} // namespace quorvel
