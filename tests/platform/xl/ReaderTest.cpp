#include "platform/xl/SheetRows.h"
#include "platform/xl/Workbook.h"
#include "platform/xl/XlsCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include "support/ZipParts.h"

#include <gtest/gtest.h>

using namespace quorvel::xl;

namespace {
QString fixture(const char* name)
{
    return QStringLiteral(QUORVEL_TEST_DATA "/xl/") + QString::fromLatin1(name);
}
} // namespace

TEST(XlReader, UserWorkbookWithGapsBlanksAndErrors)
{
    auto book = Workbook::Open(fixture("user.xlsx"));
    ASSERT_EQ(book->worksheetCount(), 2);
    Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("Catalogue"));
    EXPECT_EQ(s.value(1, 1), QVariant(QStringLiteral("Part No")));
    EXPECT_EQ(s.value(1, 2), QVariant(QStringLiteral("Description ")));
    EXPECT_EQ(s.value(1, 3), QVariant(QStringLiteral("Rich text")));
    // Empty rows and missing rows read as empty cells.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_FALSE(s.value(2, c).isValid());
        EXPECT_FALSE(s.value(3, c).isValid());
    }
    EXPECT_EQ(s.value(4, 1), QVariant(QStringLiteral("   ")));
    EXPECT_FALSE(s.value(4, 2).isValid()); // formatted, no value
    EXPECT_EQ(s.range(QStringLiteral("B4")).numberFormat(), QStringLiteral("@"));
    ASSERT_EQ(s.value(4, 3).metaType(), QMetaType::fromType<CellError>());
    EXPECT_EQ(s.value(4, 3).value<CellError>().code, 2042);
    EXPECT_EQ(s.value(5, 5).value<CellError>().text(), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(s.value(4, 4), QVariant(QStringLiteral("inline & text")));
    EXPECT_EQ(s.value(5, 1), QVariant(42.0));
    EXPECT_EQ(s.value(5, 2), QVariant(QStringLiteral("42x")));
    EXPECT_EQ(s.value(5, 3), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(s.value(5, 4), QVariant(true));
    EXPECT_EQ(s.value(7, 1), QVariant(QStringLiteral("last row")));
    EXPECT_EQ(s.lastRow(), 7);
    // Sheets written with a namespace prefix and without cell addresses.
    EXPECT_EQ(book->worksheet(QStringLiteral("notes")).value(1, 1), QVariant(QStringLiteral("second")));
}

TEST(XlReader, LegacyXlsGivesItsValues)
{
    auto book = Workbook::Open(fixture("legacy.xls"));
    ASSERT_EQ(book->worksheetCount(), 2);
    Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("Parts"));
    EXPECT_EQ(s.value(1, 1), QVariant(QStringLiteral("Code")));
    EXPECT_EQ(s.value(3, 2), QVariant(QStringLiteral("Ring, sealing")));
    EXPECT_EQ(s.value(3, 3), QVariant(12.5));
    EXPECT_EQ(s.value(4, 3), QVariant(42.0));
    EXPECT_FALSE(s.value(2, 1).isValid());
    EXPECT_EQ(book->worksheet(2).value(1, 1), QVariant(QStringLiteral("Tweede blad")));
}

TEST(XlReader, BadFilesGiveAClearError)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Part;Description\r\n1;Ring\r\n");
    f.close();
    const QString cases[] = {dir.filePath(QStringLiteral("missing.xlsx")), text, fixture("corrupt.xlsx"),
                             fixture("protected.xlsx"), dir.path()};
    for (const QString& path : cases) {
        try {
            Workbook::Open(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 1004) << path.toStdString();
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
        }
    }
}

namespace {
// Opens the bytes as a workbook file, whole and row by row, and returns the error's description (""
// when it opened); the two ways must end alike.
QString openError(const QByteArray& bytes, const QString& name = QStringLiteral("book.xlsx"))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("not written");
    f.close();
    const auto outcome = [&](const std::function<void()>& open) -> QString {
        try {
            open();
        } catch (const Error& e) {
            if (e.number() != 1004)
                return QStringLiteral("error %1").arg(e.number());
            return e.description().contains(QStringLiteral("is corrupt")) && e.description().contains(path)
                       ? QStringLiteral("corrupt")
                       : e.description();
        }
        return {};
    };
    const QString whole = outcome([&] { Workbook::Open(path); });
    const QString rows = outcome([&] { ReadSheetRows(path, [](const Worksheet&, int) {}); });
    return rows == whole ? whole : QStringLiteral("whole: %1; row by row: %2").arg(whole, rows);
}
} // namespace

