#include "SpirFormFixture.h"

#include "platform/xl/Workbook.h"
#include "reports/PrintJobs.h"
#include "reports/PrintSpirForm.h"
#include "reports/ReportData.h"
#include "reports/Reports.h"
#include "reports/SpirFormReportData.h"
#include "support/DocumentRecorder.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"

#include <QMap>
#include <cmath>

namespace quorvel::test {
namespace {

const runtime::LocaleValues kEnglish{".", ",", "M/d/yyyy", "h:mm:ss tt", "$"};
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Prices with one, two and three decimals and above 1,000; each part has its own line, item and
// supplier record in XXA (2 per dollar). Quantities are kept as text: in the point form, as this
// version stores them, or in the user's form, as a window of an older version did.
const double kPrices[] = {11.275, 0.125, 1234.5, 12.5};

class StoredNumbersTest : public SpirFormFixture {
protected:
    void SetUp() override
    {
        SpirFormFixture::SetUp();
        cdata().strProjectCode = QStringLiteral("P1");
        cdata().strProject = QStringLiteral("Plant");
        exec("UPDATE SPIR SET PurchaseOrder = 'PO-1', SPIRDescrip = 'Pumps'");
        exec("INSERT INTO StockProposFrm (SPIRID, EquipmentNo, OPCONUMBER, DateRequired) "
             "VALUES (70000, 'REQ-9', 'Supplier A', 'ASAP')");
        equipment(1, QStringLiteral("Pump"), 2, 0, {QStringLiteral("TAG-1")});
        for (int i = 0; i < int(std::size(kPrices)); ++i) {
            part(101 + i, 1 + i, kPrices[i], QStringLiteral("XXA"), 3);
            use(1, 101 + i, 1);
        }
        exec("UPDATE SpirSpare SET Status = -1");
    }

    // Every quantity of every line.
    void storeQuantities(const QString& quantity)
    {
        exec(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, AdvInit = ?, "
                            "AdvNorm = ?, OrderQnty = ?"),
             {quantity, quantity, quantity, quantity, quantity, quantity});
    }

    // The cells of the first sheet of the workbook shown last, read back from its file.
    QMap<QString, QVariant> shownCells()
    {
        QMap<QString, QVariant> cells;
        if (recorder.files().isEmpty()) {
            ADD_FAILURE() << "no workbook shown";
            return cells;
        }
        const auto book = xl::Workbook::Open(recorder.files().last());
        const xl::Worksheet& sheet = book->worksheet(1);
        for (int row = 1; row <= sheet.lastRow(); ++row)
            for (int column = 1; column <= sheet.lastColumn(); ++column)
                if (const QVariant value = sheet.value(row, column); !value.isNull())
                    cells.insert(QString::number(row) + QLatin1Char(':') + QString::number(column), value);
        return cells;
    }

    QMap<QString, QVariant> spirForm()
    {
        const qint32 job = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);
        EXPECT_NE(job, 0);
        QStringList header(spirform::Count);
        header[spirform::Currency] = QStringLiteral("XXA");
        PrintSpirForm(header, kSpir, job);
        DeletePrintJobRows(job);
        return shownCells();
    }

    QMap<QString, QVariant> orderRequisition()
    {
        EXPECT_TRUE(PrintOrderRequisition(kSpir, true));
        return shownCells();
    }

    QMap<QString, QVariant> stockProposal()
    {
        EXPECT_TRUE(PrintStockProposal(kSpir, true));
        return shownCells();
    }

    ScopedClock clock{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2))};
    DocumentRecorder recorder;
};

// The number cells of a sheet, by "row:column".
QMap<QString, double> numbersOf(const QMap<QString, QVariant>& cells)
{
    QMap<QString, double> numbers;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.value().typeId() == QMetaType::Double)
            numbers.insert(it.key(), it.value().toDouble());
    return numbers;
}

