/*
 * Puts recorders in the place of the document opener and the print service, checking the number
 * format of each workbook that reaches them. Each recorder keeps the service it replaced and puts
 * it back when it ends, so nested recorders must end in reverse order.
 */
#include "DocumentRecorder.h"

#include "WorkbookNumbers.h"

#include "platform/xl/XlTypes.h"

#include <QFile>

namespace quorvel::test {

namespace {

// Every workbook handed on holds its numbers with a point, whatever the C library's locale.
void checkWorkbook(const QString& path)
{
    QFile file(path);
    // A file that is missing, named otherwise or without the ZIP signature is passed over
    // unchecked.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) && file.open(QIODevice::ReadOnly) &&
        file.read(4) == QByteArrayLiteral("PK\x03\x04"))
        ExpectNumbersWithPoint(path);
}

} // namespace

DocumentRecorder::DocumentRecorder() : m_previous(sys::setDocumentOpener(this)) {}

DocumentRecorder::~DocumentRecorder()
{
    sys::setDocumentOpener(m_previous);
}

bool DocumentRecorder::openUrl(const QUrl& url)
{
    // Recorded before the result is chosen, so a refused opening is listed too.
    m_urls.append(url);
    if (url.isLocalFile())
        checkWorkbook(url.toLocalFile());
    return !m_fail;
}

QStringList DocumentRecorder::files() const
{
    QStringList paths;
    for (const QUrl& url : m_urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

PrintRecorder::PrintRecorder() : m_previous(xl::setPrintService(this)) {}

PrintRecorder::~PrintRecorder()
{
    xl::setPrintService(m_previous);
}

void PrintRecorder::print(const QString& path, int copies, bool collate)
{
    // A refused print leaves no job.
    if (m_fail)
        throw xl::Error(xl::xlErrPrinter, QStringLiteral("No program to print with."));
    checkWorkbook(path);
    m_jobs.append({path, copies, collate});
}

} // namespace quorvel::test
