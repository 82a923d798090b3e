#include "ExportFixture.h"

#include "exchange/Exchange.h"
#include "exchange/ExchangeStore.h"
#include "exchange/mdiProjectProperties.h"
#include "platform/db/Workspace.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FakeOverview.h"
#include "support/MainWindowClicks.h"
#include "support/Queries.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

namespace quorvel::test {
namespace {

// SPIR 7 of the export fixture made printable: its lines name their supplier records, the bulk
// equipment counts one unit; SPIR 8 has no history row and no equipment.
class SpirFormRequestTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO DEFAULTS (Currency) VALUES ('EUR')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, LastRevision) "
                 "VALUES (8, '####', 'SR-8', 'Fans', '0.00')",
                 "UPDATE SpirSpare SET SupplierID = 2001 WHERE SparePartID = 1001",
                 "UPDATE SpirSpare SET SupplierID = 2002 WHERE SparePartID = 1002",
                 "UPDATE SpareSuppl SET SupplDelivTime = 3, LeadTimeType = 'Weeks' WHERE SpareSupplID = 2002",
                 "UPDATE SPIREQUIP SET NumberUnits = 1 WHERE SPIREQUIPID = 103",
             })
            db->execute(QString::fromUtf8(sql));
        overview = new FakeOverview;
        overview->client = {QStringLiteral("Shown project"), QStringLiteral("Shown company"),
                            QStringLiteral("Shown plant"), QStringLiteral("P-1")};
        overview->RefreshTree(true);
    }
    void TearDown() override
    {
        ui::UnloadForms(QStringLiteral("mdi"));
        delete overview;
    }

    mdiProjectProperties* open(const QString& key, bool shortForm = false)
    {
        overview->select(key);
        RunSpirReport(QStringLiteral("spir"), shortForm);
        return qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
    }

    // Requests the form of SPIR 7 and opens the workbook shown.
    std::unique_ptr<xl::Workbook> requestForm()
    {
        mdiProjectProperties* dialog = open(QStringLiteral("S7"));
        dialog->txtPriceadjustment->setText(QStringLiteral("05"));
        dialog->txtReason->setText(QStringLiteral("O'Brien's prices"));
        const qsizetype before = recorder.files().size();
        dialog->cmdOK_Click();
        EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
        EXPECT_EQ(recorder.files().size(), before + 1);
        return recorder.files().size() > before ? xl::Workbook::Open(recorder.files().last()) : nullptr;
    }

    FakeOverview* overview = nullptr;
    DocumentRecorder recorder;
};

TEST_F(SpirFormRequestTest, StoresTheSettingsPrintsTheFormAndDeletesItsRows)
{
    // The form's prices pass through the user's number format on their way to the sheet.
    ScopedLocale locale{QLocale::c()};
    auto book = requestForm();
    ASSERT_TRUE(book);
    // The history row keeps its client data and takes the report settings.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Hist_Project FROM HistSpir WHERE SPIRID = 7")).toString(),
              QStringLiteral("Refinery"));
    const db::Recordset history =
        db->openRecordset(QStringLiteral("SELECT Price_adjustment, Hist_Currency, Hist_ExchangeRate FROM HistSpir "
                                         "WHERE SPIRID = 7"));
    EXPECT_EQ(history.field(0).toDouble(), 5);
    EXPECT_EQ(history.field(1).toString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(history.field(2).toDouble(), 0.92);
    // Impeller: 2 per unit on two units of CP-200 and 10 on the bulk equipment.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalUnits FROM SpirSpare WHERE SparePartID = 1001")).toInt(), 14);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Temp_Report_1")).toInt() +
                  scalar(QStringLiteral("SELECT COUNT(*) FROM Temp_Report_2")).toInt(),
              0);

    xl::Worksheet& s = book->worksheet(1);
    const auto text = [&](const char* a) { return s.range(QString::fromLatin1(a)).value().toString(); };
    EXPECT_EQ(text("AA43"), QStringLiteral("Refinery"));
    EXPECT_EQ(text("P43"), QStringLiteral("Pump set"));
    EXPECT_EQ(text("P44"), QStringLiteral("Acme Pumps"));
    EXPECT_EQ(text("P45"), QStringLiteral("1 Main St"));
    EXPECT_EQ(text("AA48"), QStringLiteral("+31 15 2/+31 15 1"));
    EXPECT_EQ(text("AH44"), QStringLiteral("2.00"));
    EXPECT_EQ(text("AH45"), QStringLiteral("SR-1"));
    EXPECT_EQ(text("AE14"), QStringLiteral("EUR"));
    EXPECT_EQ(text("AE46"), QStringLiteral("O'Brien's prices"));
    // 10 dollars at 0.92 per dollar, 5 % added.
    EXPECT_EQ(text("J15"), QStringLiteral("Impeller"));
    EXPECT_DOUBLE_EQ(s.range(QStringLiteral("AE15")).value().toDouble(), 9.66);
    EXPECT_EQ(text("K16"), QStringLiteral("D-1/1"));

    // A SPIR without a supplier company prints an empty name.
    db->execute(QStringLiteral("UPDATE SPIR SET EquipmSuppl = NULL WHERE SPIRID = 7"));
    book = requestForm();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->worksheet(1).range(QStringLiteral("P44")).value().toString(), QString());
}

