/*
 * Checks how integers are written with thousands separators and how they are read back from ini
 * text and from separated text. Each test runs a table, and the parsing tables use an empty
 * optional for text that must be refused. The output variable is preset before each parsing call,
 * so the same row also proves that a refusal leaves it unchanged.
 */
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace rtl;

namespace {
const std::wstring nbsp = L"\u00A0";
}

TEST(Format, FormatThousands)
{
    const struct {
        long long value;
        std::wstring sep;
        const wchar_t* expected;
    } cases[] = {
        {0, L",", L"0"},
        {-1, L",", L"-1"},
        {999, nbsp, L"999"},
        {1000, nbsp, L"1\u00A0000"},
        {65536, nbsp, L"65\u00A0536"},
        {-123456, L",", L"-123,456"},
        {-1234567, L" ", L"-1 234 567"},
        {2147483648LL, L",", L"2,147,483,648"},   // 2 GiB: shown whole
        {1234567, L"", L"1234567"},
        {1234567, L"'-", L"1'-234'-567"},
        {LLONG_MAX, L",", L"9,223,372,036,854,775,807"},
        {LLONG_MIN, L",", L"-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands(c.value, c.sep), c.expected) << c.value;
    EXPECT_EQ(IntToStr(-42), L"-42");
}

TEST(Format, IniIntegers)
{
    // Stays empty and marks the rows that must be refused.
    const std::optional<int> fails;
    // The two notations differ in strictness: decimal text may have leading spaces and a sign,
    // while hexadecimal text must begin directly with its prefix. Neither accepts trailing
    // characters.
    const struct {
        const wchar_t* text;
        std::optional<int> expected;
    } cases[] = {
        {L"32", 32},
        {L"0x20", 32},
        {L"0X1f", 31},
        {L"$20", 32},
        {L"$aBc", 0xABC},
        {L"0x0", 0},
        {L"0xFFFFFFFF", -1},   // all 32 bits: the top one is the sign
        {L"$80000000", INT_MIN},
        {L"$7FFFFFFF", INT_MAX},
        {L"0x000000020", 32},   // leading zeros do not count against the eight digits
        {L"$100000000", fails},
        {L"0x", fails},
        {L"0X", fails},
        {L"$", fails},
        {L"0xG", fails},
        {L"0x-1", fails},
        {L"0x 1", fails},
        {L"-$20", fails},
        {L" $20", fails},
        {L"-0x20", fails},
        {L"  42", 42},
        {L"+7", 7},
        {L"-7", -7},
        {L"007", 7},
        {L"-2147483648", INT_MIN},
        {L"2147483647", INT_MAX},
        {L"2147483648", fails},
        {L"-2147483649", fails},
        {L"99999999999999999999", fails},
        {L"", fails},
        {L" ", fails},
        {L"+", fails},
        {L"-", fails},
        {L"yes", fails},
        {L"42 ", fails},
        {L"4 2", fails},
        {L"- 5", fails},
        {L"1.0", fails},
        {L"\u0661", fails},   // digits of other scripts are no digits here
    };
    for (const auto& c : cases) {
        int v = 12345;
        const bool ok = TryIniStrToInt(c.text, v);
        EXPECT_EQ(ok, c.expected.has_value()) << testing::PrintToString(c.text);
        // For a refused text value_or yields the preset 12345, so one comparison covers both
        // outcomes.
        EXPECT_EQ(v, c.expected.value_or(12345)) << testing::PrintToString(c.text);
    }
}

TEST(Format, SeparatedSizes)
{
    // Only the given separator is accepted between digits: "1 024" fails with a no-break space as
    // separator and also with an empty one. A text made of the separator alone has no digits and
    // is refused.
    const struct {
        const wchar_t* text;
        std::wstring sep;
        std::optional<long long> expected;
    } cases[] = {
        {L"65\u00A0536", nbsp, 65536},
        {L"1,024", L",", 1024},
        {L"-1", nbsp, -1},
        {L"0", L"", 0},
        {L"2\u00A0147\u00A0483\u00A0647", nbsp, 2147483647},
        {L"2\u00A0147\u00A0483\u00A0648", nbsp, 2147483648LL},   // 64-bit only
        {L"9,223,372,036,854,775,807", L",", LLONG_MAX},
        {L"9,223,372,036,854,775,808", L",", std::nullopt},
        {L"1 024", L"", std::nullopt},
        {L"1 024", nbsp, std::nullopt},
        {L"", nbsp, std::nullopt},
        {L"\u00A0", nbsp, std::nullopt},
        {L"abc", L",", std::nullopt},
    };
    for (const auto& c : cases) {
        long long v64 = 7;
        EXPECT_EQ(TryStrToInt64Separated(c.text, c.sep, v64), c.expected.has_value())
            << testing::PrintToString(c.text);
        EXPECT_EQ(v64, c.expected.value_or(7)) << testing::PrintToString(c.text);

        // The 32-bit result is derived from the same row: 2147483648 must succeed above and fail
        // here. The first operand guards the dereferences, since && stops at an empty optional.
        const bool fits32 = c.expected && *c.expected >= INT_MIN && *c.expected <= INT_MAX;
        int v32 = 7;
        EXPECT_EQ(TryStrToIntSeparated(c.text, c.sep, v32), fits32)
            << testing::PrintToString(c.text);
        // The cast runs only when the value fits, so it cannot lose digits; otherwise the preset 7
        // must remain.
        EXPECT_EQ(v32, fits32 ? static_cast<int>(*c.expected) : 7);
    }
}
