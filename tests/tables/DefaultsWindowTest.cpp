/*
 * Opens the window for the program's default settings against a test database and checks what it
 * loads, demands and saves. Companies and any stored DEFAULTS row are put in place before it
 * opens, since they decide what it starts with. Choosing a company fills in its contact, and OK
 * then adds the row, updates it, or just closes when nothing was changed. The last test measures
 * whether the longest company name fits.
 */
#include "WindowFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"
#include "support/WholeControls.h"
#include "app/mdiMainForm.h"
#include "tables/FormSupport.h"
#include "tables/mdiDefault.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

using DefaultsWindowTest = test::WindowTest<mdiDefault>;

TEST_F(DefaultsWindowTest, WithoutCompaniesTheListIsDisabledAndNothingElseLoads)
{
    ScriptedDialogs dialogs;
    // Scripted before open(), because the box appears while the form is still loading. Loading
    // ends there, which is why the currency list stays empty.
    dialogs.expectMsgBox(QStringLiteral("No supplier companies found, please add one"), ui::vbInformation, ui::vbOK);
    mdiDefault* form = open();
    EXPECT_FALSE(form->cmbSupplier->isEnabled());
    EXPECT_EQ(form->cmbCurrency->ListCount(), 0);
}

TEST_F(DefaultsWindowTest, FirstSaveAddsTheRowWithTheInstallationSettings)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    mdiDefault* form = open();
    // No row is stored yet, so no company is selected, although one exists.
    EXPECT_EQ(form->cmbSupplier->ListIndex(), -1);
    EXPECT_EQ(form->txtFPName->Text(), QString());
    EXPECT_FALSE(form->cmbUnitMeasure->isVisible());
    {
        ScriptedDialogs dialogs;
        // One box lists all three missing fields, from the top of the window down.
        dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \n"
                                            "Operator company\nFocal point name\nCurrency\n"),
                             ui::vbInformation, ui::vbOK);
        form->cmdOK->click();
    }
    form->cmbSupplier->setText(QStringLiteral("Acme"));
    // The name comes from the company's contact, so only the currency is left to choose.
    EXPECT_EQ(form->txtFPName->Text(), QStringLiteral("J. Smith"));
    form->cmbCurrency->setText(QStringLiteral("USD"));
    EXPECT_FALSE(form->lblCurrency->text().isEmpty());
    form->cmdOK->click();

    db::Recordset rs = db->openRecordset(QStringLiteral("DEFAULTS"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("FocalPointName")).toString(), QStringLiteral("J. Smith"));
    EXPECT_EQ(rs.field(QStringLiteral("Currency")).toString(), QStringLiteral("USD"));
    // The installation's unit; a database of the current schema knows it as EA.
    EXPECT_EQ(rs.field(QStringLiteral("UnitOfMeasure")).toString(), QStringLiteral("EA"));
    // The window asks for none of the values from here on; the first save has to supply them
    // itself, or the new row would lack them.
    EXPECT_EQ(rs.field(QStringLiteral("UserDefLabel1")).toString(), QStringLiteral("Additional Info"));
    EXPECT_EQ(rs.field(QStringLiteral("UserDefLabel2")).toString(), QStringLiteral("Advisor Info"));
    EXPECT_EQ(rs.field(QStringLiteral("ArticleMask")).toString(), QString(18, QLatin1Char('#')));
    EXPECT_EQ(rs.field(QStringLiteral("dbVersion")).toInt(), 11);
    EXPECT_EQ(rs.field(QStringLiteral("ProgressControlIndicatorC")).toString(), QStringLiteral("Client"));
    // A successful save also closes the window; its queued events have to run before the pointer
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

TEST_F(DefaultsWindowTest, StoredValuesLoadAndTheStoredContactWins)
{
    const qint64 id = addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    // The stored contact differs from the company's own, J. Smith, so the check below can tell
    // which of them was loaded.
    db->execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, FocalPointName, Currency, UnitOfMeasure) "
                               "VALUES (?, 'Somebody', 'USD', 'EA')"),
                QVariantList{id});
    mdiDefault* form = open();
    EXPECT_EQ(form->cmbSupplier->Text(), QStringLiteral("Acme"));
    EXPECT_EQ(form->txtFPName->Text(), QStringLiteral("Somebody"));
    EXPECT_EQ(form->cmbCurrency->Text(), QStringLiteral("USD"));
    // Filling the controls while loading must not count as a change, or OK would write the row
    // each time.
    EXPECT_FALSE(form->changed());

    // Nothing changed: OK closes without writing.
    db->execute(QStringLiteral("UPDATE DEFAULTS SET FocalPointName = 'Changed meanwhile'"));
    form->cmdOK->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointName FROM DEFAULTS")).toString(),
              QStringLiteral("Changed meanwhile"));
}

TEST_F(DefaultsWindowTest, ALaterSaveChangesEveryRowAndKeepsTheOtherSettings)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    // The row has no contact and a mask of its own. The contact must be filled from the chosen
    // company, and the mask must not be replaced by the 18 signs that a first save stores.
    db->execute(
        QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, Currency, ArticleMask) VALUES (0, 'USD', '##-##')"));
    mdiDefault* form = open();
    form->cmbSupplier->setText(QStringLiteral("Acme"));
    form->cmdOK->click();
    // Still one row: the save changes the existing one instead of adding another.
    EXPECT_EQ(count(QStringLiteral("DEFAULTS")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT FocalPointName FROM DEFAULTS")).toString(), QStringLiteral("J. Smith"));
    EXPECT_EQ(value(QStringLiteral("SELECT ArticleMask FROM DEFAULTS")).toString(), QStringLiteral("##-##"));
}

// The operator company shows a name as long as the companies' column holds, whole.
TEST_F(DefaultsWindowTest, TheOperatorCompanyShowsItsLongestName)
{
    // Exactly 30 characters long, like the row of X checked below.
    const QString longest = QStringLiteral("INTERNATIONAL PUMPS & VALVES L");
    addCompany(longest, QStringLiteral("J. Smith"));
    mdiMainForm main;
    main.resize(1000, 700);
    main.show();
    mdiDefault* form = open();
    form->cmbSupplier->setText(longest);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::showsWhole(form->cmbSupplier, longest));
    // Tests the width with a second text of the same length, without having to choose it in the
    // list.
    EXPECT_TRUE(ui::showsWhole(form->cmbSupplier, QString(30, QLatin1Char('X'))));
    EXPECT_EQ(test::CutControls(form), QStringList());
    // The main window is a local object and is destroyed at the end of the body, so the form is
    // unloaded while it still exists.
    ui::UnloadForm(form);
}
