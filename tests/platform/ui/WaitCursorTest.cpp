#include "platform/ui/WaitCursor.h"
#include "platform/ui/DoEvents.h"

#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quorvel::ui;

namespace {

bool hourglassShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

TEST(WaitCursor, ShowsTheHourglassForItsScopeAndNormalClearsIt)
{
    ASSERT_FALSE(hourglassShown());
    {
        WaitCursor wait;
        EXPECT_TRUE(hourglassShown());
        {
            WaitCursor inner; // the pointer is one state: no second level
            EXPECT_EQ(mousePointer(), MousePointer::Hourglass);
        }
        EXPECT_TRUE(hourglassShown()); // back to what it was before the inner scope
        wait.normal();
        EXPECT_FALSE(hourglassShown());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_FALSE(hourglassShown());

    {
        WaitCursor outer;
        {
            WaitCursor inner;
            inner.normal(); // "normal pointer" in an inner command clears it for everyone
        }
        EXPECT_FALSE(hourglassShown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DoEvents, RunsPendingMessagesButNeverReentersItself)
{
    int outerRuns = 0;
    bool innerRan = false;
    bool innerRanDuringNestedCall = true;
    QTimer::singleShot(0, [&] {
        ++outerRuns;
        QTimer::singleShot(0, [&] { innerRan = true; });
        DoEvents(); // called from a handler that DoEvents runs: returns at once
        innerRanDuringNestedCall = innerRan;
    });
    for (int i = 0; i < 50 && outerRuns == 0; ++i)
        DoEvents();
    EXPECT_EQ(outerRuns, 1);
    EXPECT_FALSE(innerRanDuringNestedCall);
    for (int i = 0; i < 50 && !innerRan; ++i)
        DoEvents();
    EXPECT_TRUE(innerRan);
}
