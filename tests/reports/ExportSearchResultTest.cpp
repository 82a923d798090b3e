/*
 * Checks the workbooks that ExportSearchResult makes from the search result tables. A test fills a
 * Temp_Report table, exports it by its mode, and opens the file that the recorder caught in place
 * of the desktop. The recorder keeps the files of earlier exports, so shown counts along and has
 * to be called once after each export that should give a sheet. Headings, values, hidden columns
 * and the file name are then compared, with the clock fixed because the name carries the time.
 */
#include "reports/Reports.h"
#include "reports/SearchFixture.h"

#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/ScopedClock.h"
#include "support/ScopedLocale.h"

#include <QFileInfo>
#include <optional>

namespace quorvel::test {
namespace {

class ExportSearchResultTest : public SearchFixture {
protected:
    // The one workbook the last export showed.
    std::unique_ptr<xl::Workbook> shown()
    {
        // Raises the expected count on each call: after the third export of a test, three files
        // must have been shown. With another number the newest file may belong to an earlier
        // export, so null is returned and the caller's ASSERT_TRUE ends the test.
        EXPECT_EQ(desktop.files().size(), ++m_shown);
        return desktop.files().size() != m_shown ? nullptr : xl::Workbook::Open(desktop.files().last());
    }
    static QStringList row(xl::Worksheet& sheet, int r, int columns)
    {
        // Cells are compared as text, so a quantity stored as the number 14 matches "14" and an
        // empty cell matches "". Columns count from 1.
        QStringList cells;
        for (int col = 1; col <= columns; ++col)
            cells << sheet.value(r, col).toString();
        return cells;
    }
    static QList<int> hiddenColumns(xl::Worksheet& sheet, int columns)
    {
        QList<int> hidden;
        for (int col = 1; col <= columns; ++col) {
            if (sheet.columnHidden(col))
                hidden << col;
        }
        return hidden;
    }

    int m_shown = 0;
    ScopedClock clock{QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9))};
    DocumentRecorder desktop;
};

