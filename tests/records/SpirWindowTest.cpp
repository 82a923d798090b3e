/*
 * Drives the window that adds a SPIR the way a user would, through the menu, the keyboard and the
 * buttons, against a real database and a fake overview. Opening it loads the defaults; OK checks
 * the fields, draws an id, stores the SPIR with its history, updates the overview, closes the
 * window and opens the one for equipment. The tests break this chain at different links and check
 * what is stored, which message appears and which windows stay open. Message boxes have to be
 * announced to the scripted dialogs before the action that shows them.
 */
#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "records/EquipmentFirstStep.h"
#include "records/mdiEquipment.h"
#include "records/mdiSpir.h"
#include "support/FakeOverview.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"
#include "support/WholeControls.h"
#include "tables/mdiPersons.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// The supplier's installation with default values, three companies (two named alike) and the overview
// open on the supplier's project.
class SpirWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        db().execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint) VALUES ('Acme', 'J. Doe'), "
                                    "('Borg', NULL), ('Acme', 'Second Acme')"));
        acme1 = scalar(QStringLiteral("SELECT MIN(COMPANYID) FROM COMPANY WHERE Name = 'Acme'")).toInt();
        acme2 = scalar(QStringLiteral("SELECT MAX(COMPANYID) FROM COMPANY WHERE Name = 'Acme'")).toInt();
        // The default is the later of the two companies named Acme, so a lookup by name would find
        // the wrong one.
        db().execute(QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, Currency) VALUES (?, 'EUR')"), {acme2});
        overview = new FakeOverview;
    }
    void TearDown() override
    {
        // The windows are unloaded first, because they can still call the overview. The overview
        // itself is excepted and deleted by the fixture that created it.
        ui::UnloadForms(QStringLiteral("mdi"), {QStringLiteral("mdiOverview")});
        delete overview;
    }

    static db::Database& db() { return *cdata().dbCurrent; }
    static QVariant scalar(const QString& sql) { return Scalar(db(), sql); }
    // Opens the window through the menu's handler and looks it up by name, so the result is null
    // when the handler opened nothing.
    static mdiSpir* openWindow()
    {
        mnuSPIR_Click();
        return qobject_cast<mdiSpir*>(ui::findForm(QStringLiteral("mdiSpir")));
    }
    // Fills the boxes that have no default. Supplier and contact stay as the window loaded them,
    // and the plant number stays empty to show that it is stored as Null.
    static void fill(mdiSpir* form)
    {
        form->txtProjectName->setText(QStringLiteral("North Field"));
        form->txtSupplierRef->setText(QStringLiteral("O'Brien"));
        form->txtClientEquipmentPurchaseorder->setText(QStringLiteral("12345678a"));
        form->txtRemarks->setText(QStringLiteral("Ex works"));
        form->txtOperatingCompany->setText(QStringLiteral("OpCo"));
        form->txtSpirDescription->setText(QStringLiteral("Pumps | skids"));
        form->txtPlant->setText(QStringLiteral("Plant 7"));
    }

    // Declared before the other members because db() reads the current database of the running
    // session.
    TestSession session;
    ScriptedDialogs dialogs;
    FakeOverview* overview = nullptr;
    int acme1 = 0;
    int acme2 = 0;
};

TEST_F(SpirWindow, LoadTakesTheDefaultSupplierAndItsContact)
{
    mdiSpir* form = openWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Add SPIR");
    // The default supplier is the very company, not the first of its name.
    EXPECT_EQ(form->cmbEquipSupp->ListIndex(), 1);
    EXPECT_EQ(form->cmbEquipSupp->ItemData(1), acme2);
    EXPECT_EQ(form->cmbFocalPoint->Text(), "Second Acme");
    EXPECT_EQ(form->lblDateSubmitted->text(), runtime::Format(QVariant(QDate::currentDate()), "Short Date"));
    EXPECT_FALSE(form->frmAdvisor->isVisibleTo(form));

    // A company without a contact leaves the contact as it is; another one brings its own.
    form->cmbEquipSupp->setListIndex(form->cmbEquipSupp->findText(QStringLiteral("Borg")));
    EXPECT_EQ(form->cmbFocalPoint->Text(), "Second Acme");
    form->cmbEquipSupp->setListIndex(0);
    EXPECT_EQ(form->cmbFocalPoint->Text(), "J. Doe");

    // The menu only brings an open window forward.
    form->txtProjectName->setText(QStringLiteral("typed"));
    EXPECT_EQ(openWindow(), form);
    // The text is still there, so the window was not loaded a second time.
    EXPECT_EQ(form->txtProjectName->Text(), "typed");
}

