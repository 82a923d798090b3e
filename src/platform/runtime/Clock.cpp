/*
 * Gives the system's local time unless an override is set, which then stands still until cleared.
 */
#include "platform/runtime/Clock.h"

#include <optional>

namespace quorvel::runtime {

namespace {
std::optional<QDateTime> g_now;
}

QDateTime Now()
{
    return g_now ? *g_now : QDateTime::currentDateTime();
}

void setNowOverride(const QDateTime& moment)
{
    g_now = moment;
}

void clearNowOverride()
{
    g_now.reset();
}

} // namespace quorvel::runtime
