/*
 * Checks how rtl turns calendar dates and times into TDateTime values and back, and how it writes
 * and reads them with locale patterns. Day numbers are first pinned to known values, then every
 * valid day and every second of two days is walked through encoding and decoding. The later tests
 * run tables of patterns and texts, and one feeds formatted dates straight back into the parser.
 * The tests share only constant locale settings and a fixed reference year, so they can run in any
 * order.
 */
#include "rtl/DateUtils.h"
#include "rtl/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rtl;

namespace {

// The defaulted comparison lets EXPECT_EQ compare a whole date at once, so one failure shows all
// three fields.
struct Ymd {
    int y, m, d;
    bool operator==(const Ymd&) const = default;
};

// Must stay in the namespace of Ymd: googletest finds it by argument-dependent lookup and would
// otherwise print raw bytes.
std::ostream& operator<<(std::ostream& os, const Ymd& v)
{
    return os << v.y << '-' << v.m << '-' << v.d;
}

Ymd DateOf(TDateTime dt)
{
    Ymd r{};
    DecodeDate(dt, r.y, r.m, r.d);
    return r;
}

// Sets four fields and leaves the rest at the defaults of TFormatSettings. The tests rely on those
// defaults for the English day and month names and for the two-digit year window.
TFormatSettings Locale(const wchar_t* date, const wchar_t* time, const wchar_t* am = L"",
                       const wchar_t* pm = L"")
{
    TFormatSettings fs;
    fs.ShortDateFormat = date;
    fs.ShortTimeFormat = time;
    fs.TimeAMString = am;
    fs.TimePMString = pm;
    return fs;
}

const TFormatSettings ruRU = Locale(L"dd.MM.yyyy", L"H:mm");
const TFormatSettings deDE = Locale(L"d.M.yyyy", L"HH:mm");
const TFormatSettings enUS = Locale(L"M/d/yyyy", L"h:mm tt", L"AM", L"PM");
// The marker stands before the hour here, so formatting cannot assume that it comes last.
const TFormatSettings koKR = Locale(L"yyyy-MM-dd", L"tt h:mm", L"\uC624\uC804", L"\uC624\uD6C4");
const TFormatSettings jaJP = Locale(L"yyyy/MM/dd", L"H:mm");
const TFormatSettings enGB2 = Locale(L"d/M/yy", L"HH:mm");

// Passed to TryParseDate so that results do not change with the year in which the tests run.
constexpr int RefYear = 2025;   // two-digit years then span 1975..2074

} // namespace

TEST(DateUtils, KnownDayNumbers)
{
    // The table holds both ends of the supported range, 1 January of year 1 and 31 December 9999,
    // and days on either side of day 0. 29 February 1600 exists because 1600 is divisible by 400.
    const struct {
        Ymd date;
        double value;
    } cases[] = {
        {{1899, 12, 30}, 0},        {{1900, 1, 1}, 2},          {{1899, 12, 29}, -1},
        {{1800, 1, 1}, -36522},     {{1600, 2, 29}, -109512},   {{2023, 12, 21}, 45281},
        {{1, 1, 1}, -693593},       {{9999, 12, 31}, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.date.y, c.date.m, c.date.d), c.value) << c.date;
        EXPECT_EQ(DateOf(c.value), c.date) << c.value;
    }
}

// Walks every calendar day by month lengths alone: encoding must count up by one, decoding must
// give the day back.
TEST(DateUtils, EveryDayRoundTrips)
{
    // Only the start comes from EncodeDate; from there the count is independent of it.
    // KnownDayNumbers fixes the start itself at -693593.
    double expected = EncodeDate(1, 1, 1);
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                TDateTime dt;
                // ASSERT rather than EXPECT, because one early mistake would otherwise be reported
                // for millions of days.
                ASSERT_TRUE(TryEncodeDate(y, m, d, dt));
                // Exact comparison is right here: a double holds whole numbers of this size
                // without rounding.
                ASSERT_EQ(dt, expected) << y << '-' << m << '-' << d;
                ASSERT_EQ(DateOf(dt), (Ymd{y, m, d}));
                expected += 1;
            }
}

