/*
 * Workbooks are built in memory, saved into a temporary folder and opened again, and the reopened
 * model is compared with the first or with fixed values. Where a writer and a reader with the same
 * mistake would agree with each other, the tests also look at the saved package itself: picture
 * anchors in the drawing part, number formats in the styles part. One builder fills a workbook
 * with the model's features and one comparison walks two sheets; both serve the round trip under
 * the normal locale and under a decimal comma. The remaining tests cover what a save does around
 * the file: templates, links, failures, file rights and formulas with their results.
 */
#include "platform/xl/Workbook.h"
#include "platform/xl/ZipPackage.h"
#include "support/WorkbookNumbers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quorvel::xl;

namespace {

// Encodes a plain red image of w by h pixels as PNG in memory. The buffer writes straight into
// data, so data is declared first and outlives it.
QByteArray pngOf(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so the fill also makes the bytes the
    // same from run to run.
    img.fill(Qt::red);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return data;
}

// Compares what two sheets show: values, styles, sizes, merges, pictures, page set-up.
void expectSameSheet(Worksheet& a, Worksheet& b)
{
    EXPECT_EQ(a.name(), b.name());
    // The larger extent of the two sheets counts, so a cell that only one of them has is still
    // compared, against an empty one.
    const int rows = std::max(a.lastRow(), b.lastRow());
    const int cols = std::max(a.lastColumn(), b.lastColumn());
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const std::string at = AddressOf(Area{r, c, r, c}).toStdString();
            EXPECT_EQ(a.value(r, c), b.value(r, c)) << at;
            EXPECT_TRUE(a.styleOf(r, c) == b.styleOf(r, c)) << at;
        }
    // Goes two columns past the last used one, as the row loop below does with rows, so that a
    // width or hidden state written too far to the right shows up.
    for (int c = 1; c <= cols + 2; ++c) {
        EXPECT_DOUBLE_EQ(a.columnWidth(c), b.columnWidth(c)) << c;
        EXPECT_EQ(a.columnHidden(c), b.columnHidden(c)) << c;
    }
    for (int r = 1; r <= rows + 2; ++r) {
        EXPECT_DOUBLE_EQ(a.rowHeight(r), b.rowHeight(r)) << r;
        EXPECT_EQ(a.rowHidden(r), b.rowHidden(r)) << r;
    }
    EXPECT_EQ(a.mergedAreas(), b.mergedAreas());
    // Stops here on a difference, because the loop indexes both lists by the first one's size. The
    // assertion leaves only this function; the caller goes on.
    ASSERT_EQ(a.pictures().size(), b.pictures().size());
    for (size_t i = 0; i < a.pictures().size(); ++i) {
        const Picture& p = a.pictures()[i];
        const Picture& q = b.pictures()[i];
        EXPECT_EQ(p.data, q.data);
        EXPECT_EQ(p.row, q.row);
        EXPECT_EQ(p.col, q.col);
        // The anchor cell and the image bytes must match exactly, while offsets and sizes may move
        // by up to 0.75 point on their way through the file.
        EXPECT_NEAR(p.colOffset, q.colOffset, 0.75);
        EXPECT_NEAR(p.rowOffset, q.rowOffset, 0.75);
        EXPECT_NEAR(p.width, q.width, 0.75);
        EXPECT_NEAR(p.height, q.height, 0.75);
    }
    EXPECT_TRUE(a.pageSetup() == b.pageSetup());
    EXPECT_EQ(a.manualHPageBreaks(), b.manualHPageBreaks());
    EXPECT_EQ(a.manualVPageBreaks(), b.manualVPageBreaks());
    EXPECT_EQ(a.protectContents(), b.protectContents());
    EXPECT_EQ(a.protectDrawingObjects(), b.protectDrawingObjects());
    EXPECT_EQ(a.protectScenarios(), b.protectScenarios());
    EXPECT_EQ(a.passwordHash(), b.passwordHash());
}

