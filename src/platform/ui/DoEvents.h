#pragma once

namespace quorvel::ui {

// Lets pending window messages run once. A call made while one is already running (from a handler
// that the outer call runs) returns at once, so handlers are never entered twice.
void DoEvents();

// Lets the pending painting and window-system messages run once, not the user's keys and clicks: a
// window that a long command shows or changes appears and shows what it holds. Guarded as DoEvents.
void PaintPending();

} // namespace quorvel::ui
