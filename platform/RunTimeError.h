#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// The numbered errors of the run time. Code that "raises" an error throws a
// RunTimeError; objects that keep Error/ErrorText catch it and copy number
// and description.
enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    InputPastEndOfFile = 62,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
    ObjectVariableNotSet = 91,
    InvalidUseOfNull = 94,
    InvalidFileFormat = 321,
    InvalidPropertyValue = 380,
    InvalidPropertyArrayIndex = 381,
    InvalidPicture = 481,
    ObjectDoesNotSupportProperty = 438,
    CantCreateObject = 429,
};

// The run time's standard description of an error number ("" when unknown).
std::string standardErrorDescription(int number);

class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, const std::string& description);
    explicit RunTimeError(ErrorNumber number); // with the standard description
    RunTimeError(ErrorNumber number, const std::string& description);

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    // The class that raised the error ("" when none given).
    const std::string& source() const { return source_; }
    RunTimeError& setSource(std::string source) {
        source_ = std::move(source);
        return *this;
    }

private:
    int number_;
    std::string description_;
    std::string source_;
};
