#pragma once

#include "platform/runtime/Locale.h"

namespace quorvel::test {

// Sets the regional settings for the lifetime of the object, then gives back those before.
class ScopedLocale {
public:
    explicit ScopedLocale(const runtime::LocaleValues& values) : previous_(runtime::locale())
    {
        runtime::setLocaleOverride(values);
    }
    ~ScopedLocale() { runtime::setLocaleOverride(previous_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    runtime::LocaleValues previous_;
};

} // namespace quorvel::test
