/*
 * Builds run-time errors from a number, with either the caller's description or a standard one.
 * The one-argument constructor looks the text up and delegates to the other, so both ways fill the
 * number, the text and its UTF-8 bytes in one place.
 */
#include "platform/runtime/Error.h"

namespace quorvel::runtime {

Error::Error(int number) : Error(number, standardDescription(number)) {}

// The UTF-8 copy is made here because what() is noexcept and returns a bare pointer: the bytes
// have to be owned by the error, and that pointer must not be kept after the error is gone.
Error::Error(int number, const QString& description)
    : number_(number), description_(description), utf8_(description.toUtf8())
{
}

QString Error::standardDescription(int number)
{
    // The parameter is a plain int, so a number outside the enum is accepted and ends in the
    // default text; 1000, for example, gives the application-defined message.
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case DivisionByZero: return QStringLiteral("Division by zero");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case FileNotFound: return QStringLiteral("File not found");
    case FileAlreadyExists: return QStringLiteral("File already exists");
    case DiskFull: return QStringLiteral("Disk full");
    case InputPastEndOfFile: return QStringLiteral("Input past end of file");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccessError: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectVariableNotSet: return QStringLiteral("Object variable or With block variable not set");
    case InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case InvalidPropertyArrayIndex: return QStringLiteral("Invalid property array index");
    case PropertyIsReadOnly: return QStringLiteral("'Text' property is read-only");
    case InvalidRowValue: return QStringLiteral("Invalid Row value");
    case InvalidColValue: return QStringLiteral("Invalid Col value");
    case IndexOutOfBounds: return QStringLiteral("Index out of bounds");
    case ElementNotFound: return QStringLiteral("Element not found");
    case KeyNotUnique: return QStringLiteral("Key is not unique in collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace quorvel::runtime
