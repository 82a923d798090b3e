// The progress-control lines of the SPIR panel: the grid of five status lines, its in-place editors
// and the Del, Up and Down buttons. The frame stays hidden and disabled in this edition, and its lines
// are neither read from nor written to the database.
#include "overview/OverviewSpirPanel.h"

#include "app/DateHelpers.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// The grid is made with this many rows, and deleting and moving down use the constant as their
// bound instead of asking the grid. A change of the row count elsewhere would break that
// agreement.
constexpr int kLines = 5;
// Column numbers of the grid. Deleting a line loops from kStatus to kDate, so these must stay the
// first and last of an unbroken run.
constexpr int kStatus = 0;
constexpr int kGroup = 1;
constexpr int kDate = 2;

} // namespace

void OverviewSpirPanel::buildEntrySimulation()
{
    fraGridEntrySimulation = ui::frame(this, "fraGridEntrySimulation");
    QGroupBox* frame = fraGridEntrySimulation;
    grdEntrySim = ui::named<ui::FlexGrid>(frame, "grdEntrySim");
    grdEntrySim->setCols(3);
    grdEntrySim->setRows(kLines);
    // No row is fixed as a header; the three labels in the layout row above the grid serve as
    // column titles, so row 0 is already a status line.
    grdEntrySim->setFixedRows(0);
    grdEntrySim->setFixedCols(0);
    Label27 = ui::label(frame, "Label27", QStringLiteral("Progress Control"));
    Label31 = ui::label(frame, "Label31", QStringLiteral("User group"));
    Label28 = ui::label(frame, "Label28", QStringLiteral("Check date"));
    // The three editors are children of the frame but stay outside its layout, because
    // grdEntrySim_Click moves them over the clicked cell.
    txtGridEntrySim = ui::textBox(frame, "txtGridEntrySim", 50);
    txtGridEntrySimDate = ui::textBox(frame, "txtGridEntrySimDate", 50);
    cmbGridEntrySimIndicator = ui::comboBox(frame, "cmbGridEntrySimIndicator", ui::ComboBox::DropdownList);
    for (const char* letter : {"A", "B", "C"})
        cmbGridEntrySimIndicator->AddItem(QString::fromLatin1(letter));
    for (QWidget* editor :
         std::initializer_list<QWidget*>{txtGridEntrySim, txtGridEntrySimDate, cmbGridEntrySimIndicator})
        editor->hide();
    cmdInsertLine = ui::button(frame, "cmdInsertLine", QStringLiteral("Ins"));
    cmdDeleteLine = ui::button(frame, "cmdDeleteLine", QStringLiteral("Del"));
    cmdUpLine = ui::button(frame, "cmdUpLine", QStringLiteral("Up"));
    cmdDownLine = ui::button(frame, "cmdDownLine", QStringLiteral("Down"));
    cmdDeleteLine->setToolTip(QStringLiteral("Delete teh currently selected status line"));
    cmdUpLine->setToolTip(QStringLiteral("Move the currently selected status line up"));
    cmdDownLine->setToolTip(QStringLiteral("Move the currently selected status line down"));
    auto* layout = new QGridLayout(frame);
    layout->addWidget(Label27, 0, 0);
    layout->addWidget(Label31, 0, 1);
    layout->addWidget(Label28, 0, 2);
    layout->addWidget(grdEntrySim, 1, 0, 1, 3);
    layout->addLayout(ui::buttonColumn({cmdInsertLine, cmdDeleteLine, cmdUpLine, cmdDownLine}), 1, 3);
    layout->setColumnStretch(0, 1);
    frame->hide();
    frame->setEnabled(false);
    // Comes last because the connections use the editors, the grid and the buttons, whose pointers
    // must be set by then.
    connectEntrySimulation();
}

