/*
 * Checks message and input boxes in two ways: as real Qt dialogs on the screen, and through a
 * scripted service that answers from a list of expected boxes. MsgBox and InputBox block until
 * their box closes, so a test of the real dialogs first queues its checks and its answer with
 * onNextModal, and these run inside the box's own event loop. The service in use is shared by the
 * program; RealDialogs and ScriptedDialogs each replace it for a scope and then put the former one
 * back.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowPlacement.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::ui;

namespace {

// Runs the action on the next modal box as soon as it is up.
void onNextModal(std::function<void(QWidget*)> action, int tries = 200)
{
    // The first look comes as soon as an event loop turns, which is inside the box the caller
    // opens next; later ones come 10 ms apart. After 200 repeats, about two seconds, it gives up
    // in silence. The action is copied because this function returns before the timer fires.
    QTimer::singleShot(tries == 200 ? 0 : 10, [action, tries] {
        if (QWidget* box = QApplication::activeModalWidget())
            action(box);
        else if (tries > 0)
            onNextModal(action, tries - 1);
    });
}

// A question as the windows ask it.
bool confirmDelete(const QString& what)
{
    return MsgBox(QStringLiteral("Delete ") + what + QStringLiteral(" ?"), vbYesNo | vbQuestion) == vbYes;
}

struct BoxCase {
    int style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton press; // NoButton: close the box by its close box
    int answer;
};

// The real dialogs in place of the test programs' guard against unexpected boxes.
class RealDialogs {
public:
    // A null service selects the real dialogs. The call hands back the service that was in place,
    // which is kept without being owned and restored by the destructor.
    RealDialogs() : m_previous(quorvel::ui::setDialogService(nullptr)) {}
    ~RealDialogs() { quorvel::ui::setDialogService(m_previous); }

private:
    quorvel::ui::DialogService* m_previous;
};

} // namespace

TEST(DialogService, RealMessageBoxShowsIconButtonsAndDefaultAndAnswersInVbTerms)
{
    const RealDialogs real;
    using QMB = QMessageBox;
    // A style adds up a button set, an icon and a default button. vbYesNo | vbQuestion |
    // vbDefaultButton2 is 4 + 32 + 256 = 292: Yes and No, the question icon, and the second
    // button, No, as default; pressing Yes must still return vbYes. The close box answers Cancel
    // where there is one, and OK where OK is the only button.
    const BoxCase cases[] = {
        {vbOKOnly, QMB::NoIcon, QMB::Ok, QMB::Ok, QMB::Ok, vbOK},
        {vbOKOnly | vbInformation, QMB::Information, QMB::Ok, QMB::Ok, QMB::NoButton, vbOK},
        {vbOKCancel | vbExclamation, QMB::Warning, QMB::Ok | QMB::Cancel, QMB::Ok, QMB::NoButton, vbCancel},
        {vbYesNo | vbQuestion | vbDefaultButton2, QMB::Question, QMB::Yes | QMB::No, QMB::No, QMB::Yes, vbYes},
        {vbYesNoCancel | vbCritical | vbDefaultButton3, QMB::Critical, QMB::Yes | QMB::No | QMB::Cancel, QMB::Cancel,
         QMB::No, vbNo},
        {vbYesNoCancel | vbQuestion, QMB::Question, QMB::Yes | QMB::No | QMB::Cancel, QMB::Yes, QMB::NoButton,
         vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton2, QMB::NoIcon, QMB::Abort | QMB::Retry | QMB::Ignore, QMB::Retry,
         QMB::Ignore, vbIgnore},
        {vbRetryCancel | vbCritical, QMB::Critical, QMB::Retry | QMB::Cancel, QMB::Retry, QMB::NoButton, vbCancel},
        // A default button beyond the last falls back to the first.
        {vbOKCancel | vbDefaultButton3, QMB::NoIcon, QMB::Ok | QMB::Cancel, QMB::Ok, QMB::Ok, vbOK},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.style);
        // Set by the action, so a box that did not come up fails the case even if the returned
        // value happens to match.
        bool seen = false;
        onNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvel"));
            EXPECT_EQ(box->text(), QStringLiteral("Saved.\nGo on?"));
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            // However short its text, the box leaves room for its title.
            EXPECT_GE(box->width(), titleBarWidth(box->windowTitle()));
            if (c.press == QMB::NoButton)
                box->close();
            else
                box->button(c.press)->click();
        });
        // Blocks until the action queued above has closed the box, so the action has to be queued
        // first.
        EXPECT_EQ(MsgBox(QStringLiteral("Saved.\r\nGo on?"), c.style), c.answer);
        EXPECT_TRUE(seen);
    }
    // A short message under a longer title.
    onNextModal([](QWidget* w) {
        EXPECT_GE(w->width(), titleBarWidth(w->windowTitle()));
        qobject_cast<QDialog*>(w)->reject();
    });
    MsgBox(QStringLiteral("Import failed"), vbOKOnly | vbInformation, QStringLiteral("Importing Spare Part Information"));
}

// Neither button set has a Cancel, so the close box and Escape have no answer to stand for and
// must leave the box up. Qt by itself takes a lone No button as the answer to Escape, so a plain
// QMessageBox would fail the vbYesNo case.
TEST(DialogService, RealYesNoBoxCannotBeClosedWithoutAnAnswer)
{
    const RealDialogs real;
    const std::tuple<int, QMessageBox::StandardButton, int> cases[] = {
        {vbYesNo, QMessageBox::No, vbNo},
        {vbAbortRetryIgnore, QMessageBox::Ignore, vbIgnore},
    };
    for (const auto& [style, press, answer] : cases) {
        onNextModal([press](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            box->close();
            EXPECT_TRUE(box->isVisible());
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_TRUE(box->isVisible());
            box->button(press)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Sure?"), style, QStringLiteral("Own title")), answer);
    }
}

TEST(DialogService, RealInputBoxReturnsTheTypedTextAndEmptyOnCancel)
{
    const RealDialogs real;
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quorvel"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Purchase order?"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("PO-1"));
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("PO-2"));
        dialog->accept();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Purchase order?"), QString(), QStringLiteral("PO-1")), QStringLiteral("PO-2"));

    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling drops the default text too; the result equals that of a field the user emptied.
    EXPECT_EQ(InputBox(QStringLiteral("Purchase order?"), QString(), QStringLiteral("PO-1")), QString());
}

// Wherever the active window stands (a status window in the screen's corner, or none when the
// window that was active has closed), a box stands over the middle of the main window; a modal
// dialog in front owns the box. Input boxes go the same way.
TEST(DialogService, RealBoxesStandOverTheMainWindowOrTheModalDialogInFront)
{
    const RealDialogs real;
    QWidget main;
    main.setGeometry(150, 100, 600, 450); // inside the test screen, which keeps boxes on it
    main.show();
    setMainWindow(&main);
    QWidget status(nullptr, Qt::Window);
    status.setGeometry(0, 0, 200, 90);
    status.show();
    status.activateWindow();
    QApplication::processEvents();

    // Opens a box through show and returns its parent and the middle of its frame. Both are read
    // while the box is up; show blocks until the action has rejected it, so they are set on
    // return.
    const auto placed = [](const std::function<void()>& show) {
        QWidget* parent = nullptr;
        QPoint centre;
        onNextModal([&](QWidget* w) {
            parent = w->parentWidget();
            centre = w->frameGeometry().center();
            qobject_cast<QDialog*>(w)->reject();
        });
        show();
        return std::make_pair(parent, centre);
    };
    // Halving odd and even sizes can shift a middle by a pixel: an offset of (1, 1) has length 2
    // and passes, (2, 1) has length 3 and fails.
    const auto nearly = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
    const auto [boxParent, boxCentre] = placed([] { MsgBox(QStringLiteral("Import done")); });
    EXPECT_EQ(boxParent, &main);
    EXPECT_PRED2(nearly, boxCentre, main.frameGeometry().center());
    const auto [inputParent, inputCentre] = placed([] { InputBox(QStringLiteral("Name?")); });
    EXPECT_EQ(inputParent, &main);
    EXPECT_PRED2(nearly, inputCentre, main.frameGeometry().center());

    QDialog dialog(&main);
    dialog.setGeometry(50, 60, 300, 200);
    // Queued before exec(), which blocks, so it runs while the dialog is the modal window in
    // front. The action queued by placed must find the message box and not this dialog, and does
    // so because its timer fires only once the box's own loop runs.
    QTimer::singleShot(0, [&] {
        const auto [parent, centre] = placed([] { MsgBox(QStringLiteral("Field required")); });
        EXPECT_EQ(parent, &dialog);
        EXPECT_PRED2(nearly, centre, dialog.frameGeometry().center());
        dialog.reject();
    });
    dialog.exec();

    // A hidden main window owns nothing: the box goes over the active window, else the screen's middle.
    main.hide();
    EXPECT_NE(ownerWindow(), &main);
    // The window is a local of this test, so it is taken out before it goes and later tests start
    // without one.
    setMainWindow(nullptr);
    EXPECT_EQ(mainWindow(), nullptr);
}

// The service installs itself when constructed, so confirmDelete runs unchanged and its boxes are
// answered in the order they were expected.
TEST(DialogService, ScriptedServiceAnswersAYesNoQuestion)
{
    test::ScriptedDialogs dialogs;
    // Text and style must match, down to the space before the question mark; the title may be left
    // out, as in the second expectation.
    dialogs.expectMsgBox(QStringLiteral("Delete SPIR 12 ?"), vbYesNo | vbQuestion, vbYes, QStringLiteral("Quorvel"))
        .expectMsgBox(QStringLiteral("Delete SPIR 13 ?"), vbYesNo | vbQuestion, vbNo);
    EXPECT_TRUE(confirmDelete(QStringLiteral("SPIR 12")));
    EXPECT_FALSE(confirmDelete(QStringLiteral("SPIR 13")));
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.shown(), QStringList({QStringLiteral("Delete SPIR 12 ?"), QStringLiteral("Delete SPIR 13 ?")}));

    dialogs.expectInputBox(QStringLiteral("Please fill in purchase order number."), QStringLiteral("PO-7"),
                           QStringLiteral("PO-6"));
    EXPECT_EQ(InputBox(QStringLiteral("Please fill in purchase order number."), QString(), QStringLiteral("PO-6")),
              QStringLiteral("PO-7"));
}

// EXPECT_NONFATAL_FAILURE passes when its block raises exactly one non-fatal failure whose message
// contains the given text. Each block has its own ScriptedDialogs, because boxes left unshown are
// reported when the service is destroyed, and that must happen inside the block. The EXPECT_EQ
// checks within must hold, as a second failure would spoil the count.
TEST(DialogService, ScriptedServiceFailsOnUnexpectedDifferentOrMissingBoxes)
{
    // Unexpected: fails, and the box is closed as its close box would (Cancel).
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNoCancel), vbCancel);
        },
        "unexpected message box \"Save?\"");
    // Another icon than expected.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(QStringLiteral("Saved"), vbInformation, vbOK);
            MsgBox(QStringLiteral("Saved"), vbExclamation);
        },
        "expected message box \"Saved\" style 64");
    // Another title than expected.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(QStringLiteral("Too big"), vbOKOnly, vbOK, QStringLiteral("Combobox:cmbA"));
            MsgBox(QStringLiteral("Too big"));
        },
        "title \"Combobox:cmbA\"");
    // Expected but never shown.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectInputBox(QStringLiteral("Description?"), QStringLiteral("x"));
        },
        "never shown: input box \"Description?\"");
    // Another default text than expected.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectInputBox(QStringLiteral("Order?"), QStringLiteral("B"), QStringLiteral("A"));
            EXPECT_EQ(InputBox(QStringLiteral("Order?"), QString(), QStringLiteral("C")), QString());
        },
        "default \"A\"");
    // An answer the box cannot give.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox(QStringLiteral("Done"), vbOKOnly, vbYes);
            MsgBox(QStringLiteral("Done"));
        },
        "not one of the buttons");
}

TEST(DialogService, ScriptedServiceCountsBeepsAndGivesBackTheServiceItReplaced)
{
    // Whichever service is installed now; its address shows that the same object comes back.
    DialogService* real = &dialogService();
    {
        test::ScriptedDialogs dialogs;
        EXPECT_EQ(&dialogService(), &dialogs);
        Beep();
        Beep();
        EXPECT_EQ(dialogs.beeps(), 2);
    }
    EXPECT_EQ(&dialogService(), real);
}
