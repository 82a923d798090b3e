/*
 * Runs the spare-part lists: a search form, the list of results and the commands that add, edit
 * and delete parts, with SpareListKind choosing where the lists differ. A search clears the
 * previous result, collects the criteria from the fields and leaves the refill to Requery. Hidden
 * columns of the selected row supply the part and supplier ids that editing and deleting work on.
 * editSelected remembers the edited row and watches its editor; the editor's close arms
 * Form_Activate to select that row again. buildFrames has to run before bottomRow, which uses the
 * row commands and the check box created there.
 */
#include "spareparts/SpareListWindow.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RowCommands.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "reports/Reports.h"
#include "spareparts/mdiSparePart.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace quorvel {

namespace {

// Each key also names its icon file in lower case: SPAREPART_ADVICE loads
// :/icons/sparepart_advice.png. A new key therefore needs an icon resource of that name.
const QStringList kImageKeys = {
    QStringLiteral("SPAREPART"),
    QStringLiteral("SPAREPART_ADVICE"),
    QStringLiteral("SPAREPART_RECEIVED"),
    QStringLiteral("SPAREPART_ADVICE_DUPLICATE"),
    QStringLiteral("SPAREPART_RECEIVED_DUPLICATE"),
};

} // namespace

// Creates the icons only; the list that shows them does not exist until buildFrames.
SpareListWindow::SpareListWindow(SpareListKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    ImageList1 = new ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    for (const QString& key : kImageKeys)
        ImageList1->Add(key, QIcon(QStringLiteral(":/icons/%1.png").arg(key.toLower())));
}

