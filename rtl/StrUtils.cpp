/*
 * Compares text without regard to ASCII case and cuts Windows paths into pieces. The path
 * functions share one search for where the name starts, so the path and name parts always join up
 * to the original text.
 */
#include "rtl/StrUtils.h"

#include <algorithm>
#include <limits>

namespace rtl {

namespace {

// Widened to long long so that the difference of two units cannot overflow. Folding goes upwards,
// which puts "_" (95) after every letter.
long long FoldedUnit(wchar_t c)
{
    const long long u = static_cast<long long>(c);
    return (c >= L'a' && c <= L'z') ? u - 32 : u;
}

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool IsPathDelimiter(wchar_t c) { return c == L'\\' || c == L':'; }

// Index just past the last "\" or ":", 0 when there is none.
std::size_t NameStart(const std::wstring& path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathDelimiter(path[i - 1]))
            return i;
    return 0;
}

} // namespace

int CompareText(const wchar_t* a, std::size_t na, const wchar_t* b, std::size_t nb)
{
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = 0; i < n; ++i) {
        const long long d = FoldedUnit(a[i]) - FoldedUnit(b[i]);
        if (d != 0)
            return ClampToInt(d);
    }
    // Lengths may differ by more than an int holds; clamping keeps the sign, where a plain cast
    // could flip it.
    return ClampToInt(static_cast<long long>(na) - static_cast<long long>(nb));
}

int CompareText(const std::wstring& a, const std::wstring& b)
{
    return CompareText(a.data(), a.size(), b.data(), b.size());
}

bool SameText(const std::wstring& a, const std::wstring& b) { return CompareText(a, b) == 0; }

std::wstring ExtractFileName(const std::wstring& path) { return path.substr(NameStart(path)); }

std::wstring ExtractFilePath(const std::wstring& path) { return path.substr(0, NameStart(path)); }

std::wstring ExtractFileDir(const std::wstring& path)
{
    std::size_t end = NameStart(path);
    // "C:\a.txt" has its name at 3 and a ":" before the "\", so the root keeps its backslash. end
    // > 1 guards the read at end - 2.
    if (end > 1 && path[end - 1] == L'\\' && !IsPathDelimiter(path[end - 2]))
        --end;
    return path.substr(0, end);
}

std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext)
{
    const std::size_t dot = path.rfind(L'.');
    // A dot before the name belongs to a folder: in "C:\a.b\c" the dot is at 4 and the name at 7,
    // so `ext` is appended.
    if (dot == std::wstring::npos || dot < NameStart(path))
        return path + ext;
    return path.substr(0, dot) + ext;
}

} // namespace rtl