void OverviewSpirPanel::connectEntrySimulation()
{
    ui::keepCellEditorKeys({txtGridEntrySim, txtGridEntrySimDate, cmbGridEntrySimIndicator});
    ui::keepEnter({grdEntrySim});
    ui::onCellClick(grdEntrySim, this, [this] { ReportErrors([&] { grdEntrySim_Click(); }); });
    for (ui::TextBox* editor : {txtGridEntrySim, txtGridEntrySimDate}) {
        // From here until the lost-focus handler has stored the text, changes in the box count as
        // the user's edits. Text filled in before the box gets the focus does not.
        connect(editor, &ui::TextBox::GotFocus, this, [this, editor] {
            bEditing = true;
            editor->selectAll();
        });
        connect(editor, &ui::TextBox::Change, this, [this] {
            if (bEditing)
                markEdited();
        });
        // The key arrives by reference but is passed on by value, so the handler can react to it
        // but cannot alter or swallow it.
        connect(editor, &ui::TextBox::KeyPress, this,
                [this](int& keyAscii) { ReportErrors([&] { entryKeyPress(keyAscii); }); });
    }
    connect(txtGridEntrySim, &ui::TextBox::LostFocus, this,
            [this] { ReportErrors([&] { txtGridEntrySim_LostFocus(); }); });
    connect(txtGridEntrySimDate, &ui::TextBox::LostFocus, this,
            [this] { ReportErrors([&] { txtGridEntrySimDate_LostFocus(); }); });
    connect(cmbGridEntrySimIndicator, &ui::ComboBox::Click, this,
            [this] { ReportErrors([&] { cmbGridEntrySimIndicator_Click(); }); });
    connect(cmbGridEntrySimIndicator, &ui::ComboBox::KeyDown, this,
            [this](int& keyCode, int) { ReportErrors([&] { cmbGridEntrySimIndicator_KeyDown(keyCode); }); });
    // Hiding is enough here, since the Click handler has already written the choice into the cell.
    connect(cmbGridEntrySimIndicator, &ui::ComboBox::LostFocus, cmbGridEntrySimIndicator, &QWidget::hide);
    connect(cmdDeleteLine, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdDeleteLine_Click(); }); });
    connect(cmdUpLine, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdUpLine_Click(); }); });
    connect(cmdDownLine, &QPushButton::clicked, this, [this] { ReportErrors([&] { cmdDownLine_Click(); }); });
}

