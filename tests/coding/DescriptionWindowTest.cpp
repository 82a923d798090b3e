// The description window in both modes: loading, composing with the stored data, editing, OK and the
// bill-of-material list workbooks read back.
#include "CodingFixture.h"
#include "app/MdiChild.h"
#include "coding/BomListWorkbook.h"
#include "coding/Coding.h"
#include "coding/frmPartsDesc.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FullDisk.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/WholeControls.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Opens the description window on SPIR 7 and reads it through its grid. OK destroys the window, so
// it is held in a QPointer that turns null by itself; grid is a plain pointer and may be used only
// while the window is open.
class DescriptionWindow : public CodingFixture {
protected:
    frmPartsDesc* open(const QString& caption = "Create BoM Parts List ")
    {
        // The caption decides the mode: "Create BoM Title" gives equipment titles, the parts list
        // caption gives spare part descriptions. The result is null when no window opened.
        ShowPartsDescription(caption);
        QApplication::processEvents();
        window = qobject_cast<frmPartsDesc*>(ui::findForm("frmPartsDesc"));
        if (window)
            grid = window->MSFlexGrid1;
        return window;
    }
    void TearDown() override
    {
        // A test that pressed OK has no window left to unload. One that is still open goes before
        // the base class deletes the overview.
        if (window)
            ui::UnloadForm(window);
        CodingFixture::TearDown();
    }
    QStringList column(int col) const
    {
        // Items start at row 2; the two rows above them are not items, and row 1 holds a text of
        // 100 characters in column 1.
        QStringList cells;
        for (int r = 2; r < grid->Rows(); ++r)
            cells << grid->TextMatrix(r, col);
        return cells;
    }
    void clickCell(int row, int col)
    {
        // The grid gives cell positions in twips, while the click needs pixels inside the
        // viewport; the extra 5 pixels move the point off the cell's border.
        const QPoint at(ui::twipsToPixels(grid->ColPos(col)) - grid->viewport()->x() + 5,
                        ui::twipsToPixels(grid->RowPos(row)) - grid->viewport()->y() + 5);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // The one workbook the last export showed, as rows of its first sheet's two columns.
    QStringList shownSheet()
    {
        if (desktop.files().isEmpty())
            return {"nothing shown"};
        auto book = xl::Workbook::Open(desktop.files().last());
        xl::Worksheet& sheet = book->worksheet(1);
        QStringList rows;
        // Reading stops at the first row with both cells empty, so an item without a description
        // still counts and comes back as "1|".
        for (int r = 1; !sheet.value(r, 1).toString().isEmpty() || !sheet.value(r, 2).toString().isEmpty(); ++r)
            rows << sheet.value(r, 1).toString() + "|" + sheet.value(r, 2).toString();
        return rows;
    }

    QPointer<frmPartsDesc> window;
    ui::FlexGrid* grid = nullptr;
    // Fixes the time that ends each list's file name: 3 February 2024, 14:05:09 gives
    // 20240203140509.
    ScopedClock clock{QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9))};
    DocumentRecorder desktop;
};

