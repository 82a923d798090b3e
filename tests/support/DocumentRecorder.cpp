#include "DocumentRecorder.h"

namespace quorvel::test
{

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

} // namespace quorvel::test
