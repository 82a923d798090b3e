#pragma once

#include <QDateTime>

namespace quorvel::runtime {

// The current date and time (VB's Now): the system clock, or the moment set by setNowOverride.
QDateTime Now();

// Stops the clock at a moment until clearNowOverride (tests, and nothing else).
void setNowOverride(const QDateTime& moment);
void clearNowOverride();

} // namespace quorvel::runtime
