/*
 * Opens a fresh test installation in the global session, which is emptied beforehand.
 */
#include "support/TestSession.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"

#include <stdexcept>

namespace quorvel::test {

void ResetSession()
{
    cdata() = CApplication();
}

TestSession::TestSession()
{
    ResetSession();
    if (!OpenDB(path(), true))
        throw std::runtime_error("the test installation's database did not open");
    cdata().strDbName = path();
    cdata().strProjectCode = QStringLiteral("####");
}

// This body runs before the base class removes the folder, so the session is emptied while its
// files still exist.
TestSession::~TestSession()
{
    ResetSession();
}

} // namespace quorvel::test
