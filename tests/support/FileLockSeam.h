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

} // namespace quorvel::sys::testing