// A workbook with every feature of the model.
std::unique_ptr<Workbook> everyFeature()
{
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    s.setName(QStringLiteral("Form"));
    s.range(QStringLiteral("A1")).setValue(QStringLiteral("SPARE LIST"));
    s.range(QStringLiteral("B2")).setValue(12.5);
    s.range(QStringLiteral("C2")).setValue(true);
    s.range(QStringLiteral("D2")).setValue(QDate(2024, 1, 31));
    s.range(QStringLiteral("E2")).setValue(QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2)));
    s.range(QStringLiteral("F2")).setValue(QStringLiteral("  blanks & <markup> \"quoted\" é€"));
    s.range(QStringLiteral("G2")).setValue(QStringLiteral("line one\nline two"));
    // The format goes on two whole columns and the value into one cell of them, so a style set by
    // column and a digit string with leading zeros both make the trip.
    s.columns(QStringLiteral("W:X")).setNumberFormat(QStringLiteral("@"));
    s.range(QStringLiteral("W3")).setValue(QStringLiteral("00123"));
    s.range(QStringLiteral("H2")).setNumberFormat(QStringLiteral("#,##0.00"));
    s.range(QStringLiteral("H2")).setValue(1234.5);
    s.range(QStringLiteral("I2")).setValue(QStringLiteral("12%"));

    Range head = s.range(QStringLiteral("A4:D4"));
    head.font().setName(QStringLiteral("Arial"));
    head.font().setSize(8);
    head.font().setBold(true);
    head.font().setItalic(true);
    head.font().setUnderline(xlUnderlineStyleSingle);
    head.font().setColorIndex(3);
    head.interior().setColor(RGB(200, 200, 200));
    head.borderAround(xlContinuous, xlThick, 1);
    s.range(QStringLiteral("B5")).interior().setColorIndex(6);
    s.range(QStringLiteral("B6")).interior().setPattern(xlGray50);
    // Inside a range of three rows this means the lines between rows 5 and 6 and between rows 6
    // and 7, not the outer edges.
    s.range(QStringLiteral("C5:C7")).borders(xlInsideHorizontal).setLineStyle(xlDash);
    // The left edge gets only a weight and the right edge only a colour. Whatever the model fills
    // in for the rest has to come back the same.
    s.range(QStringLiteral("C5:C7")).borders(xlEdgeLeft).setWeight(xlMedium);
    s.range(QStringLiteral("C5:C7")).borders(xlEdgeRight).setColorIndex(5);
    s.range(QStringLiteral("D5")).setHorizontalAlignment(xlRight);
    s.range(QStringLiteral("D6")).setHorizontalAlignment(xlLeft);
    s.range(QStringLiteral("D7")).setHorizontalAlignment(xlCenter);
    s.range(QStringLiteral("D7")).setVerticalAlignment(xlTop);
    // Three kinds of orientation: a positive angle, a negative one, and a named constant in place
    // of an angle.
    s.range(QStringLiteral("E5")).setOrientation(90);
    s.range(QStringLiteral("E6")).setOrientation(-45);
    s.range(QStringLiteral("E7")).setOrientation(xlVertical);
    s.range(QStringLiteral("F5")).setLocked(false);
    s.range(QStringLiteral("B44:K46")).setVerticalAlignment(xlCenter);
    s.range(QStringLiteral("B44:K46")).setWrapText(true);
    // Merges 3 rows by 10 columns after they were styled. The text then goes into B44, the
    // top-left cell, which holds the content of a merged area.
    s.range(QStringLiteral("B44:K46")).setMergeCells(true);
    s.range(QStringLiteral("B44")).setValue(QStringLiteral("Long remarks that wrap"));
    // These cells have borders and no values, so they come back only if styled empty cells are
    // written too.
    s.range(QStringLiteral("AG1:AI4")).borderAround(xlContinuous, xlThin, 1);

    s.setColumnWidth(1, 2.71);
    s.setColumnWidth(2, 0.5);
    s.setColumnWidth(3, 30);
    s.columns(QStringLiteral("Y")).setHidden(true);
    s.setRowHeight(1, 18);
    s.setRowHeight(2, 11.5);
    s.rows(3).setHidden(true);
    // Formats row 8 as a whole, the counterpart of the column format on W:X.
    s.range(QStringLiteral("8:8")).font().setBold(true);

    const QByteArray png = pngOf(40, 20);
    Picture& p = s.addPicture(png, 1, 34, 30, 15);
    // The offsets are set before the next addPicture call, so nothing here relies on the reference
    // staying valid after another picture is added.
    p.colOffset = 6;
    p.rowOffset = 3;
    s.addPicture(png, 10, 2, 12, 6);

    PageSetup& ps = s.pageSetup();
    ps.orientation = xlLandscape;
    ps.paperSize = xlPaperA3;
    // Margins are held in points, 72 to the inch: half an inch is 36 here and a quarter of an inch
    // is 18.
    ps.leftMargin = 0.5 * 72;
    ps.rightMargin = 0.25 * 72;
    ps.topMargin = 0.4 * 72;
    ps.bottomMargin = 0.6 * 72;
    ps.headerMargin = 0.2 * 72;
    ps.footerMargin = 0.1 * 72;
    ps.centerHeader = QStringLiteral("Title");
    // &P and &N are the spreadsheet's codes for page number and page count. The ampersands must
    // survive the XML escaping.
    ps.rightFooter = QStringLiteral("Page &P of &N");
    ps.zoom = 85;
    ps.printArea = QStringLiteral("$A$1:$AR$49");
    ps.printTitleRows = QStringLiteral("$1:$2");
    ps.centerHorizontally = true;
    ps.centerVertically = true;
    // Row 50 comes directly after the print area's last row, 49, and row 99 is another 49 rows on.
    // Column 36 is AJ, the first one after the bordered AG:AI.
    s.addHPageBreak(50);
    s.addHPageBreak(99);
    s.addVPageBreak(36);
    // Reading back cannot give the password itself; the comparison uses its hash and the three
    // protection states.
    s.protect(QStringLiteral("pw"), true, true, true);

    Worksheet& second = book->addWorksheet(QStringLiteral("Fit"));
    second.range(QStringLiteral("A1")).setValue(QStringLiteral("x"));
    // Scaling by page counts is the alternative to the first sheet's 85 percent, hence a sheet of
    // its own. The zeros for zoom and height must come back as zeros, not as defaults.
    second.pageSetup().zoom = 0;
    second.pageSetup().fitToPagesWide = 1;
    second.pageSetup().fitToPagesTall = 0;
    return book;
}