// The article number field and its label are created by the caller, moved into Frame1 and placed
// on its grid hidden. An explicitly hidden child stays hidden when its window is shown, so whoever
// wants the pair, the export button or chkShowSupplRef visible has to show them.
void SpareListWindow::buildFrames(const FindCaptions& captions, ui::TextBox* articleNumber, QLabel* articleLabel)
{
    m_articleNumber = articleNumber;
    Frame1 = ui::frame(this, "Frame1", QStringLiteral("Find properties"));
    txtPartnumber = ui::textBox(Frame1, "txtPartnumber", 20);
    txtPartnumber->setText(QStringLiteral("*"));
    txtDescription = ui::textBox(Frame1, "txtDescription", 40);
    txtOriginalpartnumber = ui::textBox(Frame1, "txtOriginalpartnumber", 20);
    txtManufactorer = ui::textBox(Frame1, "txtManufactorer", 10);
    txtSupplier = ui::textBox(Frame1, "txtSupplier", 10);
    txtPartnumber->setToolTip(QString::fromLatin1(captions.partNumberTip));
    for (ui::TextBox* box : {txtDescription, txtOriginalpartnumber, txtManufactorer, txtSupplier})
        box->setToolTip(QStringLiteral("Use asterisk for total selection"));
    cmdFind = ui::button(Frame1, "cmdFind", QStringLiteral("F&ind"));
    cmdExport = ui::button(Frame1, "cmdExport", QStringLiteral("Export"));
    cmdExport->setEnabled(false);
    cmdExport->hide();
    articleNumber->setParent(Frame1);
    articleLabel->setParent(Frame1);
    articleLabel->setBuddy(articleNumber);
    articleNumber->hide();
    articleLabel->hide();

    ui::FormGrid find(Frame1);
    find.add(0, 0, QStringLiteral("&Part number:"), txtPartnumber);
    find.add(0, 2, QStringLiteral("De&scription:"), txtDescription);
    find.add(1, 0, QString::fromLatin1(captions.originalPartNumber), txtOriginalpartnumber);
    find.add(1, 2, QStringLiteral("Original &Manufacturer:"), txtManufactorer);
    find.add(2, 0, QString::fromLatin1(captions.supplier), txtSupplier);
    find.add(2, 2, articleLabel, articleNumber);
    find.place(0, 4, cmdFind);
    find.place(1, 4, cmdExport);
    find.layout()->setColumnStretch(1, 1);
    find.layout()->setColumnStretch(3, 1);

    Frame2 = ui::frame(this, "Frame2", QStringLiteral("Spare parts"));
    SpareListView = ui::named<ui::ListView>(Frame2, "SpareListView");
    SpareListView->setSmallIcons(ImageList1);
    cmdNew = ui::button(Frame2, "cmdNew", QStringLiteral("&Add"));
    cmdEdit = ui::button(Frame2, "cmdEdit", QStringLiteral("Ed&it"));
    cmdCopy = ui::button(Frame2, "cmdCopy", QStringLiteral("&Copy"));
    cmdDelete = ui::button(Frame2, "cmdDelete", QStringLiteral("De&lete"));
    // These three act on a row and so are tied to the list; cmdNew needs no row and stays out.
    // bottomRow adds cmdOK to the same group.
    m_rowCommands = new ui::RowCommands(SpareListView, {cmdEdit, cmdCopy, cmdDelete});
    auto* list = new QVBoxLayout(Frame2);
    list->addWidget(SpareListView, 1);
    list->addLayout(ui::controlRow({cmdNew, cmdEdit, cmdCopy, cmdDelete}));

    chkShowSupplRef = ui::checkBox(this, "chkShowSupplRef", QStringLiteral("Show Spare parts including Suppl. Ref"));
    chkShowSupplRef->hide();

    for (ui::TextBox* box :
         {txtPartnumber, txtDescription, txtOriginalpartnumber, txtManufactorer, txtSupplier, articleNumber}) {
        connect(box, &ui::TextBox::KeyPress, this, &SpareListWindow::findKeyPress);
        // Enter stays with the find field, whose key handler finds, rather than pressing the default button.
        ui::keepEnter({box});
    }
    connect(cmdFind, &QPushButton::clicked, this, &SpareListWindow::cmdFind_Click);
    connect(cmdExport, &QPushButton::clicked, this, &SpareListWindow::cmdExport_Click);
    connect(SpareListView, &ui::ListView::ColumnClick, this, &SpareListWindow::SpareListView_ColumnClick);
    // Also for a row chosen with the keyboard.
    connect(SpareListView, &ui::ListView::Click, this, [this] { SpareListView_Click(); });
    connect(SpareListView, &ui::ListView::DblClick, this, [this] { SpareListView_DblClick(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
}

// Needs cmdOK and cmdCancel to exist already. The returned row has no parent yet, so the caller
// must add it to a layout of the window.
QHBoxLayout* SpareListWindow::bottomRow()
{
    cmdOK->setEnabled(false);
    m_rowCommands->add(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &SpareListWindow::cmdCancel_Click);
    m_roles = new ui::ButtonRoles(this, cmdOK, cmdCancel);
    auto* row = new QHBoxLayout;
    row->addWidget(chkShowSupplRef);
    row->addStretch(1);
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    return row;
}

// Starts the search on Enter (13). The key arrives by reference, and the 0 written back tells the
// text box that it has been dealt with. Going through click() means that a disabled cmdFind also
// stops a search from the keyboard.
void SpareListWindow::findKeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    cmdFind->click();
}

// Leaves out the article number, which cmdFind_Click adds for the Manage list.
SpareSearchCriteria SpareListWindow::criteria() const
{
    SpareSearchCriteria c;
    c.partNumber = txtPartnumber->Text();
    c.description = txtDescription->Text();
    c.originalPartNumber = txtOriginalpartnumber->Text();
    c.manufacturer = txtManufactorer->Text();
    c.supplier = txtSupplier->Text();
    return c;
}

void SpareListWindow::sortOnCriteria()
{
    const int column = BuildSpareSearchConditions(m_kind, criteria()).sortColumn;
    // A negative column means that the criteria call for no particular order, and the present
    // sorting stays.
    if (column < 0)
        return;
    SpareListView->setSortKey(column);
    SpareListView->setSorted(true);
}

void SpareListWindow::addRow(const SpareListRow& row, const QStringList& columns)
{
    // Part 12 with supplier record 34 gets the key "A12/34". The slash keeps 1/23 and 12/3 apart,
    // and one part with two supplier records gets two rows.
    const QString key = QStringLiteral("A%1/%2").arg(row.sparePartId).arg(row.spareSupplId);
    // A record the search found twice is listed once.
    if (SpareListView->FindKey(key))
        return;
    ui::ListItem item = SpareListView->AddItem(key, row.supplOrderNumb, row.iconKey);
    // The order number is the row's own text, so the first entry of columns goes to sub-item 1.
    for (int i = 0; i < columns.size(); ++i)
        item.setSubItems(i + 1, columns.at(i));
}

// Reads from the selected row, so the callers need one to be selected.
QString SpareListWindow::selectedColumn(int column) const
{
    return SpareListView->SelectedItem().SubItems(column);
}

// The two kinds of list keep the ids in different columns. They are returned as text: editSelected
// compares them with "0" and puts them into the editor, and conversion to numbers is left to the
// callers.
SpareListWindow::SelectedIds SpareListWindow::selectedIds() const
{
    const HiddenColumns& columns = m_kind == SpareListKind::SpareList ? SpareListColumns : ManageColumns;
    return {selectedColumn(columns.part), selectedColumn(columns.supplier)};
}

void SpareListWindow::cmdFind_Click()
{
    report("cmdFind_Click", [&] {
        // Comes before the check of the criteria, so a search refused for want of criteria clears
        // the previous result as well.
        ClearSearchResult(*cdata().dbCurrent);
        SpareSearchCriteria c = criteria();
        // Filled in before isEmpty() is asked, so that the check sees the article number too.
        if (m_kind == SpareListKind::Manage)
            c.articleNumber = m_articleNumber->Text();
        if (c.isEmpty(m_kind)) {
            ui::MsgBox(m_kind == SpareListKind::SpareList ? QStringLiteral("Enter at least one of the search criteria")
                                                          : QStringLiteral("Enter at least one of the find criteria"),
                       ui::vbInformation);
        } else {
            Requery(true);
            // What the refill left behind tells whether anything was found: a disabled list for
            // SpareList, a disabled Edit command for Manage.
            const bool none =
                m_kind == SpareListKind::SpareList ? !SpareListView->isEnabled() : !m_rowCommands->isEnabled(cmdEdit);
            if (none)
                ui::MsgBox(QStringLiteral("No spare parts found"), ui::vbInformation);
        }
        if (m_kind == SpareListKind::SpareList)
            cmdExport->setEnabled(true);
    });
}

void SpareListWindow::cmdExport_Click()
{
    // The workbook holds the last search of either list.
    report("cmdExport_Click", [&] {
        ExportSearchResult(m_kind == SpareListKind::SpareList ? QStringLiteral("M2") : QStringLiteral("M"));
    });
}

void SpareListWindow::SpareListView_ColumnClick(int columnIndex)
{
    report("SpareListView_ColumnClick", [&] {
        // The clicked column counts from 1 and the sort key from 0, so the first column arrives as
        // 1 and sorts on 0. SortColumn keeps the key for Form_Activate, which sorts by it again
        // after an edit.
        SpareListView->setSortKey(columnIndex - 1);
        SortColumn = columnIndex - 1;
        SpareListView->setSorted(true);
    });
}

void SpareListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown many times; a second connection would run Form_Activate twice for one
    // activation.
    if (!m_activationHooked) {
        m_activationHooked = true;
        ConnectActivation(this, [this] { Form_Activate(); });
    }
}

// Restores sorting and selection after an edit. Reading m_editorReturning through std::exchange
// clears it in the same step, before anything below can show a message and cause another
// activation. In any other Mode the flag is not even read.
void SpareListWindow::Form_Activate()
{
    // Only the activation that the editor's return brings chooses the edited row, and only once: a message
    // shown here takes the front and gives it back, and that activation, as a later refill or switch of
    // windows, finds nothing to do.
    if (Mode != QStringLiteral("EditManage") || !std::exchange(m_editorReturning, false))
        return;
    report("Form_Activate", [&] {
        SpareListView->setSortKey(SortColumn);
        SpareListView->setSorted(true);
        // The edited row by its key: its place may have changed with what was saved.
        ui::ListItem item = SpareListView->FindKey(m_editedKey);
        // If row 5 of 5 was edited and 4 rows are left, the missing row raises the index error; if
        // it was row 3, the method returns quietly with nothing selected.
        if (!item) {
            // Not listed any more: no other row is chosen in its stead; a list now shorter than the row's
            // place fails to select it, as it always did.
            if (EditIndex > SpareListView->Count())
                throw runtime::Error(runtime::Error::IndexOutOfBounds);
            return;
        }
        SpareListView->setSelectedItem(item);
        item.setSelected(true);
        item.EnsureVisible();
    });
}

// Sees the close event before the editor does and passes it on, so the editor still handles it.
// Only the editor that editSelected registered last counts.
bool SpareListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_editEditor.data()) {
        // The editor goes: the activation it brings to this window, if any, comes before the events now
        // pending have run; after them no activation chooses the edited row.
        m_editEditor = nullptr;
        m_editorReturning = true;
        ui::RunLater(this, [this] { m_editorReturning = false; });
    }
    return QWidget::eventFilter(watched, event);
}