// Follows one SPIR through the whole cycle: compose, edit by hand, store with OK, open again and
// clear.
TEST_F(DescriptionWindow, SparePartDescriptionsComposeEditAndStore)
{
    // -1 is the stored form of a ticked option, here the project's upper case setting that the
    // window must start with.
    run("UPDATE Project SET UCaseDescr = -1 WHERE ProjectCode = '####'");
    run("UPDATE COMPANY SET SupplierCode = 'AC' WHERE COMPANYID = 1");
    run("UPDATE COMPANY SET SupplierCode = 'BO' WHERE COMPANYID = 2");
    run("INSERT INTO Abbrevsuppl (SupplCode, AbbrevSupplName) VALUES ('AC', 'ACM'), ('BO', 'BRG')");
    // The item numbers 10, 2 and 1 are added out of order, and they also show that the grid sorts
    // by number; sorted as texts, 10 would come before 2.
    addLine(7, 301, 10);
    addLine(7, 302, 2, QVariant(), "Orig", 2);
    addLine(7, 303, 1);
    // Leaves part 302 as the only line with a manufacturer order number, which is what the part
    // number button adds.
    run("UPDATE SparePart SET ManufactOrderNo = '' WHERE SparePartID <> 302");
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), "Spare Parts Description - [REF-7 - SPIR 7] - [Supplier]");
    EXPECT_EQ(column(0), QStringList({"1", "2", "10"}));
    EXPECT_EQ(grid->TextMatrix(1, 1).size(), 100);
    EXPECT_TRUE(window->chkUpperCase->isChecked());
    EXPECT_FALSE(window->chkAbbrev->isChecked());

    window->cmdDescription_Click();
    EXPECT_EQ(column(1), QStringList({"PART 303", "PART 302", "PART 301"}));
    EXPECT_FALSE(window->cmdDescription->isEnabled());
    window->chkAbbrev->setChecked(true);
    window->cmdPartNumber_Click(); // only 302 has a sub-supplier part number
    // Item 2 already carries its part number O-302, so this press skips it and company 2's
    // abbreviation BRG does not appear.
    window->cmdManufPartNumber_Click();
    // Each line takes its own supplier company's abbreviated name.
    EXPECT_EQ(column(1), QStringList({"PART 303,S-303,ACM", "PART 302,O-302", "PART 301,S-301,ACM"}));

    clickCell(3, 1);
    ASSERT_TRUE(window->txtSpDesc->isVisible());
    // The quote, percent sign and underscore mean something in SQL, so they show that the text is
    // stored exactly as typed.
    window->txtSpDesc->setText("it's 50% a_b");
    // Clicking another cell is what moves the editor's text into the grid.
    clickCell(2, 1);
    EXPECT_EQ(grid->TextMatrix(3, 1), "it's 50% a_b");
    window->cmdSave_Click();
    QApplication::processEvents();
    EXPECT_FALSE(window);
    EXPECT_EQ(rows("SELECT SPIRItemNo, sparepartdescr FROM SpirSpare WHERE SPIRID = 7 ORDER BY SPIRItemNo"),
              QStringList({"1|PART 303,S-303,ACM", "2|it's 50% a_b", "10|PART 301,S-301,ACM"}));
    // OK stores the two options with the project as well: the abbreviation box was ticked by hand,
    // upper case was on from the start.
    EXPECT_EQ(rows("SELECT AbbrevName, UCaseDescr FROM Project WHERE ProjectCode = '####'"), QStringList({"-1|-1"}));

    // Opened again: the stored texts, the composing buttons off.
    ASSERT_TRUE(open());
    EXPECT_EQ(column(1)[1], "it's 50% a_b");
    EXPECT_FALSE(window->cmdPartNumber->isEnabled());
    // Emptying the descriptions makes composing possible again, so the buttons come back on.
    window->cmdClearAll_Click();
    EXPECT_TRUE(window->cmdPartNumber->isEnabled());
    EXPECT_EQ(column(1), QStringList({"", "", ""}));
}

TEST_F(DescriptionWindow, BomTitlesInTreeOrderWithTheConfiguredButtons)
{
    // The UPDATE changes nothing when the table has no row, so the INSERT below supplies one. A
    // button whose setting is "Empty" or NULL is hidden.
    run("UPDATE DEFAULTS SET ObjButton2 = 'Empty', ObjButton4 = NULL");
    if (count("DEFAULTS") == 0)
        run("INSERT INTO DEFAULTS (ObjButton1, ObjButton2, ObjButton3, ObjButton4) "
            "VALUES ('Object type', 'Empty', 'Manuf Model/ Type No.', NULL)");
    // An item that names itself as parent is main equipment: 10 and 11 here, with 12 below 10 and
    // 13 below 12. M-200 sorts before P-100, so 11 becomes 1EQ and the branch of 10 follows it.
    run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType, ObjectType, EquipBoM) VALUES "
        "(10, 7, 10, 'P-100', 'A', 'pmp', NULL), (11, 7, 11, 'M-200', 'B', NULL, ''), "
        "(12, 7, 10, 'Z-1', 'X', 'mot', NULL), (13, 7, 12, 'A-5', 'Y', NULL, NULL)");
    ASSERT_TRUE(open("Create BoM Title"));
    EXPECT_EQ(window->windowTitle(), "Equipment BoM Title - [REF-7 - SPIR 7] - [Supplier]");
    EXPECT_EQ(column(0), QStringList({"1EQ", "2EQ", "3SE", "4SS"}));
    // Column 5 holds the SPIREQUIPID, which ties a row to its record whatever the order on screen.
    EXPECT_EQ(column(5), QStringList({"11", "10", "12", "13"}));
    EXPECT_EQ(window->cmdDescription->text(), "Object type");
    EXPECT_TRUE(window->cmdPartNumber->isHidden());
    EXPECT_TRUE(window->cmdExtra->isHidden());
    EXPECT_TRUE(window->chkAbbrev->isHidden());

    // 11 and 13 have no object type and stay blank here, so the next press gives them their type
    // alone, without a leading comma.
    window->cmdDescription_Click();
    window->cmdManufPartNumber_Click();
    EXPECT_EQ(column(1), QStringList({"B", "pmp,A", "mot,X", "Y"}));

    // The export stores every row and lists the grid's rows in their order.
    window->cmdExport_Click();
    // Sorted by id, the table shows "pmp,A" first, while the sheet below keeps the tree order with
    // "B" first.
    EXPECT_EQ(rows("SELECT EquipBoM FROM SPIREQUIP WHERE SPIRID = 7 ORDER BY SPIREQUIPID"),
              QStringList({"pmp,A", "B", "mot,X", "Y"}));
    EXPECT_EQ(shownSheet(), QStringList({"Item|Equipment Description", "1EQ|B", "2EQ|pmp,A", "3SE|mot,X", "4SS|Y"}));
    EXPECT_EQ(QFileInfo(desktop.files().last()).completeBaseName(), "BoM_Equipments_List_PO-7_20240203140509");
}

