/*
 * Picks the text for a failed write: a lock adds a fixed sentence, a database that refuses every
 * write adds the error's own description, and anything else leaves the message alone.
 */
#include "app/WriteFailure.h"

namespace quorvel {

QString WriteFailureText(const QString& message, const std::optional<db::Error>& error)
{
    if (!error)
        return message;
    if (error->number() == db::err::Locked)
        return message + QStringLiteral("\n\nThe database is locked: another user is writing to it.");
    if (db::refusesEveryWrite(*error))
        return message + QStringLiteral("\n\n") + error->description();
    return message;
}

} // namespace quorvel