void SpareListWindow::cmdCancel_Click()
{
    report("cmdCancel_Click", [&] { close(); });
}

void SpareListWindow::focusEditor(mdiSparePart* editor)
{
    ui::activateForm(editor);
}

// Returns the editor that is already open, or null. The caller should bring that one forward
// instead of opening a second. An empty EditorOpenMessage suppresses the message but not the
// result.
mdiSparePart* SpareListWindow::editorAlreadyOpen()
{
    mdiSparePart* open = LoadedSparePartEditor();
    if (!open)
        return nullptr;
    const QString message = EditorOpenMessage(open->windowTitle());
    if (!message.isEmpty())
        ui::MsgBox(message, ui::vbInformation);
    return open;
}

void SpareListWindow::cmdNew_Click()
{
    ui::WaitCursor wait;
    report("cmdNew_Click", [&] {
        // Returns before the list is touched, so an editor that was open already leaves the list
        // as it is.
        if (mdiSparePart* open = editorAlreadyOpen()) {
            focusEditor(open);
            return;
        }
        mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New, QStringLiteral(" - [New]"));
        FillNewPart(*editor);
        // Follows FillNewPart so that the values filled in beforehand do not count as changes by
        // the user.
        ClearDirtyFlag(editor);
        SpareListView->setEnabled(false);
    });
}