// Holds the whole round trip so that it can run under different C locales. The caller sets the
// locale first, because building, saving and reading all happen in here.
void expectEveryFeatureBack()
{
    QTemporaryDir dir;
    auto book = everyFeature();
    // The name is given without an extension and saveAs returns the path it really used, with
    // .xlsx added. The later steps must use that returned path.
    const QString path = book->saveAs(dir.filePath(QStringLiteral("round")));
    EXPECT_TRUE(path.endsWith(QLatin1String("round.xlsx")));
    EXPECT_TRUE(book->saved());
    // Looks at the file directly: a writer and a reader that both used a comma would still agree
    // in the comparison below.
    quorvel::test::ExpectNumbersWithPoint(path);
    auto back = Workbook::Open(path);
    ASSERT_EQ(back->worksheetCount(), 2);
    expectSameSheet(book->worksheet(1), back->worksheet(1));
    expectSameSheet(book->worksheet(2), back->worksheet(2));
    // Reading the file again keeps the numbering of new pictures going.
    EXPECT_EQ(back->worksheet(1).nextShapeNumber(), 3);
}

} // namespace

TEST(XlRoundTrip, EveryModelFeatureComesBack)
{
    expectEveryFeatureBack();
}

// The C library's numbers in a locale with a decimal comma, as a program started in that locale has
// them: margins, widths, heights, sizes and cell values keep their point in the file and are read
// back as written.
TEST(XlRoundTrip, EveryModelFeatureComesBackUnderADecimalCommaLocale)
{
    // This has to be a named object. A temporary would end with its own statement, before the
    // workbook is built.
    quorvel::test::ScopedCNumericLocale comma(quorvel::test::kCommaLocale);
    // A machine without this locale skips the test, since a run under another locale would pass
    // without having tried the comma.
    if (!comma.ok())
        GTEST_SKIP() << quorvel::test::kCommaLocaleMissing;
    expectEveryFeatureBack();
}

