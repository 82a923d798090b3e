#include "app/Compaction.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ErrorInfo.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "schema/Workgroup.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace quorvel {

namespace {

// Logs on to the file's workgroup and opens the file as the session's database on a new workspace,
// as the opening of a database does, without its checks of the content.
void reopenSession(const QString& path)
{
    if (VerifyWorkgroupLogon(GetFolderFromPath(path) + WorkgroupFileName(), WorkgroupUser(), WorkgroupPassword()) !=
        WorkgroupLogon::Accepted)
        throw db::Error(3028, QStringLiteral("Cannot start your application. The workgroup information file is "
                                             "missing or opened exclusively by another user."));
    std::shared_ptr<db::Database> database = db::Database::open(path);
    cdata().wspCurrent = std::make_shared<db::Workspace>(database);
    cdata().dbCurrent = database;
}

} // namespace

Compaction::Compaction(const QString& path)
    : m_path(path), m_work(QFileInfo(path).absolutePath() + QLatin1Char('/') + QLatin1String(kCompactWorkFile))
{
}

void Compaction::compact(db::Database* source)
{
    if (!QFileInfo::exists(m_path))
        throw db::Error(db::err::FileNotFound, db::errorText(db::err::FileNotFound, m_path));
    // Read-only is the owner's write permission, also where the process could write regardless.
    if (!(QFile::permissions(m_path) & QFile::WriteOwner))
        throw db::Error(db::err::CannotOpenForWriting, db::errorText(db::err::CannotOpenForWriting, m_path));

    std::shared_ptr<db::Database> own;
    if (!source) {
        own = db::Database::open(m_path);
        source = own.get();
    }
    // Work files left by an earlier attempt go first.
    for (const QString& file : workFiles())
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw runtime::Error(runtime::Error::PathFileAccessError);
    try {
        source->compactInto(m_work);
        // On the disk before it can take the database's place.
        sys::FlushToDisk(m_work);
    } catch (...) {
        // A partial copy (a full disk) would only hold on to the space.
        for (const QString& file : workFiles())
            QFile::remove(file);
        throw;
    }
}

QStringList Compaction::workFiles() const
{
    return {m_work, m_work + QStringLiteral("-journal")};
}

void Compaction::finish()
{
    // rename() replaces the file in one step; the folder is flushed so that the step is kept.
    if (std::rename(QFile::encodeName(m_work).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    sys::FlushToDisk(QFileInfo(m_path).absolutePath());
}

void CompactDatabaseFile(const QString& path)
{
    CApplication& session = cdata();
    const bool isOpen = session.dbCurrent && path.trimmed() == session.strDbName.trimmed();
    bool closed = false;
    try {
        Compaction compaction(path);
        if (isOpen) {
            compaction.compact(session.dbCurrent.get());
            session.dbCurrent->close();
            closed = true;
            compaction.finish();
            reopenSession(path);
            closed = false;
        } else {
            compaction.compact();
            compaction.finish();
        }
    } catch (const std::exception& e) {
        const ErrorInfo error = ErrorInfoOf(e);
        // The session never stays without its database: the file is there under its name.
        if (closed)
            IgnoreErrors(lcApp(), [&] { reopenSession(path); });
        if (error.number == runtime::Error::PathFileAccessError || error.number == db::err::CannotOpenForWriting)
            ui::MsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation);
        else
            ShowShortErrorMessage(error.number, error.description, ui::vbInformation);
    }
}

} // namespace quorvel
