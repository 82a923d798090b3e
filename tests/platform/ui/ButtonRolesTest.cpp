/*
 * Sends keys to the controls of a window and counts which of its two buttons answer Enter and
 * Escape. One struct builds the window, hands both buttons to a ButtonRoles object and records
 * clicks and the keys that reach the grid and its editor. The tests then vary focus, button state
 * and roles, and go on to controls that keep these keys for themselves. The last one uses a bare
 * dialog, whose own handling of the keys has to be held back.
 */
#include "platform/ui/ButtonRoles.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEditor.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quorvel::ui;

namespace {

// A window with a combo, a grid with its cell editor, a multi-line text, and OK and Cancel as its default
// and cancel buttons.
struct Window {
    // The order of the members matters: the window comes before the children made with it as
    // parent, and the buttons, grid and cell before the two objects that take them. On destruction
    // those two go first, while the widgets still exist.
    QWidget window;
    QComboBox* combo = new QComboBox(&window);
    FlexGrid* grid = new FlexGrid(&window);
    TextBox* cell = new TextBox(&window);
    MultiLineTextBox* remarks = new MultiLineTextBox(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    ButtonRoles roles{&window, ok, cancel};
    GridEditor editor{grid, cell};
    int oks = 0;
    int cancels = 0;
    QList<int> gridKeys;
    QList<int> cellKeys;

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        // The cell is left out, being the editor over a cell of the grid and not a control with
        // its own place.
        for (QWidget* control : std::initializer_list<QWidget*>{combo, grid, remarks, ok, cancel})
            layout->addWidget(control);
        combo->addItems({QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP")});
        grid->setRows(3);
        grid->setCols(2);
        grid->setRow(1);
        grid->setCol(1);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        // Both handlers get the key by reference; they only note it and leave it unchanged, so
        // recording has no effect on what follows.
        QObject::connect(grid, &FlexGrid::KeyDown, [this](int& code, int) { gridKeys << code; });
        QObject::connect(cell, &TextBox::KeyPress, [this](int& ascii) { cellKeys << ascii; });
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so focus
        // is given only after this wait. A constructor cannot use ASSERT, which returns from the
        // function.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }

    // Keys for an open list must go to the widget that has the focus inside the popup, not to the
    // combo; the popup itself serves when it has none. If nothing opened, the check fails and null
    // is returned.
    QWidget* openList()
    {
        combo->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_NE(popup, nullptr);
        return popup && popup->focusWidget() ? popup->focusWidget() : popup;
    }
};

} // namespace

TEST(ButtonRoles, EnterAndEscapeAnswerTheWindowsButtons)
{
    Window w;
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    QTest::keyClick(w.combo, Qt::Key_Return, Qt::ControlModifier); // not a role key
    // Return and the keypad's Enter make 2; Return with Ctrl adds nothing.
    EXPECT_EQ(w.oks, 2);
    EXPECT_EQ(w.cancels, 1);

    // A disabled or hidden button does not answer; the roles move while the window is open.
    w.ok->setEnabled(false);
    w.cancel->hide();
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    EXPECT_EQ(w.oks, 2);
    EXPECT_EQ(w.cancels, 1);
    w.roles.setDefaultButton(w.cancel);
    w.roles.setCancelButton(w.ok);
    w.ok->setEnabled(true);
    w.cancel->show();
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_Escape);
    // With the roles swapped, Enter takes cancels from 1 to 2 and Escape takes oks from 2 to 3.
    EXPECT_EQ(w.oks, 3);
    EXPECT_EQ(w.cancels, 2);
    EXPECT_TRUE(w.cancel->isDefault());
    EXPECT_FALSE(w.ok->isDefault());
}

TEST(ButtonRoles, AFocusedCommandButtonTakesEnterAndIsDrawnAsTheDefault)
{
    Window w;
    w.cancel->setFocus();
    QTest::keyClick(w.cancel, Qt::Key_Return);
    EXPECT_EQ(w.cancels, 1);
    EXPECT_EQ(w.oks, 0);
    // Pending events are let through before the default look is read, as it may follow a move of
    // the focus only then.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.cancel->isDefault());
    EXPECT_FALSE(w.ok->isDefault());

    w.combo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.ok->isDefault());
    EXPECT_FALSE(w.cancel->isDefault());

    // Without a default button as well.
    w.roles.setDefaultButton(nullptr);
    QTest::keyClick(w.combo, Qt::Key_Return);
    w.cancel->setFocus();
    QTest::keyClick(w.cancel, Qt::Key_Enter, Qt::KeypadModifier);
    // Enter in the combo pressed nothing, as no default was left; the one new click is from the
    // focused button itself.
    EXPECT_EQ(w.cancels, 2);
    EXPECT_EQ(w.oks, 0);
}

TEST(ButtonRoles, AnOpenListKeepsEnterAndEscape)
{
    Window w;
    QWidget* list = w.openList();
    // The combo starts on its first item, EUR, so Down and Return choose USD. In the second round
    // Down moves on to GBP, which Escape must discard.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("USD"));

    list = w.openList();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape); // closes the list, choosing nothing
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("USD"));
    EXPECT_EQ(w.oks, 0);
    EXPECT_EQ(w.cancels, 0);
}

// A control given to keepEnter and a text of several lines keep Enter, and Escape presses the cancel button there;
// the editor over a grid's cell keeps both.
TEST(ButtonRoles, KeptControlsAndTextsOfSeveralLinesKeepEnterAndACellsEditorEscapeToo)
{
    Window w;
    // Without this call, Enter in the grid would be the default button's key. The check that oks
    // is still 0 comes further down and covers this key too.
    keepEnter({w.grid});
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Return);
    EXPECT_EQ(w.gridKeys, QList<int>({13}));

    w.editor.open();
    ASSERT_EQ(QApplication::focusWidget(), w.cell);
    QTest::keyClick(w.cell, Qt::Key_Return);
    QTest::keyClick(w.cell, Qt::Key_Escape);
    // 13 and 27 are the character codes of Enter and Escape: both reached the editor as ordinary
    // key presses.
    EXPECT_EQ(w.cellKeys, QList<int>({13, 27}));
    EXPECT_EQ(w.cancels, 0);

    w.remarks->setFocus();
    QTest::keyClick(w.remarks, Qt::Key_Return);
    EXPECT_EQ(w.remarks->Text(), QStringLiteral("\r\n"));
    EXPECT_EQ(w.oks, 0);

    QTest::keyClick(w.remarks, Qt::Key_Escape);
    EXPECT_EQ(w.cancels, 1);
}

TEST(ButtonRoles, WithoutButtonsADialogNeitherAnswersNorClosesOnItsKeys)
{
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A QDialog by itself clicks its default button on Enter and closes on Escape. The button is
    // made the default so that the test would notice either.
    ok->setDefault(true);
    int oks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    ButtonRoles roles{&dialog};
    dialog.show(); // not activated: the keys work in any window
    QTest::keyClick(ok, Qt::Key_Escape);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(oks, 0);
}
