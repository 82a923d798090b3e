/*
 * Checks the editing of a grid cell in a control laid over it. A click on a cell raises the grid's
 * Click, whose handler opens the editor there; when the control loses the focus, its text is
 * cleaned and written to the cell, unless mayLeave refuses. The events list records clicks and
 * writes in the order they happen, which shows that a write comes before the click that caused it
 * is handled.
 */
#include "platform/ui/GridEditor.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/WholeColumns.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorvel::ui;

namespace {

// A grid of units with an editor and an OK button beside it.
struct UnitForm {
    // Declared first, so it is destroyed last: the editor is gone before the window deletes the
    // grid and the control it works on.
    QWidget window;
    FlexGrid* grid = new FlexGrid(&window);
    TextBox* text = new TextBox(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
    GridEditor editor{grid, text};
    QStringList events;

    UnitForm()
    {
        grid->setGeometry(10, 10, 400, 200);
        ok->setGeometry(10, 220, 80, 24);
        grid->setCols(3);
        grid->setRows(1);
        grid->setColWidth(0, 0);
        grid->setColWidth(1, 1725);
        grid->setColWidth(2, 1725);
        // Column 0 has no width, so the key in it stays out of sight. The blank before the other
        // texts belongs to the cell, and clean takes it off for the editor.
        grid->AddItem(QStringLiteral("1\t AB\t T-1"));
        grid->AddItem(QStringLiteral("2\t AB\t T-2"));
        editor.clean = [](const QString& s) { return s.trimmed(); };
        QObject::connect(grid, &FlexGrid::Click, [this] {
            events << QStringLiteral("Click %1,%2").arg(grid->Row()).arg(grid->Col());
            // At most five characters can be typed: "SER-0001" ends up as "SER-0".
            editor.open(5);
        });
        QObject::connect(&editor, &GridEditor::written, [this](int row, int col, const QString& t) {
            events << QStringLiteral("written %1,%2 %3").arg(row).arg(col).arg(t);
        });
        QObject::connect(ok, &QPushButton::clicked, [this] { events << QStringLiteral("OK"); });
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void clickCell(int row, int col)
    {
        // ColPos and RowPos count in twips from the grid's corner, while the mouse event wants
        // pixels in the viewport. The 3 pixels put the click inside the cell.
        const QPoint p(twipsToPixels(grid->ColPos(col)) - grid->viewport()->x() + 3,
                       twipsToPixels(grid->RowPos(row)) - grid->viewport()->y() + 3);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    }
};

} // namespace

TEST(GridEditor, OpensOverTheCellAndWritesBackBeforeTheNextClick)
{
    UnitForm f;
    f.clickCell(1, 1);
    ASSERT_TRUE(f.text->isVisible());
    EXPECT_TRUE(f.text->hasFocus());
    EXPECT_EQ(f.text->Text(), QStringLiteral("AB"));
    // The whole text is selected, so typing replaces it.
    EXPECT_EQ(f.text->SelLength(), 2);
    EXPECT_EQ(f.text->x(), f.grid->x() + twipsToPixels(f.grid->CellLeft()));
    // The bottom edges are compared, as the control may differ from the cell in height.
    EXPECT_EQ(f.text->y() + f.text->height(), f.grid->y() + twipsToPixels(f.grid->CellTop() + f.grid->CellHeight()));

    QTest::keyClicks(f.text, QStringLiteral("SER-0001"));
    f.clickCell(2, 2);
    QTest::keyClicks(f.text, QStringLiteral(" X "));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.grid->TextMatrix(1, 1), QStringLiteral("SER-0"));
    EXPECT_EQ(f.grid->TextMatrix(2, 2), QStringLiteral("X"));
    EXPECT_FALSE(f.text->isVisible());
    EXPECT_EQ(f.events, QStringList({"Click 1,1", "written 1,1 SER-0", "Click 2,2", "written 2,2 X", "OK"}));
}

TEST(GridEditor, AWrittenTextWidensItsColumn)
{
    UnitForm f;
    f.clickCell(1, 2);
    // Text set by code goes in whole, past the limit of five for typing.
    f.text->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.grid->TextMatrix(1, 2), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    quorvel::test::ExpectWholeColumns(*f.grid, false);
}

TEST(GridEditor, WindowCanRefuseALeave)
{
    UnitForm f;
    bool allow = false;
    f.editor.mayLeave = [&] { return allow; };
    f.clickCell(1, 2);
    QTest::keyClicks(f.text, QStringLiteral("T-9"));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_TRUE(f.text->hasFocus());
    EXPECT_EQ(f.text->Text(), QStringLiteral("T-9"));
    // Still with its blank: a refused leave writes nothing, not even the cleaned text.
    EXPECT_EQ(f.grid->TextMatrix(1, 2), QStringLiteral(" T-1"));
    allow = true;
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.grid->TextMatrix(1, 2), QStringLiteral("T-9"));
    // The refusal does not hold back the button: its first click is recorded with no write before
    // it.
    EXPECT_EQ(f.events, QStringList({"Click 1,2", "OK", "written 1,2 T-9", "OK"}));
}

TEST(GridEditor, PickOnlyListWritesTheChosenItem)
{
    UnitForm f;
    auto* list = new ComboBox(&f.window, ComboBox::DropdownList);
    list->AddItem(QStringLiteral("AB"));
    list->AddItem(QStringLiteral("CD"));
    GridEditor picker(f.grid, list);
    picker.clean = f.editor.clean;
    // The current cell is set by code, so no Click opens the form's own editor over it.
    f.grid->setRow(2);
    f.grid->setCol(1);
    picker.open();
    EXPECT_EQ(list->ListIndex(), 0); // the cell's " AB" found without its blank
    EXPECT_TRUE(list->hasFocus());
    list->setListIndex(1);
    f.ok->setFocus();
    EXPECT_EQ(f.grid->TextMatrix(2, 1), QStringLiteral("CD"));
    EXPECT_FALSE(list->isVisible());
}
