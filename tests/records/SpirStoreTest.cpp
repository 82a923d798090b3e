/*
 * Checks the two steps that save a new SPIR. The field checks run without a database and turn the
 * input into a list of failing fields and a message. The store then writes the SPIR row and its
 * history row in one transaction, under an id the caller supplies. Its tests look at the stored
 * texts, the Null columns, and what remains after a refusal.
 */
#include "records/SpirStore.h"
#include "RecordsFixture.h"
#include "platform/db/Error.h"

namespace quorvel::test {
namespace {

// Passes the field checks as it is, although plant and plant number are left out: they are
// optional. The supplier is given by name alone, which satisfies the checks; tests that store the
// SPIR have to add the company's id.
NewSpirInput ValidInput()
{
    NewSpirInput in;
    in.projectName = QStringLiteral("North Field");
    in.supplierName = QStringLiteral("Acme");
    in.focalPoint = QStringLiteral("J. Doe");
    in.supplierRef = QStringLiteral("REF-1");
    in.purchaseOrder = QStringLiteral("12345678a");
    in.remarks = QStringLiteral("Ex works");
    in.operatingCompany = QStringLiteral("OpCo");
    in.description = QStringLiteral("Pumps");
    return in;
}

TEST(SpirFields, EveryFieldEmptyListsNamesInReverseThenPurchaseOrderTexts)
{
    // The failing fields are collected from the bottom of the form to the top, while the message
    // names them from top to bottom. The project name therefore comes first in the text and last
    // in the list.
    const SpirFieldFaults faults = CheckSpirFields(NewSpirInput{});
    EXPECT_EQ(SpirFaultMessage(faults),
              "The following field(s) are required: \n"
              "Project name\nEquipment supplier\nFocal point name\nSupplier ref.\nCompany name\n"
              "SPIR description\nCommercial conditions\nClient Eqpt.Purch.Order\n"
              "Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
              "If several SPIRs have the same Purchase Order no., the no. should read:\n"
              "e.g. 12345678a, 12345678b, 12345678c etc.\n");
    ASSERT_FALSE(faults.ok());
    EXPECT_EQ(faults.failing.last(), SpirField::ProjectName); // where the focus ends
}

TEST(SpirFields, PurchaseOrderRules)
{
    const QString shortLines = QStringLiteral("Enter the Client Equipment Purchase Order no. (min. 5 characters)\n"
                                              "If several SPIRs have the same Purchase Order no., the no. should "
                                              "read:\ne.g. 12345678a, 12345678b, 12345678c etc.\n");
    // One illegal character is reported at a time: 12#34/5678 names the # and leaves the slash
    // unmentioned. The first case expects no text, as the order is valid.
    const struct {
        const char* order;
        QString faults;
    } cases[] = {
        {"12345678a", {}},
        {"AB-12", shortLines},
        {"1234/5678", QStringLiteral("Purchase Order contains illegal characters (/)\n")},
        {"12#34/5678", QStringLiteral("Purchase Order contains illegal characters (#)\n")},
        {"12\"345678", QStringLiteral("Purchase Order contains illegal characters (\")\n")},
    };
    for (const auto& c : cases) {
        NewSpirInput in = ValidInput();
        in.purchaseOrder = QString::fromUtf8(c.order);
        EXPECT_EQ(CheckSpirFields(in).text, c.faults) << c.order;
    }
}

TEST(SpirFields, FocalPointOverTwentyCharactersIsRefused)
{
    NewSpirInput in = ValidInput();
    in.focalPoint = QString(20, QLatin1Char('x'));
    EXPECT_TRUE(CheckSpirFields(in).ok());
    // The 21st character. A name that is too long gets the same line as a missing one.
    in.focalPoint += QLatin1Char('y');
    EXPECT_EQ(CheckSpirFields(in).text, "Focal point name\n");
}

using SpirStore = RecordsFixture;

TEST_F(SpirStore, StoresSpirAndHistoryWithQuotedTexts)
{
    db->execute(QStringLiteral("INSERT INTO Currencie (ISOCODE, EXCHANGERATE) VALUES ('XTS', 0.69)"));
    // Leaves the row added next as the only source of the default currency.
    db->execute(QStringLiteral("DELETE FROM DEFAULTS"));
    db->execute(QStringLiteral("INSERT INTO DEFAULTS (Currency) VALUES ('XTS')"));
    NewSpirInput in = ValidInput();
    in.supplierId = acmeId;
    // The quote has to survive as part of the text and the bar is stored as a blank, giving
    // "O'Neil pumps".
    in.description = QStringLiteral("O'Neil|pumps");
    in.plant = QStringLiteral("P1");
    ASSERT_TRUE(InsertSpir(*db, *workspace, 7, QStringLiteral("####"), in, QDate(2026, 3, 4)));

    db::Recordset spir = db->openRecordset(QStringLiteral("SELECT * FROM SPIR"));
    ASSERT_FALSE(spir.eof());
    EXPECT_EQ(spir["SPIRID"].toInt(), 7);
    EXPECT_EQ(spir["EquipmSuppl"].toInt(), acmeId);
    EXPECT_EQ(spir["SPIRDescrip"].toString(), "O'Neil pumps");
    EXPECT_EQ(spir["ProjectCode"].toString(), "####");
    EXPECT_EQ(spir["SubmitDateSuppl"].toDate(), QDate(2026, 3, 4));
    EXPECT_EQ(spir["PurchaseOrder"].toString(), "12345678a");

    db::Recordset hist = db->openRecordset(QStringLiteral("SELECT * FROM HistSpir"));
    ASSERT_FALSE(hist.eof());
    EXPECT_EQ(hist["SPIRID"].toInt(), 7);
    // Currency and rate are not part of the input: the code comes from the defaults and its rate,
    // 0.69, from the currency table.
    EXPECT_EQ(hist["Hist_Currency"].toString(), "XTS");
    EXPECT_DOUBLE_EQ(hist["Hist_ExchangeRate"].toDouble(), 0.69);
    EXPECT_EQ(hist["Hist_Plant"].toString(), "P1");
    // The plant number was not filled in and is stored as Null, not as an empty text.
    EXPECT_TRUE(hist["Hist_Plant_No"].isNull());
    EXPECT_EQ(hist["Hist_Project"].toString(), "North Field");
    EXPECT_EQ(hist["Hist_Oper_Company"].toString(), "OpCo");
}

TEST_F(SpirStore, MissingDefaultCurrencyLeavesCurrencyOut)
{
    NewSpirInput in = ValidInput();
    in.supplierId = acmeId;
    ASSERT_TRUE(InsertSpir(*db, *workspace, 1, QStringLiteral("####"), in, QDate(2026, 1, 1)));
    // Without a default currency the save still succeeds; the history row simply has neither code
    // nor rate.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Hist_Currency FROM HistSpir")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Hist_ExchangeRate FROM HistSpir")).isNull());
}

TEST_F(SpirStore, RefusedHistoryRollsBackTheSpir)
{
    NewSpirInput in = ValidInput();
    // A valid supplier, so that the overlong project name is the one reason for the refusal.
    in.supplierId = acmeId;
    in.projectName = QString(25, QLatin1Char('p')); // longer than Hist_Project
    EXPECT_THROW(InsertSpir(*db, *workspace, 3, QStringLiteral("####"), in, QDate(2026, 1, 1)), db::Error);
    // The SPIR row itself was acceptable; it has to go because its history row was refused.
    EXPECT_EQ(count(QStringLiteral("SPIR")), 0);
    EXPECT_EQ(count(QStringLiteral("HistSpir")), 0);
    // The error reaches the caller after the transaction has been closed, so the workspace can be
    // used again at once.
    EXPECT_EQ(workspace->level(), 0);
}

TEST_F(SpirStore, UnknownSupplierOrZeroIdWritesNothing)
{
    NewSpirInput in = ValidInput();
    // The two refusals reach the caller differently: id 0 returns false, while a company that does
    // not exist throws.
    EXPECT_FALSE(InsertSpir(*db, *workspace, 0, QStringLiteral("####"), in, QDate(2026, 1, 1)));
    in.supplierId = 9999;
    EXPECT_THROW(InsertSpir(*db, *workspace, 4, QStringLiteral("####"), in, QDate(2026, 1, 1)), db::Error);
    EXPECT_EQ(count(QStringLiteral("SPIR")), 0);
}

} // namespace
} // namespace quorvel::test
