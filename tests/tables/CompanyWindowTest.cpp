/*
 * Runs the company window from opening to saving, deleting and exporting, and checks the database
 * after each step. Some tests set the boxes and click the buttons in code, with scripted answers
 * to the messages. Others send real mouse and key events and let real message boxes appear,
 * because they depend on when the focus leaves a box. The window's editMode is followed
 * throughout: 1 while a company is added, 0 while one is edited and 2 when neither is going on.
 */
#include "WindowFixture.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/DocumentRecorder.h"
#include "support/MainWindowClicks.h"
#include "support/ModalBoxes.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TitleBarButtons.h"
#include "tables/FormSupport.h"
#include "tables/mdiConfigCompany.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

class CompanyWindowTest : public test::WindowTest<mdiConfigCompany> {
protected:
    // Fills the six boxes that the required-fields check asks for, so that a Save afterwards can
    // fail only for another reason, such as a duplicate.
    void fill(mdiConfigCompany* form, const QString& name, const QString& contact)
    {
        form->txtName->setText(name);
        form->txtAddress1->setText(QStringLiteral("Main Street 1"));
        form->txtCountry->setText(QStringLiteral("Netherlands"));
        form->txtPhone->setText(QStringLiteral("+31 10 123"));
        form->txtFocalPoint->setText(contact);
        form->txtEmail->setText(QStringLiteral("sales@acme.com"));
    }
    int rowOf(const QString& name)
    {
        // Row 0 holds the headings. Column 2 is the name, which the grid shows behind a blank, so
        // it is trimmed before the comparison. The result is -1 when no row has the name.
        for (int r = 1; r < window->ConfigGrid->Rows(); ++r)
            if (window->ConfigGrid->TextMatrix(r, 2).trimmed() == name)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(CompanyWindowTest, AddsACompanyAndRefusesTheSameCompanyAndContactAgain)
{
    mdiConfigCompany* form = open();
    EXPECT_EQ(form->cmdOK->text(), QStringLiteral("Close"));
    // With no company stored there is nothing to edit or select; both controls become available
    // with the first one.
    EXPECT_FALSE(form->cmdEdit->isEnabled());
    EXPECT_FALSE(form->ConfigGrid->isEnabled());

    form->cmdAdd->click();
    EXPECT_EQ(form->cmdOK->text(), QStringLiteral("Save"));
    EXPECT_TRUE(form->cmdExport->isVisible());
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("The following field(s) are required or incorrect: \n"
                                            "Name\nAddress\nCountry\nPhone\nFocalPoint\nE-mail\n"),
                             ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    // A refused Save stays in add mode, so the boxes can be filled in without clicking Add again.
    EXPECT_EQ(form->editMode(), 1);
    fill(form, QStringLiteral("Acme BV"), QStringLiteral("J. Smith"));
    form->cmdOK->click();
    EXPECT_EQ(form->editMode(), 2);
    EXPECT_EQ(count(QStringLiteral("COMPANY")), 1);
    // One row for the headings and one for the new company.
    EXPECT_EQ(form->ConfigGrid->Rows(), 2);
    EXPECT_TRUE(form->cmdEdit->isEnabled());

    form->cmdAdd->click();
    // Written differently but the same company: both names have the clean form ACMEBV, and the
    // contact is the same too.
    fill(form, QStringLiteral("ACME B.V."), QStringLiteral("J. Smith"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("This company/focal point already exists, please edit the existing record"),
                             ui::vbExclamation, ui::vbOK);
        form->cmdOK->click();
    }
    EXPECT_EQ(form->editMode(), 1);
    // Only the contact is changed. The other boxes kept their text through the refusal, so this is
    // enough to make the company a new one.
    form->txtFocalPoint->setText(QStringLiteral("K. Jones"));
    form->cmdOK->click();
    EXPECT_EQ(count(QStringLiteral("COMPANY")), 2);
}

TEST_F(CompanyWindowTest, EditsTheCurrentRowAndSavesItUnchanged)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    addCompany(QStringLiteral("Beta"), QStringLiteral("B. Beta"));
    mdiConfigCompany* form = open();
    // The double click edits the current row, so the row has to be set before the signal is sent.
    form->ConfigGrid->setRow(rowOf(QStringLiteral("Beta")));
    Q_EMIT form->ConfigGrid->DblClick();
    ASSERT_EQ(form->editMode(), 0);
    EXPECT_EQ(form->txtName->Text(), QStringLiteral("Beta"));
    form->cmdOK->click();
    // Mode 2 shows that the unchanged save was accepted: the company is not taken for a duplicate
    // of itself.
    EXPECT_EQ(form->editMode(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE Name = 'Beta'")).toInt(), 1);
}

TEST_F(CompanyWindowTest, DeleteAsksAndIsRefusedForACompanyInUse)
{
    const qint64 used = addCompany(QStringLiteral("Used"), QStringLiteral("A"));
    addCompany(QStringLiteral("Free"), QStringLiteral("B"));
    addSpirOf(used);
    mdiConfigCompany* form = open();
    {
        form->ConfigGrid->setRow(rowOf(QStringLiteral("Used")));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete the company Used?"),
                             ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        // This box follows the answer Yes to the question before it: whether the company is in use
        // comes out only when the delete is tried.
        dialogs.expectMsgBox(
            QStringLiteral("You cannot delete a company which is a manufacturer or supplier for SPIRs, "
                           "Equipments or Spare parts in this database. To delete this company you "
                           "first have to delete the related item."),
            ui::vbInformation, ui::vbOK);
        form->cmdDelete->click();
    }
    // The headings and both companies: the refused delete has not taken the row from the grid.
    EXPECT_EQ(form->ConfigGrid->Rows(), 3);
    {
        form->ConfigGrid->setRow(rowOf(QStringLiteral("Free")));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete the company Free?"),
                             ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        form->cmdDelete->click();
    }
    EXPECT_EQ(count(QStringLiteral("COMPANY")), 1);
    EXPECT_EQ(form->ConfigGrid->Rows(), 2);
}

TEST_F(CompanyWindowTest, EmailIsCheckedWhenTheBoxIsLeftAfterAChange)
{
    mdiConfigCompany* form = open();
    form->cmdAdd->click();
    form->txtEmail->setText(QStringLiteral("nobody"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Please supply a valid E-mail address containing at least one '@'-character "
                                        "and one '.'. \r\n\r\nThe suffix should be a minimal of three characters!"
                                        "\r\n\r\nPlease correct this before continuing."),
                         ui::vbOKOnly, ui::vbOK);
    // Called directly, so this test needs no active window and no real change of focus.
    form->txtEmail_LostFocus();
    // All six characters of nobody are selected, ready to be typed over.
    EXPECT_EQ(form->txtEmail->SelLength(), 6);
}

// The e-mail box keeps the focus until its address is valid: a click on Save that leaves it with another
// text ends with the message, once it is answered, and stores nothing; Save after the correction stores it.
TEST_F(CompanyWindowTest, ASaveThatLeavesAnInvalidEmailEndsWithItsMessage)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    mdiConfigCompany* form = open();
    form->activateWindow();
    // Without an active window the clicks below would not move the focus as they do for a user,
    // and the check of the box depends on that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    test::ClickMiddle(form->cmdEdit);
    test::ClickMiddle(form->txtEmail);
    ASSERT_EQ(QApplication::focusWidget(), form->txtEmail);
    QTest::keyClick(form->txtEmail, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->txtEmail, QStringLiteral("nobody"));
    const QPoint save = form->cmdOK->mapTo(form, form->cmdOK->rect().center());
    {
        test::ModalBoxes boxes; // any other box fails the test
        // The text has plain line feeds here, while the scripted dialogs get the same message with
        // CR LF pairs. The expectation has to stand before the press, as the box comes up while
        // the press is being handled.
        boxes.expect(
            QStringLiteral("Please supply a valid E-mail address containing at least one '@'-character and "
                           "one '.'. \n\nThe suffix should be a minimal of three characters!\n\nPlease correct this "
                           "before continuing."),
            ui::vbOK, [&] { QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, save); });
        // The press alone takes the focus from the e-mail box and raises the message. The release
        // that would complete the click on Save is sent by the callback above.
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, save);
        ASSERT_TRUE(boxes.allAnswered());
    }
    // The address that addCompany stored is still there, so the click did not go on to save once
    // the message was answered.
    EXPECT_EQ(value(QStringLiteral("SELECT EMail FROM COMPANY")).toString(), QStringLiteral("info@acme.com"));
    EXPECT_EQ(form->focusWidget(), form->txtEmail);
    EXPECT_EQ(form->txtEmail->SelLength(), 6);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The refused text is still selected, so the typed address replaces it and needs no Ctrl+A
    // first.
    QTest::keyClicks(form->txtEmail, QStringLiteral("sales@acme.com"));
    test::ClickMiddle(form->cmdOK);
    EXPECT_EQ(value(QStringLiteral("SELECT EMail FROM COMPANY")).toString(), QStringLiteral("sales@acme.com"));
}

