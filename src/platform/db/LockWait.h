#pragma once

namespace quorvel::db {

// Told while a statement waits for a lock that another connection (most often another program) holds,
// so that the program can show the wait and let the user give it up. Without an observer a statement
// waits as long as the busy timeout says (Database::setBusyTimeout) and then fails.
//
// The engine's wait is not reentrant: while waiting() runs, no statement may start on the connection
// whose statement waits (Database::statementWaiting()). One that tries raises 3188 and leaves the
// engine untouched; work that can wait asks statementWaiting() and does its reading afterwards.
class LockWaitObserver {
public:
    virtual ~LockWaitObserver() = default;
    // Called again and again while a statement waits, with the milliseconds it has waited so far. True
    // waits on; false gives the wait up, and the statement fails with the busy error (Error::busy()).
    virtual bool waiting(int waitedMs) = 0;
    // The wait that waiting() was told of is over: the statement got its lock, or gave up.
    virtual void waitOver() = 0;
};

// Installs the observer of every connection's waits (nullptr: none); the caller keeps it alive.
void setLockWaitObserver(LockWaitObserver* observer);

// Tells the observer that the statement that waited has ended, when it was told of a wait. The
// layer's own statement runners call it after each step.
void endLockWait();

} // namespace quorvel::db
