/*
 * Works out the stocking advice of a spare part from four class choices and shows it in a label
 * and in a grid with one row per equipment line. Typed lead times and penalty costs pick their
 * class through the rules of AdviceRules, and the class values then give the state that is shown.
 * The class boxes have to be filled before the grid and the inputs, because rows are matched
 * against the items of the boxes. The grid's current row ties the boxes to one line, and saving
 * reads the grid rather than the penalty box. bStockDirty records edits that are not yet saved.
 */
#include "advice/AdviceStockingPanel.h"

#include "advice/AdviceAdvisorFrame.h"
#include "advice/AdviceLayout.h"
#include "advice/AdviceRules.h"
#include "advice/AdviceStore.h"
#include "advice/mdiSpAdvice.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/BoxText.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DisabledScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"

#include <QLabel>

#include <algorithm>
#include <utility>

namespace quorvel {

using namespace layout;

namespace {

// Grid columns the stocking advice relies on.
constexpr int ColLine = 0;
constexpr int ColPenalty = 3;
constexpr int ColConsumption = 4;
constexpr int ColAdvice = 5;

// Looked up at each call rather than kept, so a change of the current database is followed; one
// must be open before the panel reads or saves.
db::Database& database()
{
    return *cdata().dbCurrent;
}

// The stored value of a combo box item, as the class boxes carry their class values.
int valueOf(const ui::ComboBox* box)
{
    return box->ItemData(box->ListIndex());
}

QStringList itemTexts(const ui::ComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->ListCount(); ++i)
        texts << box->List(i);
    return texts;
}

// Compares the whole text apart from case, so callers trim the padding blanks of grid cells first.
// The first match wins, and -1 means none.
int findItem(const ui::ComboBox* box, const QString& text)
{
    for (int i = 0; i < box->ListCount(); ++i) {
        if (box->List(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void fillClassBox(ui::ComboBox* box, AdviceClass table)
{
    box->Clear();
    const QList<AdviceClassItem> items = AdviceClassItems(database(), table);
    if (items.isEmpty())
        return;
    // Comes first in the list, because selectConsumption picks item 0 for a line without a rate.
    // The value 100 attached to it makes the advice state 0.
    if (table == AdviceClass::Consumption) {
        box->AddItem(SelectConsumptionRate);
        box->setItemData(box->NewIndex(), NoConsumptionRate);
    }
    for (const AdviceClassItem& item : items) {
        box->AddItem(item.text);
        box->setItemData(box->NewIndex(), item.value);
    }
    // Reached only with items in the box; an empty class table returns earlier and leaves the box
    // without a choice, which the advice methods test as a ListIndex below 0.
    box->setListIndex(0);
    ui::showEntries(box);
}

} // namespace

AdviceStockingPanel::AdviceStockingPanel(mdiSpAdvice& screen, QWidget* parent) : QGroupBox(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("fraStockingAdvice"));
    setTitle(QStringLiteral("Decision support stocking advice"));
    ui::moveTwips(this, 0, 0, 7960, 4180);
    // The panel covers the advisor frame's own boxes while it is open.
    setAutoFillBackground(true);
    cmbCrate = at(ui::comboBox(this, "cmbCrate", ui::ComboBox::DropdownList), 2500, 300, 3100);
    caption(this, QStringLiteral("&Consumption Rate:"), 120, 340, 2300, cmbCrate);
    cmbPurcostsval = at(ui::comboBox(this, "cmbPurcostsval", ui::ComboBox::DropdownList), 2500, 700, 3100);
    caption(this, QStringLiteral("&Purchase costs (USD):"), 120, 740, 2300, cmbPurcostsval);
    txtLeadTime = at(ui::textBox(this, "txtLeadTime", 0), 2500, 1100, 800);
    cmbLdtimeval = at(ui::comboBox(this, "cmbLdtimeval", ui::ComboBox::DropdownList), 3400, 1100, 2200);
    caption(this, QStringLiteral("&Lead-time (days):"), 120, 1140, 2300, txtLeadTime);
    txtPenaltyCosts = at(ui::textBox(this, "txtPenaltyCosts", 0), 2500, 1500, 800);
    cmbPencostsval = at(ui::comboBox(this, "cmbPencostsval", ui::ComboBox::DropdownList), 3400, 1500, 2200);
    caption(this, QStringLiteral("Penalt&y costs (USD / day):"), 120, 1540, 2300, txtPenaltyCosts);
    // Lead times of up to five digits, penalty costs of up to eight (as the equipment window takes
    // them); a box wider than its design pushes the list beside it right.
    ui::showCharacters(txtLeadTime, 5);
    ui::showCharacters(txtPenaltyCosts, 8);
    for (const auto& [box, list] : {std::pair<QWidget*, QWidget*>{txtLeadTime, cmbLdtimeval},
                                    std::pair<QWidget*, QWidget*>{txtPenaltyCosts, cmbPencostsval}}) {
        // By design the box ends at 3300 twips and its list starts at 3400, so nothing moves. If
        // the box grew to end at pixel 230 with the list at 226 and a gap of 7 pixels, the list
        // moves 11 to the right; max keeps it from ever moving left.
        const int shift = std::max(0, box->geometry().right() + ui::twipsToPixels(100) - list->x());
        list->move(list->x() + shift, list->y());
    }
    caption(this, QStringLiteral("Advice"), 5900, 340, 800);
    lblAdvice = valueLabel(this, "lblAdvice", 5900, 700, 1950);
    QFont bold = lblAdvice->font();
    bold.setBold(true);
    lblAdvice->setFont(bold);
    grdAdvice = at(ui::named<ui::FlexGrid>(this, "grdAdvice"), 120, 1980, 7720, 2080);
    resetAdviceGrid();

    // Connected after every control is made and the grid is laid out, since the handlers read
    // several boxes and the grid together.
    connect(cmbCrate, &ui::ComboBox::Click, this, &AdviceStockingPanel::cmbCrate_Click);
    connect(cmbLdtimeval, &ui::ComboBox::Click, this, &AdviceStockingPanel::cmbLdtimeval_Click);
    connect(cmbPurcostsval, &ui::ComboBox::Click, this, &AdviceStockingPanel::cmbPurcostsval_Click);
    connect(cmbPencostsval, &ui::ComboBox::Click, this, &AdviceStockingPanel::cmbPencostsval_Click);
    connect(txtLeadTime, &ui::TextBox::Change, this, &AdviceStockingPanel::txtLeadTime_Change);
    connect(txtPenaltyCosts, &ui::TextBox::Change, this, &AdviceStockingPanel::txtPenaltyCosts_Change);
    connect(txtPenaltyCosts, &ui::TextBox::KeyPress, this, &AdviceStockingPanel::txtPenaltyCosts_KeyPress);
    ui::onCellClick(grdAdvice, this, [this] { grdAdvice_Click(); });
}

void AdviceStockingPanel::resetAdviceGrid()
{
    // Cutting back to one row drops the lines of the part shown before and keeps the header, so
    // InitAdviceGrid can append from row 1.
    grdAdvice->setRows(1);
    grdAdvice->setCols(6);
    grdAdvice->setFixedRows(1);
    grdAdvice->setFixedCols(0);
    grdAdvice->setFormatString(QStringLiteral(" |Eq. Model|Units|Penalty costs| Consumption rate|Advice"));
    // The columns are a little wider than the old design's, for today's larger default font.
    const int widths[] = {0, 1200, 650, 1300, 2700, 800};
    // Column 0 gets width 0: it holds the line's id, hidden from the user but read back by the
    // click, check and save methods.
    for (int col = 0; col < 6; ++col)
        grdAdvice->setColWidth(col, widths[col]);
}

// Rebuilds the grid for the chosen SPIR and the screen's current part. A row with a consumption
// class gets its advice at once if lead time and purchase cost are already chosen;
// FillAdviceInputs writes it again after loading them.
void AdviceStockingPanel::InitAdviceGrid()
{
    ReportErrors([&] {
        resetAdviceGrid();
        const QString blank = QStringLiteral(" ");
        // Stays -1 when no row carries the screen's SparePartNo; the first data row then becomes
        // the current one.
        int shownRow = -1;
        for (const AdviceGridRow& row : AdviceGridRows(database(), m_screen.chosenSpirId(), m_screen.SparePartNo)) {
            // The leading blank is only padding, and readers trim it. A row without a consumption
            // class shows "-" as its advice.
            const QString consumption = row.hasConsumption ? blank + row.consumption : row.consumption;
            grdAdvice->AddItem(QString::number(row.spareSpirEquipId) + u'\t' + blank + row.model + u'\t' + blank +
                               row.units + u'\t' + blank + row.penaltyCost + u'\t' + consumption + u'\t' +
                               (row.hasConsumption ? blank : QStringLiteral("-")));
            const int added = grdAdvice->Rows() - 1;
            if (row.hasConsumption)
                writeRowAdvice(added);
            if (row.spareSpirEquipId == m_screen.SparePartNo)
                shownRow = added;
        }
        // The class choices act on the row of the line shown.
        if (grdAdvice->Rows() > 1)
            grdAdvice->setRow(shownRow > 0 ? shownRow : 1);
        grdAdvice->setCol(ColConsumption);
    });
}

// One error scope covers all four boxes, so a failure in one leaves those after it unfilled.
void AdviceStockingPanel::FillAdviceClassCombos()
{
    ReportErrors([&] {
        fillClassBox(cmbCrate, AdviceClass::Consumption);
        fillClassBox(cmbPurcostsval, AdviceClass::PurchaseCost);
        fillClassBox(cmbPencostsval, AdviceClass::PenaltyCost);
        fillClassBox(cmbLdtimeval, AdviceClass::LeadTime);
    });
}

// Row 0 is the header. Callers test this before reading or writing the current row, so that an
// empty grid does not get its header overwritten.
bool AdviceStockingPanel::currentAdviceRow() const
{
    return grdAdvice->Rows() > 1 && grdAdvice->Row() >= 1;
}

// The letter of one grid row from its own consumption class and penalty cost, with the lead time and
// purchase cost of the part as the panel has them.
void AdviceStockingPanel::writeRowAdvice(int row)
{
    // Without these two classes no advice can be computed, and the cell keeps its text.
    if (cmbLdtimeval->ListIndex() < 0 || cmbPurcostsval->ListIndex() < 0)
        return;
    // A text that matches no item counts as no consumption rate, which gives state 0 rather than
    // an error.
    const int consumptionItem = findItem(cmbCrate, grdAdvice->TextMatrix(row, ColConsumption).trimmed());
    const int consumption = consumptionItem < 0 ? NoConsumptionRate : cmbCrate->ItemData(consumptionItem);
    // The row's own penalty cost decides; the choice in the box stands in only when that cost
    // falls in no class.
    const int penaltyItem = PenaltyCostItemFor(itemTexts(cmbPencostsval), grdAdvice->TextMatrix(row, ColPenalty));
    if (penaltyItem < 0 && cmbPencostsval->ListIndex() < 0)
        return;
    const int penalty = cmbPencostsval->ItemData(penaltyItem >= 0 ? penaltyItem : cmbPencostsval->ListIndex());
    const int state = StockingAdviceState(consumption, valueOf(cmbLdtimeval), valueOf(cmbPurcostsval), penalty);
    // SetAdviceCell is given a column but no row, so the grid's current row is moved to the target
    // and put back afterwards. Without that, the user's later choices would land on the last row
    // written.
    const int currentRow = grdAdvice->Row();
    const int currentCol = grdAdvice->Col();
    grdAdvice->setRow(row);
    SetAdviceCell(state, grdAdvice, ColAdvice, true);
    grdAdvice->setRow(currentRow);
    grdAdvice->setCol(currentCol);
}

void AdviceStockingPanel::ShowAdviceText(int state)
{
    const QString text = AdviceText(state);
    if (!text.isNull())
        lblAdvice->setText(text);
}

// Computes the advice from the four boxes and shows it in the label; writeGrid also puts it in the
// current row, and refusal is handed on to SetAdviceCell. Without a consumption rate the state is
// 0 whatever the other boxes hold.
void AdviceStockingPanel::ComputeStockingAdvice(bool writeGrid, bool refusal)
{
    ReportErrors([&] {
        if (cmbCrate->ListIndex() < 0)
            return;
        int state = 0;
        if (valueOf(cmbCrate) != NoConsumptionRate) {
            // A class table without rows leaves its box without a choice: no advice can be computed.
            if (cmbLdtimeval->ListIndex() < 0 || cmbPurcostsval->ListIndex() < 0 || cmbPencostsval->ListIndex() < 0)
                return;
            state = StockingAdviceState(valueOf(cmbCrate), valueOf(cmbLdtimeval), valueOf(cmbPurcostsval),
                                        valueOf(cmbPencostsval));
        }
        ShowAdviceText(state);
        if (writeGrid && currentAdviceRow())
            SetAdviceCell(state, grdAdvice, ColAdvice, refusal);
        // Set even when only the label changed, so callers that merely load or switch lines have
        // to restore the flag themselves. The early returns above leave it as it was.
        bStockDirty = true;
    });
}

void AdviceStockingPanel::cmbCrate_Click()
{
    if (cmbCrate->ListIndex() < 0)
        return;
    ComputeStockingAdvice(true, false);
    ReportErrors([&] {
        // The "Select consumption rate" item is a prompt, not a class, so its text is not written
        // into the row.
        if (valueOf(cmbCrate) != NoConsumptionRate && currentAdviceRow()) {
            // setText writes to the current cell, so the column has to be set first.
            grdAdvice->setCol(ColConsumption);
            grdAdvice->setText(cmbCrate->Text().trimmed() + QStringLiteral(" "));
        }
    });
}

// Lead time and purchase cost pass refusal as true, consumption and penalty cost pass false; keep
// the difference when changing these handlers.
void AdviceStockingPanel::cmbLdtimeval_Click()
{
    if (cmbLdtimeval->ListIndex() >= 0)
        ComputeStockingAdvice(true, true);
}

void AdviceStockingPanel::cmbPurcostsval_Click()
{
    if (cmbPurcostsval->ListIndex() >= 0)
        ComputeStockingAdvice(true, true);
}

void AdviceStockingPanel::cmbPencostsval_Click()
{
    if (cmbPencostsval->ListIndex() >= 0)
        ComputeStockingAdvice(true, false);
}

void AdviceStockingPanel::txtLeadTime_Change()
{
    // Set before the lookup, so the edit counts even if no class can be chosen. LeadTimeItemFor
    // falls back to the last item, so only an empty list gives -1 here.
    bStockDirty = true;
    ReportErrors([&] {
        const int item = LeadTimeItemFor(itemTexts(cmbLdtimeval), txtLeadTime->Text());
        if (item >= 0)
            cmbLdtimeval->setListIndex(item);
    });
}

void AdviceStockingPanel::txtPenaltyCosts_Change()
{
    ReportErrors([&] {
        const int item = PenaltyCostItemFor(itemTexts(cmbPencostsval), txtPenaltyCosts->Text());
        // A cost outside every class still counts as an edit, but the chosen class and the row's
        // cell stay as they were.
        if (item < 0) {
            bStockDirty = true;
            return;
        }
        cmbPencostsval->setListIndex(item);
        // The typed cost goes into the row, not the class text, because SaveAdviceInputs takes
        // penalty costs from the grid.
        if (currentAdviceRow())
            grdAdvice->setTextMatrix(grdAdvice->Row(), ColPenalty, txtPenaltyCosts->Text() + QStringLiteral(" "));
    });
}

void AdviceStockingPanel::txtPenaltyCosts_KeyPress(int& keyAscii)
{
    // Codes up to 10 pass, which keeps Backspace (8) working. Of the rest only digits remain; a
    // point (46), a minus (45) or Enter (13) becomes 0, which cancels the key.
    if (keyAscii > 10 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void AdviceStockingPanel::selectPurchaseCost()
{
    const QString price = m_screen.lblSpUnitPrice->text();
    const double unitPrice = runtime::IsNumeric(price) ? runtime::CDbl(price) : 0;
    const std::optional<double> rate = ExchangeRateOf(database(), m_screen.lblUnitPriceCurr->text());
    const double cost = rate ? PurchaseCost(unitPrice, *rate) : 0;
    const int item = PurchaseCostItemFor(itemTexts(cmbPurcostsval), cost);
    if (item >= 0)
        cmbPurcostsval->setListIndex(item);
}

void AdviceStockingPanel::selectConsumption(const QString& description)
{
    // "-" marks a line without a rate and maps to the prompt at item 0. The count test below
    // matters for an empty box, where item 0 does not exist.
    const int item = description == QLatin1String("-") ? 0 : findItem(cmbCrate, description);
    if (item >= 0 && item < cmbCrate->ListCount())
        cmbCrate->setListIndex(item);
}

// Loads the part's stored values into the boxes, chooses the classes and then writes the advice of
// the rows. The order matters: the boxes must hold the part's lead time and purchase cost before
// any row is computed. With pass set, the class values also go to the screen's matchClasses.
void AdviceStockingPanel::FillAdviceInputs(bool pass)
{
    m_screen.lblTotalSpares->setText(m_screen.fraAdvisor->lblTotalsparesAdv->text());
    ReportErrors([&] {
        const AdviceInputRecord record = LoadAdviceInputRecord(database(), m_screen.SparePartNo);
        // Applied before the check for missing records, so a stored penalty cost shows even when
        // the part or supplier is not found.
        if (!record.penaltyCost.isNull())
            txtPenaltyCosts->setText(runtime::StoredTextForBox(record.penaltyCost));
        // Lead time, purchase cost and consumption are filled in only when nothing is missing;
        // otherwise one message names the gap and the method goes on with the grid.
        switch (record.missing) {
        case AdviceInputsMissing::Line: ui::MsgBox(QStringLiteral("Spare part not found"), ui::vbInformation); break;
        case AdviceInputsMissing::Part: ui::MsgBox(QStringLiteral("supplier not found"), ui::vbInformation); break;
        case AdviceInputsMissing::Supplier: ui::MsgBox(QStringLiteral("Lead time not found"), ui::vbInformation); break;
        case AdviceInputsMissing::None:
            if (!record.leadTime.isNull())
                txtLeadTime->setText(runtime::CStr(record.leadTime));
            // Called directly so that the class lists are matched to the boxes even when a null
            // value left a box untouched.
            txtPenaltyCosts_Change();
            txtLeadTime_Change();
            selectPurchaseCost();
            if (currentAdviceRow()) {
                const QString consumption = grdAdvice->TextMatrix(grdAdvice->Row(), ColConsumption).trimmed();
                selectConsumption(consumption);
                // Updates only the label, as the loop at the end writes the rows.
                if (consumption != QLatin1String("-"))
                    ComputeStockingAdvice(false, false);
            }
            break;
        }
    });
    // The current row's penalty cost replaces the part's: with 100 stored for the part and " 250"
    // in the row, the box ends up showing 250.
    if (currentAdviceRow())
        txtPenaltyCosts->setText(grdAdvice->TextMatrix(grdAdvice->Row(), ColPenalty).trimmed());
    if (pass) {
        // The matching window letters its rows with the part's class values.
        const auto classValue = [](const ui::ComboBox* box) {
            // A box without a choice counts as 0. CInt checks the range before the value is
            // narrowed to 16 bits.
            return box->ListIndex() < 0 ? qint16(0) : qint16(runtime::CInt(double(valueOf(box))));
        };
        // The order is consumption, penalty cost, purchase cost, lead time, which differs from the
        // arguments of StockingAdviceState.
        m_screen.matchClasses = {classValue(cmbCrate), classValue(cmbPencostsval), classValue(cmbPurcostsval),
                                 classValue(cmbLdtimeval)};
    }
    // The rows were lettered before the part's lead time and purchase cost were loaded.
    ReportErrors([&] {
        for (int row = 1; row < grdAdvice->Rows(); ++row) {
            // Rows without a consumption rate are passed over and keep the "-" in their advice
            // cell.
            if (grdAdvice->TextMatrix(row, ColConsumption).trimmed() != QLatin1String("-"))
                writeRowAdvice(row);
        }
    });
}

void AdviceStockingPanel::grdAdvice_Click()
{
    if (!currentAdviceRow())
        return;
    // Moving to another line is no edit, but filling the boxes can set the flag, so its value is
    // kept here and put back at the end, even after a reported error.
    const bool stockDirty = bStockDirty;
    {
        // The grid stays disabled only within this block, so a second click cannot change the row
        // while the boxes are being filled.
        const ui::DisabledScope disabled(grdAdvice);
        ReportErrors([&] {
            const int row = grdAdvice->Row();
            // The id comes from the hidden first column. From here on the screen's part is the
            // clicked line, and SaveAdviceInputs passes it to the store.
            m_screen.SparePartNo = qint32(runtime::Val(grdAdvice->TextMatrix(row, ColLine)));
            txtPenaltyCosts->setText(grdAdvice->TextMatrix(row, ColPenalty).trimmed());
            selectConsumption(grdAdvice->TextMatrix(row, ColConsumption).trimmed());
        });
    }
    bStockDirty = stockDirty;
}

bool AdviceStockingPanel::CheckAdviceInputs()
{
    // The order of the two fields fixes the focus index: 0 is the penalty cost, 1 the lead time;
    // the grid takes 2 below.
    FieldCheckResult result =
        CheckFields({{txtPenaltyCosts->Text(), PenaltyCostsField}, {txtLeadTime->Text(), QStringLiteral("Lead time")}});
    QWidget* focus = result.focus == 0 ? static_cast<QWidget*>(txtPenaltyCosts) : txtLeadTime;
    // Text reads the current cell, so this points it at the line's id. The column is left there,
    // and cmbCrate_Click sets its own before writing.
    grdAdvice->setCol(ColLine);
    if (grdAdvice->Text().isEmpty() || !currentAdviceRow()) {
        // Put on top and given the focus over the boxes: with no line and an empty penalty cost
        // the message reads "Equipment", then "Penalty costs".
        result.message.prepend(QStringLiteral("Equipment\n"));
        result.focus = 2;
        focus = grdAdvice;
    }
    if (!result.failed())
        return true;
    focus->setFocus();
    ui::MsgBox(AdviceRequiredLead + QLatin1Char('\n') + result.message, ui::vbInformation);
    return false;
}

// Saves the penalty cost and consumption of every grid row together with the part's one lead time.
// CheckAdviceInputs should have passed first, because CDbl raises an error on a lead time that is
// no number.
bool AdviceStockingPanel::SaveAdviceInputs()
{
    QList<AdviceInputRow> rows;
    // Starts at 1 to leave out the header; the cells are handed over with their padding blanks.
    for (int row = 1; row < grdAdvice->Rows(); ++row)
        rows.append({grdAdvice->TextMatrix(row, ColLine), grdAdvice->TextMatrix(row, ColPenalty),
                     grdAdvice->TextMatrix(row, ColConsumption)});
    // Stays false when the store throws, so the error is reported once by ReportErrors and the
    // message below is left for a store that returns false.
    bool saved = false;
    ReportErrors([&] {
        saved = StoreAdviceInputs(database(), *cdata().wspCurrent, rows, m_screen.SparePartNo,
                                  runtime::CDbl(txtLeadTime->Text()));
        if (!saved)
            ui::MsgBox(QStringLiteral("An error ocurred while updating the database, please try again"),
                       ui::vbInformation);
    });
    // Cleared only after a successful save, so after a failure the edits still count as unsaved
    // and the caller can try again.
    if (saved)
        bStockDirty = false;
    return saved;
}

} // namespace quorvel