namespace {

// The corners a saved drawing anchors its pictures to, in points from the sheet's top-left corner
// by the heights and widths of the given sheet: (left, top, right, bottom) for each picture.
std::vector<std::array<double, 4>> drawingCorners(const QString& path, const Worksheet& sheet)
{
    QFile file(path);
    // A fatal assertion cannot be used in a function that returns a value, so a file that does not
    // open is only recorded as a failure.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    ZipPackage package(file.readAll());
    QXmlStreamReader xml(QByteArray::fromStdString(package.read("xl/drawings/drawing1.xml")));
    std::vector<std::array<double, 4>> corners;
    // Filled field by field and used again for the next corner; each corner overwrites all four
    // numbers.
    std::array<long long, 4> cell{}; // col, colOff, row, rowOff of the corner being read
    bool from = true;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == QLatin1String("from") || name == QLatin1String("to")) {
                from = name == QLatin1String("from");
                // A "from" element begins a new picture with its four values at zero. The "to"
                // element that follows fills the second half of the same entry.
                if (from)
                    corners.emplace_back();
            } else if (name == QLatin1String("col") || name == QLatin1String("colOff") ||
                       name == QLatin1String("row") || name == QLatin1String("rowOff")) {
                const int i = name == QLatin1String("col") ? 0 : name == QLatin1String("colOff") ? 1
                              : name == QLatin1String("row")                                    ? 2
                                                                                                : 3;
                // Also reads past the element's end tag, so the loop carries on with the next
                // sibling.
                cell[size_t(i)] = xml.readElementText().toLongLong();
                // The drawing format writes col, colOff, row and rowOff in this order, so at
                // rowOff all four numbers of the corner are known.
                if (i == 3) {
                    auto& c = corners.back();
                    // The file counts columns and rows from 0 and the sheet from 1, hence the + 1.
                    // Offsets are in EMU, 12700 to the point: row 2 with an offset of 63500 lies 5
                    // points below the top of the sheet's row 3. Dividing by a double keeps the
                    // fractions.
                    c[from ? 0 : 2] = sheet.columnLeft(int(cell[0]) + 1) + cell[1] / 12700.0;
                    c[from ? 1 : 3] = sheet.rowTop(int(cell[2]) + 1) + cell[3] / 12700.0;
                }
            }
        }
    }
    // The entries keep the drawing's order, which lets the caller match them to its pictures by
    // index.
    return corners;
}

} // namespace