// Every box shows whole what its column holds, in either locale, the left column's as much as the
// right one's.
TEST_F(SpirWindow, EveryBoxShowsItsLongestValue)
{
    // The locale has to be in force before the window is built, and lasts until the end of the
    // turn, after the window is gone.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedLocale scoped(locale);
        mdiSpir* form = openWindow();
        ASSERT_NE(form, nullptr);
        // Lets the layout settle first, since the widths are measured below.
        QCoreApplication::processEvents();
        // Each box gets a row of wide letters as long as its column allows, for instance 24 for
        // the project name, and some also get a text as it might be typed.
        const struct {
            QWidget* box;
            QString text;
        } cases[] = {
            {form->txtProjectName, QString(24, QLatin1Char('X'))},
            {form->txtProjectName, QStringLiteral("North Sea Gas Treatment")},
            {form->cmbEquipSupp, QString(30, QLatin1Char('X'))},
            {form->cmbEquipSupp, QStringLiteral("Wuppertaler Pumpenbau GmbH 123")},
            {form->cmbFocalPoint, QString(20, QLatin1Char('X'))},
            {form->txtSupplierRef, QString(10, QLatin1Char('X'))},
            {form->txtPlant, QString(15, QLatin1Char('X'))},
            {form->txtPlantNo, QString(10, QLatin1Char('X'))},
            {form->txtClientEquipmentPurchaseorder, QString(18, QLatin1Char('X'))},
            {form->txtClientEquipmentPurchaseorder, QStringLiteral("26-000123-ABC-0001")},
            {form->txtOperatingCompany, QString(20, QLatin1Char('X'))},
            {form->txtOperatingCompany, QStringLiteral("NEDERLANDSE GASUNIE")},
            {form->txtSpirDescription, QString(18, QLatin1Char('X'))},
            {form->txtSpirDescription, QStringLiteral("PUMPS AND SKIDS 18")},
        };
        for (const auto& c : cases)
            EXPECT_TRUE(ui::showsWhole(c.box, c.text))
                << c.box->objectName().toStdString() << " " << c.text.toStdString();
        EXPECT_EQ(CutControls(form), QStringList());
        // Without this the next turn would be handed the same window, still built for the first
        // locale, as the menu merely brings an open one forward.
        ui::UnloadForm(form);
    }
}

// The persons window's Close shows the persons added in the meantime in the open SPIR form's advisor list.
TEST_F(SpirWindow, ClosingThePersonsWindowRefreshesTheAdvisorList)
{
    db().execute(QStringLiteral("INSERT INTO PERSON (PersonsName, Department, Phone) VALUES ('Bob', 'ENG', '1')"));
    mdiSpir* form = openWindow();
    ASSERT_NE(form, nullptr);
    // Fills the advisor list while Bob is the only person, which gives the single entry counted
    // below.
    form->SpAdvisorRequery();
    auto* persons = new mdiPersons;
    ShowMdiChild(persons);
    QCoreApplication::processEvents();
    persons->cmdAdd->click();
    persons->txtName->setText(QStringLiteral("Ann"));
    persons->txtDepartment->setText(QStringLiteral("QA"));
    persons->txtTelephone->setText(QStringLiteral("2"));
    persons->cmdOK->click(); // stores Ann
    // Storing a person does not touch the SPIR window yet, so the later growth of the list can be
    // put down to the closing.
    ASSERT_EQ(form->cmbSpPArtAdvisor->ListCount(), 1);

    // The same button serves twice: it stores while a person is being added and closes the window
    // afterwards.
    persons->cmdOK->click(); // Close
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiPersons")));
    ASSERT_EQ(form->cmbSpPArtAdvisor->ListCount(), 2);
    // Ann was added after Bob but stands before him: the list is read again in name order, not
    // extended at its end.
    EXPECT_EQ(form->cmbSpPArtAdvisor->List(0), QStringLiteral("Ann"));
    EXPECT_EQ(form->cmbSpPArtAdvisor->List(1), QStringLiteral("Bob"));
}

