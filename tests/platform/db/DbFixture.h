#pragma once

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>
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
    template <typename Call>
    static int errorOf(Call call)
    {
        try {
            call();
        } catch (const quorvel::db::Error& e) {
            return e.number();
        }
        return 0;
    }

    QVariant scalar(const QString& sql) { return db->openRecordset(sql).field(0); }

    QTemporaryDir dir;
    std::shared_ptr<quorvel::db::Database> db;
};
