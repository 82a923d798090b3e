#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/WholeControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;

// A control kept wide enough for a number of characters shows a value of that length whole in its own
// font: in a layout that would squeeze it, and placed where a design leaves it too narrow (it grows to
// the right). A caption fitted to its text shows it whole.
TEST(ControlWidth, AControlShowsAValueOfItsLengthWhole)
{
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
    } kinds[] = {
        {"text box", [](QWidget* w) { return ui::textBox(w, "txtName", 30); }},
        {"list", [](QWidget* w) { return ui::comboBox(w, "cmbName", ui::ComboBox::DropdownList); }},
        {"combo box", [](QWidget* w) { return ui::comboBox(w, "cmbName", ui::ComboBox::Dropdown); }},
        {"value", [](QWidget* w) { return ui::valueLabel(w, "lblName"); }},
    };
    const QString widest(30, QLatin1Char('X'));
    const QString name = QStringLiteral("INTERNATIONAL PUMPS & VALVES L");
    for (const int points : {0, 14}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.kind) + " at " + std::to_string(points) + " pt");
            QWidget window;
            if (points)
                window.setFont(QFont(window.font().family(), points));
            QWidget* laidOut = k.make(&window);
            auto* row = new QHBoxLayout(&window);
            row->addWidget(laidOut, 1);
            row->addWidget(new QLabel(QStringLiteral("beside"), &window), 4);
            QWidget* placed = k.make(&window);
            placed->setGeometry(10, 60, 40, placed->sizeHint().height());
            ui::showCharacters(laidOut, 30);
            ui::showCharacters(placed, 30);
            window.resize(80, 100);
            window.show();
            QApplication::processEvents();
            for (const QString& text : {widest, name}) {
                EXPECT_TRUE(ui::showsWhole(laidOut, text)) << text.toStdString();
                EXPECT_TRUE(ui::showsWhole(placed, text)) << text.toStdString();
            }
            EXPECT_EQ(placed->pos(), QPoint(10, 60));
        }
    }

    QWidget window;
    QLabel* caption = ui::caption(&window, QStringLiteral("Commission"));
    caption->setGeometry(10, 10, 20, 17);
    ui::fitCaption(caption);
    EXPECT_TRUE(ui::showsWhole(caption, caption->text()));
    EXPECT_EQ(caption->pos(), QPoint(10, 10));
}

// Each kind of caption shows its text whole at the width the kit says it needs, and not a pixel less:
// a label, a button (without the least width styles give buttons), a check box, an option box, a
// frame's title. A value in a text box or combo box likewise.
TEST(ControlWidth, WidthToShowIsTheLeastWidthThatShowsATextWhole)
{
    QWidget window;
    window.resize(600, 400);
    const QString text = QStringLiteral("Total number of spare parts installed:");
    const struct {
        const char* kind;
        QWidget* control;
    } kinds[] = {
        {"label", ui::caption(&window, text)},
        {"button", ui::button(&window, "cmdText", text)},
        {"short button", ui::button(&window, "cmdDots", QStringLiteral("..."))},
        {"check box", ui::checkBox(&window, "chkText", text)},
        {"option box", ui::named<QRadioButton>(&window, "optText", text)},
        {"frame", ui::frame(&window, "fraText", text)},
        {"text box", ui::textBox(&window, "txtText")},
        {"list", ui::comboBox(&window, "cmbText", ui::ComboBox::DropdownList)},
    };
    window.show();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString shown = k.control->inherits("QLineEdit") || k.control->inherits("QComboBox")
                                  ? ui::ordinaryValue(ui::LongestShownValue)
                                  : text;
        if (auto* box = qobject_cast<QLineEdit*>(k.control))
            box->setText(shown);
        else if (auto* combo = qobject_cast<QComboBox*>(k.control))
            combo->addItem(shown);
        const int need = ui::widthToShow(k.control, shown);
        k.control->setMinimumWidth(0);
        k.control->resize(need, k.control->sizeHint().height());
        EXPECT_TRUE(ui::showsWhole(k.control, shown)) << need;
        k.control->resize(need - 1, k.control->sizeHint().height());
        EXPECT_FALSE(ui::showsWhole(k.control, shown)) << need;
    }
}

// The longest value of a box: its MaxLength, a masked box's mask, a combo box's minimum contents, or the
// length showCharacters gave it; 0 when nothing says. showLongestValues gives a box that says nothing
// the longest a box is made for.
TEST(ControlWidth, ShownCharactersComeFromTheBoxOrItsDeclaration)
{
    QWidget window;
    auto* limited = ui::textBox(&window, "txtLimited", 18);
    auto* masked = ui::named<ui::MaskEdBox>(&window, "mskMasked");
    masked->setMask(QStringLiteral("###-AAA"));
    auto* list = ui::comboBox(&window, "cmbList", ui::ComboBox::DropdownList);
    list->setMinimumContentsLength(3);
    auto* declared = ui::textBox(&window, "txtDeclared");
    ui::showCharacters(declared, 10);
    auto* open = ui::textBox(&window, "txtOpen");
    EXPECT_EQ(ui::shownCharacters(limited), 18);
    EXPECT_EQ(ui::shownCharacters(masked), 7);
    EXPECT_EQ(ui::shownCharacters(list), 3);
    EXPECT_EQ(ui::shownCharacters(declared), 10);
    EXPECT_EQ(ui::shownCharacters(open), 0);
    ui::showLongestValues({open});
    EXPECT_EQ(ui::shownCharacters(open), ui::LongestShownValue);
    EXPECT_GE(open->minimumWidth(), ui::widthToShow(open, QString(ui::LongestShownValue, QLatin1Char('X'))));
}

// A list's column and a grid's column are never narrower than their header captions, whatever width the
// design gives them; a hidden column stays hidden.
TEST(ControlWidth, ColumnsShowTheirHeadersWhole)
{
    ui::ListView list;
    list.AddColumn(QStringLiteral("Supp. code Orig. manuf."), 300);
    list.AddColumn(QStringLiteral("Item no."), 3000);
    list.AddColumn(QStringLiteral("SPIRID"), 0);
    list.show();
    EXPECT_GE(list.header()->sectionSize(0), ui::headerWidthToShow(list.header(), 0));
    EXPECT_EQ(list.header()->sectionSize(1), ui::twipsToPixels(3000));
    EXPECT_TRUE(list.isColumnHidden(2));
    EXPECT_EQ(list.ColWidth(0), 300); // the design's width as set

    ui::FlexGrid grid;
    grid.setCols(3);
    grid.setFormatString(QStringLiteral("Part no org. manuf.|Qty| "));
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 3000);
    grid.setColWidth(2, 0);
    grid.AddItem(QStringLiteral("a very long part number of a maker\t1\t"));
    EXPECT_TRUE(grid.showsWhole(0, 0));
    EXPECT_TRUE(grid.showsWhole(0, 1));
    EXPECT_FALSE(grid.showsWhole(grid.Rows() - 1, 0)); // a cell below the header keeps the design's width
}
