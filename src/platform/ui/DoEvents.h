#pragma once

namespace quorvel::ui {

// Lets pending window messages run once. A call made while one is already running (from a handler
// that the outer call runs) returns at once, so handlers are never entered twice.
void DoEvents();

} // namespace quorvel::ui
