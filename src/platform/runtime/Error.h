#pragma once

#include <QString>
#include <exception>

namespace quorvel::runtime {

// A run-time error as the program reports it: "Error " + number + " : " + description.
class Error : public std::exception {
public:
    // Standard run-time error numbers the program reacts to.
    enum Number : int {
        InvalidProcedureCall = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        DivisionByZero = 11,
        TypeMismatch = 13,
        BadFileNameOrNumber = 52,
        FileNotFound = 53,
        FileAlreadyExists = 58,
        DiskFull = 61,
        InputPastEndOfFile = 62,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        ObjectVariableNotSet = 91,
        InvalidUseOfNull = 94,
        InvalidPropertyValue = 380,
        InvalidPropertyArrayIndex = 381,
        PropertyIsReadOnly = 383,
        // The grid and list controls' own numbers.
        InvalidRowValue = 30009,
        InvalidColValue = 30010,
        IndexOutOfBounds = 35600,
        ElementNotFound = 35601,
        KeyNotUnique = 35602,
    };

    // The standard description of the number.
    explicit Error(int number);
    Error(int number, const QString& description);

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // The standard description of a run-time error number ("Overflow" for 6).
    static QString standardDescription(int number);

private:
    int number_;
    QString description_;
    QByteArray utf8_;
};

} // namespace quorvel::runtime
