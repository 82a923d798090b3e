#include "platform/db/JournalGroup.h"

#include <cstring>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::db {

namespace {

sqlite3_vfs* g_engineVfs = nullptr; // the file layer whose files this one opens
sqlite3_vfs g_vfs{};

constexpr char kJournalSuffix[] = "-journal";

void giveDatabasesGroup(const char* journal)
{
    const std::size_t length = std::strlen(journal);
    const std::size_t suffix = sizeof kJournalSuffix - 1;
    if (length <= suffix || std::strcmp(journal + length - suffix, kJournalSuffix) != 0)
        return;
    const std::string database(journal, length - suffix);
    struct stat file;
    struct stat made;
    if (::stat(database.c_str(), &file) != 0 || ::lstat(journal, &made) != 0 || !S_ISREG(made.st_mode) ||
        made.st_uid != ::geteuid() || made.st_gid == file.st_gid)
        return;
    // The engine gave it the database's permissions already. Not permitted where the maker is not in
    // the group: the journal then stays as the engine made it.
    ::lchown(journal, uid_t(-1), file.st_gid);
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = g_engineVfs->xOpen(g_engineVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE))
        giveDatabasesGroup(name);
    return rc;
}

} // namespace

void GiveJournalsTheDatabasesGroup()
{
    [[maybe_unused]] static const bool installed = [] {
        g_engineVfs = sqlite3_vfs_find(nullptr);
        if (!g_engineVfs)
            return false;
        g_vfs = *g_engineVfs;
        g_vfs.pNext = nullptr;
        g_vfs.zName = "quorvel-shared-journal";
        g_vfs.xOpen = openFile;
        return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
    }();
}

} // namespace quorvel::db
