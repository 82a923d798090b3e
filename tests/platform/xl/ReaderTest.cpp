#include "platform/xl/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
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
