/*
 * Checks that the seconds are cut from a time pattern together with the separator before them,
 * quoted text included: H' h 'mm' min 'ss' s' becomes H' h 'mm. When the seconds come first, the
 * separator after them goes instead, and an AM/PM marker stays.
 */
#include <gtest/gtest.h>

#include "rtl/LocalePatterns.h"

namespace {

TEST(TimePatternWithoutSeconds, DropsTheSecondsAndTheirSeparator)
{
    const struct {
        const wchar_t* pattern;
        const wchar_t* expected;
    } cases[] = {
        {L"HH:mm:ss", L"HH:mm"},
        {L"H:mm:ss", L"H:mm"},
        {L"h:mm:ss tt", L"h:mm tt"},
        {L"tt h:mm:ss", L"tt h:mm"},
        {L"HH.mm.ss", L"HH.mm"},
        {L"H' h 'mm' min 'ss' s'", L"H' h 'mm"},
        {L"HH:mm", L"HH:mm"},
        {L"ss:mm", L"mm"},
        {L"H'''s'mm:ss", L"H'''s'mm"},   // a quoted s is no field
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::TimePatternWithoutSeconds(c.pattern), c.expected)
            << testing::PrintToString(std::wstring(c.pattern));
}

} // namespace
