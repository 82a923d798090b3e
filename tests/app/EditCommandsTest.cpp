/*
 * Checks the Edit menu's copy, cut, paste and delete on text boxes, combo boxes, list boxes and
 * picture boxes, each of which has its own idea of what is taken and replaced. The commands work
 * on the control they are given and exchange data through the one clipboard. Because its content
 * carries over from case to case, a test sets the clipboard before a paste, or wherever it must
 * show that a command left it alone.
 */
#include "support/ScriptedDialogs.h"

#include "app/EditCommands.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

enum class Command { Copy, Cut, Paste, Delete };

// Lets a table row or a loop name the command as data.
void run(Command c, QWidget* control)
{
    switch (c) {
    case Command::Copy: EditCopy(control); break;
    case Command::Cut: EditCut(control); break;
    case Command::Paste: EditPaste(control); break;
    case Command::Delete: EditDelete(control); break;
    }
}

} // namespace

TEST(EditCommands, TextBox)
{
    struct Case {
        const char* name;
        Command command;
        const char* text;
        int selStart, selLength; // selLength 0: the cursor at selStart
        const char* clipboardBefore;
        const char* textAfter;
        const char* clipboardAfter;
        int cursorAfter; // -1: not checked
    };
    // Cutting "pump" out of "pump seal" leaves " seal", which is stored as "seal". Copying with
    // nothing selected does not keep the old clipboard: "x" becomes empty. Delete without a
    // selection takes the character after the cursor, and at the end of the text there is none.
    const Case cases[] = {
        {"copy takes the selection", Command::Copy, "pump seal", 5, 4, "x", "pump seal", "seal", -1},
        {"copy without selection empties the clipboard", Command::Copy, "pump", 2, 0, "x", "pump", "", -1},
        {"cut trims the blank left behind", Command::Cut, "pump seal", 0, 4, "", "seal", "pump", -1},
        {"paste replaces the selection", Command::Paste, "pump seal", 5, 4, "ring", "pump ring", "ring", -1},
        {"paste at the cursor", Command::Paste, "pump", 4, 0, "s", "pumps", "s", -1},
        {"delete removes the selection", Command::Delete, "pump seal", 4, 5, "", "pump", "", -1},
        {"delete removes the next character", Command::Delete, "pump", 1, 0, "", "pmp", "", 1},
        {"delete at the end removes nothing", Command::Delete, "pump", 4, 0, "", "pump", "", 4},
    };
    for (const Case& c : cases) {
        QLineEdit edit(QString::fromLatin1(c.text));
        if (c.selLength > 0)
            edit.setSelection(c.selStart, c.selLength);
        else
            edit.setCursorPosition(c.selStart);
        // Set after the text and before the command, so that each row starts from its own
        // clipboard and not from the previous result.
        ui::Clipboard::SetText(QString::fromLatin1(c.clipboardBefore));
        run(c.command, &edit);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.textAfter)) << c.name;
        EXPECT_EQ(ui::Clipboard::GetText(), QString::fromLatin1(c.clipboardAfter)) << c.name;
        if (c.cursorAfter >= 0) {
            EXPECT_EQ(edit.cursorPosition(), c.cursorAfter) << c.name;
        }
    }
}

TEST(EditCommands, LockedOrDisabledTextBoxOnlyBeeps)
{
    // Copy is left out, as it does not change the box.
    for (Command c : {Command::Cut, Command::Paste, Command::Delete}) {
        // Created anew for each command, so the count of beeps starts again: one for the locked
        // box and one for the disabled box make two.
        ScriptedDialogs dialogs;
        QLineEdit locked(QStringLiteral("pump"));
        locked.setReadOnly(true);
        // The text is selected so that a cut or delete that ignored the lock would have something
        // to remove.
        locked.selectAll();
        QLineEdit disabled(QStringLiteral("pump"));
        disabled.setEnabled(false);
        disabled.selectAll();
        // A cut that copied first and checked the lock afterwards would show up as "pump" on the
        // clipboard.
        ui::Clipboard::SetText(QStringLiteral("clip"));
        run(c, &locked);
        run(c, &disabled);
        EXPECT_EQ(locked.text(), QStringLiteral("pump"));
        EXPECT_EQ(disabled.text(), QStringLiteral("pump"));
        EXPECT_EQ(ui::Clipboard::GetText(), QStringLiteral("clip"));
        EXPECT_EQ(dialogs.beeps(), 2);
    }
}

