/*
 * Lets the user compose, edit, store and export one description text for each part or equipment of
 * the selected SPIR. Form_Load picks the mode, fills and sorts the grid and decides whether the
 * composing buttons are enabled. Those four buttons go through press, which copies the grid into
 * rows, extends them from database records and writes the texts back. A changed text exists only
 * in the grid until OK or Export sends it to the database row by row. Data rows start at row 2,
 * and the loops over the grid rely on that.
 */
#include "coding/frmPartsDesc.h"

#include "app/CApplication.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "coding/BomListWorkbook.h"
#include "coding/BomTitleButtons.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace quorvel {

namespace {

// The expected failure of a SPIR without rows: the object-error base plus 10001.
constexpr int kNoRows = -2147211503;
// The column of buttons and options beside the frame: at least this wide, and wider where a caption
// needs it in the font the window shows.
constexpr int kButtonLeft = 13560;
constexpr int kButtonWidth = 2250;
constexpr int kRightMargin = 240;

// Builds a text of exactly 100 characters. Nine blanks put the 1 of "10" on character 10, and each
// further step adds eight blanks and two digits, so the 2 of "20" lands on character 20. "90" ends
// on character 91; six blanks and "100" fill up to 100, so there the last digit marks the column.
QString ruler()
{
    QString text = QStringLiteral("         10");
    for (int n = 20; n <= 90; n += 10)
        text += QStringLiteral("        ") + QString::number(n);
    return text + QStringLiteral("      100");
}

// Shared by the grid and the edit box: the ruler and the guide lines mark character positions,
// which needs characters of equal width. The style hint asks for another monospaced font where
// Courier New is missing.
QFont fixedFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

} // namespace

frmPartsDesc::frmPartsDesc(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPartsDesc"));
    setWindowTitle(QStringLiteral("Parts Description"));

    cmdDescription = ui::button(this, "cmdDescription", QStringLiteral("Description"));
    cmdPartNumber = ui::button(this, "cmdPartNumber", QStringLiteral("Part number Sub-supplier"));
    cmdManufPartNumber = ui::button(this, "cmdManufPartNumber", QStringLiteral("Part number Manufacturer"));
    cmdExtra = ui::button(this, "cmdExtra", QStringLiteral("Extra Button (for object type screen)"));
    // Hidden, its long caption does not count in buttonColumnWidth. Form_Load can show it only in
    // BoM title mode, where chkAbbrev, which has the same place in the layout, is hidden.
    cmdExtra->hide();
    chkAbbrev = ui::checkBox(this, "chkAbbrev", QStringLiteral("Include Abbreviated Name"));
    chkUpperCase = ui::checkBox(this, "chkUpperCase", QStringLiteral("Descriptions in Capitals"));
    cmdExport = ui::button(this, "cmdExport", QStringLiteral("Export"));
    cmdClearAll = ui::button(this, "cmdClearAll", QStringLiteral("Clear All"));
    cmdSave = ui::button(this, "cmdSave", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Close"));
    for (QPushButton* b : {cmdDescription, cmdPartNumber, cmdManufPartNumber, cmdExtra})
        b->setStyleSheet(QStringLiteral("text-align: center;"));

    fraPartsDescription = ui::frame(this, "fraPartsDescription", QStringLiteral("Parts Description"));
    MSFlexGrid1 = ui::named<ui::FlexGrid>(fraPartsDescription, "MSFlexGrid1");
    MSFlexGrid1->setFont(fixedFont());
    for (int n = 1; n <= 9; ++n) {
        auto* line = new QFrame(fraPartsDescription);
        line->setObjectName(QStringLiteral("Picture%1").arg(n));
        line->setFrameShape(QFrame::VLine);
        // The lines lie over the grid, so mouse clicks have to pass through them to the cell
        // below.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        guideLines << line;
    }
    txtSpDesc = ui::textBox(fraPartsDescription, "txtSpDesc", kDescriptionLength);
    txtSpDesc->setFont(fixedFont());
    m_editor = new ui::GridEditor(MSFlexGrid1, txtSpDesc);
    // Text that trims to nothing is kept as typed instead of going through CleanText. The cut to
    // kDescriptionLength comes last, so it holds for both cases.
    m_editor->clean = [](const QString& text) {
        return (runtime::Trim(text).isEmpty() ? text : CleanText(text)).left(kDescriptionLength);
    };

    // OK answers Enter; nothing answers Escape. Enter in the edit box goes on to the next row.
    new ui::ButtonRoles(this, cmdSave, nullptr);
    connect(txtSpDesc, &ui::TextBox::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode != ui::vbKeyReturn)
            return;
        keyCode = 0;
        MSFlexGrid1->setFocus();
        if (MSFlexGrid1->Row() < MSFlexGrid1->Rows() - 1) {
            MSFlexGrid1->setRow(MSFlexGrid1->Row() + 1);
            MSFlexGrid1->setCol(1);
            m_editor->open();
            intEditRow = MSFlexGrid1->Row();
        }
    });

    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, &frmPartsDesc::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, this, &frmPartsDesc::MSFlexGrid1_Scroll);
    connect(cmdDescription, &QPushButton::clicked, this, &frmPartsDesc::cmdDescription_Click);
    connect(cmdPartNumber, &QPushButton::clicked, this, &frmPartsDesc::cmdPartNumber_Click);
    connect(cmdManufPartNumber, &QPushButton::clicked, this, &frmPartsDesc::cmdManufPartNumber_Click);
    connect(cmdExtra, &QPushButton::clicked, this, &frmPartsDesc::cmdExtra_Click);
    connect(cmdClearAll, &QPushButton::clicked, this, &frmPartsDesc::cmdClearAll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPartsDesc::cmdSave_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmPartsDesc::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPartsDesc::cmdCancel_Click);
    fitButtonColumn();
    resize(minimumWidth(), ui::twipsToPixels(6490));
}

