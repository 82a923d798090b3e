#pragma once

#include "platform/sys/ShellOpen.h"
#include "platform/xl/PrintService.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace quorvel::test {

// Takes the place of the desktop while it lives: records every document and link handed to it
// instead of opening it. A workbook handed to it must hold its numbers with a point.
class DocumentRecorder final : public sys::DocumentOpener {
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

// Takes the place of the printer while it lives: records every workbook file handed to it for
// printing, with copies and collation, instead of printing it (checked as the DocumentRecorder checks
// a workbook). The files stay readable
// (xl::Workbook::Open) until the test's work folder goes.
class PrintRecorder final : public xl::PrintService {
public:
    struct Job {
        QString path;
        int copies = 0;
        bool collate = false;
    };

    PrintRecorder();
    ~PrintRecorder() override;
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;

    void print(const QString& path, int copies, bool collate) override;

    const QList<Job>& jobs() const { return m_jobs; }
    // Makes every later print fail with xl::xlErrPrinter, as when no printing program is installed.
    void failPrinting(bool fail = true) { m_fail = fail; }

private:
    xl::PrintService* m_previous = nullptr;
    QList<Job> m_jobs;
    bool m_fail = false;
};

} // namespace quorvel::test
