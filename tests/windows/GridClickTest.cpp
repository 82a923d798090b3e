// The grids whose click edits a cell, opened through the program's own paths and clicked as the user
// clicks: on the window, in the middle of a cell as the grid paints it, then typing into the editor
// that took the focus.
#include "coding/Coding.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/NextModal.h"
#include "support/ScriptedDialogs.h"
#include "windows/ProgramWindows.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <vector>

namespace quorvel::test {
namespace {

using ui::twipsToPixels;
using Check = std::function<void(ui::FlexGrid&)>;
using Cells = std::vector<QStringList>;

// The last column the grid shows.
int lastShownCol(const ui::FlexGrid& grid)
{
    int col = grid.Cols() - 1;
    while (col >= 0 && grid.ColWidth(col) == 0)
        --col;
    return col;
}

// A cell as the grid paints it, in the grid's coordinates: the last shown column reaches the grid's
// right edge.
QRect paintedCell(const ui::FlexGrid& grid, int row, int col)
{
    const int left = twipsToPixels(grid.ColPos(col));
    const int top = twipsToPixels(grid.RowPos(row));
    const int right =
        col == lastShownCol(grid) ? grid.viewport()->geometry().right() + 1 : twipsToPixels(grid.ColPos(col + 1));
    return QRect(left, top, right - left, twipsToPixels(grid.RowHeight(row)));
}

Cells cellsOf(const ui::FlexGrid& grid)
{
    Cells cells;
    for (int row = 0; row < grid.Rows(); ++row) {
        QStringList texts;
        for (int col = 0; col < grid.Cols(); ++col)
            texts << grid.TextMatrix(row, col);
        cells.push_back(texts);
    }
    return cells;
}

// The names of the controls of the window that show now and did not show before: an editor that opened.
QStringList shownSince(const QWidget* window, const QList<QWidget*>& before)
{
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && !before.contains(w))
            names << w->objectName();
    return names;
}

QList<QWidget*> shownControls(const QWidget* window)
{
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            shown << w;
    return shown;
}

std::string describe(const Cells& cells)
{
    QStringList rows;
    for (const QStringList& row : cells)
        rows << row.join(QLatin1Char('|'));
    return rows.join(QLatin1Char('\n')).toStdString();
}

// Clicks a point of a widget as the user does: on its window, where Qt finds the widget under the pointer.
void clickAt(QWidget* widget, const QPoint& at)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    QApplication::processEvents();
}

void click(QWidget* widget)
{
    clickAt(widget, widget->rect().center());
}

// A control of a window by its name; the test stops where the window or the control is missing.
template <class Control = QWidget>
Control* control(const QWidget* window, const char* name)
{
    Control* found = window ? window->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

void typeInto(QWidget* box, const QString& text)
{
    click(box);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// A click on a column of a grid and what the user does next: what is typed, in which column of the
// clicked row it lands and what that cell then holds.
struct ColumnEdit {
    int col;
    QString typed;
    QString holds;
    int landsIn = -1; // the clicked column
};

class GridWindows;
struct GridCase {
    const char* name;
    // Opens the window as the user does and runs the check while it is open; a modal window closes after.
    std::function<void(GridWindows&, const Check&)> open;
    std::vector<ColumnEdit> edits;
    // What the user does once the click has landed at a point of the grid; by default types into the
    // editor the click opened and presses Enter.
    std::function<void(ui::FlexGrid&, const QPoint& clicked, const QString& typed)> edit = {};
    bool headerSorts = false; // a click on a header sorts the rows on its column
};

std::ostream& operator<<(std::ostream& out, const GridCase& c)
{
    return out << c.name;
}

// The program's windows over the SPIR of the window tests with more to click: main equipment 10 with two
// units, its sub-equipment 12 with one unit under each of them, main equipment 20 whose two units share a tag,
// spare part 1 on equipment 10 and 12, the type indicators the coding lists offer and two abbreviated
// manufacturer names. The main window
// is large enough for the coding windows at their opening sizes.
class GridWindows : public ProgramWindows {
public:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        run("UPDATE SPIREQUIP SET NumberUnits = 2, PenaltyCost = 300 WHERE SPIREQUIPID = 10");
        run("UPDATE SPIREQUIP SET NumberUnits = 2, PenaltyCost = 100 WHERE SPIREQUIPID = 12");
        run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, EquipManuf, NumberUnits, "
            "PenaltyCost) VALUES (20, 1, 20, 'Fan', 'F', 2, 2, 200)");
        run("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (10, 'SN-2', 'TAG-2')");
        run("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, ParentID) "
            "SELECT 12, 'M' || SerialNumber, 'M' || TAGNumber, TAGNumber, SerialID FROM SerialSpirEquip "
            "WHERE SpirEquipID = 10");
        run("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber) VALUES (20, 'F-1', 'T-9'), "
            "(20, 'F-2', 'T-9')");
        run("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo) VALUES (12, 1, 1, 'D-2')");
        run("INSERT INTO TypeIndicator ([INDEX], DESCRIPTION) VALUES ('C', 'Consumable'), ('R', 'Repairable')");
        run("INSERT INTO AbbrevSuppl (SupplCode, FullName, AbbrevSupplName) VALUES ('ZZ', 'Acme Corporation', 'Acme'), "
            "('AA', 'Borg Industries', 'Borg')");
        main->showNormal();
        main->setGeometry(0, 0, 1600, 1000);
        QApplication::processEvents();
    }

    // Runs the check on the grid of the modal window that the next step opens, then closes the window.
    void whileModal(const char* name, const char* grid, const Check& check)
    {
        OnNextModal([=](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QString::fromLatin1(name));
            if (auto* found = modal->findChild<ui::FlexGrid*>(QString::fromLatin1(grid)))
                check(*found);
            qobject_cast<QDialog*>(modal)->reject();
        });
    }

    ScriptedDialogs dialogs;
};