// Compares the size hints, converted from pixels to twips, with kButtonWidth. The test is
// isHidden, not isVisible, because in a window not yet shown no child is visible; only explicitly
// hidden ones drop out.
int frmPartsDesc::buttonColumnWidth() const
{
    int width = kButtonWidth;
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{cmdDescription, cmdPartNumber, cmdManufPartNumber, cmdExtra, chkAbbrev,
                                               chkUpperCase, cmdExport, cmdClearAll, cmdSave, cmdCancel})
        if (!w->isHidden())
            width = std::max(width, ui::pixelsToTwips(w->sizeHint().width()));
    return width;
}

void frmPartsDesc::fitButtonColumn()
{
    setMinimumWidth(ui::twipsToPixels(kButtonLeft + buttonColumnWidth() + kRightMargin));
}

// The position is the button number less one: press and the BoM captions in Form_Load index this
// list.
QList<QPushButton*> frmPartsDesc::composingButtons() const
{
    return {cmdDescription, cmdPartNumber, cmdManufPartNumber, cmdExtra};
}

// Only the branch without rows turns the result to false. With no SPIR selected the lambda returns
// early, the grid stays as it is and the result remains true.
bool frmPartsDesc::Form_Load(const QString& buttonCaption)
{
    ui::WaitCursor wait;
    bool open = true;
    composing = {};
    intEditRow = 0;
    for (QPushButton* b : composingButtons())
        b->setEnabled(true);
    ReportErrors([&] {
        db::Database& db = *cdata().dbCurrent;
        mode = buttonCaption == QLatin1String("Create BoM Title") ? DescWindowMode::BomTitles
                                                                   : DescWindowMode::SparePartDescriptions;
        const bool bom = mode == DescWindowMode::BomTitles;
        if (bom) {
            const BomButtons buttons = ReadBomButtons(db);
            for (int i = 0; i < 4; ++i) {
                QPushButton* b = composingButtons()[i];
                b->setVisible(!IsNoBomButton(buttons[i]));
                if (!IsNoBomButton(buttons[i]))
                    b->setText(buttons[i]);
            }
            chkAbbrev->hide();
        }

        OverviewWindow* overview = LoadedOverview();
        const ui::TreeNode spir = overview ? overview->selectedSpirNode() : ui::TreeNode();
        if (!spir)
            return;
        SpirId = overview->selectedSpir().id();
        setWindowTitle((bom ? QStringLiteral("Equipment BoM Title - [") : QStringLiteral("Spare Parts Description - [")) +
                       spir.Text() + QStringLiteral("] - [") + cdata().strProject + QStringLiteral("]"));

        const int cols = bom ? 6 : 2;
        // Two fixed rows, headings and ruler, plus a placeholder in row 2. AddItem appends behind
        // it, and RemoveItem(2) drops it once the real rows are in.
        MSFlexGrid1->setRows(3);
        MSFlexGrid1->setCols(cols);
        MSFlexGrid1->setFixedRows(2);
        MSFlexGrid1->setFixedCols(1);
        const QStringList headings =
            bom ? QStringList{"Item", "Equipment Description", "ParentID", "ChildID", "SubChildID", "EquipID"}
                : QStringList{"Item", "Spare Parts Description"};
        for (int col = 0; col < cols; ++col) {
            MSFlexGrid1->setTextMatrix(0, col, headings[col]);
            // Columns 2 to 5 of the BoM mode get width 0: they carry the sort keys and the
            // equipment key along with each row without showing them.
            MSFlexGrid1->setColWidth(col, col == 0 ? 645 : col == 1 ? 12120 : 0);
        }
        fraPartsDescription->setTitle(bom ? QStringLiteral("Equipment Description") : QStringLiteral("Parts Description"));
        MSFlexGrid1->setTextMatrix(1, 1, ruler());

        const auto rows = bom ? ReadBomTitleRows(db, SpirId) : ReadDescriptionRows(db, SpirId);
        if (!rows) {
            wait.normal();
            ui::MsgBox(bom ? QStringLiteral("No equipments found in the selected SPIR")
                           : QStringLiteral("No spareparts found in the selected SPIR"),
                       ui::vbCritical);
            open = false;
            return;
        }
        // Becomes true as soon as one row already has a text. The composing buttons are then
        // disabled, so no press adds to stored texts until Clear All enables them again.
        bool stored = false;
        for (const QStringList& row : *rows) {
            MSFlexGrid1->AddItem(row.join(QLatin1Char('\t')));
            stored = stored || !row[1].isEmpty();
        }
        for (int col : {0, 1})
            MSFlexGrid1->setColAlignment(col, ui::FlexGrid::flexAlignLeftCenter);
        MSFlexGrid1->RemoveItem(2);
        txtSpDesc->hide();

        // Col to ColSel are the sort keys: ParentID, ChildID and SubChildID for equipments, the
        // item for spare parts.
        MSFlexGrid1->setRow(2);
        MSFlexGrid1->setCol(bom ? 2 : 0);
        MSFlexGrid1->setColSel(bom ? 4 : 0);
        MSFlexGrid1->setSort(ui::FlexGrid::flexSortGenericAscending);
        if (bom) {
            ui::DoEvents();
            // Numbers follow the sorted order, so this has to come after the sort. Row 3 gets 2,
            // put in front of what its item cell holds: "A" becomes "2A".
            for (int r = 2; r < MSFlexGrid1->Rows(); ++r)
                MSFlexGrid1->setTextMatrix(r, 0, QString::number(r - 1) + MSFlexGrid1->TextMatrix(r, 0));
        }
        MSFlexGrid1->setCol(1);
        for (QPushButton* b : composingButtons())
            b->setEnabled(!stored);

        const auto options = ReadDescriptionOptions(db, cdata().strProjectCode);
        chkAbbrev->setChecked(options && options->abbreviatedName);
        chkUpperCase->setChecked(options && options->capitals);
    });
    // Captions and visible buttons may have changed while the window size did not, which brings no
    // resize event, so the layout is redone here.
    fitButtonColumn();
    Form_Resize();
    return open;
}