TEST_F(SpirWindow, DefaultContactNameWinsAndMissingDefaultsOpenNothing)
{
    // Set beside the contact of the default company, "Second Acme", which would be shown without
    // it.
    db().execute(QStringLiteral("UPDATE DEFAULTS SET FocalPointName = 'Sales desk'"));
    mdiSpir* form = openWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cmbFocalPoint->Text(), "Sales desk");
    // Defaults are read when the window loads, so an open window has to go before the changed
    // defaults can take effect.
    ui::UnloadForm(form);

    db().execute(QStringLiteral("DELETE FROM DEFAULTS"));
    // Without a row of defaults the menu opens no window, which differs from the next test, where
    // the row exists but names no supplier.
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(SpirWindow, EmptyFieldsAreListedAndTheFocusEndsOnTheProjectName)
{
    db().execute(QStringLiteral("DELETE FROM DEFAULTS"));
    // A row with a currency but no supplier: the window opens with an empty supplier box, so that
    // field can appear in the message too.
    db().execute(QStringLiteral("INSERT INTO DEFAULTS (Currency) VALUES ('EUR')"));
    mdiSpir* form = openWindow();
    form->cmbFocalPoint->setText(QString());
    dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \n"
                                        "Project name\nEquipment supplier\nFocal point name\nSupplier ref.\n"
                                        "Company name\nSPIR description\nCommercial conditions\n"
                                        "Client Eqpt.Purch.Order\n"
                                        "Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                                        "If several SPIRs have the same Purchase Order no., the no. should read:\n"
                                        "e.g. 12345678a, 12345678b, 12345678c etc.\n"),
                         ui::vbInformation, ui::vbOK);
    QTest::keyClick(form->txtPlant, Qt::Key_Return); // Enter answers the OK button
    // The key was pressed in the plant box. The focus moves because each failing field takes it in
    // turn, and the project name is the last of them.
    EXPECT_EQ(form->focusWidget(), form->txtProjectName);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIR")).toInt(), 0);
}

TEST_F(SpirWindow, ContactPersonStopsAtTwentyCharactersWithBeeps)
{
    mdiSpir* form = openWindow();
    form->cmbFocalPoint->setText(QString(19, QLatin1Char('a')));
    form->cmbFocalPoint->setFocus();
    // Puts the cursor behind the 19 letters without selecting them, so that the keys add to the
    // text instead of replacing it.
    form->cmbFocalPoint->lineEdit()->end(false);
    QTest::keyClicks(form->cmbFocalPoint, QStringLiteral("bcd"));
    // The 20th goes in; each further key beeps and is dropped.
    EXPECT_EQ(form->cmbFocalPoint->Text(), QString(19, QLatin1Char('a')) + QStringLiteral("b"));
    EXPECT_EQ(dialogs.beeps(), 2);
    // A full name can still be shortened, and typed over where it is selected.
    QTest::keyClick(form->cmbFocalPoint, Qt::Key_Backspace);
    EXPECT_EQ(form->cmbFocalPoint->Text(), QString(19, QLatin1Char('a')));
    QTest::keyClicks(form->cmbFocalPoint, QStringLiteral("c"));
    form->cmbFocalPoint->lineEdit()->selectAll();
    // Typing over the selection leaves one character, so the key is accepted although the name had
    // 20; the count of beeps below stays at 2.
    QTest::keyClicks(form->cmbFocalPoint, QStringLiteral("Z"));
    EXPECT_EQ(form->cmbFocalPoint->Text(), "Z");
    EXPECT_EQ(dialogs.beeps(), 2);
    // A longer name that came in otherwise is refused.
    fill(form);
    // Set in code, the text does not pass the check on keys. The check behind the OK button has to
    // catch it, and its message lists this one field because fill() completed the others.
    form->cmbFocalPoint->setText(QString(21, QLatin1Char('a')));
    dialogs.expectMsgBox(QStringLiteral("The following field(s) are required: \nFocal point name\n"), ui::vbInformation,
                         ui::vbOK);
    form->cmdOK->click();
}

