/*
 * Finds out whether a database is held alone by asking for a shared hold on its in-use lock.
 */
#include "support/BoxesOverDatabase.h"

#include "platform/db/Database.h"
#include "platform/sys/FileLock.h"

namespace quorvel::test {

bool HeldAlone(const QString& database)
{
    sys::FileLock probe(db::InUseLockPath(database));
    return probe.tryLock(sys::FileLock::Mode::Shared) == sys::FileLock::Result::HeldElsewhere;
}

} // namespace quorvel::test