class GridClicks : public GridWindows, public ::testing::WithParamInterface<GridCase> {};

// Clicks where no cell is (below the last row, on the grid's border right of the last column), on the
// headers of the columns it edits unless they sort, and, when the last shown column edits nothing, on
// that column: no editor opens and no cell changes.
void clickWhereNothingIsEdited(ui::FlexGrid& grid, const GridCase& c)
{
    const QRect viewport = grid.viewport()->geometry();
    const int last = lastShownCol(grid);
    const QRect lastCell = paintedCell(grid, grid.Rows() - 1, last);
    std::vector<std::pair<std::string, QPoint>> points = {
        {"right of the last column", {viewport.right() + 1, lastCell.center().y()}}};
    if (!c.headerSorts && grid.FixedRows() > 0)
        for (const ColumnEdit& e : c.edits)
            points.push_back({"on the header of column " + std::to_string(e.col), paintedCell(grid, 0, e.col).center()});
    if (viewport.bottom() - lastCell.bottom() > 6)
        points.push_back({"below the last row", {viewport.center().x(), (lastCell.bottom() + viewport.bottom()) / 2}});
    const bool lastEdits =
        std::any_of(c.edits.begin(), c.edits.end(), [&](const ColumnEdit& e) { return e.col == last; });
    if (!lastEdits) {
        const int row = grid.Row() == grid.FixedRows() ? grid.Rows() - 1 : grid.FixedRows();
        points.push_back({"the last column, which edits nothing", paintedCell(grid, row, last).center()});
    }
    for (const auto& [where, at] : points) {
        const Cells before = cellsOf(grid);
        const QList<QWidget*> shown = shownControls(grid.window());
        clickAt(&grid, at);
        EXPECT_EQ(shownSince(grid.window(), shown).join(QStringLiteral(", ")).toStdString(), "")
            << "a click " << where << " opened an editor";
        EXPECT_EQ(describe(cellsOf(grid)), describe(before)) << "a click " << where << " changed a cell";
    }
}

// The editor lies over the point the user clicked; what is typed replaces its text.
void typeInEditor(ui::FlexGrid& grid, const QPoint& clicked, const QString& typed)
{
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != &grid && editor->isVisible()) << "no editor took the focus";
    EXPECT_TRUE(editor->rect().contains(editor->mapFromGlobal(grid.mapToGlobal(clicked))))
        << "the editor lies beside the click";
    if (qobject_cast<QLineEdit*>(editor)) { // the typing replaces the text, whether or not it is selected
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    }
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Clicks each column of the case half-way across its cell, in a row other than the current one, and
// does what the user does next: the text lands in the clicked row's cell and in no other.
void clickAndEdit(ui::FlexGrid& grid, const GridCase& c)
{
    for (const ColumnEdit& e : c.edits) {
        SCOPED_TRACE(QStringLiteral("column %1").arg(e.col).toStdString());
        const int row = grid.Row() == grid.Rows() - 1 ? grid.FixedRows() : grid.Rows() - 1;
        const int lands = e.landsIn < 0 ? e.col : e.landsIn;
        const Cells before = cellsOf(grid);
        const QPoint clicked = paintedCell(grid, row, e.col).center();
        clickAt(&grid, clicked);
        (c.edit ? c.edit : typeInEditor)(grid, clicked, e.typed);
        QApplication::processEvents();
        const Cells after = cellsOf(grid);
        EXPECT_EQ(after[row][lands].trimmed().toStdString(), e.holds.toStdString()) << "row " << row;
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int col = 0; col < grid.Cols(); ++col) {
                if ((r != row || col != lands) && after[r][col] != before[r][col]) {
                    EXPECT_TRUE(r == row && after[r][col].trimmed() != e.holds)
                        << "cell " << r << "," << col << " became " << after[r][col].toStdString();
                }
            }
        }
    }
}

