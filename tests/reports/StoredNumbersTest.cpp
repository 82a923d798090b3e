#include "SpirFormFixture.h"

#include "platform/runtime/Runtime.h"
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

// A database from a desktop with a decimal comma, another from one with a decimal point: each line
// of the SPIR has its own quantity (one below 0, one with a whole number).
const QStringList kCommaQuantities{"0,5", "-0,5", "1,5", "2"};
const QStringList kPointQuantities{"0.5", "-0.5", "1.5", "2"};
const double kQuantities[] = {0.5, -0.5, 1.5, 2};

// The report data and the requisition read the stored quantities in the form they were stored in, on
// a desktop with a decimal point and on one with a decimal comma alike.
TEST_F(StoredNumbersTest, ReportsReadTheStoredQuantitiesWhicheverDesktopStoredThem)
{
    double dollars = 0, value = 0;
    for (int i = 0; i < int(std::size(kPrices)); ++i) {
        dollars += kQuantities[i] * kPrices[i] / 2; // XXA is 2 per dollar
        value += kQuantities[i] * kPrices[i];
    }
    const double money = std::round(dollars * 100) / 100;
    QStringList formRows;
    for (int i = 0; i < int(std::size(kPrices)); ++i)
        formRows << QStringLiteral("3|%1|%2|%3|%3|%3")
                        .arg(runtime::StoredNumberText(kPrices[i]), runtime::StoredNumberText(3 * kPrices[i]),
                             runtime::StoredNumberText(kQuantities[i]));

    for (const QStringList* stored : {&kCommaQuantities, &kPointQuantities}) {
        for (const bool german : {false, true}) {
            std::optional<ScopedLocale> locale;
            if (german)
                locale.emplace(kGerman);
            else
                locale.emplace(kEnglish);
            SCOPED_TRACE(stored->join(QLatin1Char(' ')).toStdString() + (german ? " de_DE" : " C"));
            for (int i = 0; i < stored->size(); ++i)
                exec(QStringLiteral("UPDATE SpirSpare SET SupplCom = ?, SupplInit = ?, SupplNorm = ?, AdvInit = ?, "
                                    "AdvNorm = ?, OrderQnty = ? WHERE SparePartID = ?"),
                     {stored->at(i), stored->at(i), stored->at(i), stored->at(i), stored->at(i), stored->at(i),
                      101 + i});

            // Total savings: the five sums of the SPIR.
            const ReportRun savings = WriteTotalSavingsData();
            ASSERT_EQ(savings.outcome, ReportRun::Written);
            EXPECT_EQ(
                rows(QStringLiteral("SELECT SupplInit, SupplNorm, AdvInit, AdvNorm, SavingsInit FROM Temp_Report_5 "
                                    "WHERE PrintJobId = %1")
                         .arg(savings.job)),
                QStringList{QStringList(5, QString::number(money)).join(QLatin1Char('|'))});
            DeletePrintJobRows(savings.job);

            // Progress report: the supplier's initial spares and the spares on order.
            ASSERT_EQ(WriteProgressReportData().outcome, ReportRun::Written);
            EXPECT_EQ(rows("SELECT SupplierPurchased, SupplierValue FROM Temp_Report_4"),
                      QStringList{QString::number(money) + QLatin1Char('|') + QString::number(money)});

            // Order requisition: every line is to be ordered, with its quantity (L) and item value (R)
            // on row 6 + i, and the total.
            for (const QString& quantity : *stored)
                EXPECT_TRUE(IsLineToOrder(QString(QStringLiteral(" ") + quantity), QVariant()))
                    << quantity.toStdString();
            const QMap<QString, QVariant> requisition = orderRequisition();
            for (int i = 0; i < int(std::size(kPrices)); ++i) {
                const QString row = QString::number(6 + i);
                EXPECT_EQ(requisition.value(row + QStringLiteral(":12")), QVariant(kQuantities[i])) << i;
                EXPECT_DOUBLE_EQ(requisition.value(row + QStringLiteral(":18")).toDouble(), kQuantities[i] * kPrices[i])
                    << i;
            }
            EXPECT_DOUBLE_EQ(requisition.value(QStringLiteral("34:18")).toDouble(), value);

            // SPIR form: the supplier's quantities and the total units in the work table, in the point form.
            const qint32 job = BuildSpirFormReportData(kSpir, QStringLiteral("XXA"), 0, false);
            ASSERT_NE(job, 0);
            EXPECT_EQ(rows(QStringLiteral("SELECT TotalNo, UnitPrice, TotalPrice, AdvInit, AdvComm, AdvNorm "
                                          "FROM Temp_Report_2 WHERE PrintJobID2 = %1 ORDER BY ItemNo")
                               .arg(job)),
                      formRows);
            DeletePrintJobRows(job);
            // The SPIR form sheet: the supplier's quantities (AG-AI) of line i on row 15 + 2i.
            const QMap<QString, QVariant> form = spirForm();
            for (int i = 0; i < int(std::size(kPrices)); ++i)
                for (int column : {33, 34, 35})
                    EXPECT_EQ(form.value(QStringLiteral("%1:%2").arg(15 + 2 * i).arg(column)), QVariant(kQuantities[i]))
                        << i << " " << column;
        }
    }
}

} // namespace
} // namespace quorvel::test
