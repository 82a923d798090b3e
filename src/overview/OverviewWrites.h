#pragma once

#include "overview/OverviewLog.h"

#include "app/ReportErrors.h"
#include "platform/db/Error.h"

#include <QString>
#include <optional>

namespace quorvel {

// The fixed message of a failed write; when another program held the database locked for longer than
// a statement waits for it, the message says so.
QString WriteFailureText(const QString& message, int errorNumber);

// Runs a write that is undone as a whole when it fails. An error of the listed types is logged and
// passed over; the message to show for it is given back (none when the write went through).
//
//     if (const auto failure = WriteFailure<db::Error>(UpdateFailedMessage, [&] { ... }))
//         ui::MsgBox(*failure, ui::vbInformation);
template <class... Ignored, class Step>
std::optional<QString> WriteFailure(const QString& message, Step&& step)
{
    int number = 0;
    const bool written = IgnoreErrors<Ignored...>(lcOverview(), [&] {
        try {
            step();
        } catch (const db::Error& e) {
            number = e.number();
            throw;
        }
    });
    if (written)
        return std::nullopt;
    return WriteFailureText(message, number);
}

} // namespace quorvel
