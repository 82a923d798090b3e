#pragma once

#include "OldDatabase.h"

#include "support/NextModal.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// An installation whose database is at an older schema version, set as the session's database
// without going through the open procedure.
class UpgradeFixture : public ::testing::Test {
protected:
    void SetUp() override { useVersion(7); }
    void TearDown() override;

    // Replaces the database by one at that version and makes it the session's.
    void useVersion(int version);
    db::Database& database();
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return Scalar(database(), sql, params); }
    void exec(const QString& sql, const QVariantList& params = {});

    TestDatabase installation;
    ScriptedDialogs dialogs;
};

} // namespace quorvel::test
