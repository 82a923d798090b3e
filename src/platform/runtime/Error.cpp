#include "platform/runtime/Error.h"

namespace quorvel::runtime {

Error::Error(int number) : Error(number, standardDescription(number)) {}

Error::Error(int number, const QString& description)
    : number_(number), description_(description), utf8_(description.toUtf8())
{
}

QString Error::standardDescription(int number)
{
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case FileNotFound: return QStringLiteral("File not found");
    case FileAlreadyExists: return QStringLiteral("File already exists");
    case DiskFull: return QStringLiteral("Disk full");
    case InputPastEndOfFile: return QStringLiteral("Input past end of file");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccessError: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace quorvel::runtime