TEST(DateUtils, InvalidDatesAndTimesAreRefused)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February. The last two rows lie one
    // year outside the range 1 to 9999.
    const Ymd badDates[] = {{2023, 2, 29}, {1900, 2, 29}, {2023, 4, 31}, {2023, 0, 1},
                            {2023, 13, 1}, {2023, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const Ymd& b : badDates) {
        // The preset value shows that a refused date leaves the output argument untouched.
        TDateTime dt = 123;
        EXPECT_FALSE(TryEncodeDate(b.y, b.m, b.d, dt)) << b;
        EXPECT_EQ(dt, 123) << b;
    }
    TDateTime dt;
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, dt));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, dt));
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);

    // Each row breaks a single field: four are one step past their upper limit, the last is below
    // zero.
    const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000},
                               {-1, 0, 0, 0}};
    for (const auto& t : badTimes)
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], dt)) << t[0] << ':' << t[1];
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

// Every second of a day, on a day after and a day before 30 December 1899, must decode exactly:
// no 59 seconds coming back as 58.999.
TEST(DateUtils, EverySecondDecodesExactly)
{
    // The two days differ in sign because the time fraction counts away from zero: 6:00 on day
    // -36522 is -36522.25, not -36521.75.
    for (const double day : {45281.0, -36522.0}) {
        for (int s = 0; s < SecsPerDay; ++s)
            for (const int ms : {0, 999}) {
                // For s = 3725 this gives h = 1, n = 62 % 60 = 2 and sec = 5.
                const int h = s / 3600, n = s / 60 % 60, sec = s % 60;
                // A plain sum would be wrong for the negative day, where the time has to be
                // subtracted.
                const TDateTime dt = ComposeDateTime(day, EncodeTime(h, n, sec, ms));
                int dh, dn, ds, dms;
                DecodeTime(dt, dh, dn, ds, dms);
                ASSERT_EQ(dh * 3600 + dn * 60 + ds, s) << day << ' ' << ms;
                ASSERT_EQ(dms, ms);
                // At 23:59:59.999 rounding must not carry the value into the next day.
                ASSERT_EQ(DateOf(dt), DateOf(day));
            }
    }
}

TEST(DateUtils, TimeOfDayBuiltByHand)
{
    // Sums like this land a hair below the exact second.
    const TDateTime t = 9 / 24.0 + 5 / 1440.0 + 59 / 86400.0;
    int h, n, s, ms;
    // Adding the day number leaves fewer bits for the fraction, so the decoder has to absorb a
    // larger error than in t alone.
    DecodeTime(45281 + t, h, n, s, ms);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{h, n, s, ms}), (std::array{9, 5, 59, 0}));
}

TEST(DateUtils, NegativeValuesKeepDayAndTimeApart)
{
    int h, n, s, ms;
    // The whole part -1 is 29 December, and the size of the fraction, 0.25, is 6:00. Rounding down
    // to -2 would give the wrong day.
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(DateOf(-1.25), (Ymd{1899, 12, 29}));
    EXPECT_EQ(h, 6);

    // With a whole part of zero the sign carries no day, so -0.5 is noon of the same day as 0.5.
    DecodeTime(-0.5, h, n, s, ms);
    EXPECT_EQ(DateOf(-0.5), (Ymd{1899, 12, 30}));
    EXPECT_EQ(h, 12);

    EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(ComposeDateTime(-1.75, 45000.5), -1.5);   // only the date of one, the time of the other
    // The sign follows the date argument: day 2 and the 0.5 of -3.5 make 2.5.
    EXPECT_EQ(ComposeDateTime(2.75, -3.5), 2.5);
}

TEST(DateUtils, OutOfRangeValuesDecodeAsZeros)
{
    // The first two values are one day past either end. NaN fails every ordered comparison, so a
    // range check that only looks for "too small" or "too large" would let it through.
    for (const double v : {-693594.0, 2958466.0, 1e300, std::nan("")}) {
        EXPECT_EQ(DateOf(v), (Ymd{0, 0, 0})) << v;
        // 0 lies outside the weekday numbers 1 to 7.
        EXPECT_EQ(DayOfWeek(v), 0);
    }
}

TEST(DateUtils, DayOfWeekSundayIsOne)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(2023, 12, 21)), 5);   // Thursday
    EXPECT_EQ(DayOfWeek(0), 7);                          // Saturday
    // The day number is negative here, and % in C++ then gives a remainder of zero or less, which
    // a weekday formula must correct.
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);        // Monday
    EXPECT_EQ(DayOfWeek(-1.25), 6);                      // Friday
}

