// SPDX-License-Identifier: GPL-3.0-or-later

#include "read_sample_file_reference.h"

#include "stats/sample_table.h"

namespace {

// Works out from the whole file in memory what an import has to give, for comparison with the
// reader that takes the file in chunks. Each line cut at LF goes through the TAB test, the row
// count, the removal of CR and the length limit before its first point becomes a comma.
constexpr char CtrlZ = 26;

// No CR stays in a field: one before LF is part of the line end, a lone one is left out.
std::string WithoutCr(std::string_view text) {
    std::string field(text);
    std::erase(field, '\r');
    return field;
}

void ApplyPointRule(std::string& field) {
    const size_t point = field.find('.');
    if (point != std::string::npos) field[point] = ',';
}

}  // namespace

Import ReferenceImport(std::string_view file) {
    Import import;
    int dataLines = 0;
    for (std::uint64_t fileLine = 1; !file.empty() && file.front() != CtrlZ; ++fileLine) {
        const size_t lineEnd = file.find('\n');
        const std::string_view line = file.substr(0, lineEnd);
        file.remove_prefix(lineEnd == std::string_view::npos ? file.size() : lineEnd + 1);
        const size_t tab = line.find('\t');
        // The TAB is tested first, so a line without one takes no row number, though fileLine
        // still counts it.
        if (tab == std::string_view::npos || ++dataLines > SampleSize) continue;
        std::string x = WithoutCr(line.substr(0, tab));
        std::string y = WithoutCr(line.substr(tab + 1));
        // Both fields are measured before either is stored, so a too long y leaves no x behind;
        // earlier rows stay.
        if (x.size() > MaxCellTextBytes || y.size() > MaxCellTextBytes) {
            import.tooLongLine = dataLines;
            import.tooLongFileLine = fileLine;
            break;
        }
        ApplyPointRule(x);
        ApplyPointRule(y);
        import.cells.push_back({SampleTable::ColumnX, dataLines, x});
        import.cells.push_back({SampleTable::ColumnY, dataLines, y});
        import.rowLines.push_back(fileLine);
    }
    return import;
}
