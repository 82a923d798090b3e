#include "CatalogueFixture.h"

#include "platform/runtime/Error.h"
#include "support/ErrorNumber.h"
#include "support/ScopedLocale.h"
#include "workbooks/CatalogueWorkbook.h"

#include <gtest/gtest.h>

using namespace quorvel;
using test::CatalogueCells;
using test::GoodRow;
using test::With;

namespace {

// Fixes the separators, date and time formats and currency sign before the workbook is made, as
// members are built in the order they are declared. Number texts such as "1999.5" depend on the
// point being the decimal separator. The sheet is a reference into the workbook, so it has to be
// declared after it.
class CatalogueWorkbookTest : public ::testing::Test {
protected:
    test::ScopedLocale locale{{QStringLiteral("."), QStringLiteral(","), QStringLiteral("M/d/yyyy"),
                               QStringLiteral("h:mm:ss tt"), QStringLiteral("$")}};
    std::unique_ptr<xl::Workbook> book = xl::Workbook::Add();
    xl::Worksheet& sheet = book->worksheet(1);

    // Runs the whole sheet check anew on every call and keeps just the log lines, in the order the
    // check found them. That order is part of what the tests compare.
    QStringList logLines()
    {
        QStringList lines;
        for (const CatalogueProblem& problem : CheckCatalogueFile(sheet))
            lines << problem.logLine;
        return lines;
    }
};

} // namespace

TEST_F(CatalogueWorkbookTest, HeaderNeedsExactlyMaterialInQ2AndNothingInS2)
{
    // The match is exact: lower case or a trailing blank in Q2 is refused. In S2 a numeric 0
    // counts as content, so only a cell without a value passes as empty.
    const struct {
        QVariant q2, s2;
        bool accepted;
    } cases[] = {
        {QStringLiteral("Material"), QVariant(), true},   {QStringLiteral("material"), QVariant(), false},
        {QStringLiteral("Material "), QVariant(), false}, {QStringLiteral("Material"), QStringLiteral("x"), false},
        {QStringLiteral("Material"), 0.0, false},         {QVariant(), QVariant(), false},
    };
    for (const auto& c : cases) {
        // A new workbook for each case, so that no cell of the case before is left in the sheet.
        auto fresh = xl::Workbook::Add();
        test::FillCatalogueSheet(fresh->worksheet(1), {}, c.q2, c.s2);
        EXPECT_EQ(IsCatalogueHeader(fresh->worksheet(1)), c.accepted) << c.q2.toString().toStdString();
    }
}

TEST_F(CatalogueWorkbookTest, DataEndsBeforeTheFirstEmptyColumnA)
{
    // The rows land in sheet rows 5 to 8, with row 7 left empty. Reading therefore ends at row 6,
    // although row 8 is filled.
    test::FillCatalogueSheet(sheet, {GoodRow("P1"), GoodRow("P2"), {}, GoodRow("P1")});
    EXPECT_EQ(CatalogueLastRow(sheet), 6);
    // The repeated P1 below the gap is not read.
    EXPECT_TRUE(CheckCatalogueFile(sheet).empty());
    // A blank is no empty cell.
    sheet.setCellValue(7, 1, QStringLiteral(" "));
    // With the blank in row 7 the gap is closed, so the data now runs from row 5 through row 8.
    EXPECT_EQ(CatalogueLastRow(sheet), 8);

    auto empty = xl::Workbook::Add();
    test::FillCatalogueSheet(empty->worksheet(1), {});
    // Without data the result is 4, one less than the first data row, so a loop from row 5 up to
    // the last row does nothing.
    EXPECT_EQ(CatalogueLastRow(empty->worksheet(1)), 4);
}

