#include "platform/sys/WorkFolder.h"
#include "platform/xl/PrintService.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quorvel::xl;

TEST(XlPrintOut, PrintsASavedCopyThroughThePrintService)
{
    quorvel::test::TempFolder temp;
    quorvel::test::PrintRecorder printer;
    auto book = Workbook::Add();
    Worksheet& sheet = book->worksheet(1);
    sheet.range(QStringLiteral("A1")).setValue(QStringLiteral("Order requisition"));
    book->setSaved(false);
    sheet.printOut(2, false);
    sheet.printOut();
    ASSERT_EQ(printer.jobs().size(), 2);
    EXPECT_EQ(printer.jobs()[0].copies, 2);
    EXPECT_FALSE(printer.jobs()[0].collate);
    EXPECT_EQ(printer.jobs()[1].copies, 1);
    EXPECT_TRUE(printer.jobs()[1].collate);
    const QString printed = printer.jobs()[0].path;
    EXPECT_EQ(QFileInfo(printed).absolutePath(), QFileInfo(quorvel::sys::workFolder()).absoluteFilePath());
    EXPECT_EQ(Workbook::Open(printed)->worksheet(1).value(1, 1), QVariant(QStringLiteral("Order requisition")));
    // The workbook itself is still the unsaved one.
    EXPECT_FALSE(book->saved());
    EXPECT_TRUE(book->fullName().isEmpty());

    printer.failPrinting();
    try {
        sheet.printOut();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), xlErrPrinter);
    }
}
