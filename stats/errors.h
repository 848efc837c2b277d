// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The base of every failure a command can report; Message() is the text the user sees, in UTF-8.
// The one exception is EConvertError, whose message repeats the cell's bytes as they stand in the
// cell: Windows-1251, as every cell text is. MessageIsCp1251() says which, so that every catch
// decodes the message the one way (app/cp1251.h).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}

    // The whole text: a cell text repeated in it may hold a NUL byte, where what() would end.
    const std::string& Message() const { return message_; }
    virtual bool MessageIsCp1251() const { return false; }

private:
    std::string message_;
};

class EConvertError : public Error {
public:
    explicit EConvertError(std::string_view text);

    // The text that is no number, for a box that repeats only its beginning.
    const std::string& Text() const { return text_; }
    bool MessageIsCp1251() const override { return true; }

private:
    std::string text_;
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
