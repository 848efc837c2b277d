#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The base of every failure a command can report; what() is the text the user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EConvertError : public Error {
public:
    explicit EConvertError(std::string_view text);
};

class EInvalidOp : public Error {
public:
    EInvalidOp() : Error("Invalid floating point operation") {}
};

class EZeroDivide : public Error {
public:
    EZeroDivide() : Error("Floating point division by zero") {}
};

class EOverflow : public Error {
public:
    EOverflow() : Error("Floating point overflow") {}
};

// Underflow passes silently in this program's environment; the type completes the family.
class EUnderflow : public Error {
public:
    EUnderflow() : Error("Floating point underflow") {}
};
