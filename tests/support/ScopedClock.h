#pragma once

#include "platform/runtime/Clock.h"

namespace quorvel::test {

// Stops the program's clock at a moment for the lifetime of the object.
//
//     ScopedClock clock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& moment) { runtime::setNowOverride(moment); }
    ~ScopedClock() { runtime::clearNowOverride(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace quorvel::test
