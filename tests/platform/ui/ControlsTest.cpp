#include "platform/ui/Controls.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace quorvel;

// A design sized for another font: what is too small for its text grows, a button towards its left so its
// right edge stays; what is large enough keeps the design's place and size.
TEST(PlaceTwips, GrowsOnlyWhatIsTooSmallForItsText)
{
    QWidget window;
    auto* box = ui::textBox(&window, "txtLow", 10);
    auto* button = ui::button(&window, "cmdNarrow", QStringLiteral("Close"));
    auto* wide = ui::button(&window, "cmdWide", QStringLiteral("OK"));

    ui::placeTwips(box, 1380, 120, 615, 150);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(ui::twipsToPixels(1380), ui::twipsToPixels(120)));
    EXPECT_EQ(box->width(), ui::twipsToPixels(615));
    EXPECT_EQ(box->height(), box->minimumSizeHint().height());

    ui::placeTwips(button, 4320, 120, 300, 375);
    const int right = ui::twipsToPixels(4320) + ui::twipsToPixels(300) - 1;
    EXPECT_EQ(button->width(), ui::widthToShow(button, button->text()));
    EXPECT_TRUE(ui::showsWhole(button, button->text()));
    EXPECT_EQ(button->geometry().right(), right);
    EXPECT_EQ(button->y(), ui::twipsToPixels(120));

    ui::placeTwips(wide, 120, 600, 3000, 600);
    EXPECT_EQ(wide->geometry(),
              QRect(ui::twipsToPixels(120), ui::twipsToPixels(600), ui::twipsToPixels(3000), ui::twipsToPixels(600)));
}
