/*
 * Puts an old-version database and its workspace into the global application object, where
 * database() and exec() look for them, so useVersion() has to run before either.
 */
#include "UpgradeFixture.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "support/TestSession.h"
#include "upgrade/Patch.h"

namespace quorvel::test {

void UpgradeFixture::useVersion(int version)
{
    ResetSession();
    CreateOldDatabase(installation.path(), version);
    CApplication& app = cdata();
    app.dbCurrent = db::Database::open(installation.path());
    // Built from the dbCurrent assigned just above; swapping the two lines would hand it the
    // earlier pointer.
    app.wspCurrent = std::make_shared<db::Workspace>(app.dbCurrent);
    app.strDbName = installation.path();
    // Globals outside the fixture, cleared so one test's patch state doesn't reach the next.
    bPatchError = false;
    PatchDbFolder.clear();
}

void UpgradeFixture::TearDown()
{
    ResetSession();
    bPatchError = false;
    PatchDbFolder.clear();
}

db::Database& UpgradeFixture::database()
{
    return *cdata().dbCurrent;
}

void UpgradeFixture::exec(const QString& sql, const QVariantList& params)
{
    // An empty list picks the overload that takes no parameters.
    if (params.isEmpty())
        database().execute(sql);
    else
        database().execute(sql, params);
}

} // namespace quorvel::test
