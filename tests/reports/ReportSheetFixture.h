#pragma once

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/xl/Workbook.h"
#include "support/DocumentRecorder.h"
#include "support/ScopedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quorvel::test {

// A session whose sheets are recorded instead of shown, at a fixed moment.
class ReportSheetFixture : public ::testing::Test {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { cdata().dbCurrent->execute(sql, params); }

    // Runs a writer and opens the one workbook it showed; null when it showed none.
    std::unique_ptr<xl::Workbook> shown(const std::function<void()>& write)
    {
        const int before = int(recorder.files().size());
        write();
        const QStringList files = recorder.files().mid(before);
        EXPECT_LE(files.size(), 1);
        return files.isEmpty() ? nullptr : xl::Workbook::Open(files.front());
    }

    static QString fileName(const xl::Workbook& book) { return QFileInfo(book.fullName()).fileName(); }
    static QVariant at(xl::Worksheet& s, const QString& address) { return s.range(address).value(); }
    static QString formula(xl::Worksheet& s, const QString& address) { return s.range(address).formula(); }

    TestSession session;
    ScriptedDialogs dialogs;
    DocumentRecorder recorder;
    ScopedClock clock{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2))};
};

} // namespace quorvel::test
