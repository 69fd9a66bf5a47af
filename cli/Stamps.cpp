/*
 * Turns the command line's texts into numbers and back: moments into calendar fields, shifts into
 * ticks, attribute changes into two bit masks. The parsers move one position through the text and
 * answer a bad text with false, without saying why. CivilToTicks and TicksToCivil undo each other
 * by the same day count, in which a year starts in March. Neither checks its input, so typed
 * fields have to pass ParseTime first.
 */
#include "cli/Stamps.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "rtl/DateUtils.h"

namespace tamroc {

namespace {

// Exactly `n` digits from `pos`.
bool Digits(std::string_view s, std::size_t& pos, std::size_t n, int& value)
{
    if (pos + n > s.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // Moves on only after all `n` digits matched; on failure `pos` stays put, though `value` may
    // hold part of the number.
    pos += n;
    return true;
}

// Takes the character only if it is there, so a failed call also serves as the test for an
// optional part, such as the seconds in ParseTime.
bool Char(std::string_view s, std::size_t& pos, char c)
{
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

// Days since 1 January 1601 of a proleptic Gregorian date.
std::int64_t DaysFrom1601(int y, int m, int d)
{
    // January and February count with the year before, which puts the leap day last: 1 January
    // 1601 becomes day 306 of year 1600. Then era is 4, and 4 * 146097 + 306 - 719468 + 134774
    // gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 31 for
    // April.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 134774;   // 1970 is day 134774 after 1601
}

} // namespace

bool ParseTime(std::string_view s, TCivilTime& t)
{
    t = TCivilTime{};
    std::size_t pos = 0;
    if (!Digits(s, pos, 4, t.Year) || !Char(s, pos, '-') || !Digits(s, pos, 2, t.Month) ||
        !Char(s, pos, '-') || !Digits(s, pos, 2, t.Day))
        return false;
    if (pos >= s.size() || (s[pos] != ' ' && s[pos] != 'T' && s[pos] != 't'))
        return false;
    ++pos;
    if (!Digits(s, pos, 2, t.Hour) || !Char(s, pos, ':') || !Digits(s, pos, 2, t.Minute))
        return false;
    if (Char(s, pos, ':')) {
        if (!Digits(s, pos, 2, t.Second))
            return false;
        if (Char(s, pos, '.')) {
            int digits = 0;
            // An eighth digit stays unread and fails the end-of-text check below.
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && digits < 7) {
                t.Fraction = t.Fraction * 10 + (s[pos++] - '0');
                ++digits;
            }
            if (digits == 0)
                return false;
            // Scales to ticks: ".5" is read as 5, and six more places make it 5000000.
            for (; digits < 7; ++digits)
                t.Fraction *= 10;
        }
    }
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        t.Utc = true;
        ++pos;
    }
    // The month is checked before DaysInMonth is asked about it. On failure `t` may be partly
    // filled.
    return pos == s.size() && t.Year >= 1601 && t.Month >= 1 && t.Month <= 12 && t.Day >= 1 &&
           t.Day <= rtl::DaysInMonth(t.Year, t.Month) && t.Hour <= 23 && t.Minute <= 59 &&
           t.Second <= 59;
}

bool ParseShift(std::string_view s, std::int64_t& ticks)
{
    std::size_t pos = 0;
    bool back = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        back = s[pos++] == '-';
    static constexpr struct {
        char unit;
        std::int64_t seconds;
    } units[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
    // The whole range of stamps, about 29,000 years: no file can take a longer shift, and its
    // ticks still fit the signed 64 bits.
    constexpr std::int64_t limit = INT64_MAX / TicksPerSecond;
    std::int64_t seconds = 0;
    std::size_t next = 0;
    bool any = false;
    while (pos < s.size()) {
        std::int64_t n = 0;
        const std::size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            n = n * 10 + (s[pos++] - '0');
            if (n > limit)
                return false;
        }
        if (pos == start || pos == s.size())
            return false;
        const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(s[pos++])));
        // `next` only moves forward, so "2h1d" fails: after h the search for d starts at m and
        // runs off the table.
        while (next < std::size(units) && units[next].unit != unit)
            ++next;
        if (next == std::size(units))
            return false;   // unknown, repeated or out of order
        // The product cannot overflow: `n` is at most about 9.2e11, and 86400 times that is about
        // 8e16.
        seconds += n * units[next].seconds;
        if (seconds > limit)
            return false;
        ++next;
        any = true;
    }
    if (!any)
        return false;
    // "-1d2h30m" is 86400 + 7200 + 1800 = 95400 seconds, so -954,000,000,000 ticks. The sign
    // covers all parts.
    ticks = (back ? -seconds : seconds) * TicksPerSecond;
    return true;
}

bool ParseAttrib(std::string_view s, std::uint32_t& set, std::uint32_t& clear)
{
    set = clear = 0;
    bool any = false;
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (s[pos] == ' ') {
            ++pos;
            continue;
        }
        // Each letter needs its own sign: "+RH" fails because H stands where a sign is due.
        const char sign = s[pos++];
        if ((sign != '+' && sign != '-') || pos >= s.size())
            return false;
        std::uint32_t bit = 0;
        switch (std::toupper(static_cast<unsigned char>(s[pos++]))) {
        case 'R': bit = 0x01; break;
        case 'H': bit = 0x02; break;
        case 'S': bit = 0x04; break;
        case 'A': bit = 0x20; break;
        default: return false;
        }
        // Looking in both masks refuses "+R-R" as well as "+R+R".
        if ((set | clear) & bit)
            return false;
        (sign == '+' ? set : clear) |= bit;
        any = true;
    }
    return any;
}

std::uint64_t CivilToTicks(const TCivilTime& t)
{
    const std::int64_t seconds = DaysFrom1601(t.Year, t.Month, t.Day) * 86400 + t.Hour * 3600 +
                                 t.Minute * 60 + t.Second;
    return static_cast<std::uint64_t>(seconds) * TicksPerSecond +
           static_cast<std::uint64_t>(t.Fraction);
}

TCivilTime TicksToCivil(std::uint64_t ticks)
{
    TCivilTime t;
    t.Fraction = static_cast<int>(ticks % TicksPerSecond);
    const std::int64_t seconds = static_cast<std::int64_t>(ticks / TicksPerSecond);
    std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    t.Hour = static_cast<int>(rest / 3600);
    t.Minute = static_cast<int>(rest / 60 % 60);
    t.Second = static_cast<int>(rest % 60);
    // Tick 0 becomes day 584694, which is era 4 and day 306 within it. That gives month 10 counted
    // from March, so 1 January, and the year goes from 1600 to 1601.
    days += 719468 - 134774;   // to days since 1 March 0000
    const std::int64_t era = days / 146097;
    const std::int64_t doe = days - era * 146097;
    // Leap days are taken out before the division: day 1460, a 29 February, gives 1459 / 365 = 3
    // and not 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.Year = static_cast<int>(yoe + era * 400 + (t.Month <= 2));
    return t;
}

std::string FormatCivil(const TCivilTime& t)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%07d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second, t.Fraction);
    return buf;
}

} // namespace tamroc
