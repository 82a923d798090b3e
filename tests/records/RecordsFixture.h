/*
 * Gives record tests an opened database with a workspace on it, one project and two companies, set
 * up anew before each test. The query helpers read straight from that database, and acmeId holds
 * the id the database assigned to the first company, so tests need not assume its number.
 */
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "support/Queries.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// A fresh installation with the supplier's project and two companies.
class RecordsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = installation.open();
        workspace = std::make_unique<db::Workspace>(db);
        db->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')"));
        db->execute(QStringLiteral("INSERT INTO COMPANY (Name, FocalPoint) VALUES ('Acme', 'J. Doe')"));
        db->execute(QStringLiteral("INSERT INTO COMPANY (Name) VALUES ('Borg')"));
        acmeId = scalar(QStringLiteral("SELECT COMPANYID FROM COMPANY WHERE Name = 'Acme'")).toInt();
    }

    QVariant scalar(const QString& sql) const { return Scalar(*db, sql); }
    int count(const QString& table) const { return CountRows(*db, table); }

    // Declared first and so destroyed last: the workspace goes, then the shared handle on the
    // database, then the installation it was opened from.
    TestDatabase installation;
    std::shared_ptr<db::Database> db;
    std::unique_ptr<db::Workspace> workspace;
    int acmeId = 0;
};

} // namespace quorvel::test
