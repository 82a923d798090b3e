/*
 * Writes the form template with WriteFormTemplate, makes a workbook from it through Workbook::Add,
 * and reads the layout back from the first sheet. The second test covers the refusals, where the
 * call returns false and leaves a file already there as it was.
 */
#include "app/SupDrawTemplate.h"
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::xl;

TEST(FormTemplate, LaysOutThePageBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kFormTemplateName));
    QString error;
    ASSERT_TRUE(WriteFormTemplate(path, &error)) << error.toStdString();
    // A workbook made from the template has the block on its first sheet.
    auto book = Workbook::Add(path);
    Worksheet& s = book->worksheet(1);
    EXPECT_DOUBLE_EQ(s.rowHeight(1), 18);
    for (int r = 2; r <= 49; ++r)
        EXPECT_DOUBLE_EQ(s.rowHeight(r), 11.5) << r;
    for (int c = 1; c <= 44; ++c)
        EXPECT_GT(s.columnWidth(c), 0) << c;
    // F45 lies inside the merged block, so asking it for its mergeArea gives the whole of B44:K46.
    EXPECT_EQ(s.range(QStringLiteral("F45")).mergeArea().address(), QStringLiteral("B44:K46"));
    EXPECT_TRUE(s.range(QStringLiteral("B44")).wrapText());
    EXPECT_EQ(s.range(QStringLiteral("B44")).verticalAlignment(), xlCenter);
    EXPECT_TRUE(IsDateFormat(s.range(QStringLiteral("AI49")).numberFormat()));
    // Row 30000 is far below the 49 rows of the block, so the text format has to reach beyond it.
    EXPECT_EQ(s.range(QStringLiteral("W30000")).numberFormat(), QStringLiteral("@"));
    EXPECT_EQ(s.range(QStringLiteral("AG1")).borders(xlEdgeTop).lineStyle(), xlContinuous);
    EXPECT_EQ(s.range(QStringLiteral("AI4")).borders(xlEdgeRight).colorIndex(), 1);
    EXPECT_EQ(s.range(QStringLiteral("J13")).font().name(), QStringLiteral("Arial"));
    EXPECT_TRUE(s.range(QStringLiteral("J13")).font().bold());
    EXPECT_EQ(s.pageSetup().orientation, xlLandscape);
    // The columns A to AI of a page fit across the printed page at the template's zoom, and
    // its 49 rows down it.
    s.range(QStringLiteral("AR49")).setValue(1);
    const std::vector<int> v = s.vPageBreaks();
    // AI is column 35 (26 + 9), so a first break at 36 or later keeps A to AI together. Having no
    // break at all is just as good.
    EXPECT_TRUE(v.empty() || v[0] >= 36);
    const std::vector<int> h = s.hPageBreaks();
    EXPECT_TRUE(h.empty() || h[0] >= 50);
}

TEST(FormTemplate, NeverReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SupDraw.xlt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    QString error;
    EXPECT_FALSE(WriteFormTemplate(path, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));
    // Here nothing is in the way; the folder itself does not exist, and the call has to report
    // that instead of creating it.
    EXPECT_FALSE(WriteFormTemplate(dir.filePath(QStringLiteral("missing/SupDraw.xlt")), &error));
}
