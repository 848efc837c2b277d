// SPDX-License-Identifier: GPL-3.0-or-later
#include "rich_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// One UTF-8 character from `at`, `at` moved past it.
std::string_view NextCharacter(std::string_view text, std::size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view character = text.substr(at, length);
    at += character.size();
    return character;
}

using Mapping = std::pair<std::string_view, std::string_view>;

constexpr std::array<Mapping, 17> Subscripts = {{{"0", "₀"},
                                                 {"1", "₁"},
                                                 {"2", "₂"},
                                                 {"3", "₃"},
                                                 {"4", "₄"},
                                                 {"5", "₅"},
                                                 {"6", "₆"},
                                                 {"7", "₇"},
                                                 {"8", "₈"},
                                                 {"9", "₉"},
                                                 {"+", "₊"},
                                                 {"−", "₋"},
                                                 {"(", "₍"},
                                                 {")", "₎"},
                                                 {"x", "ₓ"},
                                                 {"e", "ₑ"},
                                                 {"n", "ₙ"}}};

constexpr std::array<Mapping, 14> Superscripts = {{{"0", "⁰"},
                                                   {"1", "¹"},
                                                   {"2", "²"},
                                                   {"3", "³"},
                                                   {"4", "⁴"},
                                                   {"5", "⁵"},
                                                   {"6", "⁶"},
                                                   {"7", "⁷"},
                                                   {"8", "⁸"},
                                                   {"9", "⁹"},
                                                   {"+", "⁺"},
                                                   {"−", "⁻"},
                                                   {"(", "⁽"},
                                                   {")", "⁾"}}};

template <std::size_t Size>
std::optional<std::string> Mapped(std::string_view text, const std::array<Mapping, Size>& table) {
    std::string mapped;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = NextCharacter(text, at);
        const auto* found = std::find_if(table.begin(), table.end(),
                                         [&](const Mapping& m) { return m.first == character; });
        if (found == table.end()) return std::nullopt;
        mapped += found->second;
    }
    return mapped;
}

std::string Overlined(std::string_view text) {
    std::string overlined;
    for (std::size_t at = 0; at < text.size();) {
        overlined += NextCharacter(text, at);
        overlined += "\u0305";
    }
    return overlined;
}

std::string PlainRun(const TextRun& run) {
    switch (run.style) {
        case RunStyle::Plain:
            return run.text;
        case RunStyle::Subscript:
            return Mapped(run.text, Subscripts).value_or(run.text);
        case RunStyle::Superscript:
            return Mapped(run.text, Superscripts).value_or(run.text);
        case RunStyle::Overline:
            return Overlined(run.text);
    }
    return run.text;
}

std::string HtmlRun(const TextRun& run) {
    const std::string text = EscapedHtml(run.text);
    switch (run.style) {
        case RunStyle::Plain:
            return text;
        case RunStyle::Subscript:
            return "<sub>" + text + "</sub>";
        case RunStyle::Superscript:
            return "<sup>" + text + "</sup>";
        case RunStyle::Overline:
            return "<span style=\"text-decoration: overline\">" + text + "</span>";
    }
    return text;
}

// The style a markup opener starts, by its prefix before «{».
constexpr std::array<std::pair<std::string_view, RunStyle>, 3> Openers = {
    {{"_{", RunStyle::Subscript}, {"^{", RunStyle::Superscript}, {"‾{", RunStyle::Overline}}};

}  // namespace

RichText::RichText(std::string_view plain) {
    *this += plain;
}

RichText RichText::Markup(std::string_view markup) {
    RichText text;
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < markup.size();) {
        const auto opener = std::find_if(Openers.begin(), Openers.end(), [&](const auto& o) {
            return markup.substr(at, o.first.size()) == o.first;
        });
        const std::size_t close =
            opener == Openers.end() ? std::string_view::npos : markup.find('}', at);
        if (close == std::string_view::npos) {
            NextCharacter(markup, at);
            continue;
        }
        text += markup.substr(plainFrom, at - plainFrom);
        const std::size_t inner = at + opener->first.size();
        text.Append(opener->second, markup.substr(inner, close - inner));
        at = plainFrom = close + 1;
    }
    return text += markup.substr(plainFrom);
}

RichText& RichText::operator+=(const RichText& other) {
    for (const TextRun& run : other.runs_) Append(run.style, run.text);
    return *this;
}

RichText& RichText::operator+=(std::string_view plain) {
    return Append(RunStyle::Plain, plain);
}

RichText& RichText::Append(RunStyle style, std::string_view text) {
    if (text.empty()) return *this;
    if (!runs_.empty() && runs_.back().style == style) {
        runs_.back().text += text;
    } else {
        runs_.push_back({style, std::string(text)});
    }
    return *this;
}

RichText operator+(RichText left, const RichText& right) {
    return left += right;
}

RichText operator+(RichText left, std::string_view plain) {
    return left += plain;
}

std::string PlainText(const RichText& text) {
    std::string plain;
    for (const TextRun& run : text.Runs()) plain += PlainRun(run);
    return plain;
}

std::string HtmlText(const RichText& text) {
    std::string html;
    for (const TextRun& run : text.Runs()) html += HtmlRun(run);
    return html;
}

std::string EscapedHtml(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}
