// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a run of text is set: as a textbook sets D with «в» below, x² with a bar over it.
enum class RunStyle { Plain, Subscript, Superscript, Overline };

struct TextRun {
    RunStyle style = RunStyle::Plain;
    std::string text;  // UTF-8

    bool operator==(const TextRun&) const = default;
};

// Runs of styled UTF-8 text. Only the program's own constant texts are written in markup:
// «_{…}» a subscript, «^{…}» a superscript, «‾{…}» an overline («D_{в}(x)», «‾{x²}»,
// «10^{6}»). Text from outside (reasons, cells, file names) is appended as it is, never read
// as markup.
class RichText {
public:
    RichText() = default;
    // Plain text, as it is.
    explicit RichText(std::string_view plain);
    static RichText Markup(std::string_view markup);

    RichText& operator+=(const RichText& other);
    RichText& operator+=(std::string_view plain);
    RichText& Append(RunStyle style, std::string_view text);

    const std::vector<TextRun>& Runs() const { return runs_; }
    bool Empty() const { return runs_.empty(); }
    bool operator==(const RichText&) const = default;

private:
    std::vector<TextRun> runs_;
};

RichText operator+(RichText left, const RichText& right);
RichText operator+(RichText left, std::string_view plain);

// Unicode subscripts and superscripts where every character of a run has one (sₓ, 10⁻¹²), the
// characters themselves otherwise (Tнабл, Dв(x)); an overline as U+0305 after each character.
std::string PlainText(const RichText& text);
// <sub>, <sup> and an overlined <span>, the text escaped for HTML.
std::string HtmlText(const RichText& text);
std::string EscapedHtml(std::string_view text);
