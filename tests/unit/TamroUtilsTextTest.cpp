/*
 * Checks four text and time helpers against tables of inputs and expected results. Each test walks
 * its own table with non-fatal checks, so one run reports every failing row. No state passes
 * between the tests.
 */
#include "utils/TamroUtils.h"

#include <gtest/gtest.h>

using rtl::EncodeDate;
using rtl::EncodeTime;

// Only the first ampersand goes: a&b&c gives ab&c, and a doubled one is no escape, so &&x keeps
// its second.
TEST(TamroUtilsText, StripHotkey)
{
    const struct {
        const wchar_t* caption;
        const wchar_t* expected;
    } cases[] = {
        {L"&File", L"File"},
        {L"Remove fol&der", L"Remove folder"},
        {L"a&b&c", L"ab&c"},
        {L"&&x", L"&x"},
        {L"none", L"none"},
        {L"&", L""},
        {L"", L""},
    };
    // PrintToString makes the wide caption readable in the narrow failure message.
    for (const auto& c : cases)
        EXPECT_EQ(StripHotkey(c.caption), c.expected) << testing::PrintToString(c.caption);
}

// Letters keep one order whatever the bits: 0x0900 is 0x0800 (C) plus 0x0100 (T). Bits without a
// letter, such as 0x10 and 0x08, are dropped.
TEST(TamroUtilsText, AttrLetters)
{
    const struct {
        std::uint16_t attr;
        const wchar_t* expected;
    } cases[] = {
        {0, L""},         {0x21, L"RA"},  {0x0900, L"CT"},       {0x0010, L""},
        {0x0002, L"H"},   {0x0004, L"S"}, {0xFFFF, L"RHSACT"},   {0x0108, L"T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttrLetters(c.attr), c.expected) << std::hex << c.attr;
}

// Years outside 1980 to 2099 give 0, which no valid date packs to, since month and day start at 1:
// 1980-01-01 is 1 << 21 | 1 << 16.
TEST(TamroUtilsText, DateTimeToDosTime)
{
    const struct {
        rtl::TDateTime date, time;
        std::uint32_t expected;
    } cases[] = {
        {EncodeDate(1980, 1, 1), EncodeTime(0, 0, 0, 0), 0x00210000},
        // 59 seconds are stored as 29, that is 58.
        {EncodeDate(2099, 12, 31), EncodeTime(23, 59, 59, 999),
         (119u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u)},
        {EncodeDate(2023, 12, 21), EncodeTime(9, 5, 59, 0),
         (43u << 25 | 12u << 21 | 21u << 16) | (9u << 11 | 5u << 5 | 29u)},
        // Only the date of the first and the time of the second count.
        {EncodeDate(2023, 12, 21) + 0.75, EncodeDate(2000, 1, 1) + EncodeTime(9, 5, 58, 0),
         (43u << 25 | 12u << 21 | 21u << 16) | (9u << 11 | 5u << 5 | 29u)},
        {EncodeDate(1979, 12, 31), EncodeTime(23, 59, 59, 0), 0},
        {EncodeDate(2100, 1, 1), EncodeTime(0, 0, 0, 0), 0},
        {EncodeDate(1601, 1, 1), EncodeTime(12, 0, 0, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToDosTime(c.date, c.time), c.expected) << std::hex << c.expected;
}

// Looks at the last character alone: a doubled backslash stays, and a trailing space is kept and
// followed by one.
TEST(TamroUtilsText, IncludeBackslash)
{
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"C:", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"", L"\\"},
        {L"C:\\Data", L"C:\\Data\\"},
        {L"C:\\Data\\\\", L"C:\\Data\\\\"},
        {L"C:\\Data ", L"C:\\Data \\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncludeBackslash(c.path), c.expected) << testing::PrintToString(c.path);
}