TEST_F(ExportSearchResultTest, EachListHasItsHeadingsAndHiddenColumns)
{
    exec("INSERT INTO Temp_Report_6 VALUES ('1', 'Pump_skid', 'Nordic', 'R1', '3-2-2024', '1.00', 'PO-1', 'Plant')");
    exec("INSERT INTO Temp_Report_7 VALUES ('10', 'Nordic', 'P-100', 'TypeA', '2', 'SN_1', 'TAG-1', 'PO-1', 'Plant')");
    // The sheet does not keep the table's column order: 'ab12z' is the fifth value here but is
    // expected in column 6, after an empty article number.
    exec("INSERT INTO Temp_Report_8 VALUES ('P1', '500', 'P-100', 'Skid', 'ab12z', 'Nordic', 'AB-12-X', 'Seals', "
         "'Seal 50%', '12.5', 'PO-1', '1', '7', NULL, 14, NULL)");
    exec("INSERT INTO Temp_Report_9 VALUES ('EM-1', 'A1', 'Seal', 'O-1', 'Orig', 'Equip', 'PO-9', 'Plant', '3')");
    // Hidden columns are numbered from 1, like the sheet's. M and M2 expect the same row from
    // Temp_Report_9 and differ in the first heading and in the hidden columns.
    const struct {
        const char* mode;
        QStringList headings;
        QStringList first;
        QList<int> hidden;
    } cases[] = {
        {"S",
         {"SPIRID", "Description", "Eqpt. Suppl.", "Suppl. Ref", "Date submitted", "Revision", "Purch. Order No.",
          "Project Name"},
         {"1", "Pump_skid", "Nordic", "R1", "3-2-2024", "1.00", "PO-1", "Plant"},
         {1}},
        {"E",
         {"SPIREQUIPID", "Eqpt. Manufacturer", "Eqpt. Description", "Model/Type no.", "No. of Units", "Serial no.",
          "Tag no.", "Purch. Order No.", "Project Name"},
         {"10", "Nordic", "P-100", "TypeA", "2", "SN_1", "TAG-1", "PO-1", "Plant"},
         {1, 9}},
        {"A",
         {"PROJECTCODE", "SpareSPIREQUIPID", "Equipement", "SPIR", "Article number", "Eq. manuf. part no.",
          "Eq. manuf. name", "Org. manuf. no.", "Org. manuf. name", "Description", "Unit price", "Purch. Order",
          "SPAREPARTID", "SPIRID", "Project Name", "Quantity Installed"},
         {"P1", "500", "P-100", "Skid", "", "ab12z", "Nordic", "AB-12-X", "Seals", "Seal 50%", "12.5", "PO-1", "1", "7",
          "", "14"},
         {1, 2, 5, 13, 14, 15}},
        {"M",
         {"Eqpt Mfr part no", "Article number", "Description", "Original part no", "Original Manufacturer",
          "Equipment Manufacturer", "Eqpt Purch Order", "Project Name", "Min Stock"},
         {"EM-1", "A1", "Seal", "O-1", "Orig", "Equip", "PO-9", "Plant", "3"},
         {}},
        {"M2",
         {"Part number", "Article number", "Description", "Original part no", "Original Manufacturer",
          "Equipment Manufacturer", "Eqpt Purch Order", "Project Name", "Min Stock"},
         {"EM-1", "A1", "Seal", "O-1", "Orig", "Equip", "PO-9", "Plant", "3"},
         {7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ExportSearchResult(QString::fromLatin1(c.mode));
        auto book = shown();
        ASSERT_TRUE(book);
        xl::Worksheet& sheet = book->worksheet(1);
        const int columns = int(c.headings.size());
        EXPECT_EQ(sheet.lastColumn(), columns);
        // One heading row and the single row inserted for the list.
        EXPECT_EQ(sheet.lastRow(), 2);
        EXPECT_EQ(row(sheet, 1, columns), c.headings);
        EXPECT_EQ(row(sheet, 2, columns), c.first);
        EXPECT_EQ(hiddenColumns(sheet, columns), c.hidden);
        // The mode and the time follow each other without a separator: mode S gives
        // Search_Result_S20240203140509.
        EXPECT_EQ(QFileInfo(desktop.files().last()).completeBaseName(),
                  QStringLiteral("Search_Result_") + QLatin1String(c.mode) + QStringLiteral("20240203140509"));
        EXPECT_TRUE(sheet.styleOf(1, 1).font.bold);
        // "@" is the text format of a cell.
        EXPECT_EQ(sheet.styleOf(2, columns).numberFormat, QStringLiteral("@"));
    }
}

// The unit price is kept as text in the point form (an older version kept the user's form): the sheet
// gets the number, which every locale reads alike.
TEST_F(ExportSearchResultTest, TheUnitPriceIsANumberUnderEveryLocale)
{
    const struct {
        const char* stored;
        bool german;
    } cases[] = {{"1234.5", false}, {"1234.5", true}, {"1234,5", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.german ? " de_DE" : " C"));
        // Built anew for each case, so the user's locale is put back before the next one starts.
        // It has to be in force during the export, where the stored text is turned into a number.
        std::optional<ScopedLocale> locale;
        if (c.german)
            locale.emplace(QLocale(QLocale::German, QLocale::Germany));
        else
            locale.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        // Leaves one price in the table, so row 2 of the sheet belongs to the current case.
        exec("DELETE FROM Temp_Report_8");
        db->execute(QStringLiteral("INSERT INTO Temp_Report_8 VALUES ('P1', '500', 'P-100', 'Skid', 'ab12z', "
                                   "'Nordic', 'AB-12-X', 'Seals', 'Seal', ?, 'PO-1', '1', '7', NULL, 14, NULL)"),
                    {QString::fromLatin1(c.stored)});
        ExportSearchResult(QStringLiteral("A"));
        auto book = shown();
        ASSERT_TRUE(book);
        // Column 11 is the unit price of mode A. Both "1234.5" and "1234,5" must arrive as 1234.5
        // under the German locale, while an empty price leaves the cell empty instead of 0.
        const QVariant price = book->worksheet(1).value(2, 11);
        if (*c.stored)
            EXPECT_EQ(price, QVariant(1234.5));
        else
            EXPECT_EQ(price.toString(), QString());
    }
}

TEST_F(ExportSearchResultTest, AnEmptyListShowsItsHeadings)
{
    ExportSearchResult(QStringLiteral("S"));
    auto book = shown();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->worksheet(1).lastRow(), 1);
    EXPECT_EQ(book->worksheet(1).value(1, 2).toString(), QStringLiteral("Description"));

    // An empty mode exports nothing. The files are counted directly, since shown would expect one
    // more.
    ExportSearchResult(QString());
    EXPECT_EQ(desktop.files().size(), 1);
}

} // namespace
} // namespace quorvel::test
