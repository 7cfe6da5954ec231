/*
 * Turns numbered run-time errors into exceptions that carry their number and text. The three
 * constructors funnel into the one taking an int, which alone fills the fields; the one given just
 * an ErrorNumber first looks up its text in the table here.
 */
#include "platform/RunTimeError.h"

std::string standardErrorDescription(int number) {
    // The enum has int as its fixed underlying type, so the cast is valid for a number without an
    // enumerator too. Such a number matches no case and falls through to the empty text below.
    switch (static_cast<ErrorNumber>(number)) {
    case ErrorNumber::InvalidProcedureCall: return "Invalid procedure call or argument";
    case ErrorNumber::Overflow: return "Overflow";
    case ErrorNumber::OutOfMemory: return "Out of memory";
    case ErrorNumber::SubscriptOutOfRange: return "Subscript out of range";
    case ErrorNumber::DivisionByZero: return "Division by zero";
    case ErrorNumber::TypeMismatch: return "Type mismatch";
    case ErrorNumber::BadFileNameOrNumber: return "Bad file name or number";
    case ErrorNumber::FileNotFound: return "File not found";
    case ErrorNumber::BadFileMode: return "Bad file mode";
    case ErrorNumber::FileAlreadyOpen: return "File already open";
    case ErrorNumber::DeviceIOError: return "Device I/O error";
    case ErrorNumber::InputPastEndOfFile: return "Input past end of file";
    case ErrorNumber::PermissionDenied: return "Permission denied";
    case ErrorNumber::PathFileAccessError: return "Path/File access error";
    case ErrorNumber::PathNotFound: return "Path not found";
    case ErrorNumber::ObjectVariableNotSet: return "Object variable not set";
    case ErrorNumber::InvalidUseOfNull: return "Invalid use of Null";
    case ErrorNumber::InvalidFileFormat: return "Invalid file format";
    case ErrorNumber::InvalidPropertyValue: return "Invalid property value";
    case ErrorNumber::InvalidPropertyArrayIndex: return "Invalid property array index";
    case ErrorNumber::InvalidPicture: return "Invalid picture";
    case ErrorNumber::ObjectDoesNotSupportProperty: return "Object doesn't support this property or method";
    case ErrorNumber::CantCreateObject: return "Can't create object";
    }
    return "";
}

// The text goes to std::runtime_error for what() and into a field for description(), so both give
// the same words. The source stays empty until setSource is called.
RunTimeError::RunTimeError(int number, const std::string& description)
    : std::runtime_error(description), number_(number), description_(description) {}

// For example, ErrorNumber::FileNotFound becomes number 53 with the text "File not found".
RunTimeError::RunTimeError(ErrorNumber number)
    : RunTimeError(static_cast<int>(number), standardErrorDescription(static_cast<int>(number))) {}

RunTimeError::RunTimeError(ErrorNumber number, const std::string& description)
    : RunTimeError(static_cast<int>(number), description) {}