TEST_F(CatalogueWorkbookTest, RowChecksComeFirstAndOnlyTheFirstProblemGivesTheMessage)
{
    // These are sheet rows 5 to 11. Row 7 has the unit PCS, which is accepted, and row 8 repeats
    // the C value of row 7. Row 9 has two faults of its own, a missing C and an old currency, and
    // row 11 has an old unit as well as an old currency.
    test::FillCatalogueSheet(sheet,
                             {
                                 GoodRow("P1"),
                                 With(GoodRow("P2"), {{'E', QStringLiteral(" pc ")}}),
                                 With(GoodRow("P3"), {{'E', QStringLiteral("PCS")}}),
                                 With(GoodRow("P4"), {{'C', QStringLiteral("FS-P3")}}),
                                 With(GoodRow("P5"), {{'C', QVariant()}, {'J', QStringLiteral("dem")}}),
                                 With(GoodRow("P6"), {{'J', QStringLiteral("ZRN")}}),
                                 With(GoodRow("P7"), {{'J', QStringLiteral("ROL")}, {'E', QStringLiteral("rol")}}),
                             });
    const std::vector<CatalogueProblem> problems = CheckCatalogueFile(sheet);
    ASSERT_FALSE(problems.empty());
    // The cell holds " pc ", so codes are trimmed and put in upper case before they are compared
    // and shown. The message belongs to row 6, the first row with a problem.
    EXPECT_EQ(problems.front().message,
              QStringLiteral("The excel file contains the old Unit of Measure 'PC', to import the file this Unit of "
                             "Measure has to be changed into its new variant."));
    // The duplicate of rows 7 and 8 comes last, after the problems of rows 9 to 11, because
    // repeated numbers are looked for once the row checks are through. Within a row the unit comes
    // before the currency, as row 11 shows.
    EXPECT_EQ(logLines(), (QStringList{
                              "Row 6 of the excel file contains the old UoM 'PC'.",
                              "The excel file contains an Orig Manuf. Name in row 9 without a O M Part No.",
                              "Row 9 of the excel file contains the old ISO code 'DEM'.",
                              "Row 10 of the excel file contains the old ISO code 'ZRN'.",
                              "Row 11 of the excel file contains the old UoM 'ROL'.",
                              "Row 11 of the excel file contains the old ISO code 'ROL'.",
                              "The excel file contains Original Manufacturer Part No. FS-P3 more then once.",
                          }));
}

TEST_F(CatalogueWorkbookTest, MessagesOfEachRowProblem)
{
    // One cell differs from a good row in each case, so exactly one problem may come out. The
    // currency messages differ by code: NLG and ZRN name the currency to convert to, RUR names
    // none.
    const struct {
        std::map<char, QVariant> changes;
        const char* message;
    } cases[] = {
        {{{'C', QVariant()}},
         "The spare part in row 5 contains a Orig Manuf. Name and no Original Manufacturer Part No.\nEach Orig "
         "Manuf. Name needs an Original Manufacturer Part No. The import will be canceled."},
        {{{'J', QStringLiteral("nlg")}},
         "The excel file contain the old ISO code 'NLG', to import the file the ISO code and price has to be "
         "converted to 'EUR'."},
        {{{'J', QStringLiteral("ZRN")}},
         "The excel file contains the old ISO code 'ZRN', to import the file the ISO code and price has to be "
         "converted to 'CDF'."},
        {{{'J', QStringLiteral(" RUR")}},
         "The excel file contains the old ISO code 'RUR', to import the file the ISO code has to be changed its "
         "new variant."},
    };
    for (const auto& c : cases) {
        auto fresh = xl::Workbook::Add();
        test::FillCatalogueSheet(fresh->worksheet(1), {With(GoodRow("P1"), c.changes)});
        const std::vector<CatalogueProblem> problems = CheckCatalogueFile(fresh->worksheet(1));
        // An assertion and not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(problems.size(), 1u) << c.message;
        EXPECT_EQ(problems.front().message, QString::fromLatin1(c.message));
    }
}

