/*
 * Each test writes a catalogue workbook into the session's directory, runs the real import on it
 * and compares the log text, the rows in the database and the counters on the progress form. The
 * clock and locale are fixed, so whole logs can be compared character by character. A message box
 * has to be announced to the scripted dialogs before the import that shows it. Several tests
 * import twice, and the second run then meets the parts and records that the first one stored.
 */
#include "CatalogueFixture.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"
#include "support/Queries.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"
#include "support/ScriptedDialogs.h"
#include "support/ZipParts.h"
#include "support/TestSession.h"
#include "workbooks/CatalogueImport.h"
#include "support/ImportLogFile.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace quorvel;
using test::CatalogueCells;
using test::GoodRow;
using test::With;

namespace {

// The time follows the locale below, 14:05:09 becoming 2:05:09 PM, but the date does not: its
// pattern M/d/yyyy would give 3/2/2024.
const std::string kFirstLine = "Import Spare Parts,  2024/03/02,  2:05:09 PM\r\n";
// Closes the log of a run that reached the end of the file, even when rows were refused on the
// way.
const std::string kLastLine = "End of Log-File  2:05:09 PM\r\n";
// Closes the log of a run broken off by a bad header or an error. A run cancelled by the check of
// the whole file writes neither this line nor the last line.
const std::string kDamaged = "Damaged import file  2:05:09 PM\r\n";

// Members are built in the order they stand, so the locale and clock are already fixed when the
// session starts, and they are released after it.
class CatalogueImportTest : public ::testing::Test {
protected:
    test::ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                               QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    test::ScopedClock clock{QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))};
    test::TestSession session;
    test::ScriptedDialogs dialogs;

    // The progress form can outlive an import and is found by name, so it would otherwise be seen
    // by the next test. This body runs before the members are destroyed, while the session still
    // exists.
    ~CatalogueImportTest() override { ui::UnloadForm(QStringLiteral("frmProgress")); }

    db::Database& database() { return *cdata().dbCurrent; }

    // The file name is the same for each call in a test, so a second catalogue replaces the first
    // and its log has the same path.
    QString write(const std::vector<CatalogueCells>& rows, const QVariant& q2 = QStringLiteral("Material"))
    {
        return test::WriteCatalogue(session.filePath(QStringLiteral("catalogue.xlsx")), rows, q2);
    }

    // The hourglass is set first so that the check after the call proves the import puts the
    // pointer back, whether it succeeds or fails.
    bool import(QString path)
    {
        ui::setMousePointer(ui::MousePointer::Hourglass);
        const bool result = StartImportSpareParts(path);
        EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
        return result;
    }

    std::string log(const QString& path) { return test::ReadImportLog(path).toStdString(); }

    // The text may be a table name alone or go on with a WHERE clause, whose ? marks are filled
    // from params in order.
    int count(const QString& tableAndWhere, const QVariantList& params = {})
    {
        return test::CountRows(database(), tableAndWhere, params);
    }
    QVariantList row(const QString& sql, const QVariantList& params = {})
    {
        return test::FirstRow(database(), sql, params);
    }

    // What the catalogue holds: companies, parts, supplier records, original manufacturers.
    QList<int> catalogueCounts()
    {
        return {count(QStringLiteral("COMPANY")), count(QStringLiteral("SparePart")),
                count(QStringLiteral("SpareSuppl")), count(QStringLiteral("OrigSpareManuf"))};
    }

    // Null when no progress form is open, which the tests use to tell a cancelled import from one
    // that started on its rows.
    frmProgress* progress() { return qobject_cast<frmProgress*>(ui::findForm(QStringLiteral("frmProgress"))); }
};

} // namespace

