#pragma once
// Number formatting and the number readers of the settings file and the size sort.

#include <string>
#include <string_view>

namespace rtl {

std::wstring IntToStr(long long value);

// "#,##0": digits grouped by three with `sep` between the groups (none when `sep` is empty),
// a leading "-" for negative values.
std::wstring FormatThousands(long long value, const std::wstring& sep);

// Decimal: optional leading blanks, an optional "+" or "-", then digits only, within the type's
// range. Nothing may follow.
bool TryStrToInt(const std::wstring& text, int& out);
bool TryStrToInt64(const std::wstring& text, long long& out);

// An integer as the settings file holds it: "0x"/"0X" followed by hex digits (the whole text
// longer than two characters), "$" followed by hex digits, or a decimal as TryStrToInt reads it.
// A hex value may use all 32 bits and is then taken as signed ("0xFFFFFFFF" is -1); leading zeros
// do not count against that.
bool TryIniStrToInt(const std::wstring& text, int& out);

// A size text: every occurrence of `sep` (the thousands separator) is removed, the rest is read
// as a decimal.
bool TryStrToIntSeparated(const std::wstring& text, const std::wstring& sep, int& out);
bool TryStrToInt64Separated(std::wstring_view text, const std::wstring& sep, long long& out);

} // namespace rtl
