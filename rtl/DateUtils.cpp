/*
 * Converts between calendar dates, clock times and a floating-point count of days, and writes and
 * reads such values by date patterns. Decoding goes through SplitValue, which rounds the whole
 * value to milliseconds first, so the date, time and weekday taken from one value agree with each
 * other. Tokenize cuts a pattern into literal text and runs of field letters; FormatDateTime walks
 * these parts to write text, and TDateReader walks the parts of the short date pattern to read it.
 * Input out of range makes the Try functions and the reader return false, the decoders give zeros,
 * and EncodeDate and EncodeTime throw.
 */
#include "rtl/DateUtils.h"

#include "rtl/Errors.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace rtl {

namespace {

// Day numbers of the first and last calendar day (1 January 0001, 31 December 9999).
constexpr std::int64_t MinDay = -693593;
constexpr std::int64_t MaxDay = 2958465;
// 1 January 1970 as a day number; the civil-date arithmetic below counts from there.
constexpr std::int64_t UnixEpochDay = 25569;

// Counts days from 1 January 1970, with years that start on 1 March so that a leap day comes last,
// and eras of 400 years or 146097 days. For 1 January 2000: y = 1999, era = 4, yoe = 399, doy =
// 306, doe = 146037, and the result is 10957.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted by 399 first to land in the
    // era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March to July have 153 days, as have August to December; the formula gives the days before a
    // month counted from March: 0 for March, 31 for April, 61 for May.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days so that dividing by 365 gives the year of the era.
    // The last one matters only on an era's final day: for doe = 146096 it makes 145999 / 365 =
    // 399, where 146000 would give year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March = 0, so 10 and 11 are January and February, which belong to the
    // next calendar year; the last line adds that year back.
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Splits a value into its day number and the milliseconds of its time of day, rounding the whole
// value to the millisecond first. The day is the integer part (truncated toward zero), the time
// the absolute value of the rest. False outside the calendar range.
bool SplitValue(TDateTime dt, std::int64_t& dayNo, std::int64_t& msOfDay)
{
    // Checked before the multiplication, so that the rounded millisecond count fits 64 bits.
    if (!(std::fabs(dt) <= static_cast<double>(MaxDay + 1)))   // also rejects NaN
        return false;
    const std::int64_t ms = std::llround(dt * static_cast<double>(MSecsPerDay));
    // For -1.25 the day is -1 and the time 06:00, since the fraction counts forward even on
    // negative days. Likewise -0.25 and 0.25 both give day 0 at 06:00.
    dayNo = ms / MSecsPerDay;
    msOfDay = (ms < 0 ? -ms : ms) % MSecsPerDay;
    // Tested again because rounding can carry into the day after the last one, and because the
    // first test lets through days below MinDay.
    return dayNo >= MinDay && dayNo <= MaxDay;
}

// Letters outside a to z stay as they are, so accented letters in names must match exactly.
wchar_t FoldAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

// The caller must keep pos within the text, as the subtraction is unsigned. An empty word never
// matches, so an unset name cannot be found.
bool MatchesAt(std::wstring_view text, std::size_t pos, const std::wstring& word,
               bool ignoreCase)
{
    if (word.empty() || text.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const wchar_t a = text[pos + i], b = word[i];
        if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b)
            return false;
    }
    return true;
}

using Token = TDateReader::TPart;

// Case matters: M is the month and m the minute. A letter not listed here is literal text.
bool IsFieldLetter(wchar_t c)
{
    switch (c) {
    case L'd': case L'M': case L'y': case L'g':
    case L'h': case L'H': case L'm': case L's': case L't':
        return true;
    default:
        return false;
    }
}