TEST_F(CatalogueImportTest, NewRowsAddCompaniesPartsAndCatalogueSupplierRecords)
{
    const QList<int> before = catalogueCounts();
    const QString longName = QStringLiteral("Northern Hydraulic Systems Ltd");
    // P3 has neither manufacturer nor manufacturer's part number, so Flowserve comes from P1 and
    // P2 alone and must give a single original manufacturer row.
    const QString path =
        write({GoodRow("P1"), GoodRow("P2"), With(GoodRow("P3", longName), {{'B', QVariant()}, {'C', QVariant()}})});
    EXPECT_TRUE(import(path));

    EXPECT_EQ(log(path), kFirstLine + kLastLine);
    EXPECT_EQ(LastImportLog(), ImportLog::pathFor(path));
    ASSERT_NE(progress(), nullptr);
    // The first counter shows the rows taken in, the second the rows refused.
    EXPECT_EQ(progress()->lblTeller12->text(), QStringLiteral("3"));
    EXPECT_EQ(progress()->lblTeller22->text(), QStringLiteral("0"));

    // Two companies, three parts and records, one original manufacturer.
    EXPECT_EQ(catalogueCounts(), (QList<int>{before[0] + 2, before[1] + 3, before[2] + 3, before[3] + 1}));
    // The clean name is in capitals without the spaces; this is the stored form of the name with
    // its separators dropped, as FS-P1 becomes FSP1 for the part below.
    EXPECT_EQ(row(QStringLiteral("SELECT FocalPoint, SupplierCode, CleanName FROM COMPANY WHERE Name = ?"), {longName}),
              (QVariantList{"-", "", "NORTHERNHYDRAULICSYSTEMSLTD"}));
    const QVariantList part = row(QStringLiteral(
        "SELECT SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, ManufactOrderNoClean, "
        "AdvArtNo, Measure, Dimension, SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2, "
        "MinimalStock FROM SparePart WHERE SpareDescr = 'Seal P1'"));
    ASSERT_EQ(part.size(), 15);
    // The generated part id at index 0 is left out here and used below to find the supplier
    // record.
    EXPECT_EQ(part.mid(1), (QVariantList{"Seal P1", "Flowserve", "FLOWSERVE", "FS-P1", "FSP1", "", "EA", "20x30",
                                         "Viton", "none", "5 years", "spare", "", QVariant()}));
    const QVariantList record = row(
        QStringLiteral("SELECT SupplSpirID, SupplSpareID, SupplOrderNumb, SupplOrderNumbClean, Currency, SupplPrice, "
                       "SupplDate, SupplDelivTime, LeadTime, LeadTimeType, Company.Name FROM SpareSuppl "
                       "JOIN Company ON Company.CompanyID = SpareSuppl.CompanyID WHERE SparePartID = ?"),
        {part[0]});
    // The price cell counts in hundredths, so 1250 is stored as 12.5. The two weeks of column O
    // are kept as 2 and also as a lead time of 14 days, and the date is that of the fixed clock.
    EXPECT_EQ(record, (QVariantList{0, part[0].toString(), "P1", "P1", "EUR", 12.5, QDate(2024, 3, 2), 2, 14.0, "Weeks",
                                    "Acme Pumps"}));
    // A part without manufacturer has no original manufacturer row.
    EXPECT_EQ(count(QStringLiteral("OrigSpareManuf WHERE CompanyName = 'Flowserve'")), 1);
    EXPECT_EQ(row(QStringLiteral("SELECT Manufact, ManufactOrderNo FROM SparePart WHERE SpareDescr = 'Seal P3'")),
              (QVariantList{"", ""}));

    // Imported again, every row finds its record and part, the long company name included.
    ui::UnloadForm(QStringLiteral("frmProgress"));
    // Taken after the first import, so equal counts after the second prove that no company, part
    // or record was doubled.
    const QList<int> after = catalogueCounts();
    EXPECT_TRUE(import(path));
    EXPECT_EQ(catalogueCounts(), after);
    const std::string minimumStock = "Minimum Stock    -->  Null\r\n";
    // One line for each of the three rows: the stock is logged even though it was NULL before,
    // which is why nothing stands before the arrow.
    EXPECT_EQ(log(path), kFirstLine + minimumStock + minimumStock + minimumStock + kLastLine);
}

TEST_F(CatalogueImportTest, ChangedValuesAreWrittenWithTheirChangeLines)
{
    EXPECT_TRUE(import(write({GoodRow("P1")})));
    // The rows hold no values for these two fields, so they are filled by hand to give the second
    // import something to empty.
    database().execute(QStringLiteral("UPDATE SparePart SET UserDef2 = 'x', MinimalStock = 3"));
    // With no stored delivery time, the old value appears in the log as a dash.
    database().execute(QStringLiteral("UPDATE SpareSuppl SET SupplDelivTime = NULL"));

    const QString path = write({With(GoodRow("P1"), {{'E', QStringLiteral("set")},
                                                     {'F', QStringLiteral("25x30")},
                                                     {'A', QStringLiteral("Another description")},
                                                     {'J', QStringLiteral("usd")},
                                                     {'K', 1300.0},
                                                     {'O', 3.0}})});
    EXPECT_TRUE(import(path));
    // The log holds the second run alone, as each import starts it afresh. Units and currencies
    // are compared in capitals, so "set" shows as SET and "usd" as USD, while the changed
    // description gives no line.
    EXPECT_EQ(log(path), kFirstLine +
                             "Measure  EA  -->  SET\r\n"
                             "Dimension  20x30  -->  25x30\r\n"
                             "Fields 2  x  -->  \r\n"
                             "Minimum Stock  3  -->  Null\r\n"
                             "Currency  EUR  -->  USD\r\n"
                             "Delivery time (weeks)  -  -->  3\r\n"
                             "Supplier price   12.5  -->   13 \r\n" +
                             kLastLine);
    // The description and unit stay; the stocks are emptied.
    EXPECT_EQ(row(QStringLiteral("SELECT SpareDescr, Measure, Dimension, UserDef2, MinimalStock FROM SparePart")),
              (QVariantList{"Seal P1", "EA", "25x30", "", QVariant()}));
    // 1300 hundredths give 13, and three weeks give a lead time of 21 days.
    EXPECT_EQ(row(QStringLiteral("SELECT Currency, SupplPrice, SupplDelivTime, LeadTime FROM SpareSuppl")),
              (QVariantList{"USD", 13.0, 3, 21.0}));
}

