/*
 * Gives each test a temporary database, a workspace on the same connection, and helpers that read
 * values or plant companies and SPIRs. The helpers go through db, so a derived fixture has to run
 * this set-up before it calls them.
 */
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "support/Queries.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quorvel::test {

// A temporary installation with its database open.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = installation.open();
        wsp = std::make_shared<db::Workspace>(db);
    }

    QVariant value(const QString& sql) { return Scalar(*db, sql); }
    int count(const QString& table) { return CountRows(*db, table); }

    qint64 addCompany(const QString& name, const QString& contact)
    {
        db->execute(QStringLiteral("INSERT INTO COMPANY (Name, CleanName, Address1, Country, Phone, FocalPoint, "
                                   "EMail) VALUES (?, ?, 'Street 1', 'NL', '123', ?, 'info@acme.com')"),
                    QVariantList{name, QString(name).remove(QLatin1Char(' ')).toUpper(), contact});
        // Read straight after the insert, since another insert would change it.
        return db->lastInsertId();
    }
    // A SPIR of the supplier's project whose equipment supplier is the company.
    void addSpirOf(qint64 companyId, const QString& contact = QStringLiteral("Old"))
    {
        // Added only when missing, so repeated calls put their SPIRs in one project.
        db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectCode, ProjectName) SELECT '####', 'Supplier' "
                                   "WHERE NOT EXISTS (SELECT 1 FROM PROJECT WHERE ProjectCode = '####')"));
        // The next id is the highest plus one, or 1 in an empty table.
        db->execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, FocalPointSuppl) "
                                   "VALUES ((SELECT IFNULL(MAX(SPIRID), 0) + 1 FROM SPIR), '####', ?, ?)"),
                    QVariantList{companyId, contact});
    }

    // Declared first and so destroyed last, after the database and workspace have been released.
    TestDatabase installation;
    std::shared_ptr<db::Database> db;
    std::shared_ptr<db::Workspace> wsp;
};

} // namespace quorvel::test
