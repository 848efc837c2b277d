// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution/rich_text.h"

#include <gtest/gtest.h>

namespace {

struct RenderCase {
    const char* markup;
    const char* plain;
    const char* html;
};

class Render : public testing::TestWithParam<RenderCase> {};

TEST_P(Render, AsPlainTextAndAsHtml) {
    const RichText text = RichText::Markup(GetParam().markup);
    EXPECT_EQ(PlainText(text), GetParam().plain);
    EXPECT_EQ(HtmlText(text), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Render,
    testing::Values(
        RenderCase{"s_{x}", "sₓ", "s<sub>x</sub>"}, RenderCase{"s_{y}", "sy", "s<sub>y</sub>"},
        RenderCase{"s_{e}", "sₑ", "s<sub>e</sub>"},
        RenderCase{"s^{2}_{x}", "s²ₓ", "s<sup>2</sup><sub>x</sub>"},
        RenderCase{"D_{в}(x)", "Dв(x)", "D<sub>в</sub>(x)"},
        RenderCase{"T_{набл}", "Tнабл", "T<sub>набл</sub>"},
        RenderCase{"ρ_{н}(0,95)", "ρн(0,95)", "ρ<sub>н</sub>(0,95)"},
        RenderCase{"x_{50}", "x₅₀", "x<sub>50</sub>"},
        RenderCase{"10^{−12}", "10⁻¹²", "10<sup>−12</sup>"},
        RenderCase{"‾{x²}", "x̅²̅", "<span style=\"text-decoration: overline\">x²</span>"},
        RenderCase{"a < b & c", "a < b & c", "a &lt; b &amp; c"}, RenderCase{"_{x", "_{x", "_{x"},
        RenderCase{"{x}_", "{x}_", "{x}_"}, RenderCase{"", "", ""}));

TEST(RichText, TakesPlainTextAsItIs) {
    const RichText text = RichText("D_{B}") + RichText::Markup("_{в}") + "<&>";
    EXPECT_EQ(PlainText(text), "D_{B}в<&>");
    EXPECT_EQ(HtmlText(text), "D_{B}<sub>в</sub>&lt;&amp;&gt;");
    EXPECT_EQ(text.Runs().size(), 3u);
}

}  // namespace