TEST_F(CatalogueWorkbookTest, EveryPairOfRepeatedPartNumbersIsReportedWithItsLaterRow)
{
    // Rows 6 and 8 lose B along with C, since a manufacturer name without its part number would be
    // a problem itself. They show that ab1 and AB1 are different numbers and that two empty C
    // cells are no duplicate. Rows 10 and 11 show the same for an empty I.
    test::FillCatalogueSheet(sheet, {
                                        With(GoodRow("P1"), {{'C', QStringLiteral("X")}}),            // 5
                                        With(GoodRow("ab1"), {{'C', QVariant()}, {'B', QVariant()}}), // 6
                                        With(GoodRow("P3"), {{'C', QStringLiteral("X")}}),            // 7
                                        With(GoodRow("AB1"), {{'C', QVariant()}, {'B', QVariant()}}), // 8
                                        With(GoodRow("P1"), {{'C', QStringLiteral("X")}}),            // 9
                                        With(GoodRow(""), {{'C', QStringLiteral("Y")}}),              // 10
                                        With(GoodRow(""), {{'C', QStringLiteral("Z")}}),              // 11
                                    });
    const std::vector<CatalogueProblem> problems = CheckCatalogueFile(sheet);
    ASSERT_FALSE(problems.empty());
    // Row 7 is the later row of the first pair found, (7, 5). The message names the row that
    // repeats the number, not the one that had it first.
    EXPECT_EQ(problems.front().message,
              QStringLiteral("The Original Manufacturer Part No in row 7 of the excel form contains a duplicate part "
                             "number.\nThe spare parts cannot be inserted unless all Part numbers are unique. The "
                             "import will be canceled."));
    // Row 9 repeats C of rows 5 and 7 and I of row 5: pair (9, 5) gives C then I, pair (9, 7) gives C.
    EXPECT_EQ(logLines(), (QStringList{
                              "The excel file contains Original Manufacturer Part No. X more then once.",
                              "The excel file contains Original Manufacturer Part No. X more then once.",
                              "The excel file contains Equip Man Part No. P1 more then once.",
                              "The excel file contains Original Manufacturer Part No. X more then once.",
                          }));

    // C has to differ here. For a pair that repeats both columns the C problem comes first, and
    // front() would then never show the message for I.
    auto onlyI = xl::Workbook::Add();
    test::FillCatalogueSheet(onlyI->worksheet(1), {GoodRow("P1"), With(GoodRow("P1"), {{'C', QStringLiteral("Q")}})});
    EXPECT_EQ(CheckCatalogueFile(onlyI->worksheet(1)).front().message,
              QStringLiteral("The Equip Man Part No. in row 6 of the excel form contains a duplicate part number.\n"
                             "The spare parts cannot be inserted unless all Part numbers are unique. The import will "
                             "be canceled."));
}

TEST_F(CatalogueWorkbookTest, RowValuesAreCutCleanedAndKeepSingleQuotes)
{
    // Each text shows one rule. The bar in A becomes a blank, while the semicolon, dollar sign,
    // tab and accented letter are dropped and the single quote stays. In A a cut at 40 characters
    // would end in the blank before "xyz", and that blank is trimmed too, which leaves 39. B has
    // 31 characters and loses the last one.
    test::FillCatalogueSheet(sheet,
                             {With(GoodRow("P1"), {{'A', QStringLiteral("O'Ring | 40 characters long description xyz")},
                                                   {'B', QStringLiteral("Manufacturer name of thirty-one")},
                                                   {'E', QStringLiteral("ea;x")},
                                                   {'J', QStringLiteral("eur ")},
                                                   {'K', QStringLiteral("1999.5")},
                                                   {'L', QString::fromUtf8("Caf\u00e9 $Pumps   ")},
                                                   {'O', QStringLiteral("12 weeks")},
                                                   {'Q', QStringLiteral("Steel\tgrade")}})});
    const CatalogueRow row = ReadCatalogueRow(sheet, 1);
    EXPECT_EQ(row.line, 1);
    EXPECT_EQ(row.description, QStringLiteral("O'Ring   40 characters long description"));
    EXPECT_EQ(row.manufacturer, QStringLiteral("Manufacturer name of thirty-on"));
    // The x has to be cut off before the semicolon is taken out. Cleaned first, the text would be
    // "eax", which is no longer than a unit such as SET.
    EXPECT_EQ(row.unit, QStringLiteral("ea"));
    EXPECT_EQ(row.currency, QStringLiteral("eur"));
    // The price is a hundredth of the number in the cell: 1999.5 gives 19.995.
    EXPECT_DOUBLE_EQ(row.price, 19.995);
    EXPECT_EQ(row.companyName, QStringLiteral("Caf Pumps"));
    ASSERT_TRUE(row.deliveryWeeks.has_value());
    // A number at the start of the text is enough, so the word after it does no harm.
    EXPECT_EQ(*row.deliveryWeeks, 12.0);
    EXPECT_EQ(row.material, QStringLiteral("Steelgrade"));
}

