#pragma once

#include "app/ReportErrors.h"
#include "platform/db/Error.h"

#include <QLoggingCategory>
#include <QString>
#include <optional>
#include <utility>

namespace quorvel {

// The fixed message of a failed write, followed by its cause where waiting or trying again cannot help:
// another program held the database locked for longer than a statement waits for it, or the database
// takes no write at all (db::refusesEveryWrite: another file took its place, a full disk, a read-only or
// damaged file), whose description says why. Without an engine error, the message alone.
QString WriteFailureText(const QString& message, const std::optional<db::Error>& error);

// Runs a write that is undone as a whole when it fails. An error of the listed types (none listed: any
// exception) is logged through the category and passed over; the message to show for it is given back
// (none when the write went through).
//
//     if (const auto failure = WriteFailure<db::Error>(lcTables(), UpdateFailedMessage, [&] { ... }))
//         ui::MsgBox(*failure, ui::vbInformation);
template <class... Ignored, class Step>
std::optional<QString> WriteFailure(const QLoggingCategory& category, const QString& message, Step&& step)
{
    std::optional<db::Error> error;
    const bool written = IgnoreErrors<Ignored...>(category, [&] {
        try {
            step();
        } catch (const db::Error& e) {
            error = e;
            throw;
        }
    });
    if (written)
        return std::nullopt;
    return WriteFailureText(message, error);
}

} // namespace quorvel