// Lines whose totals cannot be counted are told in one message and keep their stored totals; the others
// are counted. (The form itself needs every line's parts per unit: its build then fails as it does.)
TEST_F(SpirFormRequestTest, TotalsThatCannotBeCountedAreToldOnceAndKeptAsStored)
{
    for (const char* sql : {
             "INSERT INTO SparePart (SparePartID, SpareDescr, Measure) VALUES (1003, 'Bearing', 'EA')",
             "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplierID) VALUES (7, 1003, 3, 2002)",
             "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (102, 1003)",
             "UPDATE SPARESPIREQUIP SET NoPartsEquip = NULL WHERE SparePartID = 1001",
             "UPDATE SpirSpare SET TotalUnits = 40 WHERE SPIRID = 7",
         })
        db->execute(QString::fromUtf8(sql));
    mdiProjectProperties* dialog = open(QStringLiteral("S7"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The total units of 2 spare parts could not be counted and were left as they "
                                        "were.\nA use without parts per unit:\n    Item 001 - Impeller\n"
                                        "    Item 003 - Bearing"),
                         ui::vbExclamation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 94 : Invalid use of Null"), ui::vbCritical,
                         ui::vbOK);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    dialogs.verify();
    EXPECT_EQ(rows(QStringLiteral("SELECT SparePartID, TotalUnits FROM SpirSpare WHERE SPIRID = ?"), 7),
              (QStringList{"1001|40", "1002|2", "1003|40"}));
}

TEST_F(SpirFormRequestTest, AFirstRequestMakesTheHistoryRowFromTheOverview)
{
    // A plant name too long for its column: the step fails, is rolled back, and the request goes on.
    overview->client.plant = QStringLiteral("A plant name beyond fifteen");
    mdiProjectProperties* dialog = open(QStringLiteral("S8"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while updating the database"), ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 3021 : No current record."), ui::vbCritical,
                         ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();
    EXPECT_EQ(db->transactionLevel(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir WHERE SPIRID = 8")).toInt() == 0);
    // The build failed: the dialog stays open and nothing is shown.
    EXPECT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiProjectProperties")));
    EXPECT_TRUE(recorder.files().isEmpty());

    // The overview's texts are stored as the program stores a typed text: a "|" as a blank.
    overview->client = {QStringLiteral("Shown|project"), QStringLiteral("Shown|company"), QStringLiteral("Shown|plant"),
                        QStringLiteral("P|1")};
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 3021 : No current record."), ui::vbCritical,
                         ui::vbOK);
    dialog->cmdOK_Click();
    dialogs.verify();
    const db::Recordset row = db->openRecordset(
        QStringLiteral("SELECT Hist_Plant_No, Hist_Plant, Hist_Project, Hist_Oper_Company, Price_adjustment, "
                       "Hist_Currency FROM HistSpir WHERE SPIRID = 8"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ((QStringList{row.field(0).toString(), row.field(1).toString(), row.field(2).toString(),
                           row.field(3).toString(), row.field(4).toString(), row.field(5).toString()}),
              (QStringList{"P 1", "Shown plant", "Shown project", "Shown company", "0", "EUR"}));
}

TEST(SpirFormRevision, TheNextRevisionIsPrinted)
{
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {{"0.00", "1.00"}, {"1.10", "2.10"}, {"1,00", "2.00"}, {"", "1.00"}, {"12.5", "13.50"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextRevisionText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.printed)) << c.stored;
}

// Another program deletes the SPIR while its form is requested: no history row is stored for it, and
// the request says that the update and then the form failed.
TEST_F(SpirFormRequestTest, ARequestForADeletedSpirStoresNoHistory)
{
    // The SPIR clicked in the overview (its stand-in here), then Reports > SPIR form with drawing nos in the
    // main window; the loaded overview shows the menu Reports.
    mdiMainForm main;
    RegisterExchange(main);
    ASSERT_TRUE(ShowInMainWindow(main));
    main.setMenuVisible(QStringLiteral("mnuReportS"), true);
    main.setMenuEnabled(QStringLiteral("mnuReportS"), true);
    overview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    QTest::mouseClick(overview->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(overview->tree, QStringLiteral("S7")));
    ClickMenuItem(main, QStringLiteral("mnuReportS"), QStringLiteral("mnuReportsSpirFormWith"));
    auto* dialog = qobject_cast<mdiProjectProperties*>(ui::findForm(QStringLiteral("mdiProjectProperties")));
    ASSERT_TRUE(dialog);
    RunAsAnotherProgram(*db, {"DELETE FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (SELECT SPIREQUIPID FROM SPIREQUIP "
                              "WHERE SPIRID = 7)",
                              "DELETE FROM SerialSpirEquip WHERE SpirEquipID IN (SELECT SPIREQUIPID FROM SPIREQUIP "
                              "WHERE SPIRID = 7)",
                              "DELETE FROM SPIREQUIP WHERE SPIRID = 7", "DELETE FROM SpirSpare WHERE SPIRID = 7",
                              "DELETE FROM HistSpir WHERE SPIRID = 7", "DELETE FROM SPIR WHERE SPIRID = 7"});
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while updating the database"), ui::vbInformation, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("Error in buildSPIRReport - 3021 : No current record."), ui::vbCritical,
                         ui::vbOK);
    ClickMiddle(dialog->cmdOK);
    dialogs.verify();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HistSpir WHERE SPIRID = 7")).toInt(), 0);
    EXPECT_EQ(db->transactionLevel(), 0);
}

} // namespace
} // namespace quorvel::test