TEST_F(CatalogueWorkbookTest, APriceThatIsNoNumberStopsTheRow)
{
    // An empty price raises just as a text does. This differs from the delivery time, where a text
    // without a number is read without an error and is refused later by the validation.
    for (const QVariant& price : {QVariant(), QVariant(QStringLiteral("abc"))}) {
        auto fresh = xl::Workbook::Add();
        test::FillCatalogueSheet(fresh->worksheet(1), {With(GoodRow("P1"), {{'K', price}})});
        EXPECT_EQ(test::errorNumberOf([&] { ReadCatalogueRow(fresh->worksheet(1), 1); }), 13);
    }
}

// Kept rows come back as they were read: every text with its null or empty state, the numbers, and a
// row that could not be read raises when it is taken, not when it is kept.
TEST_F(CatalogueWorkbookTest, KeptRowsComeBackAsReadAndAFailureWaitsForItsRow)
{
    test::FillCatalogueSheet(sheet, {With(GoodRow("P1"), {{'A', QStringLiteral("O'Ring | seal")},
                                                          {'B', QVariant()},
                                                          {'C', QVariant()},
                                                          {'F', QStringLiteral("   ")},
                                                          {'M', QVariant()},
                                                          {'O', QStringLiteral("abc")}}),
                                     With(GoodRow("P2"), {{'K', QStringLiteral("abc")}}),
                                     With(GoodRow("P3"), {{'Q', QVariant()}, {'L', QString(300, QLatin1Char('x'))}}),
                                     // Rows that fill more than one block of kept text.
                                     With(GoodRow("P4"), {{'Q', QString(400000, QLatin1Char('4'))}}),
                                     With(GoodRow("P5"), {{'Q', QString(700000, QLatin1Char('5'))}}),
                                     With(GoodRow("P6"), {{'Q', QString(1200000, QLatin1Char('6'))}}),
                                     GoodRow("P7")});
    CatalogueRows rows;
    for (qint32 line = 1; line <= 7; ++line)
        ASSERT_NO_THROW(rows.add(sheet, line));
    // Qt compares a null string and an empty one as equal, so null is given a visible mark before
    // the lists are compared. A text field added to CatalogueRow has to be added here as well, or
    // its loss would go unnoticed.
    const auto texts = [](const CatalogueRow& row) {
        QStringList all;
        for (const QString* text : {&row.description, &row.manufacturer, &row.manufacturerPartNo, &row.unit,
                                    &row.dimension, &row.hazardous, &row.shelfLife, &row.supplierPartNo,
                                    &row.currency, &row.companyName, &row.userDef1, &row.material})
            all << (text->isNull() ? QStringLiteral("<null>") : *text);
        return all;
    };
    // Reads the same line again straight from the sheet and takes that as the expected row, so the
    // sheet must not change between keeping and taking.
    const auto expectAsRead = [&](const CatalogueRow& kept, qint32 line) {
        const CatalogueRow read = ReadCatalogueRow(sheet, line);
        EXPECT_EQ(texts(kept), texts(read)) << line;
        EXPECT_EQ(kept.line, read.line);
        EXPECT_EQ(kept.price, read.price);
        EXPECT_EQ(kept.deliveryWeeks, read.deliveryWeeks);
    };
    expectAsRead(rows.takeFirst(), 1);
    EXPECT_EQ(test::errorNumberOf([&] { rows.takeFirst(); }), 13);
    for (qint32 line = 3; line <= 7; ++line)
        expectAsRead(rows.takeFirst(), line);
    EXPECT_TRUE(rows.empty());
}

