// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/terminal/sample_file_solution.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/cp1251.h"
#include "app/regional_settings.h"
#include "app/terminal/terminal_output.h"
#include "file_io/failure_causes.h"
#include "pair_table/pair_table.h"
#include "sample_file/sample_file.h"
#include "sample_file/text_encoding.h"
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

// A cell's bytes for the UTF-8 terminal: Windows-1251 as the program's own files hold them,
// unless they are UTF-8 already, as a file written elsewhere holds its words (ASCII reads the
// same either way).
std::string Utf8Cell(const std::string& text) {
    return IsValidUtf8(text) ? text : Utf8FromCp1251(text);
}

std::string ShownCell(const std::string& text) {
    return "«" + TerminalFileName(Utf8Cell(text)) + "»";
}

// A cell of one of the file's rows.
std::string CellCause(const SampleFileTable& read, const CellConversionError& error) {
    const std::string& text = error.Text();
    const std::string where = Line(read.lines.at(static_cast<std::size_t>(error.Row() - 1))) +
                              (error.Column() == SampleTable::ColumnX ? ", x: " : ", y: ");
    if (text.empty()) return where + "пусто";
    std::string cause = where + ShownCell(text) + " — не число";
    if (DecimalMark() == '.' && IsNumberWithMark(text, ',')) cause += CommaUnderPointHint();
    return cause;
}

// The cell of a table of pairs that is no number, as the table's reader names a line.
std::string PairCellCause(std::uint64_t line, int column, const std::string& text) {
    std::string cause = PairLineError::NotANumber(line, column == SampleTable::ColumnX ? 'x' : 'y',
                                                  ShownText(Utf8Cell(text)))
                            .Message();
    if (DecimalMark() == '.' && IsNumberWithMark(text, ',')) cause += CommaUnderPointHint();
    return cause;
}

std::vector<CellTextPair> GridPairs(const SampleFileTable& read) {
    std::vector<CellTextPair> pairs;
    for (int row = 1; row <= SampleSize; ++row) {
        pairs.push_back({read.table.X(row), read.table.Y(row),
                         read.lines.at(static_cast<std::size_t>(row - 1))});
    }
    return pairs;
}

// A table of 50 pairs fills the grid, so that the main window's texts come with its solution.
SolvedSampleFile SolvePairs(std::vector<CellTextPair> pairs, const ForecastPoint& forecast) {
    if (pairs.size() != SampleSize) {
        try {
            WorkedSolution solution = WorkedSolution::Solve(pairs, forecast);
            return {{}, std::move(pairs), std::move(solution)};
        } catch (const LineConversionError& error) {
            throw SampleFileFailure(PairCellCause(error.Line(), error.Column(), error.Text()));
        }
    }
    SampleTable grid;
    for (int row = 1; row <= SampleSize; ++row) {
        const CellTextPair& pair = pairs.at(static_cast<std::size_t>(row - 1));
        grid.SetCell(SampleTable::ColumnX, row, pair.x);
        grid.SetCell(SampleTable::ColumnY, row, pair.y);
    }
    try {
        WorkedSolution solution = WorkedSolution::Solve(grid, forecast);
        return {std::move(grid), std::move(pairs), std::move(solution)};
    } catch (const CellConversionError& error) {
        throw SampleFileFailure(
            PairCellCause(pairs.at(static_cast<std::size_t>(error.Row() - 1)).line, error.Column(),
                          error.Text()));
    }
}

std::vector<CellTextPair> ReadPairs(const std::string& fileName) {
    PairTable table;
    try {
        table = ReadPairTable(fileName);
    } catch (const FileIoError& error) {
        throw SampleFileFailure(RussianCause(error));
    } catch (const Error& error) {
        throw SampleFileFailure(Utf8ErrorText(error));
    }
    std::vector<CellTextPair> pairs;
    pairs.reserve(table.Size());
    for (std::size_t i = 0; i < table.Size(); ++i) {
        pairs.push_back({std::string(table.X(i)), std::string(table.Y(i)), table.Line(i)});
    }
    return pairs;
}

// More than 50 pairs, where the import keeps the first 50 alone, when the file is a table of
// pairs to its end.
std::optional<std::vector<CellTextPair>> MoreThanGridPairs(const std::string& fileName) {
    try {
        std::vector<CellTextPair> pairs = ReadPairs(fileName);
        if (pairs.size() > SampleSize) return pairs;
    } catch (const SampleFileFailure&) {
        // A file that is no table of pairs past its 50 rows is the import's, as it always was.
    }
    return std::nullopt;
}

}  // namespace

SolvedSampleFile SolveSampleFile(const std::string& fileName, const ForecastPoint& forecast) {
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
        WorkedSolution solution = WorkedSolution::Solve(read.table, forecast);
        if (auto pairs = MoreThanGridPairs(fileName)) {
            return SolvePairs(std::move(*pairs), forecast);
        }
        return {read.table, GridPairs(read), std::move(solution)};
    } catch (const CellConversionError& error) {
        // A wrong cell of the file is the file's fault; only rows the file left empty send it to
        // the reader of tables of pairs, which takes any count and other separators.
        if (error.Row() <= read.pairs) throw SampleFileFailure(CellCause(read, error));
    }
    return SolvePairs(ReadPairs(fileName), forecast);
}
