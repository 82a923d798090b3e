#include "app/Compaction.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ErrorInfo.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SharedFolder.h"
#include "platform/ui/Dialogs.h"
#include "schema/Workgroup.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {

// The reopening after the compaction logs on as the opening of a database does: the file's workgroup
// must take the account before the session's file is touched.
void requireLogon(const QString& path)
{
    if (VerifyWorkgroupLogon(GetFolderFromPath(path) + WorkgroupFileName(), WorkgroupUser(), WorkgroupPassword()) !=
        WorkgroupLogon::Accepted)
        throw db::Error(3028, QStringLiteral("Cannot start your application. The workgroup information file is "
                                             "missing or opened exclusively by another user."));
}

} // namespace

QString CompactionWorkFile(const QString& database)
{
    return sys::FileBehind(database) + QStringLiteral(".Temp");
}

Compaction::Compaction(const QString& path) : m_path(sys::FileBehind(path)), m_work(CompactionWorkFile(path)) {}

Compaction::~Compaction()
{
    if (m_workFd >= 0)
        ::close(m_workFd);
    // Not finished: other connections may open the file again.
    if (m_source)
        IgnoreErrors(lcApp(), [&] { m_source->shareAgain(); });
}

void Compaction::compact(const std::shared_ptr<db::Database>& source)
{
    if (!QFileInfo::exists(m_path))
        throw db::Error(db::err::FileNotFound, db::errorText(db::err::FileNotFound, m_path));
    // Read-only is the owner's write permission, also where the process could write regardless.
    if (!(QFile::permissions(m_path) & QFile::WriteOwner))
        throw db::Error(db::err::CannotOpenForWriting, db::errorText(db::err::CannotOpenForWriting, m_path));
    sys::RequireReplaceable(m_path);

    const std::shared_ptr<db::Database> database = source ? source : db::Database::open(m_path);
    // Another connection that has the file open would go on with the file the rename replaces, and
    // lose what it saves: the file is in use.
    if (!database->takeAlone())
        throw runtime::Error(runtime::Error::PathFileAccessError);
    m_source = database;
    // Another file put under the name while the database was open (a backup put back) is not the file
    // compacted, and stays as it is.
    if (database->fileReplaced() || ::stat(QFile::encodeName(m_path).constData(), &m_compacted) != 0)
        throw sys::NotReplaceable(db::FileReplacedText(m_path));
    // Work files left by a run of this database's compaction that was killed go first: no other
    // compaction writes them while this one holds the file. A database of that name that a program has
    // open is in use; anything but a plain file there is another user's, and in the way.
    // Held open from here on: giving up needs no other file then.
    m_folder = std::make_unique<sys::Folder>(sys::Folder::holding(m_path));
    const sys::Folder& folder = *m_folder;
    for (const QString& file : workFiles()) {
        const QString name = QFileInfo(file).fileName();
        if (folder.plainFileAt(name) && (db::FileInUse(file) || !folder.remove(name)))
            throw runtime::Error(runtime::Error::PathFileAccessError);
    }
    m_workFd = folder.openOrRaise(QFileInfo(m_work).fileName(), O_RDWR | O_CREAT | O_EXCL, 0600);
    try {
        database->compactInto(m_work, m_workFd);
        sys::GiveAccessOf(m_path, m_workFd);
        // On the disk before it can take the database's place.
        if (::fsync(m_workFd) != 0)
            sys::WriteFailed(errno);
    } catch (...) {
        // A partial copy (a full disk) would only hold on to the space.
        removeWorkFiles();
        throw;
    }
}

QStringList Compaction::workFiles() const
{
    return {m_work, m_work + QStringLiteral("-journal")};
}

void Compaction::removeWorkFiles() const
{
    const sys::Folder& folder = *m_folder;
    struct stat made;
    if (m_workFd >= 0 && ::fstat(m_workFd, &made) == 0)
        folder.remove(QFileInfo(m_work).fileName(), &made);
    folder.remove(QFileInfo(m_work).fileName() + QStringLiteral("-journal"));
}

void Compaction::finish()
{
    const std::shared_ptr<db::Database> source = std::exchange(m_source, nullptr);
    source->replaceFile([&] {
        // The copy made, never what another user put at its name meanwhile; rename() replaces the file
        // in one step, and the folder is flushed so that the step is kept.
        const sys::Folder& folder = *m_folder;
        const QString work = QFileInfo(m_work).fileName();
        struct stat made;
        struct stat named;
        if (::fstat(m_workFd, &made) != 0 || !folder.stat(work, named) || !sys::SameFile(made, named))
            throw sys::InTheWay(m_work);
        try {
            putInPlace(folder, work);
        } catch (...) {
            // Refused (another file was put in the database's place meanwhile): the copy would only hold
            // on to the space.
            removeWorkFiles();
            throw;
        }
        folder.flush(m_workFd);
    });
}

void Compaction::putInPlace(const sys::Folder& folder, const QString& work) const
{
    const QString name = QFileInfo(m_path).fileName();
    const auto replaced = [&] { return sys::NotReplaceable(db::FileReplacedText(m_path)); };
    struct stat found;
    // In one step, where the file system can: the copy under the name, what was there under the work
    // file's name; given back when that was not the file compacted.
    if (folder.rename(work, name, RENAME_EXCHANGE)) {
        if (!folder.stat(work, found) || !sys::SameFile(found, m_compacted)) {
            folder.rename(work, name, RENAME_EXCHANGE);
            throw replaced();
        }
        folder.remove(work, &found);
        return;
    }
    if (errno != EINVAL)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    if (!folder.stat(name, found) || !sys::SameFile(found, m_compacted))
        throw replaced();
    if (!folder.rename(work, name))
        throw runtime::Error(runtime::Error::PathFileAccessError);
}

void CompactDatabaseFile(const QString& path)
{
    CApplication& session = cdata();
    const bool isOpen = session.dbCurrent && sys::SameFile(path.trimmed(), session.dbCurrent->path());
    try {
        if (isOpen)
            requireLogon(session.dbCurrent->path());
        Compaction compaction(path);
        compaction.compact(isOpen ? session.dbCurrent : nullptr);
        compaction.finish();
    } catch (const sys::NotReplaceable& e) {
        ui::MsgBox(QStringLiteral("Selected database cannot be compacted.\r\n") + e.description(), ui::vbInformation);
    } catch (const sys::InTheWay& e) {
        ui::MsgBox(QStringLiteral("Selected database cannot be compacted.\r\n") + e.description(), ui::vbInformation);
    } catch (const std::exception& e) {
        const ErrorInfo error = ErrorInfoOf(e);
        if (error.number == runtime::Error::PathFileAccessError || error.number == db::err::CannotOpenForWriting)
            ui::MsgBox(QStringLiteral("Selected database is read only"), ui::vbInformation);
        else
            ShowShortErrorMessage(error.number, error.description, ui::vbInformation);
    }
}

} // namespace quorvel