// In the main window, as the program shows it. Enter presses Save, the window's default button, as a click on
// it would: the e-mail box is left first, its message comes before anything is stored, and its refusal ends the
// key there; Enter after the correction stores the address. The window's own close button while the box holds an
// address it refuses closes the window without the message, and stores nothing.
TEST_F(CompanyWindowTest, NeitherEnterNorTheCloseButtonStoresAnEmailTheBoxRefuses)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    mdiMainForm main;
    ASSERT_TRUE(test::ShowInMainWindow(main));
    mdiConfigCompany* form = open();
    const QString message = QStringLiteral("Please supply a valid E-mail address containing at least one '@'-character "
                                           "and one '.'. \n\nThe suffix should be a minimal of three characters!\n\n"
                                           "Please correct this before continuing.");
    // Replaces the address with real events sent to the main window. The assertion inside ends
    // only this lambda, not the test. Each character is reduced to Latin-1, which is enough for
    // the addresses used here.
    const auto typeEmail = [&](const QString& text) {
        test::ClickMiddle(form->txtEmail);
        ASSERT_EQ(QApplication::focusWidget(), form->txtEmail);
        QTest::keyClick(main.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(main.windowHandle(), c.toLatin1());
    };
    const auto stored = [&] { return value(QStringLiteral("SELECT EMail FROM COMPANY")).toString(); };
    test::ClickMiddle(form->cmdEdit);
    // Has the @ but no dot, so the box refuses it.
    typeEmail(QStringLiteral("km@delta"));
    {
        test::ModalBoxes boxes; // any other box fails the test
        // The callback reads the table at the time of the message. A check made only afterwards
        // could not tell a save that came first from one that never happened.
        boxes.expectEnter(message,
                          [&] { EXPECT_EQ(stored(), QStringLiteral("info@acme.com")) << "before the message"; });
        QTest::keyClick(main.windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(boxes.allAnswered());
    }
    EXPECT_EQ(stored(), QStringLiteral("info@acme.com"));
    // Still editing, with the refused text selected: the Enter that was refused neither saved nor
    // ended the edit.
    EXPECT_EQ(form->editMode(), 0);
    EXPECT_EQ(form->focusWidget(), form->txtEmail);
    EXPECT_EQ(form->txtEmail->SelText(), QStringLiteral("km@delta"));

    // The window system gives the main window back its activation after a box.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    typeEmail(QStringLiteral("km@delta.com"));
    QTest::keyClick(main.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(stored(), QStringLiteral("km@delta.com"));
    EXPECT_EQ(form->editMode(), 2);

    test::ClickMiddle(form->cmdEdit);
    // Another refused address, but now the window is closed instead of saved, which must not bring
    // the message.
    typeEmail(QStringLiteral("nobody"));
    test::ModalBoxes none; // any box fails the test
    // The close button belongs to the MDI subwindow around the form, which is the form's parent
    // widget.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                      test::CloseButtonPoint(qobject_cast<QMdiSubWindow*>(form->parentWidget())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }, 1000)) << "the window closes";
    // Lets the event loop run a little longer, so that a box raised late by the closing would
    // still be noticed.
    QTest::qWait(20);
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(stored(), QStringLiteral("km@delta.com"));
}

// Another user moves a copy of the database over the open one (a backup put back): a company's change cannot
// be saved in the file the program opened, and trying again cannot help. Each Save says why, the window
// keeps the change for correction, and neither file takes it.
TEST_F(CompanyWindowTest, ASaveAfterAFileWasMovedOverTheDatabaseSaysSo)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    mdiMainForm main;
    ASSERT_TRUE(test::ShowInMainWindow(main));
    mdiConfigCompany* form = open();
    const QString path = installation.path();
    const QString backup = installation.filePath(QStringLiteral("Backup.mdb"));
    ASSERT_TRUE(QFile::copy(path, backup));
    // The C function replaces an existing file in one step, whereas QFile::rename refuses when the
    // target exists. The program's connection stays on the file it had opened, while the path now
    // leads to the copy.
    ASSERT_EQ(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()), 0);
    test::ClickMiddle(form->cmdEdit);
    test::ClickMiddle(form->txtFocalPoint);
    ASSERT_EQ(QApplication::focusWidget(), form->txtFocalPoint);
    QTest::keyClick(main.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("K. Jones"));
    const QString failed = QStringLiteral("An error ocurred while updating the database, please try again\n\n") +
                           db::FileReplacedText(path);
    // The second round shows that trying again gives the same message and that the first failure
    // did not change the state of the window.
    for (int attempt = 0; attempt < 2; ++attempt) {
        test::ModalBoxes boxes; // any other box fails the test
        boxes.expect(failed, ui::vbOK);
        test::ClickMiddle(form->cmdOK);
        ASSERT_TRUE(boxes.allAnswered());
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    // Still in edit mode with the new contact in its box, so the user's work is not lost.
    EXPECT_EQ(form->editMode(), 0);
    EXPECT_EQ(form->txtFocalPoint->Text(), QStringLiteral("K. Jones"));
    const QString contact = QStringLiteral("SELECT FocalPoint FROM COMPANY");
    EXPECT_EQ(value(contact).toString(), QStringLiteral("J. Smith"));
    // The check before this one reads through the connection that was already open; this one opens
    // the path anew and so reads the file that was moved there.
    EXPECT_EQ(test::Scalar(*db::Database::open(path), contact).toString(), QStringLiteral("J. Smith"));
}

TEST_F(CompanyWindowTest, PhoneBoxDropsLetters)
{
    mdiConfigCompany* form = open();
    form->cmdAdd->click();
    // Typed key by key, because the box filters keys: a and b are dropped and the 3 after them is
    // kept.
    QTest::keyClicks(form->txtPhone, QStringLiteral("+31 (0)10-12ab3"));
    EXPECT_EQ(form->txtPhone->Text(), QStringLiteral("+31 (0)10-123"));
}

TEST_F(CompanyWindowTest, ExportWritesTheBoxesAndOpensTheFile)
{
    // Has to exist before Export is clicked, so that it can record the file the window opens.
    test::DocumentRecorder documents;
    // The export goes to this folder and needs it to exist; mkpath does no harm when it is already
    // there.
    QDir().mkpath(sys::tempFolder());
    mdiConfigCompany* form = open();
    form->cmdAdd->click();
    // The name alone is enough: unlike Save, Export does not ask for the required fields, and the
    // company need not be stored.
    form->txtName->setText(QStringLiteral("Acme"));
    form->cmdExport->click();
    ASSERT_EQ(documents.files().size(), 1);
    QFile file(documents.files().first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Eleven lines as in the store's export: two empty ones, the name, and an empty line for each
    // of the eight other fields.
    EXPECT_EQ(file.readAll(), QByteArray("\r\n\r\nAcme\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
}
