/*
 * Layers integers and Booleans over the store's virtual ReadString and WriteString, so a derived
 * store supplies only text access.
 */
#include "rtl/IniFiles.h"

#include "rtl/Format.h"

namespace rtl {

int TCustomIniFile::ReadInteger(const std::wstring& section, const std::wstring& ident, int def)
{
    int value;
    return TryIniStrToInt(ReadString(section, ident, L""), value) ? value : def;
}

bool TCustomIniFile::ReadBool(const std::wstring& section, const std::wstring& ident, bool def)
{
    // The default travels as 1 or 0, so an unreadable value such as "yes" returns it, while "2" or
    // "-1" reads as true.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteInteger(const std::wstring& section, const std::wstring& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TCustomIniFile::WriteBool(const std::wstring& section, const std::wstring& ident, bool value)
{
    WriteString(section, ident, value ? L"1" : L"0");
}

} // namespace rtl