TEST_P(GridClicks, AClickEditsTheCellItLandsOnAndNothingWhereNoCellIs)
{
    const GridCase& c = GetParam();
    bool checked = false;
    c.open(*this, [&](ui::FlexGrid& grid) {
        checked = true;
        QApplication::processEvents();
        clickWhereNothingIsEdited(grid, c);
        clickAndEdit(grid, c);
    });
    EXPECT_TRUE(checked) << c.name << " showed no grid";
    dialogs.verify();
}

// The equipment window's second step, after the first step's fields were typed with default numbers.
void equipmentUnits(GridWindows& t, const char* parent, const Check& check)
{
    t.overview(QString::fromLatin1(parent));
    t.choose("mnuEquipment");
    QWidget* form = ui::findForm(QStringLiteral("mdiEquipment"));
    ASSERT_TRUE(form);
    typeInto(control(form, "txtEquipModel"), QStringLiteral("Pump X"));
    typeInto(control(form, "txtEquipType"), QStringLiteral("PX"));
    typeInto(control(form, "txtNumOfUnits"), QStringLiteral("2"));
    typeInto(control(form, "txtEquipSerial"), QStringLiteral("SN-0"));
    typeInto(control(form, "txtEquipTag"), QStringLiteral("TAG-0"));
    click(control(form, "cmdOkfirst"));
    check(*control<ui::FlexGrid>(form, "grdSerialGrid"));
}

// The units dialog the overview's "+" or "--" opens on the sub-equipment.
void overviewUnitsDialog(GridWindows& t, const char* button, const Check& check)
{
    mdiOverview* overview = t.overview(QStringLiteral("E12"));
    t.whileModal("mdiOverviewUnits", "grdSerialGrid", check);
    click(control(overview, button));
}

void overviewUnitGrid(GridWindows& t, const char* equipment, const Check& check)
{
    check(*control<ui::FlexGrid>(t.overview(QString::fromLatin1(equipment)), "grdEquipSerNumbers"));
}

