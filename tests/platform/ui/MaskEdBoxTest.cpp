/*
 * Drives a masked edit box with code, synthetic keys and focus changes, and compares two readings
 * of its content: Text, which holds the literals and a space for each blank position, and
 * ClipText, which holds just the filled characters. Where a test sets both mask and text, the mask
 * goes first, because the text is laid into its positions. The focus test needs a real window with
 * a second field, so that the box gains the focus from somewhere else.
 */
#include "platform/ui/MaskEdBox.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using quorvel::ui::MaskEdBox;

TEST(MaskEdBox, LaysTextIntoTheMask)
{
    struct Case {
        const char* mask;
        const char* set;
        const char* text;
        const char* clip;
    };
    // Under "##-###", "12" reads "12-   ": two digits, the hyphen and three blanks, while the clip
    // text is "12". In "A#\\#" the doubled backslash is C++ escaping for one, which the box treats
    // as a literal: it stays in Text and is missing from ClipText.
    const Case cases[] = {
        {"##-###", "12-345", "12-345", "12345"},  {"##-###", "12345", "12-345", "12345"},
        {"##-###", "12", "12-   ", "12"},         {"##.###", "12.3", "12.3  ", "123"},
        {"AA-##", "ab-12", "ab-12", "ab12"},      {"A#\\#", "x1\\5", "x1\\5", "x15"},
        {"", "free 123", "free 123", "free 123"},
    };
    for (const Case& c : cases) {
        MaskEdBox box;
        box.setMask(QString::fromUtf8(c.mask));
        box.setText(QString::fromUtf8(c.set));
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.text)) << c.mask << " " << c.set;
        EXPECT_EQ(box.FormattedText(), QString::fromUtf8(c.text)) << c.mask << " " << c.set;
        EXPECT_EQ(box.ClipText(), QString::fromUtf8(c.clip)) << c.mask << " " << c.set;
    }
}

TEST(MaskEdBox, TypingTakesOnlyCharactersThatFitAndReportsTheOthers)
{
    MaskEdBox box;
    box.setMask(QStringLiteral("##-A"));
    EXPECT_EQ(box.MaxLength(), 4);
    box.show();
    box.setFocus();
    int refused = 0;
    QObject::connect(&box, &MaskEdBox::ValidationError, [&](const QString&, int) { ++refused; });
    box.setSelStart(0);
    // The 1 fills the first position, x is refused at the second, 2 fills that one, and b lands
    // behind the hyphen without the hyphen being typed.
    QTest::keyClicks(&box, QStringLiteral("1x2b"));
    EXPECT_EQ(box.Text(), QStringLiteral("12-b"));
    EXPECT_EQ(box.ClipText(), QStringLiteral("12b"));
    EXPECT_EQ(refused, 1);
}

TEST(MaskEdBox, ClearedByTakingTheMaskAwayAndBack)
{
    MaskEdBox box;
    box.setMask(QStringLiteral("###.###"));
    box.setText(QStringLiteral("123456"));
    // The mask has to be read before it is taken away, since the last step puts this copy back.
    const QString mask = box.Mask();
    box.setMask(QString());
    box.setText(QString());
    box.setMask(mask);
    EXPECT_EQ(box.ClipText(), QString());
    EXPECT_EQ(box.Text(), QStringLiteral("   .   "));
    EXPECT_EQ(box.Mask(), QStringLiteral("###.###"));
}

TEST(MaskEdBox, SelectionOfTheText)
{
    MaskEdBox box;
    box.setMask(QStringLiteral("##-##"));
    box.setText(QStringLiteral("1234"));
    box.setSelStart(1);
    box.setSelLength(3);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 3);
    // Selection positions count the literals: three characters from position 1 of "12-34" are
    // "2-3".
    EXPECT_EQ(box.SelText(), QStringLiteral("2-3"));
}

// However the box gets the focus, typing starts at its first blank position: after what is filled in,
// and at the start of a full box. A click right of the filled positions puts the caret there too.
TEST(MaskEdBox, TypingAfterTheFocusStartsAtTheFirstBlankPosition)
{
    enum How { Code, Window, Tab, Click };
    struct Case {
        const char* mask;
        const char* set;
        How how;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"#################", "", Code, "123", "123              "},
        {"#################", "", Window, "123", "123              "},
        {"#################", "", Tab, "123", "123              "},
        {"#################", "", Click, "123", "123              "},
        {"##-###", "12", Code, "34", "12-34 "},
        {"##-###", "12", Click, "345", "12-345"},
        {"##.###", "", Window, "12345", "12.345"},
        {"AA-##", "", Code, "ab12", "ab-12"},
        {"##-###", "12-345", Code, "9", "92-345"},
        {"", "free", Code, "12", "free12"},
    };
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 '%2' %3").arg(QString::fromUtf8(c.mask), QString::fromUtf8(c.set)).arg(c.how);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new MaskEdBox(&window);
        box->move(0, 30);
        box->resize(300, 24);
        box->setMask(QString::fromUtf8(c.mask));
        box->setText(QString::fromUtf8(c.set));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << what.toStdString();
        // The other field takes the focus first, so that each way of focusing is a real change.
        other->setFocus();
        switch (c.how) {
        case Code:
            box->setFocus();
            break;
        case Window:
            box->setFocus(Qt::ActiveWindowFocusReason);
            break;
        case Tab:
            box->setFocus(Qt::TabFocusReason);
            break;
        case Click:
            // Four pixels inside the right edge lies beyond the short filled text.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
            break;
        }
        ASSERT_TRUE(box->hasFocus()) << what.toStdString();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.text)) << what.toStdString();
    }
}