// A picture lies in the saved file where it was placed, whatever the heights of the rows above and
// under it: rows taller and lower than the standard one, a hidden row, and offsets inside a row that
// pass the standard row's height.
TEST(XlRoundTrip, PicturesAreAnchoredWhereTheyWerePlaced)
{
    QTemporaryDir dir;
    auto book = Workbook::Add();
    Worksheet& s = book->worksheet(1);
    // With these heights row 2 starts at 30 points, row 3 at 39.75 and row 4 at 80.25.
    s.setRowHeight(1, 30);
    s.setRowHeight(2, 9.75);
    s.setRowHeight(3, 40.5);
    s.rows(5).setHidden(true);
    s.setRowHeight(7, 60);
    s.setColumnWidth(2, 30);
    s.setColumnWidth(3, 2);
    for (int r = 1; r <= 40; ++r)
        s.cells(r, 1).setValue(r + 0.5);
    struct Case {
        double left, top, width, height;
    };
    // The tops are chosen against those rows: 29.9 is just before the end of row 1, 31 is one
    // point into row 2, and 70.5 is 30.75 points into row 3. The picture from 31 to 91 starts in
    // row 2 and ends beyond row 3.
    const Case cases[] = {
        {0, 0, 20, 10},    {5, 15.5, 50, 20},  {40, 25, 10, 4},  {100, 29.9, 30, 30}, {170, 31, 12, 60},
        {30, 45, 25, 25},  {60, 70.5, 20, 20}, {10, 95, 20, 8},  {250, 120, 40, 90},  {45, 200, 300, 100},
        {233, 5, 5, 5},    {80, 111, 16, 16},
    };
    const QByteArray png = pngOf(40, 20);
    for (const Case& c : cases) {
        // Each picture starts at the first cell and is then moved by sheet coordinates, so the
        // model and not the test works out its cell and offsets.
        Picture& p = s.addPicture(png, 1, 1, c.width, c.height);
        s.setPictureLeft(p, c.left);
        s.setPictureTop(p, c.top);
    }
    const QString path = book->saveAs(dir.filePath(QStringLiteral("anchors")));
    auto back = Workbook::Open(path);
    Worksheet& b = back->worksheet(1);
    ASSERT_EQ(b.pictures().size(), std::size(cases));
    // Measured with the reopened sheet, so heights or widths lost in the file would move the
    // corners too. The fifth picture, at (170, 31) and 12 by 60, must end near (182, 91).
    const auto corners = drawingCorners(path, b);
    ASSERT_EQ(corners.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Picture& p = b.pictures()[i];
        EXPECT_NEAR(b.pictureLeft(p), c.left, 1) << i;
        EXPECT_NEAR(b.pictureTop(p), c.top, 1) << i;
        EXPECT_NEAR(p.width, c.width, 1) << i;
        EXPECT_NEAR(p.height, c.height, 1) << i;
        // The far corner, which spreadsheet programs draw the picture to.
        EXPECT_NEAR(corners[i][2], c.left + c.width, 1) << i;
        EXPECT_NEAR(corners[i][3], c.top + c.height, 1) << i;
    }
}

// Opening by way of a template takes over contents and sizes but neither the path nor the saved
// state.
TEST(XlRoundTrip, WorkbookFromTemplateIsANewUnsavedCopy)
{
    QTemporaryDir dir;
    auto t = Workbook::Add();
    t->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("label"));
    t->worksheet(1).setColumnWidth(1, 20);
    // An extension that is given stays as it is; .xlsx is not added behind it.
    const QString tpl = t->saveAs(dir.filePath(QStringLiteral("Form.xlt")));
    EXPECT_TRUE(tpl.endsWith(QLatin1String("Form.xlt")));
    auto book = Workbook::Add(tpl);
    EXPECT_TRUE(book->fullName().isEmpty());
    EXPECT_FALSE(book->saved());
    EXPECT_EQ(book->worksheet(1).value(1, 1), QVariant(QStringLiteral("label")));
    EXPECT_DOUBLE_EQ(book->worksheet(1).columnWidth(1), 20);
    // The new workbook has no path yet, so a plain save has nowhere to write and must throw.
    EXPECT_THROW(book->save(), Error);
}