// Fills an opened editor from the given ids and ties it to the selected row. If an id is "0", it
// shows missingMessage, discards the editor and returns before the list is disabled or any row is
// remembered.
void SpareListWindow::editSelected(mdiSparePart* editor, const SelectedIds& ids, const QString& missingMessage,
                                   bool partOnly)
{
    const QString& partId = ids.part;
    const QString& supplId = ids.supplier;
    const std::optional<db::Recordset> part = LoadSparePartFields(*editor, partId.toInt());
    // Without partOnly the supplier record is loaded whatever the look-up of the part gave; with
    // it, only when the part was found.
    if (!partOnly || (part && !part->eof())) {
        LoadSparePartSupplierRecord(*editor, supplId.toInt());
        editor->txtSparePartID->setText(partId);
        editor->txtSpareSuppl->setText(supplId);
        if (partId == QStringLiteral("0") || supplId == QStringLiteral("0")) {
            // Resets the pointer first, so that the message does not appear under a wait cursor.
            ui::setMousePointer(ui::MousePointer::Default);
            ui::MsgBox(missingMessage, ui::vbInformation);
            DiscardSparePartEditor(editor);
            return;
        }
    }
    // Loading has just filled the fields; from here on only later changes count.
    ClearDirtyFlag(editor);
    SpareListView->setEnabled(false);
    Mode = QStringLiteral("EditManage");
    // Both key and place are kept. The key finds the row again even after sorting has moved it,
    // while the place serves Form_Activate only to decide whether a missing row raises an error.
    const ui::ListItem edited = SpareListView->SelectedItem();
    EditIndex = edited.Index();
    m_editedKey = edited.Key();
    // Drops a return still pending from an earlier editor, which would otherwise select the new
    // row at the next activation.
    m_editorReturning = false;
    m_editEditor = editor;
    editor->installEventFilter(this);
}

// Returns true only when the record is deleted and its row removed. A part in use, an answer other
// than Yes and an error all return false and leave the list unchanged. Errors other than a missing
// record go to showError.
bool SpareListWindow::deleteSelected(int supplierColumn, bool trimSupplier,
                                     const std::function<void(int, const QString&)>& showError)
{
    // Taken before any message is shown, so the question and the later removal concern the same
    // row.
    const ui::ListItem item = SpareListView->SelectedItem();
    bool deleted = false;
    ReportErrorsWith(
        [&](int number, const QString& description) {
            if (number == db::err::NoCurrentRecord)
                ui::MsgBox(PartOfSpirMessage, ui::vbInformation);
            else
                showError(number, description);
        },
        [&] {
            const SelectedIds ids = selectedIds();
            const qint32 partId = ids.part.toInt();
            const qint32 supplId = ids.supplier.toInt();
            // Trimming affects only the name in the question; the deletion goes by the ids.
            const QString supplierName =
                trimSupplier ? item.SubItems(supplierColumn).trimmed() : item.SubItems(supplierColumn);
            db::Database& database = *cdata().dbCurrent;
            // Checked before the question, so the user is not asked to confirm a deletion that is
            // then refused.
            if (SparePartInUse(database, partId, supplId)) {
                ui::MsgBox(PartOfSpirMessage, ui::vbInformation);
                return;
            }
            if (ui::MsgBox(QStringLiteral("Are you sure you want to delete Spare Part : ") + item.Text() +
                               QStringLiteral(" from the supplier : ") + supplierName + QStringLiteral(" ?"),
                           ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                return;
            DeleteCatalogueRecord(database, *cdata().wspCurrent, partId, supplId);
            // Reached only when DeleteCatalogueRecord did not throw, so after an error the row
            // stays listed.
            deleted = true;
        });
    if (!deleted)
        return false;
    SpareListView->Remove(item.Index());
    // Matches the state that cmdFind_Click reads as an empty SpareList.
    if (SpareListView->Count() == 0)
        SpareListView->setEnabled(false);
    return true;
}

} // namespace quorvel
