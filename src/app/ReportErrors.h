#pragma once

#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"

#include <utility>

namespace quorvel {

// Runs a step of a procedure or event handler; an engine or run-time error ends it and is handed to
// show(number, description). Returns false after an error.
template <class Show, class Step>
bool ReportErrorsWith(Show&& show, Step&& step)
{
    try {
        step();
        return true;
    } catch (const db::Error& e) {
        show(e.number(), e.description());
    } catch (const runtime::Error& e) {
        show(e.number(), e.description());
    }
    return false;
}

// The same with the message "Error " + number + " : " + description (or, short, number + ": " +
// description).
template <class Step>
bool ReportErrors(Step&& step, bool shortForm = false)
{
    return ReportErrorsWith(
        [shortForm](int number, const QString& description) {
            if (shortForm)
                ShowShortErrorMessage(number, description);
            else
                ShowErrorMessage(number, description);
        },
        std::forward<Step>(step));
}

} // namespace quorvel
