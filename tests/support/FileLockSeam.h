#pragma once

#include <functional>

namespace quorvel::sys::testing {

// Runs `call` in FileLock::tryLock each time a change of a held lock to Alone has been refused, before
// tryLock returns: the moment where another program could take the lock alone if the shared lock were
// let go for the change. Empty: nothing. Defined beside FileLock, for tests only.
void SetAfterRefusedChangeToAlone(std::function<void()> call);

// Runs `call` each time a lock file left by another user has been found held by no program, before it
// is replaced: the moment where another program could still find it under its name and lock it.
void SetAfterLeftFileFoundFree(std::function<void()> call);

// Runs `call` each time a new lock file has been locked and given its group and permissions, before it
// appears under its name: the moment where another program finds no file there yet.
void SetBeforeLockFileNamed(std::function<void()> call);

// Runs `call` each time the file at the lock's path was found to be one that this user may not read,
// before it is looked at further: the moment where another program may replace it.
void SetAfterUnreadableLockFileFound(std::function<void()> call);

} // namespace quorvel::sys::testing