TEST_F(CatalogueImportTest, APartFoundByItsManufacturerKeysGetsARecordOfAnotherCompany)
{
    EXPECT_TRUE(import(write({GoodRow("P1")})));
    const QVariant partId = row(QStringLiteral("SELECT SparePartID FROM SparePart")).value(0);
    ui::UnloadForm(QStringLiteral("frmProgress"));

    // Manufacturer and manufacturer's part number are the same as before and the company differs,
    // so the part is found but no supplier record is.
    const QString path =
        write({With(GoodRow("P1", QStringLiteral("Other Supplier")), {{'G', QStringLiteral("flammable")}})});
    EXPECT_TRUE(import(path));
    EXPECT_EQ(log(path), kFirstLine + "Hazardous  none  -->  flammable\r\n" + kLastLine);
    EXPECT_EQ(count(QStringLiteral("SparePart")), 1);
    // Both records, one for each company, hang on the part id noted before the second import.
    EXPECT_EQ(count(QStringLiteral("SpareSuppl WHERE SparePartID = ? AND SupplSpirID = 0"), {partId}), 2);
}

TEST_F(CatalogueImportTest, RefusedRowsAreLoggedAndCountedOnce)
{
    const QString path = write({
        GoodRow("P1"),
        With(GoodRow("P2"), {{'O', QStringLiteral("abc")}}),
        With(GoodRow("P3"), {{'A', QStringLiteral(" ")}, {'I', QVariant()}, {'L', QVariant()}}),
        With(GoodRow(QString(41, QLatin1Char('Z'))), {{'C', QStringLiteral("FS-Z")}, {'J', QStringLiteral("XXX")}}),
        With(GoodRow("P5"), {{'E', QVariant()}, {'J', QStringLiteral("eur")}}),
    });
    EXPECT_TRUE(import(path));
    EXPECT_EQ(log(path), kFirstLine +
                             "Line  2  : is not inserted. Delivery time is required\r\n"
                             "Line  3  : is not inserted. Spare part description Supplier partnumber Company name "
                             "is required\r\n"
                             "Line  4  : is not inserted. Supplier partnumber too long (max 40): " +
                             std::string(41, 'Z') +
                             "\r\n"
                             "Line  4  : invalid currency, Spare part not inserted\r\n" +
                             kLastLine);
    EXPECT_EQ(progress()->lblTeller12->text(), QStringLiteral("2"));
    EXPECT_EQ(progress()->lblTeller22->text(), QStringLiteral("3"));
    // An empty unit is none; a currency in lower case is the stored code.
    EXPECT_EQ(row(QStringLiteral("SELECT Measure, Currency FROM SparePart JOIN SpareSuppl "
                                 "ON SpareSuppl.SparePartID = SparePart.SparePartID WHERE SupplOrderNumb = 'P5'")),
              (QVariantList{QVariant(), "EUR"}));
    EXPECT_EQ(count(QStringLiteral("SpareSuppl")), 2);
}