// Opens the editor that fits the clicked column and lays it over the cell. The cell is remembered
// in nEditRow and nEditCol, because the handlers that store the value run later, when the grid's
// current cell may be another one.
void OverviewSpirPanel::grdEntrySim_Click()
{
    ui::FlexGrid& grid = *grdEntrySim;
    nEditRow = grid.Row();
    nEditCol = grid.Col();
    QWidget* editor = nullptr;
    if (nEditCol == kStatus || nEditCol == kDate) {
        ui::TextBox* box = nEditCol == kStatus ? txtGridEntrySim : txtGridEntrySimDate;
        box->setText(grid.TextMatrix(nEditRow, nEditCol));
        editor = box;
    } else if (nEditCol == kGroup) {
        const QString text = grid.TextMatrix(nEditRow, kGroup);
        // Selecting the entry writes it back into the cell, as a user's pick does.
        cmbGridEntrySimIndicator->setListIndex(text.isEmpty() ? -1 : cmbGridEntrySimIndicator->findText(text));
        editor = cmbGridEntrySimIndicator;
    } else {
        return;
    }
    // Laid over the cell, in the frame's coordinates (twips).
    const QPoint origin = grid.mapTo(fraGridEntrySimulation, QPoint());
    const int left = ui::pixelsToTwips(origin.x()) + grid.ColPos(nEditCol);
    const int top = ui::pixelsToTwips(origin.y()) + grid.RowPos(nEditRow) - 36;
    int width;
    if (nEditCol < grid.Cols() - 1) {
        // The distance to the next column's start gives the width, plus 20 twips of overlap:
        // columns starting at 0 and 2000 give 2020.
        width = grid.ColPos(nEditCol + 1) - grid.ColPos(nEditCol) + 20;
    } else {
        const bool vertical = grid.ScrollBars() == ui::FlexGrid::flexScrollBarVertical ||
                              grid.ScrollBars() == ui::FlexGrid::flexScrollBarBoth;
        // The last column has no successor, so the width is what remains of the grid, less a
        // margin that is larger when there is a vertical scroll bar. With a grid of 6000 twips, a
        // column start of 4000 and a scroll bar, 6000 - 4000 - 320 leaves 1680; a column 1500 wide
        // then cuts this to 1499.
        width = ui::widthTwips(&grid) - grid.ColPos(nEditCol) -
                (vertical                             ? 320
                 : editor == cmbGridEntrySimIndicator ? 40
                                                      : 36);
        if (width > grid.ColWidth(nEditCol))
            width = grid.ColWidth(nEditCol) - 1;
    }
    // The combo box keeps its own height, while a text box takes the height of the row.
    const int height = editor == cmbGridEntrySimIndicator ? ui::heightTwips(editor) : grid.RowHeight(nEditRow);
    ui::moveTwips(editor, left, top, width, height);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void OverviewSpirPanel::entryKeyPress(int keyAscii)
{
    // Printable characters, Enter, Backspace and Escape count as edits; other control codes do
    // not.
    if (keyAscii >= 32 || keyAscii == 13 || keyAscii == 8 || keyAscii == 27)
        markEdited();
    if (keyAscii == 13)
        grdEntrySim->setFocus(Qt::OtherFocusReason);
}

void OverviewSpirPanel::txtGridEntrySim_LostFocus()
{
    const QString text = CleanText(txtGridEntrySim->Text());
    grdEntrySim->setTextMatrix(nEditRow, kStatus, text);
    // Must be cleared before the box is emptied, or the Change from emptying it would be marked as
    // an edit.
    bEditing = false;
    txtGridEntrySim->setText(QString());
    txtGridEntrySim->hide();
}

void OverviewSpirPanel::txtGridEntrySimDate_LostFocus()
{
    const QString text = txtGridEntrySimDate->Text();
    // An empty date is accepted and clears the cell. On an unreadable one the cell keeps its old
    // value, and the box stays open with its text and with bEditing still set.
    if (!text.isEmpty() && !runtime::ReadShortDate(text)) {
        ui::MsgBox(QStringLiteral("Track date must be a valid date format"), ui::vbOKOnly);
        // The focus is still on its way to another widget while this handler runs, so the return
        // to the box is queued until afterwards.
        ui::RunLater(txtGridEntrySimDate, [box = txtGridEntrySimDate] { box->setFocus(); });
        return;
    }
    grdEntrySim->setTextMatrix(nEditRow, kDate, text.isEmpty() ? QString() : CleanText(FormatDateForDisplay(text)));
    bEditing = false;
    txtGridEntrySimDate->setText(QString());
    txtGridEntrySimDate->hide();
}

void OverviewSpirPanel::cmbGridEntrySimIndicator_Click()
{
    // An index of -1 means no selection, as when the editor is opened on an empty cell; nothing is
    // written or marked then.
    if (cmbGridEntrySimIndicator->ListIndex() < 0)
        return;
    markEdited();
    grdEntrySim->setTextMatrix(nEditRow, kGroup, cmbGridEntrySimIndicator->currentText());
}

void OverviewSpirPanel::cmbGridEntrySimIndicator_KeyDown(int keyCode)
{
    if (keyCode != 13)
        return;
    grdEntrySim->setFocus(Qt::OtherFocusReason);
    cmbGridEntrySimIndicator->hide();
    // Enter carries on down the column: from row 1 the editor reopens on row 2. On the last row, 4
    // of 0 to 4, it just closes.
    if (grdEntrySim->Row() < grdEntrySim->Rows() - 1) {
        grdEntrySim->setRow(grdEntrySim->Row() + 1);
        grdEntrySim_Click();
    }
}

void OverviewSpirPanel::cmdDeleteLine_Click()
{
    ui::FlexGrid& grid = *grdEntrySim;
    for (int col = kStatus; col <= kDate; ++col) {
        // Moves the lines below the selected one up and empties the last, so the grid keeps its
        // five rows. With row 2 selected, row 3 goes to 2, row 4 to 3, and row 4 is cleared; with
        // row 4 selected the loop does not run and the row is just cleared.
        for (int row = grid.Row(); row <= kLines - 2; ++row)
            grid.setTextMatrix(row, col, grid.TextMatrix(row + 1, col));
        grid.setTextMatrix(kLines - 1, col, QString());
    }
}

void OverviewSpirPanel::cmdUpLine_Click()
{
    ui::FlexGrid& grid = *grdEntrySim;
    const int row = grid.Row();
    // The first line has no neighbour above, and a negative row means there is no line to move.
    if (row <= 0)
        return;
    const QString text = grid.TextMatrix(row, kStatus);
    grid.setTextMatrix(row, kStatus, grid.TextMatrix(row - 1, kStatus));
    grid.setTextMatrix(row - 1, kStatus, text);
    // The selection follows the moved text, so repeated presses carry it further up.
    grid.setRow(row - 1);
}

void OverviewSpirPanel::cmdDownLine_Click()
{
    ui::FlexGrid& grid = *grdEntrySim;
    const int row = grid.Row();
    // The last line, row 4, has no neighbour below; without this check the code would read and
    // write row 5, which the grid does not have.
    if (row >= kLines - 1)
        return;
    const QString text = grid.TextMatrix(row, kStatus);
    grid.setTextMatrix(row, kStatus, grid.TextMatrix(row + 1, kStatus));
    grid.setTextMatrix(row + 1, kStatus, text);
    grid.setRow(row + 1);
}

} // namespace quorvel
