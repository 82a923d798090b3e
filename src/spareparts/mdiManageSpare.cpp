/*
 * Runs the window that searches supplier records and hands the chosen row to the spare part
 * editor. Form_Load sizes the window and has InitListView lay out the columns; Requery then fills
 * them, with the record ids in columns of width 0. The row commands read those ids back from the
 * selected row, so the column order, the row texts and the column constants have to agree. Mode
 * must be set before Form_Load, which turns the window into a chooser when it is "Match". The
 * handlers do their work inside report, except cmdDelete_Click, which gives deleteSelected its own
 * error message.
 */
#include "spareparts/mdiManageSpare.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RowCommands.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "records/Records.h"
#include "spareparts/mdiSparePart.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

mdiManageSpare::mdiManageSpare(QWidget* parent) : SpareListWindow(SpareListKind::Manage, parent)
{
    setObjectName(QStringLiteral("mdiManageSpare"));
    setWindowTitle(QStringLiteral("Manage spare parts"));
    txtArtNumb = ui::textBox(this, "txtArtNumb");
    lblArtNumb = ui::label(this, "lblArtNumb", QStringLiteral("Article num&ber:"));
    buildFrames({"Origi&nal part number:", "Eq&uipment Manufacturer:", "use asterisk for total selection"}, txtArtNumb,
                lblArtNumb);
    cmdView = ui::button(Frame2, "cmdView", QStringLiteral("Vie&w"));
    cmdView->hide();
    connect(cmdView, &QPushButton::clicked, this, &mdiManageSpare::cmdView_Click);
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Add to e&quip"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addLayout(bottomRow());
    // The size is in twips, 1440 to the inch: at 96 dpi a width of 13200 is 880 pixels. Form_Load
    // sets the same size again, so change both together.
    resize(ui::twipsToPixels(13200), ui::twipsToPixels(6350));
}

// The procedure name is dropped here, so it cannot appear in the message; mdiSpareList builds its
// messages from it.
bool mdiManageSpare::report(const char*, const std::function<void()>& step)
{
    return ReportErrors(step);
}

void mdiManageSpare::setSpirID(const QString& value)
{
    // CInt raises its error before the cast when the text does not fit 16 bits, so "40000" never
    // wraps to a negative id. The call is not inside report, so the error reaches the caller.
    m_spirId = qint16(runtime::CInt(QVariant(value)));
}

void mdiManageSpare::setSparePartID(const QString& value)
{
    m_sparePartId = runtime::CLng(QVariant(value));
}

void mdiManageSpare::setRowCommandsEnabled(bool enabled)
{
    m_rowCommands->setEnabled({cmdEdit, cmdCopy, cmdDelete}, enabled);
}

void mdiManageSpare::Form_Load()
{
    report("Form_Load", [&] {
        SizeWindowTwips(this, 13200, 6350);
        // As a chooser the window only finds.
        if (Mode == QStringLiteral("Match")) {
            chkShowSupplRef->hide();
            cmdNew->setEnabled(false);
            for (QPushButton* button : {cmdEdit, cmdCopy, cmdOK, cmdDelete})
                button->hide();
        }
        InitListView();
    });
}

void mdiManageSpare::InitListView()
{
    report("InitListView", [&] {
        SpareListView->Clear();
        SpareListView->ClearColumns();
        // The position in this table is the column index that Requery and the column constants
        // rely on. SparepartID, for example, is index 7 and takes the seventh text passed to
        // addRow. Width 0 hides a column but keeps its text readable for the commands.
        const std::pair<const char*, int> columns[] = {{"Eqpt Mfr part no", 1635},
                                                       {"Article number", 0},
                                                       {"Description", 1750},
                                                       {"Original part no", 1550},
                                                       {"Original Manufacturer", 1100},
                                                       {"Equipment Manufacturer", 1300},
                                                       {"SUPPLSPIRId", 0},
                                                       {"SparepartID", 0},
                                                       {"SupplierID", 0},
                                                       {"CleanPartNo", 0},
                                                       {"Orginal Part No.", 0},
                                                       {"Suppl. SPIR ref", 1050}};
        for (const auto& [heading, width] : columns)
            SpareListView->AddColumn(QString::fromLatin1(heading), width);
        if (SpareListView->Count() == 0) {
            SpareListView->setEnabled(false);
            setRowCommandsEnabled(false);
        }
    });
}

