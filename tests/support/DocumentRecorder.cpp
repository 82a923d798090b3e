#include "DocumentRecorder.h"

#include "platform/xl/XlTypes.h"

namespace quorvel::test {

DocumentRecorder::DocumentRecorder() : m_previous(sys::setDocumentOpener(this)) {}

DocumentRecorder::~DocumentRecorder()
{
    sys::setDocumentOpener(m_previous);
}

bool DocumentRecorder::openUrl(const QUrl& url)
{
    m_urls.append(url);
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
    if (m_fail)
        throw xl::Error(xl::xlErrPrinter, QStringLiteral("No program to print with."));
    m_jobs.append({path, copies, collate});
}

} // namespace quorvel::test