void frmPartsDesc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Heights below 2375 twips count as 2375, which leaves the grid 2375 - 1610 = 765 twips instead of
// a negative height.
void frmPartsDesc::Form_Resize()
{
    const int height = std::max(ui::heightTwips(this), 2075 + 300);
    ui::moveTwips(fraPartsDescription, 240, 300, 13255, height - 810);
    ui::moveTwips(MSFlexGrid1, 120, 240, 13095, height - 1610);
    // A guide line after every tenth character of the text column, below the two fixed rows.
    const int charWidth = QFontMetrics(MSFlexGrid1->font()).horizontalAdvance(QLatin1Char('0'));
    const int textLeft = MSFlexGrid1->x() + ui::twipsToPixels(MSFlexGrid1->ColPos(1)) + 3;
    const int top = MSFlexGrid1->y() + ui::twipsToPixels(MSFlexGrid1->RowPos(2));
    for (int n = 0; n < guideLines.size(); ++n) {
        // With characters 8 pixels wide, the first line stands at textLeft + 79 and the ninth at
        // textLeft + 719. The height stops at 0 when the grid ends above its first data row.
        guideLines[n]->setGeometry(textLeft + (n + 1) * 10 * charWidth - 1, top, 1,
                                   std::max(0, MSFlexGrid1->y() + MSFlexGrid1->height() - top - 2));
        guideLines[n]->raise();
    }
    const int buttonWidth = buttonColumnWidth();
    int top2 = 360;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDescription, cmdPartNumber, cmdManufPartNumber}) {
        ui::moveTwips(w, kButtonLeft, top2, buttonWidth, 495);
        top2 += 600;
    }
    ui::moveTwips(cmdExtra, kButtonLeft, 2160, buttonWidth, 495);
    ui::moveTwips(chkAbbrev, kButtonLeft, 2160, buttonWidth, 615);
    ui::moveTwips(chkUpperCase, kButtonLeft, 2880, buttonWidth, 495);
    top2 = 3480;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdExport, cmdClearAll, cmdSave, cmdCancel}) {
        ui::moveTwips(w, kButtonLeft, top2, buttonWidth, 495);
        top2 += 600;
    }
}

