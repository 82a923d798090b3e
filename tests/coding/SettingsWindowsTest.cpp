// The coding grid's column choice and the bill-of-material title buttons, opened from the Tables menu.
#include "CodingFixture.h"
#include "coding/BomTitleButtons.h"
#include "coding/CodingRegistration.h"
#include "coding/SparePartCodingStore.h"
#include "coding/frmCodeSpKeuzes.h"
#include "coding/frmConfigBoM.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Drives two settings windows from their menu handlers through to the database: a test prepares
// the stored row, opens the window, calls its button handlers and reads the result back through
// the store functions. The windows are held in a QPointer, which turns null once the window is
// destroyed, so an accepted OK can be told from a refused one. Pending events are processed before
// a window is checked as gone. The last test calls the repeat check directly, without a window.
class SettingsWindows : public CodingFixture {
protected:
    void SetUp() override
    {
        CodingFixture::SetUp();
        RegisterCoding(main);
    }
    // The items are hidden in this edition's menus: their handlers are run as the items would.
    template <class Form>
    Form* openFromMenu(void (*handler)(), const char* name)
    {
        handler();
        QApplication::processEvents();
        return qobject_cast<Form*>(ui::findForm(QString::fromLatin1(name)));
    }
    QCheckBox* box(QWidget* window, const QString& name) { return window->findChild<QCheckBox*>(name); }
};

TEST_F(SettingsWindows, TheColumnChoiceShowsAndStoresTheSwitches)
{
    run("DELETE FROM SetGridfrmCodeSpParts");
    QPointer<frmCodeSpKeuzes> window = openFromMenu<frmCodeSpKeuzes>(mnuCodeSpKeuzes_Click, "frmCodeSpKeuzes");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Set Details Code Spares Screen");
    // No row: every switch box checked; the fixed columns' boxes greyed and disabled.
    for (const char* name : ColumnSwitchNames())
        EXPECT_TRUE(box(window, "chk" + QString::fromLatin1(name))->isChecked()) << name;
    EXPECT_EQ(window->Check1->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(window->Check1->isEnabled());

    window->cmdDeselect_Click();
    // Deselecting everything leaves the fixed columns' boxes in their greyed state.
    EXPECT_EQ(window->Check2->checkState(), Qt::PartiallyChecked);
    box(window, "chkPartInd")->setChecked(true);
    window->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_FALSE(window);
    ColumnSwitches expected{};
    // Switch 10 belongs to chkPartInd, the one box checked again after the deselection, so it
    // alone is stored as true.
    expected[10] = true;
    EXPECT_EQ(ReadColumnSwitches(db()), expected);

    window = openFromMenu<frmCodeSpKeuzes>(mnuCodeSpKeuzes_Click, "frmCodeSpKeuzes");
    ASSERT_TRUE(window);
    EXPECT_FALSE(box(window, "chkAdvisorInfo")->isChecked());
    EXPECT_TRUE(box(window, "chkPartInd")->isChecked());
    window->cmdSelect_Click();
    // Cancel drops the selection just made: the stored switches stay as the earlier OK left them.
    window->cmdCancel_Click();
    EXPECT_EQ(ReadColumnSwitches(db()), expected);
}

TEST_F(SettingsWindows, TheTitleButtonsRefuseTwiceTheSameField)
{
    if (count("DEFAULTS") == 0)
        run("INSERT INTO DEFAULTS (ArticleMask) VALUES ('##')");
    run("UPDATE DEFAULTS SET ObjButton1 = 'Object type', ObjButton2 = 'Empty', ObjButton3 = 'Manuf Model/ Type No.', "
        "ObjButton4 = 'Manuf. Eqpt description'");
    QPointer<frmConfigBoM> window = openFromMenu<frmConfigBoM>(mnuConfigBoM_Click, "frmConfigBoM");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->cmbbutton1->Text(), "Object type");
    // A stored 'Empty' is shown as a blank text, not as the word.
    EXPECT_EQ(window->cmbbutton2->Text(), "");
    EXPECT_EQ(window->cmbbutton2->ListCount(), 6);

    // Button 3 already holds this text, so OK must refuse, keep the window open and leave the
    // stored button 4 as it was.
    window->cmbbutton4->setText("Manuf Model/ Type No.");
    dialogs.expectMsgBox("Two buttons cannot have a simular name.", ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    EXPECT_TRUE(window);
    EXPECT_EQ(ReadBomButton(db(), 4), "Manuf. Eqpt description");

    window->cmbbutton3->setText("object TYPE"); // another text in the exact comparison
    window->cmbbutton4->setText("Empty");
    window->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_FALSE(window);
    // Button 2 was loaded as a blank and is saved as one, while the word typed for button 4 is
    // stored literally.
    EXPECT_EQ(ReadBomButtons(db()), (BomButtons{"Object type", "", "object TYPE", "Empty"}));
}

TEST(BomButtonsRepeat, EmptyButtonsMayRepeat)
{
    EXPECT_FALSE(BomButtonsRepeat({"Empty", "", "Empty", ""}));
    EXPECT_TRUE(BomButtonsRepeat({"", "Manuf full name", "Empty", "Manuf full name"}));
}

} // namespace