// Each malformed package ends in the error for a corrupt file, never in a crash or a read past
// a buffer; the well-formed one beside them opens.
TEST(XlReader, MalformedPackagesAreRefusedAsCorrupt)
{
    using quorvel::test::SheetXml;
    using quorvel::test::WorkbookParts;
    using quorvel::test::ZipOf;
    using quorvel::test::ZipPart;
    const QByteArray goodRows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    ASSERT_EQ(openError(ZipOf(WorkbookParts(SheetXml(goodRows)))), QString());

    auto withPart = [](std::vector<ZipPart> parts, const std::string& name, const QByteArray& data) {
        for (ZipPart& p : parts)
            if (p.name == name)
                p.data = data;
        return parts;
    };
    const std::vector<ZipPart> good = WorkbookParts(SheetXml(goodRows));
    QByteArray text; // letters that do not compress much
    for (quint32 x = 1; text.size() < 65536;) {
        x = x * 1103515245u + 12345u;
        text.append(char('a' + (x >> 16) % 26));
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        // A cell end without a cell, and a row inside a cell: both once reached column 0.
        {"stray cell end", ZipOf(WorkbookParts(SheetXml(goodRows + "<row r=\"2\"></c></row>")))},
        {"row in a cell", ZipOf(WorkbookParts(SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v><row r=\"2\"/></c></row>")))},
        {"cell beyond the last column", ZipOf(WorkbookParts(SheetXml("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")))},
        // so many column letters that the column number would wrap round into the sheet (column 7215)
        {"column letters wrapping round", ZipOf(WorkbookParts(SheetXml("<row r=\"1\"><c r=\"AJIKCQOAA1\"><v>1</v></c></row>")))},
        // XML cut short in every part the reader parses: the parser stops at the buffer's end.
        {"sheet cut short", ZipOf(WorkbookParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v"))},
        {"workbook cut short", ZipOf(withPart(good, "xl/workbook.xml", "<workbook><sheets><sheet name=\"S"))},
        {"relations cut short", ZipOf(withPart(good, "xl/_rels/workbook.xml.rels", "<Relationships><Relat"))},
        {"shared texts cut short", ZipOf(WorkbookParts(SheetXml(goodRows), "<sst><si><t>abc</t></si><si><t"))},
        {"attribute value never closed",
         ZipOf(WorkbookParts("<worksheet xmlns=\"http://schemas.openxmlformatsre&amp;ks></worksheet>"))},
        {"shared text missing", ZipOf(WorkbookParts(SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")))},
        // An entry that declares more than it holds, or than its compressed bytes can give.
        {"declared 3.4 GB", ZipOf({good[0], good[1], {"xl/worksheets/sheet1.xml", SheetXml(goodRows), true,
                                                      3400000000LL}})},
        {"declared beyond the ratio", ZipOf({good[0], good[1], {"xl/worksheets/sheet1.xml", SheetXml(goodRows), true,
                                                                100000000LL}})},
        {"declared size above the text", ZipOf({good[0], good[1], {"xl/worksheets/sheet1.xml", text, true,
                                                                    text.size() + 1}})},
        {"declared size below the text", ZipOf({good[0], good[1], {"xl/worksheets/sheet1.xml", text, true,
                                                                    text.size() - 1}})},
        {"stored sizes differ", ZipOf({good[0], good[1], {"xl/worksheets/sheet1.xml", SheetXml(goodRows), false, 5}})},
        {"package cut short", ZipOf(good).left(ZipOf(good).size() - 30)},
        {"central directory beyond the file", [&] {
             QByteArray b = ZipOf(good);
             b[b.size() - 6] = char(0xF0); // the directory's offset
             return b;
         }()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openError(c.bytes), QStringLiteral("corrupt")) << c.what;
    // A package without a worksheet is sound, and refused as such.
    const QString noSheet = openError(ZipOf(withPart(good, "xl/workbook.xml", "<workbook><sheets/></workbook>")));
    EXPECT_TRUE(noSheet.startsWith(QStringLiteral("The workbook ")) &&
                noSheet.endsWith(QStringLiteral(" holds no worksheet.")))
        << noSheet.toStdString();
}

// The column span a row declares is the file's word, not a reason to set memory aside: thousands of
// one-cell rows that each claim every column of the sheet read in the memory of their cells.
TEST(XlReader, DeclaredRowSpansSetNoMemoryAside)
{
    QByteArray rows;
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\" spans=\"1:16384\"><c r=\"A" + QByteArray::number(r) +
                "\"><v>1</v></c></row>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spans.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(quorvel::test::ZipOf(quorvel::test::WorkbookParts(quorvel::test::SheetXml(rows))));
    f.close();
    // The process's address space in pages (reserved memory counts there even before it is touched).
    const auto mappedPages = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        return statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0LL;
    };
    const long long before = mappedPages();
    const auto book = Workbook::Open(path);
    const long long grown = (mappedPages() - before) * 4096;
    EXPECT_EQ(book->worksheet(1).value(3000, 1), QVariant(1.0));
    EXPECT_LT(grown, 256LL << 20) << "bytes mapped while reading";
}

// Legacy files whose texts or directory names declare more characters than their records hold
// (found by fuzzing: the legacy reader converted them reading past its buffers) are refused; a file
// written by a real peer, whose shared texts run on over continuation records and mix one- and
// two-byte characters, reads whole.
TEST(XlReader, LegacyTextAndNameLengthsAreCheckedBeforeReading)
{
    for (const char* name :
         {"fuzz/text-conversion-1.xls", "fuzz/text-conversion-2.xls", "fuzz/directory-name-length.xls"}) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // Refused before the legacy reader sees it (which may or may not notice the fault itself).
        EXPECT_FALSE(LegacyWorkbookIsSound(bytes)) << name;
        EXPECT_EQ(openError(bytes, QStringLiteral("book.xls")), QStringLiteral("corrupt")) << name;
    }
    auto book = Workbook::Open(fixture("calc_long_texts.xls"));
    ASSERT_EQ(book->worksheetCount(), 2);
    Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("Onderdelen"));
    EXPECT_EQ(book->worksheet(2).name(), QStringLiteral("Blad \u00df"));
    EXPECT_EQ(s.lastRow(), 400);
    for (const int r : {1, 15, 399, 400}) {
        const QString unit = r % 3 == 0 ? QStringLiteral("Dichtring, \u00d6lstand \u2014 ") : QStringLiteral("sealing ring ");
        const QString text = QStringLiteral("Part %1 ").arg(r) + unit.repeated(4) +
                             (r % 5 == 0 ? QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 \u6771\u4eac") : QString());
        EXPECT_EQ(s.value(r, 1).toString(), text) << r;
        EXPECT_EQ(s.value(r, 2), QVariant(r * 1.25)) << r;
        EXPECT_EQ(s.value(r, 3), QVariant(QDate(2023, 3, 16).addDays(r - 1))) << r;
    }
}

// A sheet's dimensions record has the legacy reader set memory aside for every cell it declares. A
// second one in a sheet has it start the sheet again, dropping (and leaking) the cells read before;
// a short one is read on past its end; and sheets that together declare more cells than a whole
// sheet holds take a quarter of a gigabyte each, whatever the file's size. Such files are refused
// before the reader sees them.
TEST(XlReader, LegacySheetDimensionsAreCheckedBeforeReading)
{
    for (const char* name :
         {"fuzz/dimension-twice.xls", "fuzz/dimension-again-short.xls", "fuzz/dimensions-of-two-full-sheets.xls"}) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(LegacyWorkbookIsSound(bytes)) << name;
        EXPECT_EQ(openError(bytes, QStringLiteral("book.xls")), QStringLiteral("corrupt")) << name;
    }
}

// The rows of the first sheet are handed out one at a time, each alone on its sheet; what the
// handler throws passes unchanged, and a fault further on in the file still ends in the error for a
// corrupt file after the rows before it went out.
TEST(XlReader, SheetRowsComeOneAtATime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    {
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        // Enough rows for the sheet to inflate in several pieces.
        for (int r = 1; r <= 6000; r += r % 7 == 0 ? 2 : 1) {
            s.setCellValue(r, 1, QStringLiteral("Row %1").arg(r));
            s.setCellValue(r, 3, double(r));
        }
        book->addWorksheet().setCellValue(1, 1, QStringLiteral("second sheet"));
        book->saveAs(path);
    }
    const auto whole = Workbook::Open(path);
    std::vector<int> rows;
    ReadSheetRows(path, [&](const Worksheet& s, int row) {
        if (!rows.empty() && s.cell(rows.back(), 1))
            ADD_FAILURE() << "row " << rows.back() << " is still held at row " << row;
        rows.push_back(row);
        EXPECT_EQ(s.value(row, 1), whole->worksheet(1).value(row, 1)) << row;
        EXPECT_EQ(s.value(row, 3), whole->worksheet(1).value(row, 3)) << row;
    });
    std::vector<int> expected;
    whole->worksheet(1).forEachCell([&](int r, int c, const Cell&) {
        if (c == 1)
            expected.push_back(r);
    });
    EXPECT_EQ(rows, expected);

    EXPECT_THROW(
        {
            try {
                ReadSheetRows(path, [](const Worksheet&, int row) {
                    if (row == 3)
                        throw std::runtime_error("the handler's own");
                });
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "the handler's own");
                throw;
            }
        },
        std::runtime_error);

    const QString cut = dir.filePath(QStringLiteral("cut.xlsx"));
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(quorvel::test::ZipOf(quorvel::test::WorkbookParts(
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v")));
    f.close();
    rows.clear();
    try {
        ReadSheetRows(cut, [&](const Worksheet&, int row) { rows.push_back(row); });
        ADD_FAILURE() << "a file cut short was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("is corrupt"))) << e.description().toStdString();
    }
    EXPECT_EQ(rows, std::vector<int>{1});
}

// A row that holds a cell of another row (a writer's fault the whole reading puts where its address
// says): the rows go out again from row 1 as the whole sheet holds them.
TEST(XlReader, SheetRowsWithACellOutsideItsRowGoOutAsTheWholeSheetHoldsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stray.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(quorvel::test::ZipOf(quorvel::test::WorkbookParts(quorvel::test::SheetXml(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"C3\"><v>9</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"))));
    f.close();
    const auto whole = Workbook::Open(path);
    std::vector<int> rows;
    ReadSheetRows(path, [&](const Worksheet& s, int row) {
        rows.push_back(row);
        for (int column : {1, 3})
            if (rows.size() > 1) {
                EXPECT_EQ(s.value(row, column), whole->worksheet(1).value(row, column)) << row;
            }
    });
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(whole->worksheet(1).value(3, 3), QVariant(9.0));
}
