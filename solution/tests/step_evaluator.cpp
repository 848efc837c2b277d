// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/tests/step_evaluator.h"

#include <mpfi.h>
#include <mpfr.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Enough bits that no rounding of a few roots, logarithms and tanh comes near one unit of a
// value shown to 15 digits.
constexpr mpfr_prec_t EnclosureBits = 256;

constexpr std::string_view Minus = "−";
constexpr std::string_view Dot = "·";
constexpr std::string_view PowerOfTen = "·10";
constexpr std::string_view SuperscriptMinus = "⁻";
constexpr std::array<std::string_view, 10> SuperscriptDigits = {"⁰", "¹", "²", "³", "⁴",
                                                                "⁵", "⁶", "⁷", "⁸", "⁹"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

mpq_class PowerOf10(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10,
                  static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    return exponent < 0 ? mpq_class(1, power) : mpq_class(power);
}

// Reads text from a position, one piece at a time.
class Cursor {
public:
    Cursor(std::string_view text, char decimalMark) : text_(text), mark_(decimalMark) {}

    bool AtEnd() const { return at_ == text_.size(); }
    std::size_t At() const { return at_; }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    bool Take(std::string_view piece) {
        if (text_.substr(at_, piece.size()) != piece) return false;
        at_ += piece.size();
        return true;
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++at_;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw StepSyntaxError(what + " at byte " + std::to_string(at_) + " of «" +
                              std::string(text_) + "»");
    }

    // digits[mark digits][E[-+]digits | ·10 superscript exponent], the cursor at a digit.
    ShownNumber Number() {
        std::string digits;
        long fractionDigits = 0;
        while (IsDigit(Peek())) digits += text_[at_++];
        if (Peek() == mark_ && at_ + 1 < text_.size() && IsDigit(text_[at_ + 1])) {
            ++at_;
            while (IsDigit(Peek())) {
                digits += text_[at_++];
                ++fractionDigits;
            }
        }
        const long exponent = Exponent();
        const mpq_class unit = PowerOf10(exponent - fractionDigits);
        return {mpq_class(mpz_class(digits, 10)) * unit, unit};
    }

private:
    long Exponent() {
        if (Peek() == 'E') {
            ++at_;
            const bool negative = Take("-");
            if (!negative) Take("+");
            if (!IsDigit(Peek())) Fail("no digits after E");
            return Signed(negative, [this] { return IsDigit(Peek()) ? text_[at_++] - '0' : -1; });
        }
        const std::size_t before = at_;
        if (!Take(PowerOfTen)) return 0;
        const bool negative = Take(SuperscriptMinus);
        const std::size_t digitsStart = at_;
        if (SuperscriptDigit() < 0) {
            // A multiplication by 10, not a power of ten.
            at_ = before;
            return 0;
        }
        at_ = digitsStart;
        return Signed(negative, [this] { return SuperscriptDigit(); });
    }

    int SuperscriptDigit() {
        for (std::size_t digit = 0; digit < SuperscriptDigits.size(); ++digit)
            if (Take(SuperscriptDigits[digit])) return static_cast<int>(digit);
        return -1;
    }

    // The digits that `next` gives until it gives −1; exponents past a few thousand are not
    // numbers of a worked solution.
    template <typename NextDigit>
    long Signed(bool negative, NextDigit next) {
        constexpr long LargestExponent = 100000;
        long value = 0;
        for (int digit = next(); digit >= 0; digit = next()) {
            value = value * 10 + digit;
            if (value > LargestExponent) Fail("exponent too large");
        }
        return negative ? -value : value;
    }

    std::string_view text_;
    char mark_;
    std::size_t at_ = 0;
};

// An MPFI interval of EnclosureBits.
class Enclosure {
public:
    Enclosure() { mpfi_init2(value_, EnclosureBits); }
    explicit Enclosure(const mpq_class& q) : Enclosure() { mpfi_set_q(value_, q.get_mpq_t()); }
    Enclosure(const Enclosure& other) : Enclosure() { mpfi_set(value_, other.value_); }
    Enclosure& operator=(const Enclosure& other) {
        mpfi_set(value_, other.value_);
        return *this;
    }
    ~Enclosure() { mpfi_clear(value_); }

    mpfi_ptr get() { return value_; }
    mpfi_srcptr get() const { return value_; }

private:
    mpfi_t value_;
};

// A value of the substitution: exact while it is rational, and always enclosed.
struct Value {
    std::optional<mpq_class> exact;
    Enclosure enclosure;

    static Value Rational(const mpq_class& q) { return {q, Enclosure(q)}; }
};

using IntervalOperation = int (*)(mpfi_ptr, mpfi_srcptr, mpfi_srcptr);

template <typename ExactOperation>
Value Combine(const Value& a, const Value& b, ExactOperation exact, IntervalOperation interval) {
    if (a.exact && b.exact) return Value::Rational(exact(*a.exact, *b.exact));
    Value result;
    interval(result.enclosure.get(), a.enclosure.get(), b.enclosure.get());
    return result;
}

bool IsSquare(const mpq_class& q) {
    return mpz_perfect_square_p(q.get_num_mpz_t()) && mpz_perfect_square_p(q.get_den_mpz_t());
}

bool SurelyPositive(const Value& v) {
    return mpfr_sgn(&v.enclosure.get()->left) > 0;
}

enum class Token { Number, Plus, Minus, Times, Divide, Open, Close, Square, Root, Half, Ln, Th };

struct Lexeme {
    Token token;
    ShownNumber number;
    std::size_t at;
};

std::vector<Lexeme> Tokenize(std::string_view text, char decimalMark) {
    constexpr std::array<std::pair<std::string_view, Token>, 12> Signs = {{
        {"+", Token::Plus},
        {Minus, Token::Minus},
        {"-", Token::Minus},
        {Dot, Token::Times},
        {"/", Token::Divide},
        {"(", Token::Open},
        {")", Token::Close},
        {"²", Token::Square},
        {"√", Token::Root},
        {"½", Token::Half},
        {"ln", Token::Ln},
        {"th", Token::Th},
    }};
    std::vector<Lexeme> lexemes;
    Cursor cursor(text, decimalMark);
    for (cursor.SkipSpaces(); !cursor.AtEnd(); cursor.SkipSpaces()) {
        const std::size_t at = cursor.At();
        if (IsDigit(cursor.Peek())) {
            lexemes.push_back({Token::Number, cursor.Number(), at});
            continue;
        }
        bool known = false;
        for (const auto& [sign, token] : Signs) {
            if (!cursor.Take(sign)) continue;
            lexemes.push_back({token, {}, at});
            known = true;
            break;
        }
        if (!known) cursor.Fail("not a number or sign");
    }
    return lexemes;
}

// expression := term (('+' | '−') term)*
// term       := unary (('·' | '/') unary)*
// unary      := '−' unary | power
// power      := primary '²'*
// primary    := number | '½' | '(' expression ')' | '√' primary | ('ln' | 'th') '(' expression ')'
class Parser {
public:
    Parser(std::string_view text, char decimalMark)
        : text_(text), lexemes_(Tokenize(text, decimalMark)) {}

    Value Whole() {
        Value value = Expression();
        if (next_ != lexemes_.size()) Fail("unexpected sign");
        return value;
    }

private:
    Value Expression() {
        Value value = Term();
        for (;;) {
            if (Take(Token::Plus))
                value = Combine(value, Term(), std::plus<mpq_class>(), mpfi_add);
            else if (Take(Token::Minus))
                value = Combine(value, Term(), std::minus<mpq_class>(), mpfi_sub);
            else
                return value;
        }
    }

    Value Term() {
        Value value = Unary();
        for (;;) {
            if (Take(Token::Times)) {
                value = Combine(value, Unary(), std::multiplies<mpq_class>(), mpfi_mul);
            } else if (Take(Token::Divide)) {
                const Value divisor = Unary();
                if (divisor.exact ? *divisor.exact == 0 : mpfi_has_zero(divisor.enclosure.get()))
                    Fail("division by zero");
                value = Combine(value, divisor, std::divides<mpq_class>(), mpfi_div);
            } else {
                return value;
            }
        }
    }

    Value Unary() {
        if (!Take(Token::Minus)) return Power();
        const Value operand = Unary();
        return Combine(Value::Rational(0), operand, std::minus<mpq_class>(), mpfi_sub);
    }

    Value Power() {
        Value value = Primary();
        while (Take(Token::Square)) value = Square(value);
        return value;
    }

    Value Primary() {
        if (next_ < lexemes_.size() && lexemes_[next_].token == Token::Number)
            return Value::Rational(lexemes_[next_++].number.value);
        if (Take(Token::Half)) return Value::Rational(mpq_class(1, 2));
        if (Take(Token::Open)) return Closed();
        if (Take(Token::Root)) return Root(Primary());
        if (Take(Token::Ln)) return Logarithm(Argument());
        if (Take(Token::Th)) return Tanh(Argument());
        Fail("no operand");
    }

    Value Argument() {
        if (!Take(Token::Open)) Fail("no «(» after ln or th");
        return Closed();
    }

    Value Closed() {
        Value value = Expression();
        if (!Take(Token::Close)) Fail("no «)»");
        return value;
    }

    static Value Square(const Value& v) {
        if (v.exact) return Value::Rational(*v.exact * *v.exact);
        Value result;
        mpfi_sqr(result.enclosure.get(), v.enclosure.get());
        return result;
    }

    Value Root(const Value& v) {
        if (v.exact && *v.exact < 0) Fail("root of a negative number");
        if (v.exact && IsSquare(*v.exact)) {
            mpz_class num, den;
            mpz_sqrt(num.get_mpz_t(), v.exact->get_num_mpz_t());
            mpz_sqrt(den.get_mpz_t(), v.exact->get_den_mpz_t());
            return Value::Rational(mpq_class(num, den));
        }
        if (mpfr_sgn(&v.enclosure.get()->left) < 0) Fail("root of a number that may be negative");
        Value result;
        mpfi_sqrt(result.enclosure.get(), v.enclosure.get());
        return result;
    }

    Value Logarithm(const Value& v) {
        if (v.exact ? *v.exact <= 0 : !SurelyPositive(v)) Fail("logarithm of a number not above 0");
        if (v.exact && *v.exact == 1) return Value::Rational(0);
        Value result;
        mpfi_log(result.enclosure.get(), v.enclosure.get());
        return result;
    }

    static Value Tanh(const Value& v) {
        if (v.exact && *v.exact == 0) return Value::Rational(0);
        Value result;
        mpfi_tanh(result.enclosure.get(), v.enclosure.get());
        return result;
    }

    bool Take(Token token) {
        if (next_ == lexemes_.size() || lexemes_[next_].token != token) return false;
        ++next_;
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        const std::size_t at = next_ < lexemes_.size() ? lexemes_[next_].at : text_.size();
        throw StepSyntaxError(what + " at byte " + std::to_string(at) + " of «" +
                              std::string(text_) + "»");
    }

    std::string_view text_;
    std::vector<Lexeme> lexemes_;
    std::size_t next_ = 0;
};

// The code point at `at` and its length in bytes; a byte that starts no sequence stands alone.
std::pair<char32_t, std::size_t> CodePoint(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead < 0x80 || at + length > text.size()) return {lead, 1};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return {value, length};
}

