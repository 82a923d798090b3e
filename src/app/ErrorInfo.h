#pragma once

#include <QString>

#include <exception>

namespace quorvel {

// The number and description a message shows for a caught error: the engine's, the run-time's or the
// workbook layer's number, or 0 with the exception's text for any other.
struct ErrorInfo {
    int number = 0;
    QString description;
};

ErrorInfo ErrorInfoOf(const std::exception& e);

// The engine or run-time error number of an exception; 0 for others.
int ErrorNumber(const std::exception& e);

// The message of an unexpected error: "Error " + number + " : " + description with the critical icon;
// an empty title gives the program's.
void ShowUnexpectedError(const std::exception& e, const QString& title = QString());

} // namespace quorvel
