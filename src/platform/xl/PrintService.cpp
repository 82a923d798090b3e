#include "platform/xl/PrintService.h"

#include "platform/sys/WorkFolder.h"
#include "platform/xl/Workbook.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quorvel::xl {

namespace {

class CalcPrintService final : public PrintService {
public:
    void print(const QString& path, int copies, bool /*collate: every copy is printed whole*/) override
    {
        QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (program.isEmpty())
            throw Error(xlErrPrinter, QStringLiteral("The workbook cannot be printed: LibreOffice Calc, which prints "
                                                     "it, is not installed."));
        for (int copy = 0; copy < copies; ++copy) {
            QProcess process;
            process.start(program, {QStringLiteral("--headless"), QStringLiteral("-p"), path});
            if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0)
                throw Error(xlErrPrinter,
                            QStringLiteral("LibreOffice Calc could not print the workbook %1.").arg(path));
        }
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
    sys::makeWorkFolder();
    // The copy stays until the work folder is emptied: the printing program may read it later.
    QTemporaryFile file(QDir(sys::workFolder()).filePath(QStringLiteral("Print_XXXXXX.xlsx")));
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
