#pragma once

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QDirIterator>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

namespace quorvel::test {

// A full disk for every file the process writes while the object lives: no file grows past `bytes`
// (the file size limit, with SIGXFSZ ignored, so a write past it fails as a write to a full disk
// does, instead of ending the process). Needs no rights and no real full disk.
//
//     { FullDisk full(16 * 1024); ...the step that writes... }
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit small{bytes, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_limit{};
    void (*m_handler)(int);
};

// A database whose disk is full: from now on its file cannot grow by more than `morePages` pages, so
// a statement that needs room fails as on a full disk (3026), while the other files of the process
// are written as usual.
inline void FillDatabaseDisk(db::Database& database, int morePages = 0)
{
    const qint64 pages = database.openRecordset(QStringLiteral("PRAGMA page_count")).field(0).toLongLong();
    database.exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages + morePages));
}

// The files in a folder and its subfolders, hidden ones too (only those the name patterns match, when
// given): what a failed write may have left behind.
inline QStringList FilesLeft(const QString& folder, const QStringList& patterns = {})
{
    QStringList files;
    for (QDirIterator it(folder, patterns, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    return files;
}

} // namespace quorvel::test
