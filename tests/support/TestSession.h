#pragma once

#include "support/TestDatabase.h"

namespace quorvel::test {

// A temporary installation opened as the session's database, as after a normal start-up: the
// session's path is stored and the supplier's project is the current one. The session is emptied
// again when it goes.
//
//     TestSession session;
//     cdata().dbCurrent->execute("INSERT INTO ...");
class TestSession : public TestDatabase {
public:
    TestSession();
    ~TestSession();
};

// Empties the session object: no database, no workspace, no texts.
void ResetSession();

} // namespace quorvel::test
