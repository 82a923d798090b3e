#pragma once

#include <functional>

class QObject;

namespace quorvel::ui {

// Lets pending window messages run once. A call made while one is already running (from a handler
// that the outer call runs) returns at once, so handlers are never entered twice.
void DoEvents();

// Lets the pending painting and window-system messages run once, not the user's keys and clicks: a
// window that a long command shows or changes appears and shows what it holds. Guarded as DoEvents.
void PaintPending();

// Runs work once the events pending now have run, at the next pass of an event loop that runs timers
// (on a timer of 0 ms); dropped when context goes first. The passes of a wait for another program's
// write run no timer, so what the program puts off runs after the wait, never on the connection whose
// statement waits. Work put off goes through here, not through QTimer::singleShot(0, ...) or a queued
// call, which such a pass would run.
void RunLater(QObject* context, std::function<void()> work);

} // namespace quorvel::ui
