/*
 * Converts text between UTF-8 and UTF-16 and turns Win32 error codes into exceptions with readable
 * text.
 */
#include "ui/Types.h"

#include <windows.h>

namespace ui {

std::wstring Utf8ToWide(const std::string& s) {
    if (s.empty()) return {};
    // The first call only counts, the second fills. Lengths are passed explicitly, so no
    // terminator is counted and embedded nulls survive. Empty input returned earlier because the
    // API treats length 0 as an error.
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

std::string WideToUtf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// FWhat is made from FMessage, as the parameter has been moved from by then; this needs FMessage
// declared first.
Exception::Exception(std::wstring message) : FMessage(std::move(message)), FWhat(WideToUtf8(FMessage)) {}

std::wstring SysErrorMessage(unsigned long code) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    // A code the system has no text for still gives a message: 12345 would end it as a number.
    std::wstring text = n ? std::wstring(buf, n) : L"Ошибка " + std::to_wstring(code);
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

void Win32Check(bool ok, const wchar_t* what) {
    if (ok) return;
    // Read before any string is built, since those calls could overwrite the last error.
    DWORD code = GetLastError();
    throw Exception(std::wstring(what) + L": " + SysErrorMessage(code));
}

} // namespace ui
