#pragma once

#include "platform/runtime/Locale.h"

#include <QLocale>

namespace quorvel::test {

// Sets the regional settings for the lifetime of the object, then gives back those before. Given a
// QLocale, the program's default locale (month and day names) is that locale too: Qt holds the data
// of every locale, so a test needs none installed on the system.
class ScopedLocale {
public:
    explicit ScopedLocale(const runtime::LocaleValues& values) : previous_(runtime::locale())
    {
        runtime::setLocaleOverride(values);
    }
    explicit ScopedLocale(const QLocale& locale) : previous_(runtime::locale())
    {
        QLocale::setDefault(locale);
        runtime::setLocaleOverride(runtime::localeValues(locale));
    }
    ~ScopedLocale()
    {
        QLocale::setDefault(previousDefault_);
        runtime::setLocaleOverride(previous_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    runtime::LocaleValues previous_;
    QLocale previousDefault_;
};

} // namespace quorvel::test