// Copies the data rows as key, item and text. The key is the EquipID column for equipments and the
// item itself for spare parts. Entry i belongs to grid row i + 2.
QList<DescriptionRow> frmPartsDesc::gridRows() const
{
    const int keyCol = mode == DescWindowMode::BomTitles ? 5 : 0;
    QList<DescriptionRow> rows;
    for (int r = 2; r < MSFlexGrid1->Rows(); ++r)
        rows.append({MSFlexGrid1->TextMatrix(r, keyCol), MSFlexGrid1->TextMatrix(r, 0), MSFlexGrid1->TextMatrix(r, 1)});
    return rows;
}

// Writes back the text column only, by position, so the rows must still be in the order in which
// gridRows gave them.
void frmPartsDesc::setGridTexts(const QList<DescriptionRow>& rows)
{
    for (int r = 2; r < MSFlexGrid1->Rows() && r - 2 < rows.size(); ++r)
        MSFlexGrid1->setTextMatrix(r, 1, rows[r - 2].text);
}

// Composes on a copy of the rows that is written back at the end, so an exception while composing
// leaves the grid texts as they were.
void frmPartsDesc::press(int button)
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        db::Database& db = *cdata().dbCurrent;
        BeginPress(composing, button == 2);
        QString message;
        if (mode == DescWindowMode::SparePartDescriptions) {
            if (button != 4) {
                const SparePress kind = button == 1   ? SparePress::Description
                                        : button == 2 ? SparePress::SubSupplier
                                                      : SparePress::Manufacturer;
                const auto records = ReadSparePressRecords(db, SpirId, kind, chkAbbrev->isChecked());
                if (records.isEmpty()) {
                    wait.normal();
                    ui::MsgBox(QStringLiteral("No spareparts found in the selected SPIR"), ui::vbCritical);
                    // The return skips the steps below, which would still use the state and
                    // widgets of the unloaded window.
                    ui::UnloadForm(this);
                    return;
                }
                QList<DescriptionRow> rows = gridRows();
                message = ComposeSparePress(rows, records, kind, chkUpperCase->isChecked(), composing);
                setGridTexts(rows);
            }
        } else {
            const QString field = ReadBomButton(db, button);
            if (!IsNoBomButton(field)) {
                // A failure here ends only the title press; the press itself completes.
                ReportErrors([&] {
                    const auto records = ReadEquipmentFieldRecords(db, SpirId, field);
                    // Caught by the inner ReportErrors: message stays empty, and EndPress and the
                    // button update below still run.
                    if (records.isEmpty())
                        throw runtime::Error(kNoRows, QStringLiteral("No equipments found in the selected SPIR"));
                    QList<DescriptionRow> rows = gridRows();
                    message = AppendEquipmentField(rows, records, chkUpperCase->isChecked(), composing);
                    setGridTexts(rows);
                });
            }
        }
        if (!message.isEmpty()) {
            wait.normal();
            ui::MsgBox(message);
        }
        EndPress(composing);
        txtSpDesc->hide();
        // A used button is disabled, so the same field is not added twice, unless
        // composing.overlongShown is set, which leaves it enabled for another press.
        composingButtons()[button - 1]->setEnabled(composing.overlongShown);
    });
}

