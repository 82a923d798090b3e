#include "platform/sys/WorkFolder.h"
#include "platform/xl/PrintService.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/FullDisk.h"
#include "support/ScopedPath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

namespace {

// Programs put in the place of LibreOffice Calc and the print system's lp on the PATH. Each notes its
// arguments in "calls" beside it. Calc writes the PDF file it is asked for unless "no-pages" lies
// beside it, and fails after writing it when "fails" does; lp takes a PDF file that is there unless
// "no-printer" lies beside it, and notes the file's permissions in "pdf-mode".
const char* const kCalc = R"sh(#!/bin/sh
echo "soffice $*" >> "${0%/*}/calls"
[ -e "${0%/*}/no-pages" ] && exit 0
for a; do [ "$prev" = --outdir ] && out=$a; prev=$a; last=$a; done
name=${last##*/}
printf '%%PDF-1.4\n' > "$out/${name%.*}.pdf"
[ -e "${0%/*}/fails" ] && exit 1
exit 0
)sh";
const char* const kLp = R"sh(#!/bin/sh
echo "lp $*" >> "${0%/*}/calls"
for a; do last=$a; done
[ -s "$last" ] || { echo "lp: Error - unable to access \"$last\"" >&2; exit 1; }
command -p stat -c %a "$last" > "${0%/*}/pdf-mode"
[ -e "${0%/*}/no-printer" ] && { echo "lp: Error - no default destination available." >&2; exit 1; }
echo "request id is Office-7 (1 file(s))"
)sh";

void writeFile(const QString& path, const char* text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    file.setPermissions(permissions);
}

} // namespace

// The program's own print service: a workbook counts as printed only once the print system took the
// job; every other outcome says why nothing was printed, and no PDF file is left behind.
TEST(XlPrintOut, AWorkbookCountsAsPrintedOnlyOnceThePrintSystemTookIt)
{
    quorvel::test::TempFolder temp;
    const QString bin = temp.filePath(QStringLiteral("bin"));
    const QString calls = bin + QStringLiteral("/calls");
    const QString notPrinted = QStringLiteral("The workbook was not printed: ");
    const struct {
        const char* what;
        bool calc;
        bool lp;
        const char* flag;
        QString error; // empty: printed
    } cases[] = {
        {"no Calc", false, true, nullptr,
         notPrinted + QStringLiteral("LibreOffice Calc, which lays it out for the printer, is not installed.")},
        {"no print system", true, false, nullptr,
         notPrinted + QStringLiteral("no print system (its command lp) is installed.")},
        {"no pages from Calc", true, true, "no-pages",
         notPrinted + QStringLiteral("LibreOffice Calc could not lay it out for the printer.")},
        {"Calc failing part-way", true, true, "fails",
         notPrinted + QStringLiteral("LibreOffice Calc could not lay it out for the printer.")},
        {"no printer", true, true, "no-printer",
         notPrinted + QStringLiteral("the print system answered \"lp: Error - no default destination available.\".")},
        {"taken", true, true, nullptr, QString()},
    };
    auto book = Workbook::Add();
    book->worksheet(1).range(QStringLiteral("A1")).setValue(QStringLiteral("Order requisition"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(bin).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(bin));
        const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        if (c.calc)
            writeFile(bin + QStringLiteral("/soffice"), kCalc, program);
        if (c.lp)
            writeFile(bin + QStringLiteral("/lp"), kLp, program);
        if (c.flag)
            writeFile(bin + QLatin1Char('/') + QLatin1String(c.flag), "");
        QString error;
        {
            const quorvel::test::ScopedPath path(bin);
            const mode_t umask = ::umask(022);
            try {
                book->worksheet(1).printOut(2, false);
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), xlErrPrinter);
                error = e.description();
            }
            ::umask(umask);
        }
        EXPECT_EQ(error, c.error);
        QFile log(calls);
        const QStringList lines = log.open(QIODevice::ReadOnly)
                                      ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      : QStringList();
        if (c.calc && c.lp) {
            // Only what Calc laid out whole goes to the printer, with its copies and collation.
            const bool laidOut = !c.flag || QLatin1String(c.flag) == QLatin1String("no-printer");
            ASSERT_EQ(lines.size(), laidOut ? 2 : 1);
            if (laidOut) {
                EXPECT_TRUE(lines[1].startsWith(QStringLiteral("lp -n 2 -o collate=false -t Print_")))
                    << lines[1].toStdString();
            }
        }
        EXPECT_EQ(quorvel::test::FilesLeft(quorvel::sys::workFolder(), {QStringLiteral("*.pdf")}), QStringList());
        if (c.error.isEmpty()) {
            // Calc's file in the work folder is the user's alone, whatever the umask.
            QFile mode(bin + QStringLiteral("/pdf-mode"));
            ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
            EXPECT_EQ(mode.readAll().trimmed(), QByteArray("600"));
        }
    }
}
