#include "platform/xl/Preview.h"
#include "platform/xl/Workbook.h"
#include "platform/sys/WorkFolder.h"
#include "support/DocumentRecorder.h"
#include "support/TempFolder.h"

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
    // A name taken from the data never leads out of the folder.
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral("PO/12"), QStringLiteral("PO\\12")}) {
        EXPECT_THROW(Preview(*book, dir.path(), name), Error) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("../escaped.xlsx"))));
    EXPECT_TRUE(desktop.urls().isEmpty());
    desktop.failOpening();
    EXPECT_THROW(Preview(*book, dir.path(), QStringLiteral("Report_2")), Error);
}

TEST(XlPreview, UsesTheWorkFolderOnlyWhenItIsThere)
{
    quorvel::test::TempFolder temp;
    quorvel::test::DocumentRecorder desktop;
    auto book = Workbook::Add();
    EXPECT_THROW(Preview(*book, QStringLiteral("BoM_Parts_List_PO1_20240131154502")), Error);
    EXPECT_TRUE(desktop.urls().isEmpty());
    ASSERT_TRUE(quorvel::sys::makeWorkFolder());
    const QString path = Preview(*book, QStringLiteral("BoM_Parts_List_PO1_20240131154502"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(quorvel::sys::workFolder()).absoluteFilePath());
    EXPECT_EQ(desktop.files().size(), 1);
}
