#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// The session's database with the supplier's project, two companies (1 Acme, 2 Borg) and the counters at
// known values (SPIR equipment 100, spare part 300, SPIR 50, print job 1, supplier record 600); message
// boxes are scripted.
class SupplierSessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        run("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        run("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Acme')");
        run("INSERT INTO COMPANY (COMPANYID, Name) VALUES (2, 'Borg')");
        run("DELETE FROM Rec_Config_ID");
        run("INSERT INTO Rec_Config_ID (SpirEquipID, SparePartID, SpirId, PrintID, SupplId) "
            "VALUES (100, 300, 50, 1, 600)");
    }

    db::Database& db() const { return *cdata().dbCurrent; }
    db::Workspace& workspace() const { return *cdata().wspCurrent; }
    void run(const char* sql, const QVariantList& params = {}) const { db().execute(QString::fromUtf8(sql), params); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const { return Scalar(db(), sql, params); }
    int count(const QString& tableAndWhere, const QVariantList& params = {}) const
    {
        return CountRows(db(), tableAndWhere, params);
    }
    QStringList rows(const QString& sql, const QVariantList& params = {}) const { return Rows(db(), sql, params); }

    TestSession session;
    ScriptedDialogs dialogs;
};

} // namespace quorvel::test
