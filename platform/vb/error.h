#pragma once
// A run-time error of the VB side: its number, description and source.
#include <QString>
#include <exception>
#include <string>

namespace vb {

// The numbers the system raises and tests for.
enum ErrorNumber : int {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscriptOutOfRange = 9,
    errArrayLocked = 10,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileAlreadyExists = 58,
    errBadRecordLength = 59,
    errDiskFull = 61,
    errInputPastEndOfFile = 62,
    errBadRecordNumber = 63,
    errTooManyFiles = 67,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errInvalidPattern = 93,
    errInvalidUseOfNull = 94,
    errResourceNotFound = 326,
    errInvalidPropertyValue = 380,
    errInvalidPropertyArrayIndex = 381,
    errSetNotSupported = 383,
    errGetNotSupported = 394,
    errObjectRequired = 424,
    errCantCreateObject = 429,
    errNoSuchMember = 438,
    errAutomation = 440,
    errArgumentNotOptional = 449,
    errWrongArgumentCount = 450,
};

// The standard description of a number; numbers without one give
// "Application-defined or object-defined error".
QString errorDescription(int number);

class Error : public std::exception {
public:
    explicit Error(int number);
    Error(int number, QString description, QString source = {});

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    QString source_;
    std::string what_;
};

// Throws Error(number) with its standard description.
[[noreturn]] void raiseError(int number);

// Runs a statement whose failure is passed over (Resume Next for one
// statement): an Error it raises goes no further.
template <class F>
void quietly(F&& f)
{
    try {
        f();
    } catch (const Error&) {
    }
}

} // namespace vb
