// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_check.h"

#include <algorithm>
#include <bitset>
#include <span>

#include "check/answers.h"
#include "check/check_items.h"
#include "check/formulas.h"
#include "check/student_value.h"
#include "check/word_answers.h"
#include "solution/critical_values.h"
#include "solution/rich_text.h"
#include "solution/typeset_number.h"
#include "stats/number_text.h"

namespace {

using Q = Quantity;
// The given values, other than exact ones, that a value was computed from.
using Sources = std::bitset<64>;

constexpr int FewestDigits = 2;
// R prints a p below the double's epsilon 2⁻⁵² = 2,220446…·10⁻¹⁶ as «< 2.2e-16», at the digits
// it prints numbers with: never more than a double's seven.
constexpr int DoubleFractionBits = 52;
constexpr int PrintedEpsilonDigits = 7;
// The most significant digits a value is judged at, as the solution rounds to no more. A value
// written with more is right when it is the exact value correctly rounded to all of them, which
// is decided exactly; every other rung reads it rounded to this many.
constexpr int MostJudgedDigits = MaxRoundedDigits;

mpq_class ValueOf(const RoundedDecimal& rounded) {
    const int length = static_cast<int>(rounded.digits.size());
    mpq_class value{mpz_class(rounded.digits, 10)};
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10,
                  static_cast<unsigned long>(std::abs(rounded.exponent - length)));
    value = rounded.exponent >= length ? mpq_class(value * power) : mpq_class(value / power);
    return rounded.negative ? mpq_class(-value) : value;
}

// The symbol for a sample of n pairs.
std::string Symbol(Quantity q, std::size_t n) {
    return PlainSymbolFor(q, static_cast<long>(n) - 2);
}

// The digit counts a value may be read with, most first; fewer than two are too coarse, and
// more than the check judges are read as that many.
std::vector<int> DigitCounts(const StudentValue& w) {
    std::vector<int> counts;
    const int most = std::min(w.MostDigits(), MostJudgedDigits);
    for (int count = most; count >= std::max(FewestDigits, std::min(w.FewestDigits(), most));
         --count) {
        counts.push_back(count);
    }
    return counts;
}

// Whether some value of `value` rounds to w at `count` digits.
bool RoundsTo(const Enclosure& value, const StudentValue& w, int count) {
    const mpq_class half = w.Unit(count) / 2;
    return value.Meets(w.value - half, w.value + half);
}

std::optional<int> DigitsRoundingTo(const Enclosure& value, const StudentValue& w) {
    for (const int count : DigitCounts(w)) {
        if (RoundsTo(value, w, count)) return count;
    }
    return std::nullopt;
}

// w rounded to MostJudgedDigits significant digits: how the check reads a longer value.
StudentValue AtMostJudgedDigits(const StudentValue& w) {
    const RoundedDecimal rounded = RoundRational(w.value, MostJudgedDigits);
    StudentValue read;
    read.value = ValueOf(rounded);
    read.digits = rounded.digits;
    read.lastDigitExponent = rounded.exponent - MostJudgedDigits;
    return read;
}

void Append(std::string& explanation, const std::string& more) {
    explanation += (explanation.empty() ? "" : "; ") + more;
}

// Whether the value of `item` is worked out, through some formula, from that of `earlier`.
bool DependsOn(const CheckItem& item, const CheckItem& earlier, std::size_t n) {
    return item.quantity && earlier.quantity && DependsOn(*item.quantity, *earlier.quantity, n);
}

std::string JoinedWithAnd(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += i + 1 == parts.size() ? " и " : ", ";
        joined += parts[i];
    }
    return joined;
}

// Printed t and F tables give a row for each k up to 30, then rows for 40, 60, 120 and ∞ alone:
// a k between two of them is read off either, as courses teach. A row's value is printed with two
// or three decimals.
constexpr long LastRowOfEachK = 30;
constexpr long GroupedRows[] = {40, 60, 120};
constexpr int FewestTableDecimals = 2;
constexpr int MostTableDecimals = 3;

