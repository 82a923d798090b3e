#include "platform/xl/PrintService.h"

#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <sys/stat.h>

namespace quorvel::xl {

namespace {

// The outcome of a program run to its end.
struct Run {
    bool ok = false;
    QString message; // the first line of what it wrote to its error output
};

Run runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // What it writes into the work folder (Calc's PDF file and profile) is the user's alone, as every
    // work file is.
    process.setChildProcessModifier([] { ::umask(077); });
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            errors.section(QLatin1Char('\n'), 0, 0).trimmed()};
}

QString findProgram(const QStringList& names)
{
    for (const QString& name : names) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

Error notPrinted(const QString& reason)
{
    return Error(xlErrPrinter, QStringLiteral("The workbook was not printed: ") + reason + QLatin1Char('.'));
}

// LibreOffice Calc lays the workbook out as a PDF file beside it, in a profile of its own so that a
// Calc the user has open neither takes the work nor stands in its way; the print system's lp hands
// that file to the default printer. Only a job the print system took counts as printed.
class CalcPrintService final : public PrintService {
public:
    void print(const QString& path, int copies, bool collate) override
    {
        const QString calc = findProgram({QStringLiteral("soffice"), QStringLiteral("libreoffice")});
        if (calc.isEmpty())
            throw notPrinted(QStringLiteral("LibreOffice Calc, which lays it out for the printer, is not installed"));
        const QString lp = findProgram({QStringLiteral("lp")});
        if (lp.isEmpty())
            throw notPrinted(QStringLiteral("no print system (its command lp) is installed"));
        const QFileInfo workbook(path);
        const QString folder = workbook.absolutePath();
        const QString pdf = folder + QLatin1Char('/') + workbook.completeBaseName() + QStringLiteral(".pdf");
        QFile::remove(pdf);
        const QString profile =
            QString::fromUtf8(QUrl::fromLocalFile(folder + QStringLiteral("/.print-profile")).toEncoded());
        const Run laidOut = runProgram(calc,
                   {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), folder, workbook.absoluteFilePath()},
                   180000);
        if (!laidOut.ok || QFileInfo(pdf).size() <= 0) {
            QFile::remove(pdf);
            throw notPrinted(QStringLiteral("LibreOffice Calc could not lay it out for the printer"));
        }
        const Run job = runProgram(lp,
                                   {QStringLiteral("-n"), QString::number(copies), QStringLiteral("-o"),
                                    collate ? QStringLiteral("collate=true") : QStringLiteral("collate=false"),
                                    QStringLiteral("-t"), workbook.fileName(), pdf},
                                   60000);
        // The print system keeps a copy of every job it takes.
        QFile::remove(pdf);
        if (!job.ok)
            throw notPrinted(job.message.isEmpty()
                                 ? QStringLiteral("the print system took no job")
                                 : QStringLiteral("the print system answered \"") + job.message + QLatin1Char('"'));
    }
};

PrintService* g_service = nullptr;

} // namespace

PrintService& printService()
{
    static CalcPrintService calc;
    return g_service ? *g_service : calc;
}

PrintService* setPrintService(PrintService* service)
{
    PrintService* previous = g_service;
    g_service = service;
    return previous;
}

void Worksheet::printOut(int copies, bool collate)
{
    if (copies < 1)
        return;
    const std::optional<QString> folder = sys::usableWorkFolder();
    if (!folder)
        throw notPrinted(QStringLiteral("no folder of the user's own can be made to save the copy to print in"));
    // The copy stays until the work folder is emptied: the printing program may read it later.
    QTemporaryFile file(QDir(*folder).filePath(QStringLiteral("Print_XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open())
        throw Error(xlErrMethodFailed, QStringLiteral("The copy to print cannot be saved in the work folder."));
    file.close();
    // The file holds the whole workbook; the writers that print fill one sheet. One that cannot be
    // written (a full disk) is not printed.
    try {
        workbook().saveCopyAs(file.fileName());
    } catch (const Error&) {
        QFile::remove(file.fileName());
        throw;
    }
    printService().print(file.fileName(), copies, collate);
}

} // namespace quorvel::xl
