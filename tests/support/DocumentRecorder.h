#pragma once

#include "platform/sys/ShellOpen.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace quorvel::test
{

// Takes the place of the desktop while it lives: records every document and link handed to it
// instead of opening it.
class DocumentRecorder final : public sys::DocumentOpener
{
public:
    DocumentRecorder();
    ~DocumentRecorder() override;
    DocumentRecorder(const DocumentRecorder&) = delete;
    DocumentRecorder& operator=(const DocumentRecorder&) = delete;

    bool openUrl(const QUrl& url) override;

    const QList<QUrl>& urls() const { return m_urls; }
    // The local files among them, as paths.
    QStringList files() const;
    // Makes every later opening fail, as when the desktop has no program for the type.
    void failOpening(bool fail = true) { m_fail = fail; }

private:
    sys::DocumentOpener* m_previous = nullptr;
    QList<QUrl> m_urls;
    bool m_fail = false;
};

} // namespace quorvel::test