// The rows a sample's k is read from: its own, or the two printed ones around it; nullopt
// stands for the row ∞.
std::vector<std::optional<long>> TableRows(long freedom) {
    if (freedom <= LastRowOfEachK) return {freedom};
    std::optional<long> below = LastRowOfEachK;
    for (const long row : GroupedRows) {
        if (row == freedom) return {row};
        if (row > freedom) return {below, row};
        below = row;
    }
    return {below, std::nullopt};
}

// t(1 − α/2; row), the normal quantile for the row ∞; F(0,95; 1; row) is its square at 5 %.
Enclosure TableRowValue(Quantity q, const std::optional<long>& row) {
    Enclosure t;
    const bool atOnePercent = q == Q::t_crit_01;
    if (row) {
        EncloseStudentCritical(t.Get(), static_cast<int>(*row), atOnePercent, Enclosure::Bits);
    } else {
        EncloseNormalCritical(t.Get(), atOnePercent, Enclosure::Bits);
    }
    return q == Q::F_crit_05 ? Square(t) : t;
}

// A worked out with the fitted value in place of y under e, (1/n)·Σ|e / ŷ|·100 %; nullopt where
// some ŷ is 0 or the line does not exist. It reads every row, so the sample's own judge has it.
std::optional<mpq_class> ApproximationOverFitted(const WorkedSolution& solution) {
    mpq_class sum;
    for (std::size_t row = 1; row <= solution.RowCount(); ++row) {
        const SolutionRow values = solution.Row(row);
        if (!values.e || values.y == *values.e) return std::nullopt;
        sum += abs(*values.e / (values.y - *values.e));
    }
    return mpq_class(sum * 100 / static_cast<unsigned long>(solution.Size()));
}

// One judgement of a whole sheet: the student's values, and what follows from them.
class SheetJudgement : public FormulaValues {
public:
    SheetJudgement(const SolutionCheck& check, const AnswerSheet& sheet)
        : check_(check),
          sheet_(sheet),
          values_(AllQuantities().size()),
          grades_(AllQuantities().size()),
          origins_(AllQuantities().size()),
          memo_(AllQuantities().size()) {
        for (const QuantityInfo& info : AllQuantities()) {
            const std::string& text = sheet_.at(ItemIndex(info.id));
            if (!text.empty()) values_[Index(info.id)] = ParseStudentValue(text, marks_);
        }
    }

    SheetVerdict Run() {
        SheetVerdict result;
        result.sampleSize = Size();
        const std::span<const CheckItem> items = CheckItems();
        result.items.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (sheet_.at(i).empty()) continue;
            Verdict verdict = items[i].quantity ? JudgeQuantity(*items[i].quantity)
                                                : JudgeWords(*items[i].words, sheet_[i]);
            if (items[i].quantity) {
                const std::size_t q = Index(*items[i].quantity);
                grades_[q] = verdict.grade;
                if (verdict.grade == Grade::Wrong && !origins_[q]) origins_[q] = *items[i].quantity;
            }
            ++result.answered;
            if (verdict.Accepted()) ++result.accepted;
            if (verdict.grade == Grade::Wrong && !result.firstWrong) {
                result.firstWrong = i;
            } else if (verdict.grade == Grade::Wrong && !verdict.carriedFrom &&
                       verdict.explanation.empty() &&
                       DependsOn(items[i], items[*result.firstWrong], Size())) {
                verdict.explanation =
                    "после первой ошибки: " + ItemSymbol(items[*result.firstWrong], Size());
            }
            result.items[i] = std::move(verdict);
        }
        result.summary = Summary(result);
        return result;
    }

    // The student's value where given (widened by half a unit of its last digit, unless it is
    // the exact value), else what their earlier values give through the formula, else exact.
    Enclosure Of(Quantity q) const override { return Memo(q).value; }