bool IsSign(char32_t c) {
    constexpr std::u32string_view Signs = U"−·²√½⁻⁰¹³⁴⁵⁶⁷⁸⁹";
    return Signs.find(c) != std::u32string_view::npos;
}

// Whether the part holds a letter other than those of ln(, th( and an exponent's E.
bool HoldsLetter(std::string_view part) {
    for (std::size_t at = 0; at < part.size();) {
        const char c = part[at];
        if (IsAsciiLetter(c)) {
            const std::string_view rest = part.substr(at);
            if (rest.starts_with("ln(") || rest.starts_with("th(")) {
                at += 2;
                continue;
            }
            const bool exponent = c == 'E' && at > 0 && IsDigit(part[at - 1]) &&
                                  at + 1 < part.size() &&
                                  (IsDigit(part[at + 1]) || part[at + 1] == '-');
            if (!exponent) return true;
            ++at;
            continue;
        }
        const auto [point, length] = CodePoint(part, at);
        if (point >= 0x80 && !IsSign(point)) return true;
        at += length;
    }
    return false;
}

std::string_view Before(std::string_view text, std::string_view end) {
    return text.substr(0, text.find(end));
}

std::string Approximately(mpfr_srcptr value) {
    char text[64];
    mpfr_snprintf(text, sizeof text, "%.17Rg", value);
    return text;
}