// A short date (and date with time) is saved as the spreadsheet's built-in format, which shows in the
// reader's own date order (31.01.2024 on a German desktop), not as a format code of its own, which
// would show month first everywhere; it reads back as the same format.
TEST(XlRoundTrip, ShortDatesAreSavedAsTheBuiltInDateFormats)
{
    QTemporaryDir dir;
    auto book = Workbook::Add();
    Worksheet& sheet = book->worksheet(1);
    // No format is set for A1 and A2; the date and the date with time bring their own. A3 gets a
    // custom code for contrast.
    sheet.range(QStringLiteral("A1")).setValue(QDate(2024, 1, 31));
    sheet.range(QStringLiteral("A2")).setValue(QDateTime(QDate(2024, 1, 31), QTime(15, 45)));
    sheet.range(QStringLiteral("A3")).setValue(1.5);
    sheet.range(QStringLiteral("A3")).setNumberFormat(QStringLiteral("dd.mm.yyyy"));
    const QString path = book->saveAs(dir.filePath(QStringLiteral("dates")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray styles = QByteArray::fromStdString(ZipPackage(file.readAll()).read("xl/styles.xml"));
    // In the file format, number format 14 is the built-in short date and 22 the short date with
    // time. Built-in formats are referred to by number alone.
    EXPECT_TRUE(styles.contains(R"(numFmtId="14")"));
    EXPECT_TRUE(styles.contains(R"(numFmtId="22")"));
    // Covers both formats, because the code for date with time begins with the same text.
    EXPECT_FALSE(styles.contains("m/d/yyyy"));
    EXPECT_TRUE(styles.contains("dd.mm.yyyy"));
    auto back = Workbook::Open(path);
    EXPECT_EQ(back->worksheet(1).styleOf(1, 1).numberFormat, QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(back->worksheet(1).styleOf(2, 1).numberFormat, QStringLiteral("m/d/yyyy h:mm"));
    EXPECT_EQ(back->worksheet(1).styleOf(3, 1).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(back->worksheet(1).value(1, 1), QVariant(QDate(2024, 1, 31)));
}

// Another member puts a link at the save's work name to a file of the user's own: the save, of a new
// file or over an earlier one, is refused with a text that names the link, and neither the user's file
// nor the target changes.
TEST(XlRoundTrip, ALinkAtTheSavesWorkNameIsRefusedAndNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.txt"));
    const QString target = dir.filePath(QStringLiteral("spir.xlsx"));
    // The work name is the target's name with a dot in front and .part behind it, in the same
    // folder. The test depends on this exact form; with another one the link would not be in the
    // save's way.
    const QString link = dir.filePath(QStringLiteral(".spir.xlsx.part"));
    // A missing file gives a marker text instead of empty bytes, so "was not there before and is
    // not there now" can be compared like any content.
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(1);
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
        // The earlier file must be written before the link is placed, since this very call is
        // refused once the link exists.
        if (earlier)
            book->saveCopyAs(target);
        const QByteArray before = bytes(target);
        {
            // The inner block closes the file, so its text is on disk before the link and the save
            // come into play.
            QFile file(own);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("mine");
        }
        ASSERT_TRUE(QFile::link(own, link));
        try {
            book->saveCopyAs(target);
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            // This refusal has its own number, unlike the 1004 that a save into a missing folder
            // gives.
            EXPECT_EQ(e.number(), 75);
            EXPECT_EQ(e.description(),
                      QStringLiteral("'%1' is a symbolic link, which the program does not use in its place: another "
                                     "user may have put it there. Remove it or move it elsewhere, and try again.")
                          .arg(link));
        }
        // Had the save followed the link, the workbook's bytes would stand here in place of
        // "mine".
        EXPECT_EQ(bytes(own), QByteArray("mine"));
        EXPECT_EQ(bytes(target), before);
        // Removes the link, not the file it points to. That this succeeds also shows that the
        // refused save left the link in place, and the second round needs the name free.
        ASSERT_TRUE(QFile::remove(link));
    }
}

TEST(XlRoundTrip, FailedSaveLeavesNoFileAndReportsError1004)
{
    QTemporaryDir dir;
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(1);
    try {
        // The folders in this path do not exist, and the save must report that instead of creating
        // them.
        book->saveAs(dir.filePath(QStringLiteral("missing/folder/book.xlsx")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 1004);
    }
    // A read-only folder: nothing, not even a temporary file, is left behind.
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A user with full rights, such as root, can write here in spite of the permissions. The check
    // is then left out, as the save would succeed.
    if (!QFileInfo(ro).isWritable()) {
        EXPECT_THROW(book->saveAs(ro + QStringLiteral("/book.xlsx")), Error);
        // Hidden entries are listed as well, because a work file's name starts with a dot.
        EXPECT_TRUE(QDir(ro).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Gives the write right back, so that the temporary folder can be cleared with all it holds.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A failed save over an existing file keeps the old file whole.
    const QString existing = dir.filePath(QStringLiteral("keep.xlsx"));
    book->saveAs(existing);
    const QByteArray before = [&] {
        QFile f(existing);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    book->worksheet(1).setName(QStringLiteral("Renamed"));
    // Longer than a spreadsheet cell may be: of the 40000 characters, 32767 come back.
    book->worksheet(1).range(QStringLiteral("A2")).setValue(QString(40000, QLatin1Char('x')));
    book->saveAs(existing);
    auto back = Workbook::Open(existing);
    EXPECT_EQ(back->worksheet(1).value(2, 1).toString().size(), 32767);
    EXPECT_NE(before.size(), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(XlRoundTrip, SavedFileHasTheRightsOfAnyNewFileOrOfTheFileItReplaces)
{
    QTemporaryDir dir;
    auto book = Workbook::Add();
    // The umask belongs to the whole process, so it is put back right after the save. With 022 a
    // new file is readable by others and writable by its owner only.
    const mode_t previous = ::umask(022);
    const QString path = book->saveAs(dir.filePath(QStringLiteral("rights.xlsx")));
    ::umask(previous);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Replacing a file must keep that file's rights. Others lost the right to read it just above,
    // and the save must not give it back.
    book->saveAs(path);
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

// A formula travels with the result that was last known for it, so a reader can show a value
// without calculating.
TEST(XlRoundTrip, FormulasComeBackWithTheirCachedResults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formulas.xlsx"));
    {
        // The inner block ends the first workbook before the file is opened, so what is checked
        // below comes from the file.
        auto book = Workbook::Add();
        Worksheet& s = book->worksheet(1);
        s.range(QStringLiteral("A1:A2")).setValues({{2.5}, {4.0}});
        // The result is handed in along with the formula; 6.5 is the sum of the 2.5 and 4.0 above.
        s.range(QStringLiteral("A3")).setFormula(QStringLiteral("=SUM(A1:A2)"), 6.5);
        s.range(QStringLiteral("B1")).setFormula(QStringLiteral("=\"Rev \" & A1"), QStringLiteral("Rev 2.5"));
        // The file stores a date as a plain number, and the date format is what lets the result be
        // read back as a date.
        s.range(QStringLiteral("B2")).setNumberFormat(QStringLiteral("yyyy/mm/dd"));
        // Given without the equals sign; the table below expects it back with one.
        s.range(QStringLiteral("B2")).setFormula(QStringLiteral("DATE(2024,2,3)"), QDate(2024, 2, 3));
        // No result is given here, and the cell is expected to read back as an empty text.
        s.range(QStringLiteral("B3")).setFormula(QStringLiteral("=NOW()"));
        // A value written over a formula replaces it.
        s.range(QStringLiteral("C1")).setFormula(QStringLiteral("=1+1"), 2.0);
        s.range(QStringLiteral("C1")).setValue(QStringLiteral("plain"));
        EXPECT_EQ(s.range(QStringLiteral("A3")).value(), QVariant(6.5));
        book->saveAs(path);
    }
    auto book = Workbook::Open(path);
    Worksheet& s = book->worksheet(1);
    struct Case {
        const char* cell;
        QString formula;
        QVariant value;
    };
    // An empty formula marks a plain cell. C1 must have lost the formula it had before its text,
    // and A1 never had one.
    const Case cases[] = {
        {"A3", QStringLiteral("=SUM(A1:A2)"), 6.5},
        {"B1", QStringLiteral("=\"Rev \" & A1"), QStringLiteral("Rev 2.5")},
        {"B2", QStringLiteral("=DATE(2024,2,3)"), QDate(2024, 2, 3)},
        {"B3", QStringLiteral("=NOW()"), QString()},
        {"C1", QString(), QStringLiteral("plain")},
        {"A1", QString(), 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const Range cell = s.range(QString::fromLatin1(c.cell));
        EXPECT_EQ(cell.formula(), c.formula);
        EXPECT_EQ(cell.value(), c.value);
    }
}
