/*
 * Two value-parameterized suites check the text rules that come before any numeric argument is
 * used. IsHexText judges only which characters a text holds, while ParseIntText turns a text into
 * a 32-bit integer or raises a conversion error. The second table therefore ends with texts that
 * the first function accepts and the second refuses, such as "1A" without a "$". Each row is one
 * test, and both row types print their text in quotes so that an empty or blank-edged text stays
 * visible in a report.
 */
#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

struct HexCase
{
    // A std::string and not a C string, because the row of "1" followed by a zero byte would
    // otherwise be cut to "1", which passes.
    std::string text;
    bool passes;
    friend std::ostream& operator<<(std::ostream& out, const HexCase& c) { return out << "'" << c.text << "'"; }
};

class IsHexTextTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(IsHexTextTest, AcceptsOnlyTheArgumentAlphabet)
{
    EXPECT_EQ(IsHexText(GetParam().text), GetParam().passes) << "text: '" << GetParam().text << "'";
}

// Position and count do not matter here: "$$1$" passes because each character is allowed, while
// "0x10" fails on its "x" alone.
INSTANTIATE_TEST_SUITE_P(Alphabet, IsHexTextTest,
                         testing::Values(HexCase{"", true}, HexCase{"0123456789", true}, HexCase{"ABCDEF", true},
                                         HexCase{"abcdef", true}, HexCase{"$", true}, HexCase{"$$1$", true},
                                         HexCase{"1A", true}, HexCase{" 1", false}, HexCase{"1 ", false},
                                         HexCase{"-1", false}, HexCase{"+1", false}, HexCase{"0x10", false},
                                         HexCase{"G", false}, HexCase{"g", false}, HexCase{"Which_To_Get", false},
                                         HexCase{std::string("1\0", 2), false}, HexCase{"\xC3\xA4", false}));

struct ParseCase
{
    std::string text;
    std::optional<int32_t> value; // nothing: ConversionError
    friend std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << "'" << c.text << "'"; }
};

class ParseIntTextTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseIntTextTest, ReadsDecimalOrDollarHexadecimal)
{
    const ParseCase& c = GetParam();
    // This asks whether a value is present, not whether it is nonzero, so the rows expecting 0 are
    // compared as well.
    if (c.value) {
        EXPECT_EQ(ParseIntText(c.text), *c.value) << "text: '" << c.text << "'";
        return;
    }
    EXPECT_TRUE(raisesConversionError([&] { ParseIntText(c.text); }, c.text));
}

// The limit lies on the value, not on the digit count: "0002147483647" and "$00000000FF" are long
// but fit. Hexadecimal fills all 32 bits, so "$80000000" becomes INT32_MIN and "$FFFFFFFF" becomes
// -1, while "$100000000" needs a 33rd bit and fails. Decimal stops at 2147483647.
INSTANTIATE_TEST_SUITE_P(Values, ParseIntTextTest,
                         testing::Values(
                             // decimal
                             ParseCase{"0", 0}, ParseCase{"26", 26}, ParseCase{"007", 7},
                             ParseCase{"2147483647", 2147483647}, ParseCase{"0002147483647", 2147483647},
                             ParseCase{"2147483648", std::nullopt}, ParseCase{"2147483650", std::nullopt},
                             ParseCase{"9999999999", std::nullopt}, ParseCase{"21474836470", std::nullopt},
                             // hexadecimal after "$", either case
                             ParseCase{"$1A", 26}, ParseCase{"$1a", 26}, ParseCase{"$0", 0},
                             ParseCase{"$7FFFFFFF", 2147483647}, ParseCase{"$80000000", INT32_MIN},
                             ParseCase{"$FFFFFFFF", -1}, ParseCase{"$00000000FF", 255},
                             ParseCase{"$100000000", std::nullopt}, ParseCase{"$FFFFFFFFF", std::nullopt},
                             // texts that pass IsHexText but are no integer
                             ParseCase{"", std::nullopt}, ParseCase{"$", std::nullopt}, ParseCase{"$$1", std::nullopt},
                             ParseCase{"1$", std::nullopt}, ParseCase{"1A", std::nullopt},
                             ParseCase{"FF", std::nullopt}));

} // namespace