void frmPartsDesc::cmdDescription_Click()
{
    press(1);
}
void frmPartsDesc::cmdPartNumber_Click()
{
    press(2);
}
void frmPartsDesc::cmdManufPartNumber_Click()
{
    press(3);
}
void frmPartsDesc::cmdExtra_Click()
{
    press(4);
}

// A click on either fixed row sorts the data ascending by the clicked column; a click on a text
// cell opens the editor. Sorting does not part a text from its key, because the key is in the same
// row.
void frmPartsDesc::MSFlexGrid1_Click()
{
    ReportErrors([&] {
        ui::FlexGrid* grid = MSFlexGrid1;
        if (grid->MouseRow() < grid->FixedRows()) {
            const int col = grid->MouseCol();
            if (col >= 0 && col <= 5 && col < grid->Cols() && grid->Rows() > grid->FixedRows()) {
                grid->setCol(col);
                grid->setRow(grid->FixedRows());
                grid->setSort(ui::FlexGrid::flexSortGenericAscending);
            }
            return;
        }
        ui::DoEvents();
        if (grid->MouseCol() < grid->FixedCols() || grid->Col() != 1 || grid->Row() < grid->FixedRows())
            return;
        intEditRow = grid->Row();
        intEditCol = grid->Col();
        m_editor->open();
    });
}

void frmPartsDesc::MSFlexGrid1_Scroll()
{
    ReportErrors([&] { MSFlexGrid1->setFocus(); });
}

// Has its own ReportErrors, so a row that fails is reported alone and the loops in cmdSave_Click
// and cmdExport_Click go on with the next.
void frmPartsDesc::SaveDescriptionRow(int row)
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        const QString key = MSFlexGrid1->TextMatrix(row, mode == DescWindowMode::BomTitles ? 5 : 0);
        SaveDescriptionText(*cdata().dbCurrent, *cdata().wspCurrent, mode, SpirId, key,
                            MSFlexGrid1->TextMatrix(row, 1));
    });
}

// Stores each data row, changed or not and empty texts included, then the two options. Unloading
// comes last because the steps before it read the widgets.
void frmPartsDesc::cmdSave_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        for (int row = 2; row < MSFlexGrid1->Rows(); ++row)
            SaveDescriptionRow(row);
        for (QPushButton* b : composingButtons())
            b->setEnabled(true);
        SaveDescriptionOptions(*cdata().dbCurrent, cdata().strProjectCode,
                               {chkAbbrev->isChecked(), chkUpperCase->isChecked()});
        ui::UnloadForm(this);
    });
}

// Stores each row before exporting, so the texts reach the database even if the user then leaves
// with Close. The two options are not stored on this path.
void frmPartsDesc::cmdExport_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        QList<QStringList> table;
        for (int row = 2; row < MSFlexGrid1->Rows(); ++row) {
            SaveDescriptionRow(row);
            table.append({MSFlexGrid1->TextMatrix(row, 0), MSFlexGrid1->TextMatrix(row, 1)});
        }
        ExportBoMList(SpirId, mode, table);
    });
}

// Empties the grid only; stored texts change with a later OK or Export. The fresh composing state
// and enabled buttons let the user compose from the start, even where Form_Load had disabled the
// buttons.
void frmPartsDesc::cmdClearAll_Click()
{
    ReportErrors([&] {
        ui::WaitCursor wait;
        composing = {};
        for (QPushButton* b : composingButtons())
            b->setEnabled(true);
        for (int row = 2; row < MSFlexGrid1->Rows(); ++row)
            MSFlexGrid1->setTextMatrix(row, 1, QString());
    });
}

void frmPartsDesc::cmdCancel_Click()
{
    ReportErrors([&] { ui::UnloadForm(this); });
}

} // namespace quorvel