private:
    struct Entry {
        Enclosure value;
        Sources sources;
    };

    static std::size_t Index(Quantity q) { return static_cast<std::size_t>(q); }
    std::size_t Size() const { return check_.Solution().Size(); }

    const std::optional<StudentValue>& Given(Quantity q) const { return values_[Index(q)]; }

    bool IsExact(Quantity q, const StudentValue& w) const {
        const mpq_class* exact = check_.Solution().Rational(q);
        return exact && *exact == w.value;
    }

    const Entry& Memo(Quantity q) const {
        std::optional<Entry>& entry = memo_[Index(q)];
        if (!entry) entry = Compute(q);
        return *entry;
    }

    Entry Compute(Quantity q) const {
        if (const std::optional<StudentValue>& w = Given(q)) {
            if (IsExact(q, *w)) return {Enclosure(w->value), {}};
            const mpq_class half = w->Unit(w->FewestDigits()) / 2;
            Sources own;
            own.set(Index(q));
            return {Enclosure(w->value - half, w->value + half), own};
        }
        const std::vector<Formula>& formulas = FormulasOf(q, Size());
        if (!formulas.empty()) {
            const Sources sources = SourcesOf(formulas.front());
            if (sources.any()) return {formulas.front().compute(*this), sources};
        }
        return {check_.ExactEnclosure(q), {}};
    }

    Sources SourcesOf(const Formula& formula) const {
        Sources sources;
        for (const Quantity input : formula.inputs) sources |= Memo(input).sources;
        return sources;
    }

    std::vector<Quantity> InOrder(const Sources& sources) const {
        std::vector<Quantity> quantities;
        for (const QuantityInfo& info : AllQuantities()) {
            if (sources.test(Index(info.id))) quantities.push_back(info.id);
        }
        return quantities;
    }

    // Where the error of the first wrong value among them began.
    std::optional<Quantity> FirstWrong(const Sources& sources) const {
        for (const Quantity q : InOrder(sources)) {
            if (grades_[Index(q)] == Grade::Wrong) return origins_[Index(q)].value_or(q);
        }
        return std::nullopt;
    }

    std::string RoundingsOf(const Sources& sources) const {
        std::vector<std::string> parts;
        for (const Quantity q : InOrder(sources))
            parts.push_back(Symbol(q, Size()) + " до " + sheet_[ItemIndex(q)]);
        return "расхождение из-за округления " + JoinedWithAnd(parts);
    }

    // The first rung that holds gives the verdict: not a number; no value defined; the exact
    // value; fewer than two digits (too coarse when it is the exact value rounded at its last
    // digit, else wrong); the solution's rounding at the digits written; then the rungs of
    // JudgeNotRounded. A value of more digits than the check judges goes to JudgeLong.
    Verdict JudgeQuantity(Quantity q) {
        const std::optional<StudentValue>& given = Given(q);
        if (!given) {
            const std::string& text = sheet_[ItemIndex(q)];
            if (const std::optional<StudentValue> bound = ParseStudentBound(text, marks_))
                return JudgeBound(q, *bound);
            return NotANumber(q);
        }
        const StudentValue& w = *given;
        const WorkedSolution& solution = check_.Solution();
        if (!solution.Defined(q)) {
            return {Grade::Wrong, solution.UndefinedReason(q),
                    std::min(w.MostDigits(), MostJudgedDigits)};
        }
        if (IsExact(q, w))
            return {Grade::Right, "", std::clamp(w.MostDigits(), FewestDigits, MostJudgedDigits)};
        if (w.MostDigits() < FewestDigits) return Coarse(q, w);
        if (w.FewestDigits() > MostJudgedDigits) return JudgeLong(q, w);
        for (const int count : DigitCounts(w)) {
            if (ValueOf(solution.Rounded(q, count)) == w.value) return {Grade::Right, "", count};
        }
        return JudgeNotRounded(q, w);
    }

    // Right when it is the exact value correctly rounded to all its digits; else judged by the
    // rest of the ladder at MostJudgedDigits, as its explanation says.
    Verdict JudgeLong(Quantity q, const StudentValue& w) {
        if (IsRoundingOf(q, w)) return {Grade::Right, "", MostJudgedDigits};
        Verdict verdict = JudgeNotRounded(q, AtMostJudgedDigits(w));
        Append(verdict.explanation,
               "оценено по первым " + std::to_string(MostJudgedDigits) + " значащим цифрам");
        return verdict;
    }

    // A value that is not the solution's rounding: a table value; what the student's own earlier
    // values give; a slip in the last digit; carried from a wrong earlier value; a typical
    // mistake or a lost sign; else wrong.
    Verdict JudgeNotRounded(Quantity q, const StudentValue& w) {
        if (std::optional<Verdict> table = TableValue(q, w)) return *table;
        std::optional<std::pair<Quantity, int>> carriedFrom;  // the origin, the digits
        for (const Formula& formula : FormulasOf(q, Size())) {
            const Sources sources = SourcesOf(formula);
            if (sources.none()) continue;
            const std::optional<int> count = DigitsRoundingTo(formula.compute(*this), w);
            if (!count) continue;
            if (const std::optional<Quantity> wrong = FirstWrong(sources)) {
                if (!carriedFrom) carriedFrom = {*wrong, *count};
                continue;
            }
            return {Grade::RightGivenRounding, RoundingsOf(sources), *count};
        }
        const int most = std::min(w.MostDigits(), MostJudgedDigits);
        const int coarsest = DigitCounts(w).back();
        if (check_.ExactEnclosure(q).Meets(w.value - w.Unit(coarsest),
                                           w.value + w.Unit(coarsest))) {
            return {Grade::AlmostRight, "ошибка в последней цифре: округлите точнее", most};
        }
        if (carriedFrom) {
            origins_[Index(q)] = carriedFrom->first;
            return {Grade::Wrong, "", carriedFrom->second, carriedFrom->first};
        }
        if (std::optional<Verdict> mistake = TypicalMistake(q, w)) return *mistake;
        return {Grade::Wrong, "", most};
    }

    // A bound «< 2.2e-16», as R prints a p below its double's epsilon: right when the exact
    // value lies below it and it is that epsilon at the digits written; a bound that holds but
    // is none R prints tells too little of the value.
    Verdict JudgeBound(Quantity q, const StudentValue& bound) const {
        const WorkedSolution& solution = check_.Solution();
        const int digits = std::clamp(bound.MostDigits(), FewestDigits, MostJudgedDigits);
        if (!solution.Defined(q)) return {Grade::Wrong, solution.UndefinedReason(q), digits};
        const std::string said = "оценено как граница: " + Symbol(q, Size()) + " " +
                                 std::string(TrimmedBound(sheet_[ItemIndex(q)]));
        if (solution.Compare(q, bound.value) >= 0)
            return {Grade::Wrong, said + ", а точное значение не меньше её", digits};
        const mpq_class epsilon(mpz_class(1), mpz_class(1) << DoubleFractionBits);
        const bool printedByR = q == Q::p && bound.MostDigits() <= PrintedEpsilonDigits &&
                                abs(bound.value - epsilon) <= bound.Unit(bound.MostDigits()) / 2;
        if (!printedByR) {
            return {Grade::TooCoarse,
                    said + ": граница верна, но значения не даёт; так R пишет только p < 2.2e-16",
                    digits};
        }
        return {Grade::Right, said, digits};
    }

    static std::string_view TrimmedBound(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    }

    // A text that is no number; in a locale whose decimal mark is a point, a comma makes none,
    // as in the grid, and the explanation says so.
    Verdict NotANumber(Quantity q) const {
        if (marks_ == DecimalMarks::PointOnly &&
            ParseStudentValue(sheet_[ItemIndex(q)], DecimalMarks::CommaOrPoint)) {
            return {Grade::NotANumber,
                    "десятичный разделитель здесь — точка (25.5), а запятая, как и в таблице, "
                    "не отделяет ни дробную часть, ни разряды",
                    0};
        }
        const char mark = DecimalMark();
        return {Grade::NotANumber,
                std::string("ожидается число, например 25") + mark + "5 или 4" + mark + "3E4", 0};
    }

    // A value of fewer than two digits: too coarse when it is the exact value rounded at its
    // last digit («2E1» for 21,51, «0» for 0,3), else wrong («1E5» for 1275).
    Verdict Coarse(Quantity q, const StudentValue& w) const {
        if (ExactRoundsTo(q, w.value, w.Unit(w.MostDigits()), false))
            return {Grade::TooCoarse, "нужны хотя бы две значащие цифры", FewestDigits};
        return {Grade::Wrong, "", FewestDigits};
    }

    // Whether w, read with all its digits, is the exact value rounded to them.
    bool IsRoundingOf(Quantity q, const StudentValue& w) const {
        const bool powerOfTen = w.digits.find_first_not_of('0', 1) == std::string::npos;
        return ExactRoundsTo(q, w.value, w.Unit(w.MostDigits()), powerOfTen);
    }

    // Whether the exact value rounded at the place `unit`, halves away from zero, is `value`,
    // decided exactly. Rounded to significant digits, the values below a power of ten have a
    // place more (0,99996 gives 1,000 but 0,99954 gives 0,9995): `finerBelow` says so.
    bool ExactRoundsTo(Quantity q, const mpq_class& value, const mpq_class& unit,
                       bool finerBelow) const {
        const WorkedSolution& solution = check_.Solution();
        const int sign = sgn(value);
        if (sign == 0)
            return solution.Compare(q, -unit / 2) > 0 && solution.Compare(q, unit / 2) < 0;
        const mpq_class low = abs(value) - (finerBelow ? unit / 20 : unit / 2);
        const mpq_class high = abs(value) + unit / 2;
        // The magnitude within [low, high), with the value's sign.
        return sign * solution.Compare(q, sign * low) >= 0 &&
               sign * solution.Compare(q, sign * high) < 0;
    }

    std::optional<Verdict> TableValue(Quantity q, const StudentValue& w) const {
        if (q != Q::t_crit_05 && q != Q::t_crit_01 && q != Q::F_crit_05) return std::nullopt;
        // More decimals than a table prints claim the exact value.
        const int decimals = -w.lastDigitExponent;
        if (decimals < FewestTableDecimals || decimals > MostTableDecimals) return std::nullopt;
        for (const std::optional<long>& row : TableRows(check_.Solution().Law().Freedom())) {
            if (!RoundsTo(TableRowValue(q, row), w, w.MostDigits())) continue;
            Verdict verdict{Grade::TableValue, "", w.MostDigits()};
            if (ConclusionChangesWith(q, Enclosure(w.value))) {
                verdict.explanation =
                    "с этим табличным значением вывод о значимости другой, чем с точным " +
                    check_.Solution().Text(q, 5);
            }
            return verdict;
        }
        return std::nullopt;
    }

    // The statistic a critical point is compared with: |T| for t, F for F.
    bool ConclusionChangesWith(Quantity critical, const Enclosure& tableValue) const {
        const Enclosure statistic = critical == Q::F_crit_05 ? check_.ExactEnclosure(Q::F)
                                                             : Abs(check_.ExactEnclosure(Q::t));
        const Enclosure& exact = check_.ExactEnclosure(critical);
        return (statistic.Above(exact) && statistic.Below(tableValue)) ||
               (statistic.Below(exact) && statistic.Above(tableValue));
    }
    std::optional<Verdict> TypicalMistake(Quantity q, const StudentValue& w) const {
        for (const Mistake& mistake : MistakesOf(q, Size())) {
            for (const FormulaValues* values : {static_cast<const FormulaValues*>(&exactValues_),
                                                static_cast<const FormulaValues*>(this)}) {
                if (const std::optional<int> count =
                        DigitsRoundingTo(mistake.formula.compute(*values), w)) {
                    return Verdict{Grade::Wrong, mistake.description, *count};
                }
            }
        }
        if (q == Q::A) {
            if (const std::optional<mpq_class> overFitted =
                    ApproximationOverFitted(check_.Solution())) {
                if (const std::optional<int> count = DigitsRoundingTo(Enclosure(*overFitted), w))
                    return Verdict{Grade::Wrong, "в знаменателе ŷ вместо y: Σ|e / ŷ| / n·100 %",
                                   *count};
            }
        }
        if (const std::optional<int> count = DigitsRoundingTo(-check_.ExactEnclosure(q), w)) {
            return Verdict{Grade::Wrong, "потерян знак", *count};
        }
        return std::nullopt;
    }

    Verdict JudgeWords(WordAnswer kind, const std::string& text) const {
        return kind == WordAnswer::Significance ? JudgeSignificance(text) : JudgeStrength(text);
    }

    Verdict JudgeSignificance(const std::string& text) const {
        const std::optional<bool> said = ReadSignificance(text);
        if (!said) return {Grade::NotUnderstood, "напишите «значим» или «не значим»", 0};
        const std::optional<bool> exact = check_.Solution().Significant(false);
        if (!exact) {
            const WorkedSolution& solution = check_.Solution();
            const Quantity undefined = solution.Defined(Q::t) ? Q::t_crit_05 : Q::t;
            return {Grade::Wrong, "вывод не определён: " + solution.UndefinedReason(undefined), 0};
        }
        if (*said == *exact) return {Grade::Right, "", 0};
        const Sources sources = Memo(Q::t).sources | Memo(Q::t_crit_05).sources;
        const Enclosure t = Abs(Of(Q::t));
        const Enclosure critical = Of(Q::t_crit_05);
        const bool follows =
            sources.any() && ((*said && t.Above(critical)) || (!*said && t.Below(critical)));
        if (follows) return FollowsFrom(sources);
        return {Grade::Wrong, "значим, когда |T| > t_кр", 0};
    }

    // Each part the words give is judged; a link without its direction, or without its level,
    // is not the whole answer. A textbook word for a level is read as Chaddock's, and said.
    Verdict JudgeStrength(const std::string& text) const {
        const std::optional<StrengthWords> said = ReadStrengthWords(text);
        if (!said)
            return {Grade::NotUnderstood, "напишите, например, «прямая высокая» (шкала Чеддока)",
                    0};
        const std::optional<Strength> exact = ReadStrength(check_.Solution().Strength());
        if (!exact)
            return {Grade::Wrong,
                    "сила связи не определена: " + check_.Solution().UndefinedReason(Q::r), 0};
        Verdict verdict = StrengthVerdict(*said, *exact);
        if (!said->synonym.empty()) {
            Append(verdict.explanation, "«" + std::string(said->synonym) + "» прочитано как «" +
                                            std::string(said->chaddockWord) + "» по шкале Чеддока");
        }
        return verdict;
    }

    Verdict StrengthVerdict(const StrengthWords& said, const Strength& exact) const {
        if (said.Agree(exact))
            return said.Complete() ? Verdict{Grade::Right, "", 0} : Partial(said, "");
        const Sources sources = Memo(Q::r).sources;
        const std::optional<Strength> followed =
            sources.any() ? StrengthOf(Of(Q::r)) : std::nullopt;
        if (followed && said.Agree(*followed)) {
            Verdict verdict = FollowsFrom(sources);
            if (verdict.Accepted() && !said.Complete()) return Partial(said, verdict.explanation);
            return verdict;
        }
        const bool wrongDirection =
            said.direction && exact.level != 0 && *said.direction != exact.direction;
        return {Grade::Wrong,
                wrongDirection ? "направление связи даёт знак r"
                               : "по шкале Чеддока это " + check_.Solution().Strength(),
                0};
    }

    // The part given is right, the other is missing.
    static Verdict Partial(const StrengthWords& said, std::string explanation) {
        Append(explanation, said.direction ? "не указана сила связи по шкале Чеддока"
                                           : "не указано направление связи (прямая или обратная)");
        return {Grade::AlmostRight, std::move(explanation), 0};
    }

    Verdict FollowsFrom(const Sources& sources) const {
        if (const std::optional<Quantity> wrong = FirstWrong(sources)) {
            return {Grade::Wrong, "", 0, *wrong};
        }
        return {Grade::RightGivenRounding, RoundingsOf(sources), 0};
    }

    std::string Summary(const SheetVerdict& result) const {
        if (result.answered == 0) return "Ответов нет: ничего не принято";
        std::string summary =
            "Верно " + std::to_string(result.accepted) + " из " + std::to_string(result.answered);
        if (result.firstWrong)
            summary += "; первая ошибка: " + ItemSymbol(CheckItems()[*result.firstWrong], Size());
        return summary;
    }

    // The exact values alone, for mistakes made on them.
    class ExactValues : public FormulaValues {
    public:
        explicit ExactValues(const SolutionCheck& check) : check_(check) {}
        Enclosure Of(Quantity q) const override { return check_.ExactEnclosure(q); }

    private:
        const SolutionCheck& check_;
    };

    const SolutionCheck& check_;
    const AnswerSheet& sheet_;
    const ExactValues exactValues_{check_};
    const DecimalMarks marks_ = DecimalMarksFor(DecimalMark());
    std::vector<std::optional<StudentValue>> values_;
    std::vector<Grade> grades_;
    // Where a wrong value's error began: itself, or the wrong value it follows from.
    std::vector<std::optional<Quantity>> origins_;
    mutable std::vector<std::optional<Entry>> memo_;
};

}  // namespace