TEST_F(CatalogueWorkbookTest, RowValidationWritesItsLinesAndTakesTheStoredCodes)
{
    const CatalogueCodes codes{{"EA", "SET", "M2"}, {"EUR", "USD"}};
    // 41 characters, one over the limit.
    const QString tooLong = QString(40, QLatin1Char('X')) + QLatin1Char('Y');
    // 40 characters, which would fit by themselves. The quote at the end counts as two, which
    // makes 41.
    const QString quoted = QString(39, QLatin1Char('X')) + QLatin1Char('\'');
    // The unit and currency of a case are compared only if it expects no lines, so the refused
    // cases leave them out. An empty unit is accepted and stays empty, while an empty currency is
    // refused. Missing fields share one line, whereas each text that is too long has its own, and
    // those come before the line of missing fields.
    const struct {
        std::map<char, QVariant> changes;
        QStringList lines;
        const char* unit = "";
        const char* currency = "";
    } cases[] = {
        {{}, {}, "EA", "EUR"},
        {{{'E', QStringLiteral(" ea")}, {'J', QStringLiteral("usd ")}}, {}, "EA", "USD"},
        {{{'E', QVariant()}}, {}, "", "EUR"},
        {{{'O', QVariant()}}, {"Line  1  : is not inserted. Delivery time is required"}},
        {{{'O', QStringLiteral("abc")}}, {"Line  1  : is not inserted. Delivery time is required"}},
        {{{'A', QVariant()}, {'I', QVariant()}, {'L', QVariant()}},
         {"Line  1  : is not inserted. Spare part description Supplier partnumber Company name is required"}},
        {{{'I', tooLong}, {'J', QStringLiteral("XXX")}},
         {"Line  1  : is not inserted. Supplier partnumber too long (max 40): " + tooLong,
          "Line  1  : invalid currency, Spare part not inserted"}},
        // A quote counts twice.
        {{{'C', quoted}, {'Q', quoted}},
         {"Line  1  : is not inserted. Original manufact partnumber too long (max 40): " + quoted,
          "Line  1  : is not inserted. Spare Part Material field too long (max 40): " + quoted}},
        // Part of a code is no code; an empty currency is none.
        {{{'E', QStringLiteral("E")}, {'J', QVariant()}},
         {"Line  1  : invalid measure, Spare part not inserted",
          "Line  1  : invalid currency, Spare part not inserted"}},
        {{{'A', QVariant()}, {'I', tooLong}},
         {"Line  1  : is not inserted. Supplier partnumber too long (max 40): " + tooLong,
          "Line  1  : is not inserted. Spare part description is required"}},
    };
    for (const auto& c : cases) {
        auto fresh = xl::Workbook::Add();
        test::FillCatalogueSheet(fresh->worksheet(1), {With(GoodRow("P1"), c.changes)});
        // Not const, because validation replaces unit and currency by the stored spelling: " ea"
        // becomes EA and "usd " becomes USD.
        CatalogueRow row = ReadCatalogueRow(fresh->worksheet(1), 1);
        EXPECT_EQ(ValidateCatalogueRow(row, codes), c.lines) << c.lines.join('|').toStdString();
        if (c.lines.isEmpty()) {
            EXPECT_EQ(row.unit, QLatin1String(c.unit));
            EXPECT_EQ(row.currency, QLatin1String(c.currency));
        }
    }
}
