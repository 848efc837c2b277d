// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/terminal/sample_file_solution.h"

#include <cstdint>
#include <string_view>

#include "app/cp1251.h"
#include "app/regional_settings.h"
#include "app/terminal/terminal_output.h"
#include "file_io/failure_causes.h"
#include "sample_file/sample_file.h"
#include "solution/exact_sample.h"
#include "stats/number_text.h"

namespace {

// Under a locale of the point a comma is no decimal mark, and numbers written in Russia have
// one: the student needs to know that, and how to read the file as it is.
std::string CommaUnderPointHint() {
    return std::string("; в этой локали дробная часть отделяется точкой (или запустите с ") +
           DecimalMarkVariable() + "=ru_RU.UTF-8)";
}

std::string Line(std::uint64_t line) {
    return "строка " + std::to_string(line);
}

// 1 пара, 2–4 пары, 5–20 пар, 21 пара, …
std::string_view PairsWord(int count) {
    if (count % 10 == 1 && count % 100 != 11) return "пара";
    if (count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 12 || count % 100 > 14)) return "пары";
    return "пар";
}

// The text of a cell, Windows-1251 as the cells hold it, for the UTF-8 terminal.
std::string ShownCell(const std::string& text) {
    return "«" + TerminalFileName(Utf8FromCp1251(text)) + "»";
}

std::string CellCause(const SampleFileTable& read, const CellConversionError& error) {
    // A row past the file's data lines is empty: the file is short, no cell of it is wrong.
    if (error.Row() > read.pairs) {
        return "в файле " + std::to_string(read.pairs) + " " + std::string(PairsWord(read.pairs)) +
               " из " + std::to_string(SampleSize);
    }
    const std::string& text = error.Text();
    const std::string where = Line(read.lines.at(static_cast<std::size_t>(error.Row() - 1))) +
                              (error.Column() == SampleTable::ColumnX ? ", x: " : ", y: ");
    if (text.empty()) return where + "пусто";
    std::string cause = where + ShownCell(text) + " — не число";
    if (DecimalMark() == '.' && IsNumberWithMark(text, ',')) cause += CommaUnderPointHint();
    return cause;
}

}  // namespace

SolvedSampleFile SolveSampleFile(const std::string& fileName) {
    SampleFileTable read;
    try {
        read = ReadSampleFileTable(fileName);
    } catch (const FileIoError& error) {
        throw SampleFileFailure(RussianCause(error));
    } catch (const FieldTooLongError& error) {
        throw SampleFileFailure(Line(error.FileLine()) + ": значение длиннее " +
                                std::to_string(error.Limit()) + " байт");
    }
    try {
        return {read.table, WorkedSolution::Solve(read.table)};
    } catch (const CellConversionError& error) {
        throw SampleFileFailure(CellCause(read, error));
    }
}