TEST_F(SpirWindow, OkStoresTheChosenCompanyAndOpensTheEquipmentWindow)
{
    mdiSpir* form = openWindow();
    fill(form);
    form->cmbEquipSupp->setListIndex(1); // the second "Acme"
    form->cmdOK->click();

    const db::Recordset spir = db().openRecordset(QStringLiteral("SELECT * FROM SPIR"));
    ASSERT_FALSE(spir.eof());
    // Read back from the row, since the id comes from the counter; the history row and the tree
    // key are compared with it.
    const int id = spir.field(QStringLiteral("SPIRID")).toInt();
    // Compared by id, as the name would be the same for both companies called Acme.
    EXPECT_EQ(spir.field(QStringLiteral("EquipmSuppl")).toInt(), acme2);
    EXPECT_EQ(spir.field(QStringLiteral("FocalPointSuppl")).toString(), "Second Acme");
    EXPECT_EQ(spir.field(QStringLiteral("SupplRef")).toString(), "O'Brien");
    // The bar becomes a blank between the two that already stood there, hence three.
    EXPECT_EQ(spir.field(QStringLiteral("SPIRDescrip")).toString(), "Pumps   skids");
    EXPECT_EQ(spir.field(QStringLiteral("ProjectCode")).toString(), "####");
    EXPECT_EQ(spir.field(QStringLiteral("SubmitDateSuppl")).toDate(), QDate::currentDate());
    const db::Recordset hist = db().openRecordset(QStringLiteral("SELECT * FROM HistSpir"));
    ASSERT_FALSE(hist.eof());
    EXPECT_EQ(hist.field(QStringLiteral("SPIRID")).toInt(), id);
    EXPECT_EQ(hist.field(QStringLiteral("Hist_Currency")).toString(), "EUR");
    EXPECT_EQ(hist.field(QStringLiteral("Hist_Plant")).toString(), "Plant 7");
    EXPECT_TRUE(hist.field(QStringLiteral("Hist_Plant_No")).isNull());

    const QString key = QStringLiteral("S") + QString::number(id);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiSpir")));
    auto* equipment = qobject_cast<mdiEquipment*>(ui::findForm(QStringLiteral("mdiEquipment")));
    ASSERT_NE(equipment, nullptr);
    // The equipment window is told its parent by the tree key of the new SPIR, the letter S and
    // the id, and the overview selects the same key.
    EXPECT_EQ(equipment->parentpart, key);
    EXPECT_EQ(equipment->firstStep->cmbEquipManuf->ItemData(equipment->firstStep->cmbEquipManuf->ListIndex()), acme2)
        << "the manufacturer starts as the SPIR's supplier";
    EXPECT_EQ(overview->selectedKey().format(), key);
    EXPECT_EQ(overview->calls.last(), QStringLiteral("ShowOverviewDetails ") + key);
}

TEST_F(SpirWindow, FailedCounterStoresNothing)
{
    // Without the table of counters no id can be drawn, so the save ends before its first row.
    db().execute(QStringLiteral("DROP TABLE Rec_Config_ID"));
    mdiSpir* form = openWindow();
    fill(form);
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while accessing the database, please try again"),
                         ui::vbInformation, ui::vbOK);
    form->cmdOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIR")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir")).toInt(), 0);
    // The window stays open, so the input is not lost and OK can be pressed again.
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiSpir")));
}

TEST_F(SpirWindow, RefusedHistoryRowRollsBackAndKeepsTheInput)
{
    // Read before the first attempt, to count the ids that the two saves take.
    const int counter = scalar(QStringLiteral("SELECT SpirID FROM Rec_Config_ID")).toInt();
    mdiSpir* form = openWindow();
    fill(form);
    form->txtProjectName->setText(QString(25, QLatin1Char('p'))); // one more than the history column holds
    // A different message from the one for a failed counter: here the id was drawn and the writing
    // itself was refused.
    dialogs.expectMsgBox(QStringLiteral("An error occurred while writing SPIR information to disk, please try again."),
                         ui::vbInformation, ui::vbOK);
    form->cmdOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIR")).toInt(), 0);
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiSpir")));
    EXPECT_EQ(form->txtSupplierRef->Text(), "O'Brien");

    // The id taken is used up: the next save takes another one.
    form->txtProjectName->setText(QStringLiteral("North Field"));
    form->cmdOK->click();
    // One id for the refused save and one for the successful one. The id is drawn outside the
    // transaction that stores the SPIR, so the rollback does not give it back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SpirID FROM Rec_Config_ID")).toInt(), counter + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIR")).toInt(), 1);
}

TEST_F(SpirWindow, TreeErrorAfterTheCommitIsReportedAndTheWindowCloses)
{
    // Makes the overview fail when it is refreshed, which happens after the SPIR has been stored.
    overview->failRefresh = true;
    mdiSpir* form = openWindow();
    fill(form);
    dialogs.expectMsgBox(QStringLiteral("Error 3000 : Tree broke"), ui::vbCritical, ui::vbOK,
                         QStringLiteral(" Quorvel"));
    form->cmdOK->click();
    // The SPIR is already committed and stays, so the window has to close: left open, it would
    // invite a second save of the same input. The equipment window opens as it does after a save
    // without error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SPIR")).toInt(), 1);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiSpir")));
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiEquipment")));
}

} // namespace
} // namespace quorvel::test
