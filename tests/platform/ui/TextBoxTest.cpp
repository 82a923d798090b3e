#include "platform/ui/TextBox.h"
#include "support/Keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using quorvel::ui::TextBox;

namespace {

// A window with two text boxes and a button, shown so the focus can move between them.
struct Form {
    QWidget window;
    TextBox* first = new TextBox(&window);
    TextBox* second = new TextBox(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }
};

// The digit filter of a parts-per-unit box: codes from 20 on that are no digit are dropped.
void digitsOnly(int& ascii)
{
    if (ascii >= 20 && (ascii < '0' || ascii > '9'))
        ascii = 0;
}

} // namespace

TEST(TextBox, ChangeFiresForTypingAndForTextSetByCode)
{
    Form form;
    int changes = 0;
    QObject::connect(form.first, &TextBox::Change, [&] { ++changes; });
    form.first->setText(QStringLiteral("ab"));
    EXPECT_EQ(changes, 1);
    QTest::keyClicks(form.first, QStringLiteral("cd"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(form.first->Text(), QStringLiteral("abcd"));
}

TEST(TextBox, MaxLengthLimitsTypingAndPastingButNotCode)
{
    Form form;
    form.first->setMaxLength(4);
    QTest::keyClicks(form.first, QStringLiteral("123456"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("1234"));

    form.first->setText(QStringLiteral("12"));
    form.first->end(false);
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    quorvel::test::PressCtrl(form.first, 'V');
    EXPECT_EQ(form.first->Text(), QStringLiteral("12ab"));

    // A longer stored value is shown whole and can still be shortened.
    form.first->setText(QStringLiteral("a stored value"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("a stored value"));
    form.first->end(false);
    QTest::keyClick(form.first, Qt::Key_Backspace);
    EXPECT_EQ(form.first->Text(), QStringLiteral("a stored valu"));
    QTest::keyClicks(form.first, QStringLiteral("x"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("a stored valu"));
}

TEST(TextBox, KeyPressFilterDropsTypedAndPastedCharacters)
{
    Form form;
    QObject::connect(form.first, &TextBox::KeyPress, digitsOnly);
    QTest::keyClicks(form.first, QStringLiteral("4x2"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("42"));
    QTest::keyClick(form.first, Qt::Key_Backspace);
    EXPECT_EQ(form.first->Text(), QStringLiteral("4"));

    // Pasted through the Edit menu's path (the selection replaced by code): each character is filtered.
    form.first->setSelText(QStringLiteral("1a2b"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("412"));

    // The paste key itself is a character code the filter refuses, so nothing is pasted.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    quorvel::test::PressCtrl(form.first, 'V');
    EXPECT_EQ(form.first->Text(), QStringLiteral("412"));
}

// A key refused at MaxLength, and a paste whose characters KeyPress drops, leave the text as it was: no Change.
TEST(TextBox, InputThatChangesNothingFiresNoChange)
{
    Form form;
    form.first->setText(QStringLiteral("1234"));
    form.first->setMaxLength(4);
    QObject::connect(form.first, &TextBox::KeyPress, digitsOnly);
    int changes = 0;
    QObject::connect(form.first, &TextBox::Change, [&] { ++changes; });
    QTest::keyClick(form.first, Qt::Key_End);
    QTest::keyClicks(form.first, QStringLiteral("5"));
    form.first->setSelText(QStringLiteral("ab"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("1234"));
    EXPECT_EQ(changes, 0);
    QTest::keyClick(form.first, Qt::Key_Backspace);
    EXPECT_EQ(changes, 1);
}

TEST(TextBox, KeyPressCanReplaceACharacterAndKeyDownCanCancelAKey)
{
    Form form;
    QObject::connect(form.first, &TextBox::KeyPress, [](int& ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    QObject::connect(form.first, &TextBox::KeyDown, [&](int& code, int) {
        if (form.first->Text().size() >= 3)
            code = 0;
    });
    QTest::keyClicks(form.first, QStringLiteral("abcd"));
    EXPECT_EQ(form.first->Text(), QStringLiteral("ABC"));
}

// Every typed character reaches KeyDown with its key's code, the shifted symbols included, so a guard
// on KeyDown sees them all.
TEST(TextBox, KeyDownSeesEveryTypedCharacterWithItsKeyCode)
{
    Form form;
    QList<int> codes;
    QObject::connect(form.first, &TextBox::KeyDown, [&](int& code, int) { codes << code; });
    QTest::keyClicks(form.first, QStringLiteral("a1#.(_?"));
    EXPECT_EQ(codes, QList<int>({65, 49, 51, 190, 57, 189, 191}));
}

TEST(TextBox, LostFocusRunsBeforeTheClickOfTheButtonThatTookTheFocus)
{
    Form form;
    QStringList events;
    QObject::connect(form.first, &TextBox::LostFocus, [&] {
        events << QStringLiteral("LostFocus:") + QApplication::focusWidget()->metaObject()->className();
        form.first->setText(form.first->Text().trimmed());
    });
    QObject::connect(form.button, &QPushButton::clicked, [&] { events << "Click:" + form.first->Text(); });
    QTest::keyClicks(form.first, QStringLiteral(" x "));
    QTest::mouseClick(form.button, Qt::LeftButton);
    EXPECT_EQ(events, QStringList({QStringLiteral("LostFocus:QPushButton"), QStringLiteral("Click:x")}));
}

TEST(TextBox, SelectAllOnFocusAndLockedBoxes)
{
    Form form;
    form.second->setText(QStringLiteral("value"));
    form.second->setSelectAllOnFocus(true);
    int gotFocus = 0;
    QObject::connect(form.second, &TextBox::GotFocus, [&] { ++gotFocus; });
    form.second->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(gotFocus, 1);
    EXPECT_EQ(form.second->SelStart(), 0);
    EXPECT_EQ(form.second->SelLength(), 5);

    form.second->setLocked(true);
    QTest::keyClicks(form.second, QStringLiteral("zz"));
    EXPECT_EQ(form.second->Text(), QStringLiteral("value"));
    form.second->setBackColor(quorvel::ui::RequiredFieldColour);
    EXPECT_EQ(form.second->BackColor(), QColor(235, 240, 250));
}
