/*
 * Works on a private copy of the overview's unit grid, so the grid and the database stay as they
 * are until OK has passed its checks. The constructor copies the rows, header first, and hides the
 * id and location columns; a click on a unit's cell opens the editor over the grid. OK compares
 * the tags with each other and tests their form, unless the bulk box is ticked, and hands the rows
 * to writeBack, which updates the database, refills the source grid and closes the dialog. Bold
 * cells mark tags that clash.
 */
#include "records/frmDblTag.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "records/TagChecks.h"
#include "records/UnitStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
// Both minimums are in twips, like the positions in Form_Resize, and are turned into pixels before
// Qt gets them.
constexpr int kMinWidth = 6522;
constexpr int kMinHeight = 5520;
// Columns 0 to 3 hold the unit id, serial, tag and location, the order in which writeBack puts
// them into UnitNumbers.
constexpr int kCols = 4;
// The dialog's width beside the grid's two columns: the buttons, the margins and the scroll bar.
constexpr int kGridMargins = 1710 + 360;
} // namespace

// The source grid is kept by reference and is written again in writeBack, so it must outlive the
// dialog.
frmDblTag::frmDblTag(ui::FlexGrid& source, QWidget* parent) : QDialog(parent), m_source(source)
{
    setObjectName(QStringLiteral("frmDblTag"));
    setWindowTitle(QStringLiteral("Tag numbers are not unique."));

    fraSerialGrid = new QFrame(this);
    fraSerialGrid->setObjectName(QStringLiteral("fraSerialGrid"));
    fraSerialGrid->setFrameShape(QFrame::StyledPanel);

    grdSerialGrid = new ui::FlexGrid(fraSerialGrid);
    grdSerialGrid->setObjectName(QStringLiteral("grdSerialGrid"));
    grdSerialGrid->setToolTip(QStringLiteral("Double click to edit data"));
    // The grid starts without rows because its header arrives as the first copied row.
    grdSerialGrid->setFixedRows(0);
    grdSerialGrid->setFixedCols(0);
    grdSerialGrid->setRows(0);
    grdSerialGrid->setCols(kCols);

    txtGridEntry = new ui::TextBox(fraSerialGrid);
    txtGridEntry->setObjectName(QStringLiteral("txtGridEntry"));
    m_editor = new ui::GridEditor(grdSerialGrid, txtGridEntry);
    m_editor->clean = [](const QString& text) { return CleanText(text); };

    cmdOk = new QPushButton(QStringLiteral("OK"), fraSerialGrid);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdGoBack = new QPushButton(QStringLiteral("Cancel"), fraSerialGrid);
    cmdGoBack->setObjectName(QStringLiteral("cmdGoBack"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press OK while a
    // cell is being edited.
    for (QPushButton* b : {cmdOk, cmdGoBack}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    chkBulk = new QCheckBox(QStringLiteral("Bulk Item"), fraSerialGrid);
    chkBulk->setObjectName(QStringLiteral("chkBulk"));

    ui::onCellClick(grdSerialGrid, this, [this] { grdSerialGrid_Click(); });
    connect(txtGridEntry, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            grdSerialGrid->setFocus();
        }
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdGoBack, &QPushButton::clicked, this, [this] { cmdGoBack_Click(); });
    // Neither button answers Enter or Escape; Enter in the cell editor ends the edit.
    new ui::ButtonRoles(this);
    ui::keepEnter({txtGridEntry});

    // A source with fewer than four columns gives empty cells on the right, so later code can read
    // four columns in each row.
    for (int row = 0; row < source.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < kCols; ++col)
            cells.append(col < source.Cols() ? source.TextMatrix(row, col) : QString());
        grdSerialGrid->AddItem(cells.join(QLatin1Char('\t')));
    }
    // The header is fixed only when at least one unit row follows it.
    if (grdSerialGrid->Rows() > 1)
        grdSerialGrid->setFixedRows(1);
    // Width 0 hides the id and the location from the user, but their texts stay in the grid for
    // writeBack.
    grdSerialGrid->setColWidth(0, 0);
    grdSerialGrid->setColWidth(3, 0);
    for (int col = 0; col < kCols; ++col)
        grdSerialGrid->setColAlignment(col, ui::FlexGrid::flexAlignRightCenter);

    setMinimumSize(ui::twipsToPixels(kMinWidth), ui::twipsToPixels(kMinHeight));
    // The two columns share the grid's width equally: the list opens wide enough for the wider one.
    int widest = 0;
    for (int col : {1, 2}) {
        grdSerialGrid->setColWidth(col, 1);
        grdSerialGrid->fitColWidth(col);
        widest = std::max(widest, grdSerialGrid->ColWidth(col));
    }
    // With a widest column of 3000 twips the dialog opens at 2 * 3000 + 2070 = 8070; with 2000 the
    // sum is 6070 and the minimum of 6522 wins.
    resize(ui::twipsToPixels(std::max(kMinWidth, 2 * widest + kGridMargins)), minimumHeight());
    ui::registerForm(this);
}

// Bold applies to the current cell, so the current cell is moved through the matching rows and put
// back at the end. The tags in the grid are trimmed before the lookup, the entries of duplicates
// are not, so the caller has to pass them trimmed.
void frmDblTag::markDuplicates(const QStringList& duplicates)
{
    const int row = grdSerialGrid->Row();
    const int col = grdSerialGrid->Col();
    for (int r = 1; r < grdSerialGrid->Rows(); ++r) {
        if (!duplicates.contains(runtime::Trim(grdSerialGrid->TextMatrix(r, 2))))
            continue;
        grdSerialGrid->setRow(r);
        grdSerialGrid->setCol(2);
        grdSerialGrid->setCellFontBold(true);
    }
    if (grdSerialGrid->Rows() > 0) {
        grdSerialGrid->setRow(row);
        grdSerialGrid->setCol(col);
    }
}

void frmDblTag::grdSerialGrid_Click()
{
    ReportErrors([&] {
        if (grdSerialGrid->Rows() < 2 || grdSerialGrid->Row() < 1)
            return;
        // The mark goes as soon as the cell is clicked; if the tag still clashes, the next OK
        // makes it bold again.
        grdSerialGrid->setCellFontBold(false);
        const int col = grdSerialGrid->Col();
        if (col == 0)
            return;
        m_editor->open(col == 3 ? 40 : 30);
    });
}

// Ticking the bulk box skips both the duplicate check and the form check. Otherwise one failure is
// enough to keep the dialog open with nothing written.
void frmDblTag::cmdOk_Click()
{
    ReportErrors([&] {
        bool accepted = true;
        QString message;
        if (!chkBulk->isChecked()) {
            const int rows = grdSerialGrid->Rows();
            grdSerialGrid->setCol(2);
            for (int i = 1; i < rows; ++i) {
                const QString tag = runtime::Trim(grdSerialGrid->TextMatrix(i, 2));
                // Each pair is compared in both directions so that both rows get marked: with tags
                // A, B, A, row 1 matches row 3 and later row 3 matches row 1. Two empty tags count
                // as duplicates too.
                for (int j = 1; j < rows; ++j) {
                    if (j != i && runtime::Trim(grdSerialGrid->TextMatrix(j, 2)) == tag) {
                        accepted = false;
                        grdSerialGrid->setRow(i);
                        grdSerialGrid->setCellFontBold(true);
                    }
                }
            }
            for (int k = 1; k < rows; ++k) {
                if (!IsValidTagNumber(grdSerialGrid->TextMatrix(k, 2))) {
                    accepted = false;
                    message += QStringLiteral("Tag number is incorrect on [Row = %1].\r\n").arg(k);
                }
            }
        }
        // Messages about malformed tags take precedence; the duplicate text shows only when there
        // are none.
        if (!accepted) {
            ui::MsgBox(message.isEmpty() ? QStringLiteral("There are still duplicate Tagnumbers in the list.")
                                         : message,
                       ui::vbInformation);
            return;
        }
        writeBack();
    });
}

// All listed units go to the database in one transaction; only after the commit do the overview's grid
// and its bulk box follow, so a refused statement leaves both as they were.
void frmDblTag::writeBack()
{
    QList<UnitNumbers> units;
    // Row 0 is the header. An id cell that holds no number becomes 0, which UnitNumbers treats as
    // a unit not stored yet.
    for (int m = 1; m < grdSerialGrid->Rows(); ++m) {
        units.append({grdSerialGrid->TextMatrix(m, 0).toInt(), grdSerialGrid->TextMatrix(m, 1),
                      grdSerialGrid->TextMatrix(m, 2), grdSerialGrid->TextMatrix(m, 3)});
    }
    UpdateUnitNumbers(*cdata().dbCurrent, *cdata().wspCurrent, units);

    // Keeps the header row of the source grid and drops the unit rows, which are then added again
    // with the corrected texts.
    m_source.setRows(1);
    for (int m = 1; m < grdSerialGrid->Rows(); ++m) {
        QStringList cells;
        for (int col = 0; col < kCols; ++col)
            cells.append(grdSerialGrid->TextMatrix(m, col));
        m_source.AddItem(cells.join(QLatin1Char('\t')));
    }
    if (chkBulk->isChecked()) {
        if (OverviewWindow* overview = LoadedOverview())
            overview->checkBulkItem();
    }
    // Set before accept() so that the flag is already true when the dialog closes; on Cancel it
    // stays false.
    blnOK = true;
    accept();
}

void frmDblTag::cmdGoBack_Click()
{
    reject();
}

void frmDblTag::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmDblTag::Form_Resize()
{
    if (isVisible())
        grdSerialGrid->setFocus();
    const int width = ui::widthTwips(this);
    const int height = ui::heightTwips(this);
    // The frame reaches closer to the right edge than the grid's columns ask, so "Bulk Item" fits.
    ui::moveTwips(fraSerialGrid, 60, 60, width - 150, height - 365);
    ui::moveTwips(grdSerialGrid, 120, 30, width - 1710, height - 410);
    // At a width of 6522 the buttons start at 5037, clear of the grid's right edge at 120 + 4812 =
    // 4932, and the bulk box ends at 6357, inside the frame's width of 6372.
    const int buttonsLeft = width - 1485;
    ui::moveTwips(cmdOk, buttonsLeft, 120, 975, 375);
    ui::moveTwips(cmdGoBack, buttonsLeft, 600, 975, 375);
    ui::moveTwips(chkBulk, buttonsLeft, 1080, 1320, 375);
    // At a width of 6522 each column gets (6522 - 2070) / 2 = 2226 twips, which leaves 360 of the
    // grid's 4812 for the scroll bar.
    const int column = static_cast<int>(std::lround((width - kGridMargins) / 2.0));
    grdSerialGrid->setColWidth(1, column);
    grdSerialGrid->setColWidth(2, column);
    grdSerialGrid->fitColWidths();
}

} // namespace quorvel
