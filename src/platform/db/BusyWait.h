#pragma once

namespace quorvel::db {

// Told while a statement waits for a lock that another connection (most often another program) holds,
// so that the program can show the wait and let the user give it up. Without an observer a statement
// waits as long as the busy timeout says (Database::setBusyTimeout) and then fails.
class BusyWaitObserver {
public:
    virtual ~BusyWaitObserver() = default;
    // Called again and again while a statement waits, with the milliseconds it has waited so far. True
    // waits on; false gives the wait up, and the statement fails with the busy error (Error::busy()).
    virtual bool waiting(int waitedMs) = 0;
    // The wait that waiting() was told of is over: the statement got its lock, or gave up.
    virtual void waitOver() = 0;
};

// Installs the observer of every connection's waits (nullptr: none); the caller keeps it alive.
void setBusyWaitObserver(BusyWaitObserver* observer);

// Tells the observer that the statement that waited has ended, when it was told of a wait. The
// layer's own statement runners call it after each step.
void endBusyWait();

} // namespace quorvel::db
