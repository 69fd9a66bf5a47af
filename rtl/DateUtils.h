#pragma once
// Date-time values and their locale-driven formatting and parsing.
//
// A TDateTime counts days since 30 December 1899; the fraction is the time of day. For moments
// before that day the value is negative: its integer part is still the day and the absolute value
// of its fraction the time (-1.25 is 29 December 1899, 06:00).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = HoursPerDay * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr std::int64_t MSecsPerDay = SecsPerDay * 1000LL;

// The locale's conventions. Patterns are Windows locale patterns (LOCALE_SSHORTDATE,
// LOCALE_SSHORTTIME): d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt,
// 'quoted literal' ('' is one quote), g gg (era, not shown); any other character is literal.
// The defaults are the invariant locale's; the Windows side fills the struct from the user's.
struct TFormatSettings {
    std::wstring ShortDateFormat = L"MM/dd/yyyy";
    std::wstring ShortTimeFormat = L"HH:mm";
    std::wstring TimeAMString = L"AM";
    std::wstring TimePMString = L"PM";
    std::wstring ThousandSeparator = L",";   // may be empty or U+00A0
    std::wstring DecimalSeparator = L".";
    // Indexed January = 0 and Sunday = 0.
    std::array<std::wstring, 12> ShortMonthNames{L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                 L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    std::array<std::wstring, 12> LongMonthNames{
        L"January", L"February", L"March",     L"April",   L"May",      L"June",
        L"July",    L"August",   L"September", L"October", L"November", L"December"};
    std::array<std::wstring, 7> ShortDayNames{L"Sun", L"Mon", L"Tue", L"Wed",
                                              L"Thu", L"Fri", L"Sat"};
    std::array<std::wstring, 7> LongDayNames{L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                             L"Thursday", L"Friday", L"Saturday"};
    // A year written with one or two digits lands in the 100 years starting this many years
    // before the current year; 0 keeps it in the current century.
    int TwoDigitYearCenturyWindow = 50;
};

// Calendar dates 1 January 0001 to 31 December 9999 (proleptic Gregorian).
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);   // 0 for a month outside 1..12
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);   // throws EConvertError
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeTime(int hour, int min, int sec, int msec);   // throws EConvertError
// Date part of `date` with the time of day of `time`, keeping the sign rule above.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Both round the value to the millisecond first, so 9:05:59.000 never comes back as 9:05:58.999.
// A value outside the calendar range (or not a number) decodes as all zeros.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);   // 1 = Sunday .. 7 = Saturday; 0 outside the calendar range

// Formats `dt` by a Windows date or time pattern (see TFormatSettings).
std::wstring FormatDateTime(const std::wstring& pattern, TDateTime dt, const TFormatSettings& fs);

// Parses a date written by fs.ShortDateFormat: the day, month and year fields in the pattern's
// order, numbers of one or two digits (up to four for the year), month and day names where the
// pattern has them, the pattern's literals exactly. A year of one or two digits goes through the
// century window of fs, relative to `currentYear`. Fails on an empty text, anything the pattern
// does not account for, and impossible dates such as 31.02.
bool TryParseDate(const std::wstring& text, const TFormatSettings& fs, TDateTime& out,
                  int currentYear);
// The same relative to the current local year.
bool TryParseDate(const std::wstring& text, const TFormatSettings& fs, TDateTime& out);

// Reads dates as TryParseDate does, for many texts of one format: the pattern is taken apart once.
class TDateReader {
public:
    TDateReader(const TFormatSettings& fs, int currentYear);
    bool Read(std::wstring_view text, TDateTime& out) const;

    // One element of a pattern: a field letter repeated Count times, or literal text (Kind 0).
    struct TPart {
        wchar_t Kind = 0;
        int Count = 0;
        std::wstring Text;
    };

private:
    TFormatSettings FSettings;
    int FCurrentYear;
    std::vector<TPart> FParts;
};

int CurrentYear();

} // namespace rtl