TEST_F(StoredNumbersTest, SheetsHoldTheSameNumbersUnderEveryLocale)
{
    storeQuantities(QStringLiteral("0.5"));
    struct Sheets {
        QMap<QString, QVariant> form, requisition, proposal;
    };
    const auto write = [&] { return Sheets{spirForm(), orderRequisition(), stockProposal()}; };
    Sheets english, german;
    {
        ScopedLocale locale(kEnglish);
        english = write();
    }
    {
        ScopedLocale locale(kGerman);
        german = write();
    }
    // Every cell, numbers and texts alike, is the same in both.
    EXPECT_EQ(german.form, english.form);
    EXPECT_EQ(german.requisition, english.requisition);
    EXPECT_EQ(german.proposal, english.proposal);

    const auto at = [](const QMap<QString, QVariant>& cells, int row, int column) {
        return cells.value(QString::number(row) + QLatin1Char(':') + QString::number(column));
    };
    for (int i = 0; i < int(std::size(kPrices)); ++i) {
        SCOPED_TRACE(kPrices[i]);
        // SPIR form: line i on row 15 + 2i: total units (H), unit price (AE), the supplier's quantities (AG-AI).
        const int line = 15 + 2 * i;
        EXPECT_EQ(at(german.form, line, 8), QVariant(3.0));
        EXPECT_EQ(at(german.form, line, 31), QVariant(kPrices[i]));
        for (int column : {33, 34, 35})
            EXPECT_EQ(at(german.form, line, column), QVariant(0.5)) << column;
        // Order requisition: order quantity (L), unit price (P), item value (R) on row 6 + i.
        EXPECT_EQ(at(german.requisition, 6 + i, 12), QVariant(0.5));
        EXPECT_EQ(at(german.requisition, 6 + i, 16), QVariant(kPrices[i]));
        EXPECT_DOUBLE_EQ(at(german.requisition, 6 + i, 18).toDouble(), kPrices[i] * 0.5);
    }
    double total = 0;
    for (double price : kPrices)
        total += price * 0.5;
    EXPECT_DOUBLE_EQ(at(german.requisition, 34, 18).toDouble(), total);
    // Stock proposal: order quantity (Q) and price (S) of each item, its value (U), and the total.
    const QMap<QString, double> numbers = numbersOf(german.proposal);
    int quantities = 0;
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        if (it.key().endsWith(QStringLiteral(":17")) && it.value() == 0.5)
            ++quantities;
    EXPECT_EQ(quantities, int(std::size(kPrices)));
    EXPECT_TRUE(std::any_of(numbers.cbegin(), numbers.cend(), [&](double v) { return std::abs(v - total) < 1e-9; }));
}

TEST_F(StoredNumbersTest, AQuantityAnOlderVersionStoredInTheUsersFormLandsAsTheSameNumber)
{
    ScopedLocale locale(kGerman);
    storeQuantities(QStringLiteral("0,5"));
    const QMap<QString, QVariant> requisition = orderRequisition();
    EXPECT_EQ(requisition.value(QStringLiteral("6:12")), QVariant(0.5));
    EXPECT_DOUBLE_EQ(requisition.value(QStringLiteral("6:18")).toDouble(), kPrices[0] * 0.5);
    const QMap<QString, QVariant> form = spirForm();
    for (const char* cell : {"15:33", "15:34", "15:35"})
        EXPECT_EQ(form.value(QString::fromLatin1(cell)), QVariant(0.5)) << cell;
}

// The report data read a stored quantity in the form it was stored in, and one an older version
// stored in the user's form as a fallback, under every locale.
TEST_F(StoredNumbersTest, ReportDataReadTheStoredQuantitiesInEitherForm)
{
    const struct {
        QString stored;
        bool german;
    } cases[] = {{QStringLiteral("0.5"), false}, {QStringLiteral("0.5"), true}, {QStringLiteral("0,5"), true}};
    // Each line's quantity of 0.5 at its price in XXA, 2 per dollar.
    double dollars = 0;
    for (double price : kPrices)
        dollars += 0.5 * price / 2;
    const double money = std::round(dollars * 100) / 100;
    for (const auto& c : cases) {
        std::optional<ScopedLocale> locale;
        if (c.german)
            locale.emplace(kGerman);
        else
            locale.emplace(kEnglish);
        SCOPED_TRACE(c.stored.toStdString() + (c.german ? " de_DE" : " C"));
        storeQuantities(c.stored);

        // Total savings: the five sums of the SPIR.
        const ReportRun savings = WriteTotalSavingsData();
        ASSERT_EQ(savings.outcome, ReportRun::Written);
        EXPECT_EQ(rows(QStringLiteral("SELECT SupplInit, SupplNorm, AdvInit, AdvNorm, SavingsInit FROM Temp_Report_5 "
                                      "WHERE PrintJobId = %1")
                           .arg(savings.job)),
                  QStringList{QStringList(5, QString::number(money)).join(QLatin1Char('|'))});
        DeletePrintJobRows(savings.job);

        // Progress report: the supplier's initial spares and the spares on order.
        ASSERT_EQ(WriteProgressReportData().outcome, ReportRun::Written);
        EXPECT_EQ(rows("SELECT SupplierPurchased, SupplierValue FROM Temp_Report_4"),
                  QStringList{QString::number(money) + QLatin1Char('|') + QString::number(money)});

        // Requisition and stock proposal: every line is still to be ordered.
        for (const QString& quantity : {c.stored, QString(QStringLiteral(" ") + c.stored)})
            EXPECT_TRUE(IsLineToOrder(quantity, QVariant())) << quantity.toStdString();

        // SPIR form: the supplier's quantities and the total units in the work table, in the point form.
        const qint32 job = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);
        ASSERT_NE(job, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT TotalNo, UnitPrice, TotalPrice, AdvInit, AdvComm, AdvNorm "
                                      "FROM Temp_Report_2 WHERE PrintJobID2 = %1 ORDER BY ItemNo")
                           .arg(job)),
                  (QStringList{"3|11.275|33.825|0.5|0.5|0.5", "3|0.125|0.375|0.5|0.5|0.5",
                               "3|1234.5|3703.5|0.5|0.5|0.5", "3|12.5|37.5|0.5|0.5|0.5"}));
        DeletePrintJobRows(job);
    }
}

} // namespace
} // namespace quorvel::test
