#pragma once

#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"

namespace quorvel {

// Runs a step of a procedure or event handler; an engine or run-time error ends it with the message
// "Error " + number + " : " + description (or, short, number + ": " + description). Returns false after
// an error.
template <class Step>
bool ReportErrors(Step&& step, bool shortForm = false)
{
    auto show = [shortForm](int number, const QString& description) {
        if (shortForm)
            ShowShortErrorMessage(number, description);
        else
            ShowErrorMessage(number, description);
    };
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

} // namespace quorvel
