#pragma once

#include "app/TextHelpers.h"
#include "platform/db/Error.h"
#include "platform/runtime/Error.h"

namespace quorvel {

// Runs a step of an event handler or procedure; an unexpected error ends it with the message
// "Error " + number + " : " + description. Returns false after an error.
template <class Step>
bool RunReportingErrors(Step&& step)
{
    try {
        step();
        return true;
    } catch (const db::Error& e) {
        ShowErrorMessage(e.number(), e.description());
    } catch (const runtime::Error& e) {
        ShowErrorMessage(e.number(), e.description());
    }
    return false;
}

} // namespace quorvel