const GridCase kGrids[] = {
    {"EquipmentUnits",
     [](GridWindows& t, const Check& check) { equipmentUnits(t, "S1", check); },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}}},
    {"SubEquipmentUnits",
     [](GridWindows& t, const Check& check) { equipmentUnits(t, "E10", check); },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}, {3, "LOC-A", "LOC-A"}}},
    {"OverviewUnitGrid",
     [](GridWindows& t, const Check& check) { overviewUnitGrid(t, "E10", check); },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}}},
    {"OverviewSubUnitGrid",
     [](GridWindows& t, const Check& check) { overviewUnitGrid(t, "E12", check); },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}}},
    {"OverviewUnitsAdd",
     [](GridWindows& t, const Check& check) { overviewUnitsDialog(t, "cmdUnitAdd", check); },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}}},
    // A click marks the unit's row for deletion.
    {"OverviewUnitsDelete",
     [](GridWindows& t, const Check& check) { overviewUnitsDialog(t, "cmdUnitDelete", check); },
     {{1, {}, "V", 5}, {5, {}, "V"}},
     [](ui::FlexGrid&, const QPoint&, const QString&) {}},
    // The overview's OK lists the units whose tags are not unique.
    {"DoubleTags",
     [](GridWindows& t, const Check& check) {
         mdiOverview* overview = t.overview(QStringLiteral("E20"));
         t.whileModal("frmDblTag", "grdSerialGrid", check);
         t.dialogs.expectMsgBox(QStringLiteral("ERROR:  Tag numbers are not unique"),
                                ui::vbOKCancel | ui::vbInformation, ui::vbOK);
         click(overview->cmdOK);
     },
     {{1, "SER-A", "SER-A"}, {2, "TAG-A", "TAG-A"}}},
    // The coding windows, whose overview buttons the supplier's start-up hides, as their procedures open
    // them. The last columns of the spare parts come into view with the arrow key.
    {"SparePartCoding",
     [](GridWindows& t, const Check& check) {
         t.overview(QStringLiteral("A1"));
         ShowSparePartCoding(QString());
         auto* grid = control<ui::FlexGrid>(ui::findForm(QStringLiteral("frmCodeSpParts")), "MSFlexGrid1");
         clickAt(grid, paintedCell(*grid, 1, 0).center()); // the item number: the grid takes the focus
         for (int col = grid->Col(); col < 16; ++col)
             QTest::keyClick(grid, Qt::Key_Right);
         check(*grid);
     },
     {{15, "USER-A", "USER-A"}, {16, "R", "Repairable"}},
     {},
     true},
    {"EquipmentCoding",
     [](GridWindows& t, const Check& check) {
         t.overview(QStringLiteral("E10"));
         ShowEquipmentCoding();
         check(*control<ui::FlexGrid>(ui::findForm(QStringLiteral("frmCodeEquip")), "MSFGEquip"));
     },
     {{4, "U-1", "U-1"}, {6, "250", "250"}},
     {},
     true},
    {"PartsDescription",
     [](GridWindows& t, const Check& check) {
         t.overview(QStringLiteral("A1"));
         ShowPartsDescription(QStringLiteral("Create BoM Parts List"));
         check(*control<ui::FlexGrid>(ui::findForm(QStringLiteral("frmPartsDesc")), "MSFlexGrid1"));
     },
     {{1, "SEAL RING", "SEAL RING"}},
     {},
     true},
    // The manufacturer list after its Edit button.
    {"ManufacturerList",
     [](GridWindows& t, const Check& check) {
         t.choose("mnuAbbrevTable");
         QWidget* list = ui::findForm(QStringLiteral("frmAbbrevSupplName"));
         click(control(list, "cmdEdit"));
         check(*control<ui::FlexGrid>(list, "MSFlexGrid1"));
     },
     {{1, "Acme Works", "Acme Works"}, {2, "ACW", "ACW"}},
     {},
     true},
    // A click picks the equipment line whose penalty cost the panel's box then edits.
    {"StockingAdvice",
     [](GridWindows& t, const Check& check) {
         t.overview(QStringLiteral("A1"));
         t.choose("mnuSparePartAdvice");
         QWidget* advice = ui::findForm(QStringLiteral("mdiSpAdvice"));
         click(control(advice, "cmdStockAdvice"));
         check(*control<ui::FlexGrid>(advice, "grdAdvice"));
     },
     {{1, "500", "500", 3}, {5, "5000", "5000", 3}},
     [](ui::FlexGrid& grid, const QPoint&, const QString& typed) {
         auto* box = control<ui::TextBox>(grid.window(), "txtPenaltyCosts");
         click(box);
         QTest::keyClick(box, Qt::Key_End);
         QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
         QTest::keyClicks(box, typed);
     }},
};

INSTANTIATE_TEST_SUITE_P(All, GridClicks, ::testing::ValuesIn(kGrids),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// A click on a header sorts the coding grid on the column it lands on, also in the part of the last
// column's header that lies beyond the column's own width.
TEST_F(GridWindows, AHeaderClickSortsOnTheColumnItLandsOn)
{
    overview(QStringLiteral("E10"));
    ShowEquipmentCoding();
    auto* grid = control<ui::FlexGrid>(ui::findForm(QStringLiteral("frmCodeEquip")), "MSFGEquip");
    const auto models = [grid] {
        QStringList texts;
        for (int row = 1; row < grid->Rows(); ++row)
            texts << grid->TextMatrix(row, 1);
        return texts.join(QLatin1Char(' ')).toStdString();
    };
    clickAt(grid, paintedCell(*grid, 0, 1).center());
    EXPECT_EQ(models(), "A F M1");

    const int penalty = lastShownCol(*grid);
    const QRect header = paintedCell(*grid, 0, penalty);
    const int ownWidthEnds = header.left() + twipsToPixels(grid->ColWidth(penalty));
    ASSERT_LT(ownWidthEnds + 4, header.right());
    clickAt(grid, {(ownWidthEnds + header.right()) / 2, header.center().y()});
    EXPECT_EQ(models(), "M1 F A"); // penalty costs 100, 200, 300
}

} // namespace
} // namespace quorvel::test