TEST_F(CatalogueImportTest, ARefusedHeaderWritesNothingAndLeavesTheProgressWindow)
{
    const QList<int> before = catalogueCounts();
    // The header text in Q2 is compared with its case, so "material" is refused although the rows
    // below it are good.
    const QString path = write({GoodRow("P1")}, QStringLiteral("material"));
    dialogs.expectMsgBox(QStringLiteral("The import file is corrupt."), ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(import(path));
    EXPECT_EQ(log(path), kFirstLine + "Import file is corrupt\r\n" + kDamaged);
    EXPECT_EQ(catalogueCounts(), before);
    EXPECT_NE(progress(), nullptr);
}

TEST_F(CatalogueImportTest, ProblemsOfTheWholeFileCancelTheImportWithTheFirstMessage)
{
    const QList<int> before = catalogueCounts();
    // Two faults of different kinds: an old unit in sheet row 6, the second data row, and FS-P4
    // used by both P4 and P5.
    const QString path = write({GoodRow("P1"), With(GoodRow("P2"), {{'E', QStringLiteral("TON")}}), GoodRow("P3"),
                                GoodRow("P4"), With(GoodRow("P5"), {{'C', QStringLiteral("FS-P4")}})});
    dialogs.expectMsgBox(QStringLiteral("The excel file contains the old Unit of Measure 'TON', to import the file "
                                        "this Unit of Measure has to be changed into its new variant."),
                         ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(import(path));
    // Both faults are logged, though one message box is shown. Here rows are named by their sheet
    // row, unlike the "Line" numbers of refused rows.
    EXPECT_EQ(log(path), kFirstLine +
                             "Row 6 of the excel file contains the old UoM 'TON'.\r\n"
                             "The excel file contains Original Manufacturer Part No. FS-P4 more then once.\r\n");
    EXPECT_EQ(catalogueCounts(), before);
    // The check of the whole file comes before the progress form is left open, unlike a refused
    // header.
    EXPECT_EQ(progress(), nullptr);
}

TEST_F(CatalogueImportTest, APriceThatIsNoNumberEndsTheRunAfterTheRowsBeforeIt)
{
    // An empty price is not a refusal like the other empty cells: it raises an error that stops
    // the run, so P3 is never stored although it is good.
    const QString path = write({GoodRow("P1"), With(GoodRow("P2"), {{'K', QVariant()}}), GoodRow("P3")});
    dialogs.expectMsgBox(QStringLiteral("Error 13: Type mismatch"), ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(import(path));
    EXPECT_EQ(log(path), kFirstLine + kDamaged);
    EXPECT_EQ(count(QStringLiteral("SpareSuppl")), 1);
    EXPECT_EQ(count(QStringLiteral("SparePart WHERE SpareDescr = 'Seal P1'")), 1);
}

TEST_F(CatalogueImportTest, ARowThatFailsWhileWrittenLeavesNothingOfItself)
{
    const QString path = write({GoodRow("P1"), GoodRow("P2", QStringLiteral("New Company")), GoodRow("P3")});
    // ABORT undoes just the failing INSERT and keeps the transaction open, so the import itself
    // has to take back whatever it had already written for P2.
    database().execute(QStringLiteral("CREATE TRIGGER RefuseP2 BEFORE INSERT ON SpareSuppl "
                                      "WHEN NEW.SupplOrderNumb = 'P2' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs.expectMsgBox(
        QStringLiteral("Error 3317: One or more values are prohibited by the validation rule set for ''."),
        ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(import(path));
    EXPECT_EQ(log(path), kFirstLine + kDamaged);
    // P1 stays; of P2 neither its company nor its part nor the ids it took.
    EXPECT_EQ(count(QStringLiteral("SpareSuppl")), 1);
    EXPECT_EQ(count(QStringLiteral("COMPANY WHERE Name = 'New Company'")), 0);
    EXPECT_EQ(count(QStringLiteral("SparePart")), 1);
    // The last id handed out must again be that of P1; a higher number would mean that the id
    // taken for P2 was not given back.
    EXPECT_EQ(row(QStringLiteral("SELECT SparePartID FROM Rec_Config_ID")),
              row(QStringLiteral("SELECT MAX(SparePartID) FROM SparePart")));
}

TEST_F(CatalogueImportTest, ALegacyWorkbookIsReadThroughItsOwnReader)
{
    // catalogue.xls: rows P1 (Acme Pumps, EUR) and P2 (Acme Pumps, "usd"); see tests/data/workbooks/README.
    const QString path = session.filePath(QStringLiteral("catalogue.xls"));
    // The import gets a copy because the log's path is derived from the workbook's, which keeps it
    // out of the shared test data.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/workbooks/catalogue.xls"), path));
    EXPECT_TRUE(import(path));
    EXPECT_EQ(log(path), kFirstLine + kLastLine);
    // row() returns the first row, so the ordering is what makes this P1.
    EXPECT_EQ(row(QStringLiteral("SELECT SupplOrderNumb, Currency, SupplPrice, SupplDelivTime FROM SpareSuppl "
                                 "ORDER BY SupplOrderNumb")),
              (QVariantList{"P1", "EUR", 12.5, 2}));
    EXPECT_EQ(row(QStringLiteral("SELECT Currency FROM SpareSuppl WHERE SupplOrderNumb = 'P2'")),
              (QVariantList{"USD"}));
    EXPECT_EQ(count(QStringLiteral("COMPANY WHERE Name = 'Acme Pumps'")), 1);
}

TEST_F(CatalogueImportTest, AFailureHalfWayKeepsTheCommittedBatchesAndIsToldOnce)
{
    // More than one batch of 500 and failing at the very last row, so there are committed rows to
    // keep as well as open ones to lose.
    constexpr int rowCount = 550;
    std::vector<CatalogueCells> rows;
    for (int i = 1; i <= rowCount; ++i)
        rows.push_back(GoodRow(QString(QStringLiteral("P") + QString::number(i))));
    const QString path = write(rows);
    // As a full disk does, the failing write makes the engine give up the whole open transaction.
    database().execute(QStringLiteral("CREATE TRIGGER GiveUp BEFORE INSERT ON SpareSuppl "
                                      "WHEN NEW.SupplOrderNumb = 'P550' BEGIN SELECT RAISE(ROLLBACK, 'full'); END"));
    dialogs.expectMsgBox(
        QStringLiteral("Error 3317: One or more values are prohibited by the validation rule set for ''."),
        ui::vbExclamation, ui::vbOK);
    EXPECT_FALSE(import(path));
    EXPECT_EQ(log(path).substr(log(path).size() - kDamaged.size()), kDamaged);
    // The committed batches stay, each row whole, from the first row on: a batch is 500 rows, or fewer
    // when writing them took more than a second.
    const int kept = count(QStringLiteral("SpareSuppl"));
    EXPECT_GT(kept, 0);
    // Counts above 500 would mean that rows of the batch given up at P550 had survived.
    EXPECT_LE(kept, 500);
    EXPECT_EQ(count(QStringLiteral("SparePart")), kept);
    // Part numbers run from P1 without repeats, so a highest number equal to the count shows there
    // is no gap among the rows kept.
    EXPECT_EQ(row(QStringLiteral("SELECT MAX(CAST(substr(SupplOrderNumb, 2) AS INTEGER)) FROM SpareSuppl"))
                  .value(0)
                  .toInt(),
              kept);
    // The counter goes by rows handled, not by rows kept: it shows 549 even though the rows of the
    // last batch were rolled back. The failing row is not counted as refused.
    EXPECT_EQ(progress()->lblTeller12->text(), QString::number(rowCount - 1));
    EXPECT_EQ(progress()->lblTeller22->text(), QStringLiteral("0"));
}

// The import reads the file a row at a time; a file whose rows are out of order is read whole, so
// every row still counts where it stands.
TEST_F(CatalogueImportTest, RowsOutOfOrderAreReadWhereTheyStand)
{
    // Builds the row by hand because WriteCatalogue puts rows in ascending order. Doubles become
    // number cells and other values inline text, inserted without escaping, so they must not
    // contain & or <.
    const auto rowXml = [](int row, const CatalogueCells& cells) -> QByteArray {
        QByteArray xml = "<row r=\"" + QByteArray::number(row) + "\">";
        for (const auto& [column, value] : cells) {
            const QByteArray ref = QByteArray(1, column) + QByteArray::number(row);
            if (value.typeId() == QMetaType::Double)
                xml += "<c r=\"" + ref + "\"><v>" + QByteArray::number(value.toDouble()) + "</v></c>";
            else
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value.toString().toUtf8() + "</t></is></c>";
        }
        return xml + "</row>";
    };
    const QString path = session.filePath(QStringLiteral("catalogue.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sheet row 6 is placed before row 5. The header row carries Q2 alone, which is enough for the
    // import to accept it.
    file.write(test::ZipOf(test::WorkbookParts(
        test::SheetXml(rowXml(2, {{'Q', QStringLiteral("Material")}}) + rowXml(6, GoodRow(QStringLiteral("P6"))) +
                       rowXml(5, GoodRow(QStringLiteral("P5")))))));
    // Closing writes out what is still buffered, so the import opens a complete file.
    file.close();
    EXPECT_TRUE(import(path));
    EXPECT_EQ(log(path), kFirstLine + kLastLine);
    EXPECT_EQ(count(QStringLiteral("SpareSuppl WHERE SupplOrderNumb IN ('P5', 'P6')")), 2);
}