// Gives literals Kind 0 and fields their letter and run length: dd.MM.yyyy becomes d×2, ".", M×2,
// ".", y×4.
std::vector<Token> Tokenize(const std::wstring& pattern)
{
    std::vector<Token> tokens;
    auto addLiteral = [&tokens](wchar_t c) {
        // Neighbouring literal characters, quoted or not, join into one part.
        if (tokens.empty() || tokens.back().Kind != 0)
            tokens.push_back(Token{});
        tokens.back().Text += c;
    };
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        const wchar_t c = pattern[i];
        if (c == L'\'') {
            if (i + 1 < n && pattern[i + 1] == L'\'') {   // '' outside quotes: one quote
                addLiteral(L'\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < n) {   // an unterminated quote runs to the end
                if (pattern[i] == L'\'') {
                    if (i + 1 < n && pattern[i + 1] == L'\'') {
                        addLiteral(L'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                addLiteral(pattern[i++]);
            }
        } else if (IsFieldLetter(c)) {
            std::size_t j = i;
            while (j < n && pattern[j] == c)
                ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            addLiteral(c);
            ++i;
        }
    }
    return tokens;
}

// Pads but never shortens: 7 with two digits gives 07, while 2024 stays 2024.
void AppendNumber(std::wstring& out, int value, int minDigits)
{
    std::wstring digits = std::to_wstring(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(minDigits - digits.size(), L'0');
    out += digits;
}

// Reads 1..maxDigits ASCII digits.
bool ReadNumber(std::wstring_view text, std::size_t& pos, int maxDigits, int& value, int& digits)
{
    value = 0;
    digits = 0;
    // Without a digit at pos the position stays put. The digit limit, at most 4 in the calls here,
    // also keeps value from overflowing.
    while (pos < text.size() && digits < maxDigits && text[pos] >= L'0' && text[pos] <= L'9') {
        value = value * 10 + (text[pos] - L'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

// Finds the longest of `names` at pos (ASCII letters without regard to case); its index or -1.
template <std::size_t N>
int MatchName(std::wstring_view text, std::size_t pos, const std::array<std::wstring, N>& a,
              std::size_t& matchedLength)
{
    int best = -1;
    // matchedLength comes in from the caller, so a second call with another list returns -1 unless
    // it finds a strictly longer name.
    for (std::size_t i = 0; i < N; ++i)
        if (a[i].size() > matchedLength && MatchesAt(text, pos, a[i], true)) {
            best = static_cast<int>(i);
            matchedLength = a[i].size();
        }
    return best;
}

// Three or more d or M stand for names, so they do not limit the width of a year written directly
// before them.
bool IsNumericToken(const Token& t)
{
    switch (t.Kind) {
    case L'd': case L'M':
        return t.Count <= 2;
    case L'y': case L'h': case L'H': case L'm': case L's':
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Returns 0 for an invalid month, which makes TryEncodeDate reject every day in it.
int DaysInMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves out untouched on failure. 1 January 2000 gives 10957 + 25569 = 36526.
bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixEpochDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError("Invalid argument to date encode");
    return result;
}

// Gives the time as a fraction of a day, 18:00 being 0.75. Second 60 is refused, and out is left
// untouched on failure.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out)
{
    if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= 60 || sec < 0 || sec >= 60 ||
        msec < 0 || msec >= 1000)
        return false;
    const std::int64_t ms = ((hour * 60LL + min) * 60 + sec) * 1000 + msec;
    out = static_cast<TDateTime>(ms) / static_cast<TDateTime>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime result;
    if (!TryEncodeTime(hour, min, sec, msec, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

// Takes the day from date and the time of day from time, ignoring the rest of each; a time that
// cannot be split counts as midnight. Day -1 with 0.25 gives -1.25, which SplitValue reads back as
// day -1, 06:00.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    std::int64_t day = 0, ms = 0, timeDay = 0, timeMs = 0;
    if (!SplitValue(date, day, ms))
        day = static_cast<std::int64_t>(std::trunc(date));
    if (!SplitValue(time, timeDay, timeMs))
        timeMs = 0;
    const TDateTime fraction =
        static_cast<TDateTime>(timeMs) / static_cast<TDateTime>(MSecsPerDay);
    // A negative day keeps its time as a negative fraction, so that truncation still finds it.
    return date < 0 ? static_cast<TDateTime>(day) - fraction
                    : static_cast<TDateTime>(day) + fraction;
}

// All three fields are 0 when the value is out of range, which no real date gives.
void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    std::int64_t dayNo = 0, ms = 0;
    if (!SplitValue(dt, dayNo, ms)) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(dayNo - UnixEpochDay, year, month, day);
}

// Out of range gives zeros too, which look the same as midnight.
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    std::int64_t dayNo = 0, ms = 0;
    if (!SplitValue(dt, dayNo, ms)) {
        hour = min = sec = msec = 0;
        return;
    }
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

// Returns 1 for Sunday to 7 for Saturday, or 0 when out of range; callers indexing day names must
// subtract 1 and rule out 0.
int DayOfWeek(TDateTime dt)
{
    std::int64_t dayNo = 0, ms = 0;
    if (!SplitValue(dt, dayNo, ms))
        return 0;
    // Day number -693593 (1 January 0001) was a Monday.
    return static_cast<int>((dayNo - MinDay + 1) % 7) + 1;
}

// A value out of range does not fail: its numbers are written as zeros, apart from h, which shows
// 12, and day and month names are left out, since their index would be -1.
std::wstring FormatDateTime(const std::wstring& pattern, TDateTime dt, const TFormatSettings& fs)
{
    int year, month, day, hour, min, sec, msec;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
    const int dow = DayOfWeek(dt);
    const std::wstring& ampm = hour < 12 ? fs.TimeAMString : fs.TimePMString;

    std::wstring out;
    for (const Token& t : Tokenize(pattern)) {
        const int width = t.Count >= 2 ? 2 : 1;
        switch (t.Kind) {
        case 0:
            out += t.Text;
            break;
        case L'd':
            if (t.Count <= 2)
                AppendNumber(out, day, width);
            else if (dow > 0)
                out += (t.Count == 3 ? fs.ShortDayNames : fs.LongDayNames)[dow - 1];
            break;
        case L'M':
            if (t.Count <= 2)
                AppendNumber(out, month, width);
            else if (month > 0)
                out += (t.Count == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[month - 1];
            break;
        case L'y':
            // For 2005, y gives 5 and yy gives 05; three or more letters give all four digits.
            if (t.Count <= 2)
                AppendNumber(out, year % 100, width);
            else
                AppendNumber(out, year, 4);
            break;
        case L'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, width);
            break;
        case L'H':
            AppendNumber(out, hour, width);
            break;
        case L'm':
            AppendNumber(out, min, width);
            break;
        case L's':
            AppendNumber(out, sec, width);
            break;
        case L't':
            if (!ampm.empty())
                out += t.Count == 1 ? ampm.substr(0, 1) : ampm;
            break;
        default:   // the era is not shown
            break;
        }
    }
    return out;
}

// The pattern is cut up once here, so one reader can read many texts without repeating that work.
TDateReader::TDateReader(const TFormatSettings& fs, int currentYear)
    : FSettings(fs), FCurrentYear(currentYear), FParts(Tokenize(fs.ShortDateFormat))
{
}

// Matches the text against the parts from left to right; out is set only when everything fits.
// Number fields accept fewer digits than the pattern shows, so 5.3.2024 fits dd.MM.yyyy.
bool TDateReader::Read(std::wstring_view text, TDateTime& out) const
{
    const TFormatSettings& fs = FSettings;
    const std::vector<Token>& tokens = FParts;
    int year = -1, month = -1, day = -1, yearDigits = 0;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        const bool numberFollows = k + 1 < tokens.size() && IsNumericToken(tokens[k + 1]);
        int value = 0, digits = 0;
        std::size_t length = 0;
        switch (t.Kind) {
        case 0:
            if (!MatchesAt(text, pos, t.Text, false))
                return false;
            pos += t.Text.size();
            break;
        case L'd':
            if (t.Count <= 2) {
                if (!ReadNumber(text, pos, 2, day, digits))
                    return false;
            } else {   // the weekday name says nothing the date does not
                // Only the length is needed: the second call raises it if a short name matches
                // further than the long one did.
                MatchName(text, pos, fs.LongDayNames, length);
                MatchName(text, pos, fs.ShortDayNames, length);
                if (length == 0)
                    return false;
                pos += length;
            }
            break;
        case L'M':
            if (t.Count <= 2) {
                if (!ReadNumber(text, pos, 2, month, digits))
                    return false;
            } else {
                const int longIndex = MatchName(text, pos, fs.LongMonthNames, length);
                const int shortIndex = MatchName(text, pos, fs.ShortMonthNames, length);
                if (length == 0)
                    return false;
                // shortIndex is set only when a short name is longer than the long match, so the
                // longest match decides the month.
                month = (shortIndex >= 0 ? shortIndex : longIndex) + 1;
                pos += length;
            }
            break;
        case L'y': {
            // Without a separator after it the field can only be as wide as the pattern says.
            const int maxDigits = numberFollows ? (t.Count <= 2 ? 2 : 4) : 4;
            if (!ReadNumber(text, pos, maxDigits, year, yearDigits))
                return false;
            break;
        }
        // Time fields are consumed to reach the parts after them, but their values are dropped and
        // not range-checked.
        case L'h': case L'H': case L'm': case L's':
            if (!ReadNumber(text, pos, 2, value, digits))
                return false;
            break;
        case L't':
            // With both markers empty FormatDateTime writes nothing for this field, so nothing is
            // read either.
            if (fs.TimeAMString.empty() && fs.TimePMString.empty())
                break;
            if (t.Count == 1) {
                if (!MatchesAt(text, pos, fs.TimeAMString.substr(0, 1), true) &&
                    !MatchesAt(text, pos, fs.TimePMString.substr(0, 1), true))
                    return false;
                pos += 1;
            } else {
                for (const std::wstring* s : {&fs.TimeAMString, &fs.TimePMString})
                    if (s->size() > length && MatchesAt(text, pos, *s, true))
                        length = s->size();
                if (length == 0)
                    return false;
                pos += length;
            }
            break;
        default:   // era: not written, nothing to read
            break;
        }
    }
    // Trailing text fails, and so does a pattern that lacks the day, month or year.
    if (pos != text.size() || year < 0 || month < 0 || day < 0)
        return false;
    // The digits typed decide, not the pattern: 24 gets a century even under yyyy, while 0024
    // remains year 24.
    if (yearDigits <= 2) {
        // With current year 2024 and a window of 50 the base is 1974: 80 becomes 1980, while 24
        // first becomes 1924, lies below the base and moves to 2024. With a window of 0 the
        // current century is used.
        const int centuryBase = FCurrentYear - fs.TwoDigitYearCenturyWindow;
        year += centuryBase / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < centuryBase)
            year += 100;
    }
    // Days that the month does not have, such as 31 April, are refused here.
    return TryEncodeDate(year, month, day, out);
}

// Builds a reader for each call; for many texts with the same settings, keep one TDateReader
// instead.
bool TryParseDate(const std::wstring& text, const TFormatSettings& fs, TDateTime& out,
                  int currentYear)
{
    return TDateReader(fs, currentYear).Read(text, out);
}

bool TryParseDate(const std::wstring& text, const TFormatSettings& fs, TDateTime& out)
{
    return TryParseDate(text, fs, out, CurrentYear());
}

// Uses local time, so the year changes at local midnight. A long-lived reader keeps the year it
// was given.
int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platform functions take their arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local.tm_year + 1900;
}

} // namespace rtl
