/*
 * Adds the lock notice to a failure message for db::err::Locked; other numbers change nothing.
 */
#include "overview/OverviewWrites.h"

namespace quorvel {

QString WriteFailureText(const QString& message, int errorNumber)
{
    if (errorNumber != db::err::Locked)
        return message;
    return message + QStringLiteral("\n\nThe database is locked: another user is writing to it.");
}

} // namespace quorvel
