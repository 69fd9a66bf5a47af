/*
 * Pure conversions of text and bits that touch no file and keep no state, so they can be called in
 * any order.
 */
#include "utils/TamroUtils.h"

std::wstring StripHotkey(const std::wstring& caption)
{
    std::wstring result = caption;
    const std::size_t amp = result.find(L'&');
    if (amp != std::wstring::npos)
        result.erase(amp, 1);
    return result;
}

std::wstring AttrLetters(std::uint16_t attr)
{
    static constexpr struct {
        std::uint16_t bit;
        wchar_t letter;
    } letters[] = {{0x0001, L'R'}, {0x0002, L'H'}, {0x0004, L'S'},
                   {0x0020, L'A'}, {0x0800, L'C'}, {0x0100, L'T'}};
    std::wstring result;
    // Bits without a table entry add nothing, and the table's order decides the text: 0x0900 gives
    // "CT".
    for (const auto& l : letters)
        if (attr & l.bit)
            result += l.letter;
    return result;
}

std::uint32_t DateTimeToDosTime(rtl::TDateTime date, rtl::TDateTime time)
{
    int year, month, day;
    rtl::DecodeDate(date, year, month, day);
    // Day and month are at least 1, so a year in range never packs to 0; SetExistingFileDateTime
    // relies on this to take 0 as failure.
    if (year < 1980 || year > 2099)
        return 0;
    int hour, min, sec, msec;
    rtl::DecodeTime(time, hour, min, sec, msec);
    // Odd seconds are cut: 13:45:31 gives 15 | 1440 | 26624 = 0x6DAF.
    const std::uint32_t timeWord = static_cast<std::uint32_t>(sec / 2 | min << 5 | hour << 11);
    const std::uint32_t dateWord = static_cast<std::uint32_t>(day | month << 5 | (year - 1980) << 9);
    return dateWord << 16 | timeWord;
}

std::wstring IncludeBackslash(const std::wstring& path)
{
    // The empty test must come first, as back() needs a character; an empty path becomes a lone
    // backslash.
    if (!path.empty() && path.back() == L'\\')
        return path;
    return path + L'\\';
}
