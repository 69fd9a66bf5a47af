/*
 * Converts integers to and from text. The decimal readers all end in one bounded digit loop that
 * is given the target type's limits, while the settings reader first looks for a hex prefix and
 * the separated readers first strip the separator. A reader returns false for text it rejects and
 * then leaves the caller's output as it was.
 */
#include "rtl/Format.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace rtl {

namespace {

bool IsBlank(wchar_t c) { return c == L' '; }

// The whole text must be consumed: blanks are skipped only at the front, so a trailing blank fails
// like any other non-digit. `out` is written only on success.
bool TryDecimal(std::wstring_view text, long long minValue, long long maxValue, long long& out)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    // Rejects empty text, blanks alone and a lone sign, so the loop below has at least one
    // character to judge.
    if (i == text.size())
        return false;
    // Accumulate the magnitude unsigned: the most negative value has no positive counterpart.
    const std::uint64_t limit = negative ? 0 - static_cast<std::uint64_t>(minValue)
                                         : static_cast<std::uint64_t>(maxValue);
    // The limit is split so that the overflow test comes before the multiplication. For int,
    // 2147483647 gives tenth 214748364 and lastDigit 7: "2147483648" fails at its last digit,
    // while "-2147483648" passes because the negative limit ends in 8.
    const std::uint64_t tenth = limit / 10, lastDigit = limit % 10;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        const unsigned digit = static_cast<unsigned>(c - L'0');
        if (magnitude > tenth || (magnitude == tenth && digit > lastDigit))
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic lets the type's minimum through without a signed overflow.
    out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Hex digits only, at least one, value within 32 bits.
bool TryHex32(const std::wstring& text, std::size_t from, std::uint32_t& out)
{
    if (from >= text.size())
        return false;
    std::uint32_t value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const wchar_t c = text[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'a' && c <= L'f')
            digit = static_cast<unsigned>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F')
            digit = static_cast<unsigned>(c - L'A' + 10);
        else
            return false;
        // A value above 0x0FFFFFFF already uses its top four bits, and another shift would push
        // them out. Testing the value instead of counting digits lets "0000000001" pass although
        // it has ten digits.
        if (value > 0x0FFFFFFFu)
            return false;
        value = value << 4 | digit;
    }
    out = value;
    return true;
}

std::wstring RemoveAll(const std::wstring& text, const std::wstring& sep)
{
    // An empty separator would be found at every position without moving `from` forward, so the
    // loop would never end.
    if (sep.empty())
        return text;
    std::wstring result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::wstring::npos; from = at + sep.size())
        result.append(text, from, at - from);
    result.append(text, from, std::wstring::npos);
    return result;
}

} // namespace

std::wstring IntToStr(long long value) { return std::to_wstring(value); }

// Works on the finished decimal text, so the most negative value needs no negation. The sign is
// copied first and stays out of the grouping.
std::wstring FormatThousands(long long value, const std::wstring& sep)
{
    const std::wstring digits = std::to_wstring(value);
    const std::size_t start = value < 0 ? 1 : 0;
    std::wstring out(digits, 0, start);
    const std::size_t count = digits.size() - start;
    for (std::size_t i = 0; i < count; ++i) {
        // True when the digits still to come form whole groups of three. For 1234567 that is
        // before i = 1 and i = 4, giving "1,234,567"; i > 0 prevents a leading separator in
        // 123456.
        if (i > 0 && (count - i) % 3 == 0)
            out += sep;
        out += digits[start + i];
    }
    return out;
}

bool TryStrToInt(const std::wstring& text, int& out)
{
    long long value;
    if (!TryDecimal(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
        return false;
    out = static_cast<int>(value);
    return true;
}

bool TryStrToInt64(const std::wstring& text, long long& out)
{
    return TryDecimal(text, std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max(), out);
}

bool TryIniStrToInt(const std::wstring& text, int& out)
{
    std::size_t hexFrom = 0;
    // A bare "0x" goes on to the decimal reader, which fails at the "x"; a bare "$" goes to the
    // hex reader, which fails for want of digits. The prefix must be the very first characters, as
    // blanks are skipped only for decimals.
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        hexFrom = 2;
    else if (!text.empty() && text[0] == L'$')
        hexFrom = 1;
    if (hexFrom == 0)
        return TryStrToInt(text, out);
    std::uint32_t value;
    if (!TryHex32(text, hexFrom, value))
        return false;
    out = static_cast<int>(value);   // the top bit is the sign, as the file's writers meant it
    return true;
}

bool TryStrToIntSeparated(const std::wstring& text, const std::wstring& sep, int& out)
{
    return TryStrToInt(RemoveAll(text, sep), out);
}

bool TryStrToInt64Separated(std::wstring_view text, const std::wstring& sep, long long& out)
{
    // A size text fits a small buffer: no string is made for it (a sort reads one per row).
    constexpr std::size_t kShort = 64;
    // This limit keeps the writes to `kept` in bounds: at most one unit is stored per unit of
    // text.
    if (sep.empty() || text.size() > kShort)
        return TryStrToInt64(RemoveAll(std::wstring(text), sep), out);
    wchar_t kept[kShort];
    std::size_t n = 0;
    if (sep.size() == 1) {
        const wchar_t c = sep[0];
        for (wchar_t u : text)
            if (u != c)
                kept[n++] = u;
    } else {
        // Matches from left to right without overlap, as RemoveAll does, so short and long texts
        // give the same result.
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, sep.size(), sep) == 0) {
                i += sep.size();
            } else {
                kept[n++] = text[i++];
            }
        }
    }
    return TryDecimal(std::wstring_view(kept, n), std::numeric_limits<long long>::min(),
                      std::numeric_limits<long long>::max(), out);
}

} // namespace rtl
