#pragma once

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "support/ErrorNumber.h"
#include "support/Queries.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A fresh native database in a temporary folder.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = quorvel::db::Database::create(file(QStringLiteral("test.mdb")));
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    // The engine error number a call raises, 0 when it raises none.
    static int errorOf(const std::function<void()>& call)
    {
        return quorvel::test::errorNumberOf<quorvel::db::Error>(call);
    }

    QVariant scalar(const QString& sql) { return quorvel::test::Scalar(*db, sql); }

    QTemporaryDir dir;
    std::shared_ptr<quorvel::db::Database> db;
};
