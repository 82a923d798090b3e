/*
 * Tests the preview toolbar by clicking its buttons and setting its options, then looking at the
 * Command signals it sends and at the state of its widgets. The fixture records the signals with a
 * spy, and its handed() reduces each one to its first argument, so that a test can compare a whole
 * run of commands at once. The page clamping is tested apart, as a free function on texts, and the
 * layout on toolbars made for each case.
 */
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "reports/frmPreviewButtons.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

TEST(PreviewButtonsTest, GoKeepsThePageWithinThePageCount)
{
    // The typed text is clamped into 1 up to the number that starts the pages text: 13 of "12
    // Pages" gives 12, and text that is no number gives 1.
    const struct {
        const char* typed;
        const char* pages;
        const char* page;
    } cases[] = {
        {"0", "12 Pages", "1"},   {"-3", "12 Pages", "1"},  {"abc", "12 Pages", "1"},
        {"13", "12 Pages", "12"}, {"12", "12 Pages", "12"}, {"5", "12 Pages", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoPageText(QString::fromLatin1(c.typed), QString::fromLatin1(c.pages)), QString::fromLatin1(c.page))
            << c.typed;
}

class PreviewToolbarTest : public ::testing::Test {
protected:
    frmPreviewButtons toolbar;
    // Declared after toolbar because it connects to it on construction, and members are built in
    // this order.
    QSignalSpy commands{&toolbar, &frmPreviewButtons::Command};

    QStringList handed() const
    {
        QStringList numbers;
        for (const QList<QVariant>& args : commands)
            numbers << args.at(0).toString();
        return numbers;
    }
};

TEST_F(PreviewToolbarTest, EachButtonHandsOverItsNumber)
{
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7})
        toolbar.cmdPreview[i]->click();
    EXPECT_EQ(handed(), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_FALSE(toolbar.expanded());
    EXPECT_EQ(toolbar.txtGoNthPage->Text(), QStringLiteral("1"));
}

TEST_F(PreviewToolbarTest, GoActsOnlyWhenExpanded)
{
    toolbar.lblPages->setText(QStringLiteral("4 Pages"));
    toolbar.txtGoNthPage->setText(QStringLiteral("9"));
    toolbar.CmdGo->click();
    EXPECT_TRUE(handed().isEmpty());
    EXPECT_EQ(toolbar.txtGoNthPage->Text(), QStringLiteral("9"));

    toolbar.CmdShow->click();
    toolbar.CmdGo->click();
    // Only now is the typed 9 cut to the 4 pages of the label. The number handed over, 8, follows
    // the 0 to 7 of the preview buttons and is not the page.
    EXPECT_EQ(handed(), QStringList{"8"});
    EXPECT_EQ(toolbar.txtGoNthPage->Text(), QStringLiteral("4"));
}

TEST_F(PreviewToolbarTest, OnlyAPageRangeEnablesTheRangeFields)
{
    EXPECT_FALSE(toolbar.txtPageFrom->isEnabled());
    toolbar.txtPageFrom->setText(QStringLiteral("2"));
    toolbar.OptPrintOptions[2]->setChecked(true);
    EXPECT_TRUE(toolbar.txtPageFrom->isEnabled());
    EXPECT_TRUE(toolbar.txtPageTo->isEnabled());
    toolbar.OptPrintOptions[1]->setChecked(true);
    EXPECT_FALSE(toolbar.txtPageTo->isEnabled());
    EXPECT_EQ(toolbar.txtPageFrom->Text(), QStringLiteral("2"));
}

TEST_F(PreviewToolbarTest, ShowAndHideUncoverAndCoverTheLowerFrames)
{
    const struct {
        bool saveVisible;
        int framesTop;
    } cases[] = {{true, 2040}, {false, 1490}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveVisible);
        frmPreviewButtons bar;
        bar.cmdPreview[7]->setVisible(c.saveVisible);
        // Runs after the visibility is set, since the frames' top depends on button 7: 1490 twips
        // without it, 550 less than with it.
        bar.Form_Activate();
        const int collapsed = bar.height();
        EXPECT_LE(collapsed, bar.fraPrinting->y());
        EXPECT_EQ(bar.showPicture(), QStringLiteral("ArrowDown"));
        bar.CmdShow->click();
        EXPECT_EQ(bar.fraPrinting->y(), ui::twipsToPixels(c.framesTop));
        EXPECT_EQ(bar.fraGoPage->y(), ui::twipsToPixels(c.framesTop));
        for (QWidget* frame : {static_cast<QWidget*>(bar.fraPrinting), static_cast<QWidget*>(bar.fraGoPage)})
            EXPECT_LE(frame->geometry().bottom(), bar.height());
        EXPECT_LE(collapsed, bar.fraPrinting->y());
        EXPECT_EQ(bar.showPicture(), QStringLiteral("ArrowUp"));
        bar.CmdShow->click();
        EXPECT_EQ(bar.height(), collapsed);
        EXPECT_EQ(bar.width(), ui::twipsToPixels(7850));
    }
}

} // namespace
} // namespace quorvel::test