std::string Approximately(const mpq_class& q) {
    mpfr_t value;
    mpfr_init2(value, EnclosureBits);
    mpfr_set_q(value, q.get_mpq_t(), MPFR_RNDN);
    std::string text = Approximately(value);
    mpfr_clear(value);
    return text;
}

}  // namespace

std::optional<ClaimedStep> SplitStep(std::string_view line) {
    line = Before(Before(line, " — "), " (в окне:");
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(" = ", at);
        parts.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end + 3;
    }
    if (parts.size() < 3 || HoldsLetter(parts[parts.size() - 2])) return std::nullopt;
    return ClaimedStep{std::string(parts[parts.size() - 2]),
                       std::string(Before(parts.back(), " < "))};
}

ShownNumber ReadShownNumber(std::string_view text, char decimalMark) {
    Cursor cursor(text, decimalMark);
    const bool negative = cursor.Take(Minus) || cursor.Take("-");
    if (!IsDigit(cursor.Peek())) cursor.Fail("not a number");
    ShownNumber number = cursor.Number();
    if (!cursor.AtEnd()) cursor.Fail("not a number");
    if (negative) number.value = -number.value;
    return number;
}

std::string RecomputeMismatch(const ClaimedStep& step, char decimalMark) {
    const ShownNumber shown = ReadShownNumber(step.value, decimalMark);
    const Value value = Parser(step.substitution, decimalMark).Whole();
    const mpq_class low = shown.value - shown.unit;
    const mpq_class high = shown.value + shown.unit;
    if (value.exact) {
        if (low <= *value.exact && *value.exact <= high) return {};
        return "gives " + Approximately(*value.exact);
    }
    mpfi_srcptr enclosure = value.enclosure.get();
    if (mpfr_cmp_q(&enclosure->left, low.get_mpq_t()) >= 0 &&
        mpfr_cmp_q(&enclosure->right, high.get_mpq_t()) <= 0)
        return {};
    mpfr_t middle;
    mpfr_init2(middle, EnclosureBits);
    mpfi_mid(middle, enclosure);
    std::string text = "gives about " + Approximately(middle);
    mpfr_clear(middle);
    return text;
}
