/*
 * Checks the text a multi-line box hands out, and how MaxLength, KeyPress and Locked decide what
 * gets in. Each test shows and focuses the box before it sends keys.
 */
#include "platform/ui/MultiLineTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using quorvel::ui::MultiLineTextBox;

TEST(MultiLineTextBox, LinesAreJoinedByCrLfAndCountTwiceAgainstMaxLength)
{
    MultiLineTextBox box;
    int changes = 0;
    QObject::connect(&box, &MultiLineTextBox::Change, [&] { ++changes; });
    box.setText(QStringLiteral("pump\r\nvalve"));
    EXPECT_EQ(box.Text(), QStringLiteral("pump\r\nvalve"));
    EXPECT_EQ(changes, 1);

    box.setText(QString());
    box.setMaxLength(6);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("cdef"));
    // The limit of 6 is used up by "ab", two for the line break, and "cd", so e, f and the next
    // Return are refused.
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ncd"));
}

TEST(MultiLineTextBox, KeyPressFiltersTypedAndPastedCharacters)
{
    MultiLineTextBox box;
    box.setMaxLength(10);
    QObject::connect(&box, &MultiLineTextBox::KeyPress, [](int& ascii) {
        if (ascii == ';')
            ascii = 0;
    });
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("a;b"));
    QApplication::clipboard()->setText(QStringLiteral("c;d;efghijklm"));
    box.paste();
    // Semicolons go before the limit is applied: eight places are left after "ab", and c to j fill
    // them. Counting the raw text would end at h.
    EXPECT_EQ(box.Text(), QStringLiteral("abcdefghij"));

    box.setLocked(true);
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_EQ(box.Text(), QStringLiteral("abcdefghij"));
}