TEST(DateUtils, FormatsWindowsPatterns)
{
    const TDateTime morning = EncodeDate(2023, 12, 21) + EncodeTime(9, 5, 59, 999);
    const TDateTime afternoon = EncodeDate(2005, 3, 7) + EncodeTime(14, 30, 0, 0);
    const TDateTime midnight = EncodeDate(2005, 3, 7);
    // The rows also fix the quoting rules: a doubled quote stands for one quote, inside quoted
    // text and outside it. The era pattern gg yields nothing, but the space after it stays.
    const struct {
        const TFormatSettings& fs;
        const wchar_t* pattern;
        TDateTime dt;
        const wchar_t* expected;
    } cases[] = {
        {ruRU, L"dd.MM.yyyy", afternoon, L"07.03.2005"},
        {ruRU, L"H:mm", morning, L"9:05"},   // seconds are cut, never rounded up
        {deDE, L"d.M.yyyy", afternoon, L"7.3.2005"},
        {deDE, L"HH:mm", morning, L"09:05"},
        {enUS, L"M/d/yyyy", morning, L"12/21/2023"},
        {enUS, L"h:mm tt", afternoon, L"2:30 PM"},
        {enUS, L"hh:mm t", midnight, L"12:00 A"},
        {koKR, L"tt h:mm", afternoon, L"\uC624\uD6C4 2:30"},
        {koKR, L"tt h:mm", morning, L"\uC624\uC804 9:05"},
        {ruRU, L"H:mm tt", afternoon, L"14:30 "},   // no marker where the locale has none
        {jaJP, L"yyyy/MM/dd", EncodeDate(812, 1, 2), L"0812/01/02"},
        {enGB2, L"d/M/yy", EncodeDate(2005, 3, 7), L"7/3/05"},
        {enGB2, L"y", EncodeDate(2005, 3, 7), L"5"},
        {enUS, L"dddd, MMMM d, yyyy", afternoon, L"Monday, March 7, 2005"},
        {enUS, L"ddd dd-MMM-yy", afternoon, L"Mon 07-Mar-05"},
        {enUS, L"yyyy'\u5E74'M'\u6708'd'\u65E5'", afternoon, L"2005\u5E743\u67087\u65E5"},
        {enUS, L"h 'o''clock' ''x''", afternoon, L"2 o'clock 'x'"},
        {enUS, L"'dd' H:m:s", morning, L"dd 9:5:59"},
        {enUS, L"gg yyyy", afternoon, L" 2005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, c.dt, c.fs), c.expected) << c.pattern;
}

TEST(DateUtils, ParsesShortDates)
{
    const TFormatSettings nameDates = Locale(L"dd-MMM-yy", L"");
    const TFormatSettings longDates = Locale(L"dddd, MMMM d, yyyy", L"");
    const TFormatSettings compact = Locale(L"yyyyMMdd", L"");
    const TFormatSettings csCZ = Locale(L"d. M. yyyy", L"H:mm");
    const TFormatSettings zhCN = Locale(L"yyyy'\u5E74'M'\u6708'd'\u65E5'", L"H:mm");
    // Day and month widths in the pattern do not bind the reader: dd takes "1" and d takes "01".
    // Only the compact pattern has no separators, so there the digits must be divided by field
    // width.
    const struct {
        const TFormatSettings& fs;
        const wchar_t* text;
        Ymd expected;
    } cases[] = {
        {ruRU, L"21.12.2023", {2023, 12, 21}},
        {ruRU, L"01.01.1601", {1601, 1, 1}},
        {ruRU, L"1.2.2024", {2024, 2, 1}},
        {deDE, L"29.2.2024", {2024, 2, 29}},
        {deDE, L"01.02.2024", {2024, 2, 1}},
        {enUS, L"12/21/2023", {2023, 12, 21}},
        {enUS, L"2/3/2024", {2024, 2, 3}},
        {koKR, L"2023-12-21", {2023, 12, 21}},
        {jaJP, L"1899/12/29", {1899, 12, 29}},
        {enGB2, L"21/12/23", {2023, 12, 21}},
        {enGB2, L"1/1/74", {2074, 1, 1}},
        {enGB2, L"1/1/75", {1975, 1, 1}},
        {enGB2, L"1/1/00", {2000, 1, 1}},
        {enGB2, L"7/3/1905", {1905, 3, 7}},   // four digits are taken as they stand
        {compact, L"20231221", {2023, 12, 21}},
        {nameDates, L"07-Mar-05", {2005, 3, 7}},
        {nameDates, L"07-mar-05", {2005, 3, 7}},
        {longDates, L"Thursday, December 21, 2023", {2023, 12, 21}},
        {longDates, L"Thu, Dec 21, 2023", {2023, 12, 21}},
        {csCZ, L"21. 12. 2023", {2023, 12, 21}},
        {zhCN, L"2023\u5E7412\u670821\u65E5", {2023, 12, 21}},
    };
    for (const auto& c : cases) {
        TDateTime dt = 0;
        ASSERT_TRUE(TryParseDate(c.text, c.fs, dt, RefYear)) << c.fs.ShortDateFormat << ' ' << c.text;
        EXPECT_EQ(DateOf(dt), c.expected) << c.text;
        // Compares the full value, so a stray time fraction would fail too.
        EXPECT_EQ(dt, EncodeDate(c.expected.y, c.expected.m, c.expected.d));
    }
}

TEST(DateUtils, RejectsWhatIsNoShortDate)
{
    const TFormatSettings nameDates = Locale(L"dd-MMM-yy", L"");
    // The last row binds fs to a temporary. Brace initialisation of this aggregate keeps it alive
    // as long as the array; a constructor taking the reference would not.
    const struct {
        const TFormatSettings& fs;
        const wchar_t* text;
    } cases[] = {
        {ruRU, L""},           {ruRU, L"garbage"},     {ruRU, L"21.12.2023x"},
        {ruRU, L"21.12.2023 "}, {ruRU, L" 21.12.2023"}, {ruRU, L"21.12.2023  9:05"},
        {ruRU, L"31.02.2023"}, {ruRU, L"29.02.2023"},  {ruRU, L"00.12.2023"},
        {ruRU, L"21.13.2023"}, {ruRU, L"21/12/2023"},  {ruRU, L"21.12."},
        {ruRU, L"21..2023"},   {ruRU, L"123.12.2023"}, {ruRU, L"21.12.20231"},
        {ruRU, L"21.12.0000"}, {ruRU, L"-1.12.2023"},  {enUS, L"13/1/2023"},
        {enUS, L"2/30/2024"},  {koKR, L"2023-12"},     {nameDates, L"07-Xyz-05"},
        {Locale(L"MM/yyyy", L""), L"12/2023"},   // a pattern without a day cannot give a date
    };
    for (const auto& c : cases) {
        TDateTime dt = 42;
        EXPECT_FALSE(TryParseDate(c.text, c.fs, dt, RefYear)) << c.fs.ShortDateFormat << ' '
                                                              << testing::PrintToString(c.text);
        EXPECT_EQ(dt, 42);
    }
}

// What the program formats, it must read back: every day of two centuries in each locale.
TEST(DateUtils, FormattedDatesParseBack)
{
    const TFormatSettings nameDates = Locale(L"dd-MMM-yyyy", L"");
    for (const TFormatSettings* fs : {&ruRU, &deDE, &enUS, &koKR, &jaJP, &enGB2, &nameDates}) {
        const bool twoDigit = fs == &enGB2;
        // A two-digit year survives the round trip only inside the window: 1905 would be written
        // as 05 and read back as 2005.
        const TDateTime first = twoDigit ? EncodeDate(1975, 1, 1) : EncodeDate(1900, 1, 1);
        const TDateTime last = twoDigit ? EncodeDate(2074, 12, 31) : EncodeDate(2100, 12, 31);
        for (TDateTime d = first; d <= last; d += 1) {
            // The added 0.75 is 18:00. It must not affect the date text, and the parsed value must
            // be the whole day again.
            const std::wstring text = FormatDateTime(fs->ShortDateFormat, d + 0.75, *fs);
            TDateTime back = 0;
            ASSERT_TRUE(TryParseDate(text, *fs, back, RefYear)) << testing::PrintToString(text);
            ASSERT_EQ(back, d) << testing::PrintToString(text);
        }
    }
}

TEST(DateUtils, TwoDigitYearWindowFollowsTheClock)
{
    TDateTime dt;
    ASSERT_TRUE(TryParseDate(L"1/1/50", enGB2, dt));
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // Without a reference year the window moves with the current year, so the test checks the span
    // and the last two digits instead of a fixed year.
    EXPECT_GE(y, CurrentYear() - 50);
    EXPECT_LT(y, CurrentYear() + 50);
    EXPECT_EQ(y % 100, 50);

    // Works on a copy because the other tests share enGB2. With a window of 0, 99 falls in the
    // century of RefYear, while the default window would make it 1999.
    TFormatSettings noWindow = enGB2;
    noWindow.TwoDigitYearCenturyWindow = 0;
    ASSERT_TRUE(TryParseDate(L"1/1/99", noWindow, dt, RefYear));
    EXPECT_EQ(DateOf(dt), (Ymd{2099, 1, 1}));
}
