#include "platform/xl/Preview.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel::xl;

TEST(XlPreview, SavesUnderTheNameAndOpensTheFile)
{
    QTemporaryDir dir;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("form"));
    const QString name = QStringLiteral("SPIR_form_SR-12-3_20240203140509");
    const QString path = Preview(*book, dir.path(), name);
    EXPECT_EQ(path, QDir(dir.path()).filePath(name + QStringLiteral(".xlsx")));
    EXPECT_EQ(book->caption(), name);
    ASSERT_EQ(desktop.files().size(), 1);
    EXPECT_EQ(QFileInfo(desktop.files()[0]).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(Workbook::Open(path)->worksheet(1).value(1, 1), QVariant(QStringLiteral("form")));
}

TEST(XlPreview, FailedSaveIsReportedAndNothingOpened)
{
    QTemporaryDir dir;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    try {
        Preview(*book, dir.filePath(QStringLiteral("no/such/folder")), QStringLiteral("Report_1"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 1004);
    }
    EXPECT_TRUE(desktop.urls().isEmpty());
    desktop.failOpening();
    EXPECT_THROW(Preview(*book, dir.path(), QStringLiteral("Report_2")), Error);
}
