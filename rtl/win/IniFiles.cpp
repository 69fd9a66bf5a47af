/*
 * Reads and writes single values of an INI file through the Windows profile calls, passing the
 * file's name on each call. A missing key reads as the caller's default, while a failed write
 * throws an exception whose text ToUtf8 makes from the wide message.
 */
#include "rtl/IniFiles.h"

#include <windows.h>

#include <vector>

namespace rtl {

namespace {

std::string ToUtf8(const std::wstring& w)
{
    // The system call takes a length of zero as an error, so empty text is answered here.
    if (w.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

} // namespace

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& ident,
                                  const std::wstring& def)
{
    std::vector<wchar_t> buf(256);
    for (;;) {
        const DWORD n = GetPrivateProfileStringW(section.c_str(), ident.c_str(), def.c_str(),
                                                 buf.data(), static_cast<DWORD>(buf.size()),
                                                 FileName().c_str());
        // A value that fills the buffer may have been cut: ask again with more room.
        if (n + 1 < buf.size())
            return std::wstring(buf.data(), n);
        // A cut value comes back as size - 1 characters: 255 from the first buffer, so the next
        // try has 1024.
        buf.resize(buf.size() * 4);
    }
}

void TIniFile::WriteString(const std::wstring& section, const std::wstring& ident,
                           const std::wstring& value)
{
    if (!WritePrivateProfileStringW(section.c_str(), ident.c_str(), value.c_str(), FileName().c_str()))
        throw EIniFileException(ToUtf8(L"Unable to write to " + FileName()));
}

} // namespace rtl