// Edit > Paste puts in a box of the program's what the keys that paste put in: as far as MaxLength leaves room, the
// characters that KeyPress lets pass, the first line in a box of one line.
TEST(EditCommands, PasteTakesWhatThePasteKeysTake)
{
    ui::TextBox text;
    ui::TextBox number;
    // Setting the character to 0 drops it, so this box takes digits only.
    QObject::connect(&number, &ui::TextBox::KeyPress, [](int& ascii) {
        if (ascii < '0' || ascii > '9')
            ascii = 0;
    });
    ui::MultiLineTextBox lines;
    text.setMaxLength(6);
    number.setMaxLength(6);
    lines.setMaxLength(6);
    // The limit counts the characters that pass, not those on the clipboard: from "ab12c3456" the
    // number box drops the letters and then fills up to "123456". Applying the limit of 6 first
    // would leave only "123".
    const struct {
        const char* name;
        QWidget* box;
        std::function<QString()> shown;
        const char* expected;
    } boxes[] = {
        {"text box", &text, [&] { return text.Text(); }, "ab12c3"},
        {"number box", &number, [&] { return number.Text(); }, "123456"},
        {"multi-line box", &lines, [&] { return lines.Text(); }, "ab12c3"},
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> paste;
    } ways[] = {
        {"Ctrl+V", [](QWidget* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste", [](QWidget* box) { EditPaste(box); }},
    };
    for (const auto& b : boxes) {
        for (const auto& way : ways) {
            // Emptied before each way of pasting, since text left from the last round would use up
            // the room under MaxLength.
            QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(b.box, Qt::Key_Delete);
            ui::Clipboard::SetText(QStringLiteral("ab12c3456\n78"));
            way.paste(b.box);
            EXPECT_EQ(b.shown().toStdString(), b.expected) << b.name << ", " << way.name;
        }
    }
}

TEST(EditCommands, ComboBoxTakesAndReplacesItsWholeText)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("EUR"));
    // Only the "E" is selected, yet the copy below takes all of "EUR".
    combo.lineEdit()->setSelection(0, 1);
    EditCopy(&combo);
    EXPECT_EQ(ui::Clipboard::GetText(), QStringLiteral("EUR"));
    ui::Clipboard::SetText(QStringLiteral("USD"));
    // Given the inner line edit, the command still treats it as a combo box: replacing just the
    // selected "E" would give "USDUR".
    EditPaste(combo.lineEdit());
    EXPECT_EQ(combo.currentText(), QStringLiteral("USD"));

    // A drop-down list keeps its entries on Delete.
    QComboBox list;
    list.addItems({QStringLiteral("EUR"), QStringLiteral("USD")});
    EditDelete(&list);
    EXPECT_EQ(list.currentText(), QStringLiteral("EUR"));
}

TEST(EditCommands, ListBoxAndPictureBox)
{
    QListWidget list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // Cut takes the current row, so "b" goes to the clipboard and "a" stays.
    list.setCurrentRow(1);
    EditCut(&list);
    EXPECT_EQ(ui::Clipboard::GetText(), QStringLiteral("b"));
    EXPECT_EQ(list.count(), 1);
    ui::Clipboard::SetText(QStringLiteral("c"));
    EditPaste(&list);
    // Stops the test here if the paste added no row, because item(1) would then be null and the
    // next line would dereference it.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("c"));

    // The size of 4 by 4 is what identifies the picture on its way through the clipboard and back.
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    QLabel box;
    box.setPixmap(picture);
    EditCut(&box);
    EXPECT_TRUE(box.pixmap().isNull());
    EXPECT_EQ(ui::Clipboard::GetData().size(), QSize(4, 4));
    EditPaste(&box);
    EXPECT_EQ(box.pixmap().size(), QSize(4, 4));
}