void mdiManageSpare::Requery(bool showmsg)
{
    ui::WaitCursor wait;
    report("Requery", [&] {
        SpareSearchCriteria c = criteria();
        c.articleNumber = txtArtNumb->Text();
        // The sort order is set before the test for empty criteria, so it follows the search
        // fields even when nothing is searched.
        sortOnCriteria();
        if (c.isEmpty(kind())) {
            SpareListView->Clear();
            SpareListView->setEnabled(false);
            setRowCommandsEnabled(false);
            return;
        }
        SpareListView->setColWidth(10, 0);
        db::Database& database = *cdata().dbCurrent;
        // The search runs before the list is cleared, so a query that fails leaves the previous
        // rows on screen.
        const std::vector<SpareListRow> rows = SearchSpareParts(database, kind(), c);
        SpareListView->setEnabled(!rows.empty());
        setRowCommandsEnabled(!rows.empty());
        SpareListView->Clear();
        cmdExport->setEnabled(true);
        int listed = 0;
        for (const SpareListRow& row : rows) {
            ++listed;
            // Eleven texts go to twelve columns: they fill columns 1 to 11, and column 0 comes
            // from the row itself. A row whose SPIR was not found shows a single space as its
            // reference.
            addRow(row, {row.articleNumber, row.spareDescr, row.manufactOrderNo, row.manufact, row.companyName,
                         QString::number(row.supplSpirId), QString::number(row.sparePartId),
                         QString::number(row.spareSupplId), CleanKey(row.supplOrderNumb), CleanKey(row.manufactOrderNo),
                         row.spirFound ? row.spirReference : QStringLiteral(" ")});
            // The equality test asks the question once, after the row that reaches the threshold
            // has been added; with a "yes" the count moves past it and the rest is listed. With
            // showmsg false the whole result is listed without asking.
            if (showmsg && listed == ManageListQuestionAt) {
                wait.normal();
                if (ui::MsgBox(QStringLiteral("There are more than 1000 items found. \nDo you want to continue?"),
                               ui::vbYesNo | ui::vbQuestion) == ui::vbNo)
                    break;
            }
        }
        // After a "no", listed is smaller than rows.size(), so the count passed on is that of the
        // rows really shown.
        WriteSearchResult(*cdata().wspCurrent, kind(), rows, listed);
    });
}

void mdiManageSpare::SpareListView_Click()
{
    report("SpareListView_Click", [&] { m_rowCommands->setEnabled({cmdDelete, cmdEdit, cmdOK, cmdCopy}, true); });
}

void mdiManageSpare::SpareListView_DblClick()
{
    report("SpareListView_DblClick", [&] {
        // The mode has to be tested as well as the button: a row click enables cmdEdit even in a
        // chooser, where it is only hidden.
        if (Mode != QStringLiteral("Match") && cmdEdit->isEnabled())
            cmdEdit->click();
    });
}

void mdiManageSpare::closeEvent(QCloseEvent* event)
{
    // Only the refresh of the overview is inside report. The base class gets the close event
    // afterwards, outside that step.
    report("Form_QueryUnload", [&] {
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
    });
    SpareListWindow::closeEvent(event);
}

void mdiManageSpare::cmdEdit_Click()
{
    ui::WaitCursor wait;
    report("cmdEdit_Click", [&] {
        // An open editor is closed without saving.
        DiscardSparePartEditor(editorAlreadyOpen());
        // The row is read before the editor opens: without one, nothing is left open.
        const SelectedIds ids = selectedIds();
        mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::EditFromManage, QStringLiteral(" - [Edit]"));
        editor->Frame3->setTitle(QStringLiteral("Original spare part (not linked to a SPIR)"));
        editSelected(editor, ids, QStringLiteral("Cannot find spare part"), true);
    });
}

void mdiManageSpare::cmdCopy_Click()
{
    ui::WaitCursor wait;
    report("cmdCopy_Click", [&] {
        // Unlike cmdEdit_Click, which discards an open editor, a copy leaves it alone and only
        // brings it forward.
        if (mdiSparePart* open = editorAlreadyOpen()) {
            focusEditor(open);
            return;
        }
        const SelectedIds ids = selectedIds();
        mdiSparePart* editor = OpenSparePartEditorWindow(SparePartMode::New, QStringLiteral(" - [Copy]"));
        // Part id and supplier id start at 0, so the new record does not begin with the ids of the
        // row it is copied from.
        editor->txtSparePartID->setText(QStringLiteral("0"));
        editor->txtSpareSuppl->setText(QStringLiteral("0"));
        for (const auto& [control, text] : ManageCopyFields(*cdata().dbCurrent, ids.part.toInt(), ids.supplier.toInt()))
            editor->setControlText(control, text);
        // This comes after the last field is filled, so that the copied texts do not count as
        // changes made by the user.
        ClearDirtyFlag(editor);
        // The list stays disabled until something enables it again; Requery does so when it finds
        // rows.
        SpareListView->setEnabled(false);
    });
}

void mdiManageSpare::cmdDelete_Click()
{
    if (mdiSparePart* open = LoadedSparePartEditor()) {
        ui::MsgBox(QStringLiteral("Please close spare part screen first"), ui::vbInformation);
        focusEditor(open);
        return;
    }
    // The count is looked at only when deleteSelected returns true. If that was the last row, the
    // commands that need a row are switched off.
    if (deleteSelected(5, false, [](int number, const QString& text) { ShowErrorMessage(number, text); }) &&
        SpareListView->Count() == 0)
        setRowCommandsEnabled(false);
}

void mdiManageSpare::cmdOK_Click()
{
    ui::WaitCursor wait;
    report("cmdOK_Click", [&] {
        OverviewWindow* overview = LoadedOverview();
        if (!overview || parentpart.isEmpty())
            return;
        bool found = false;
        // The node ids are compared as text, so parentpart must be in plain decimal form: "12"
        // matches id 12, "012" does not.
        for (const ui::TreeNode& node : overview->SpirTreeView()->Nodes())
            found = found || QString::number(OverviewKey::parse(node.Key()).id()) == parentpart;
        if (!found)
            return;
        const QString refusal =
            ManageAddToEquipmentRefusal(*cdata().dbCurrent, parentpart.toInt(), selectedColumn(SparePartColumn).toInt(),
                                        selectedColumn(SupplierColumn).toInt());
        if (!refusal.isEmpty()) {
            // The wait cursor is taken back first, because the message box waits for the user.
            wait.normal();
            ui::MsgBox(refusal, ui::vbInformation);
        }
    });
}

} // namespace quorvel
