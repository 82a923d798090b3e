#pragma once

#include <QString>

#include <exception>

namespace quorvel {

// The number and description a message shows for a caught error: the engine's or the run-time's
// number, or 0 with the exception's text for any other.
struct ErrorInfo {
    int number = 0;
    QString description;
};

ErrorInfo ErrorInfoOf(const std::exception& e);

} // namespace quorvel