std::string Verdict::Words(std::size_t n) const {
    switch (grade) {
        case Grade::Right:
            return "верно";
        case Grade::TableValue:
            return "верно (табличное значение)";
        case Grade::RightGivenRounding:
            return "верно с учётом ваших округлений";
        case Grade::TooCoarse:
            return "слишком грубо";
        case Grade::AlmostRight:
            return "почти верно";
        case Grade::Wrong:
            return carriedFrom ? "неверно, но следует из вашего значения " + Symbol(*carriedFrom, n)
                               : "неверно";
        case Grade::NotANumber:
            return "не число";
        case Grade::NotUnderstood:
            break;
    }
    return "не понято";
}

SolutionCheck::SolutionCheck(const WorkedSolution& solution)
    : solution_(solution), exact_(AllQuantities().size()) {
    for (const QuantityInfo& info : AllQuantities()) {
        if (solution.Defined(info.id))
            solution.Enclose(info.id, exact_[static_cast<std::size_t>(info.id)].Get(),
                             Enclosure::Bits);
    }
}

const Enclosure& SolutionCheck::ExactEnclosure(Quantity q) const {
    return exact_.at(static_cast<std::size_t>(q));
}

SheetVerdict SolutionCheck::Judge(const AnswerSheet& sheet) const {
    return SheetJudgement(*this, sheet).Run();
}

SheetVerdict SolutionCheck::Judge(const ParsedAnswers& answers) const {
    SheetVerdict verdicts = Judge(answers.sheet);
    for (std::size_t i = 0; i < answers.unknownNames.size(); ++i) {
        verdicts.summary +=
            (i == 0 ? "; пропущены неизвестные имена: «" : ", «") + answers.unknownNames[i] + "»";
    }
    return verdicts;
}

std::string SolutionCheck::ExactText(std::size_t item, const Verdict& verdict) const {
    const CheckItem& checkItem = CheckItems()[item];
    if (checkItem.words) {
        return *checkItem.words == WordAnswer::Significance ? solution_.Conclusion()
                                                            : solution_.Strength();
    }
    if (!solution_.Defined(*checkItem.quantity)) return "";
    // Typeset, so that the zeros the student wrote stay: 0,8831110 beside their 0.8831110.
    const int digits = verdict.digits >= FewestDigits ? verdict.digits : 4;
    return PlainText(TypesetRounded(solution_.Rounded(*checkItem.quantity, digits), DecimalMark()));
}