// The buttons and options beside the grid show their captions whole, the configured BoM captions too,
// at the window's size and maximised, in an English and a German locale.
TEST_F(DescriptionWindow, EveryCaptionFitsItsButtonInBothModes)
{
    run("UPDATE DEFAULTS SET ObjButton1 = 'Manufacturer Model / Type Number of the Object'");
    if (count("DEFAULTS") == 0)
        run("INSERT INTO DEFAULTS (ObjButton1) VALUES ('Manufacturer Model / Type Number of the Object')");
    // Each mode needs at least one row of its own, or a message box appears instead of the window.
    run("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) VALUES (10, 7, 10, 'P', 'A')");
    addLine(7, 301, 1);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedLocale scoped(locale);
        for (const QString caption : {"Create BoM Parts List ", "Create BoM Title"}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + caption.toStdString());
            ASSERT_TRUE(open(caption));
            ExpectWholeAtSizeAndMaximised(window);
            // The old window must be gone before the next round, since open finds its window by
            // name.
            ui::UnloadForm(window);
            QApplication::processEvents();
        }
    }
}

TEST_F(DescriptionWindow, ASpirWithoutRowsOpensNoWindow)
{
    // The expected box and its answer have to be set up before the call that shows it.
    dialogs.expectMsgBox("No spareparts found in the selected SPIR", ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open());
    dialogs.expectMsgBox("No equipments found in the selected SPIR", ui::vbCritical, ui::vbOK);
    EXPECT_FALSE(open("Create BoM Title"));
}

TEST_F(DescriptionWindow, ThePartsListComesFromTheDatabaseAndKeepsItsName)
{
    // Dots and slashes cannot stay in a file name: each becomes a dash, so "../PO/1" turns into
    // "---PO-1" and the list stays in the work folder.
    run("UPDATE SPIR SET PurchaseOrder = '../PO/1' WHERE SPIRID = 7");
    addLine(7, 301, 3);
    addLine(7, 302, 1);
    // The leading zeros must come back from the workbook, and item 1, which has no description,
    // must still be listed.
    run("UPDATE SpirSpare SET sparepartdescr = '0042 seal' WHERE SparePartID = 301");
    const QString shown = ExportBoMList(7, DescWindowMode::SparePartDescriptions);
    EXPECT_EQ(shownSheet(), QStringList({"Item No.|Spare Parts Description", "1|", "3|0042 seal"}));
    // The added "/x" lets QFileInfo write the work folder in the same form as the file's own
    // folder.
    EXPECT_EQ(QFileInfo(shown).absolutePath(), QFileInfo(sys::workFolder() + "/x").absolutePath());
    EXPECT_EQ(QFileInfo(shown).completeBaseName(), "BoM_Parts_List_---PO-1_20240203140509");

    // A SPIR without lines gives the headings alone.
    addSpir(8);
    ExportBoMList(8, DescWindowMode::SparePartDescriptions);
    EXPECT_EQ(shownSheet(), QStringList({"Item No.|Spare Parts Description"}));

    // A disk too full for the list: the user is told, and nothing is shown or left in the work folder.
    const QStringList before = QDir(sys::workFolder()).entryList(QDir::Files | QDir::Hidden);
    dialogs.expectMsgBox("61: Disk full", ui::vbOKOnly | ui::vbCritical, ui::vbOK);
    {
        // The limit holds only inside this block, so the checks after it run with a normal disk.
        FullDisk full(4 * 1024);
        EXPECT_EQ(ExportBoMList(7, DescWindowMode::SparePartDescriptions), QString());
    }
    dialogs.verify();
    // The two files are the exports made before the disk was full; the failed one was not shown.
    EXPECT_EQ(desktop.files().size(), 2);
    EXPECT_EQ(QDir(sys::workFolder()).entryList(QDir::Files | QDir::Hidden), before);
}

} // namespace
