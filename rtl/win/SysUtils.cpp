#include "rtl/SysUtils.h"

#include "rtl/LocalePatterns.h"

namespace rtl {

namespace {

// False when the locale has no such item; an item may be an empty text (no AM string in a
// 24-hour locale, no thousands separator).
bool TryLocaleInfo(LCTYPE type, std::wstring& out)
{
    const int size = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring buf(static_cast<std::size_t>(size), L'\0');
    const int got = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf.data(), size);
    if (got <= 0)
        return false;
    buf.resize(static_cast<std::size_t>(got - 1));
    out = std::move(buf);
    return true;
}

bool StartsWith(const std::wstring& s, const wchar_t* prefix)
{
    return s.starts_with(prefix);
}

void FillEntry(TSearchRec& rec, const WIN32_FIND_DATAW& fd)
{
    rec.Name = fd.cFileName;
    rec.Size = static_cast<std::int64_t>(static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32 |
                                         fd.nFileSizeLow);
    rec.Attr = fd.dwFileAttributes;
    rec.CreationTime = fd.ftCreationTime;
    rec.LastAccessTime = fd.ftLastAccessTime;
    rec.LastWriteTime = fd.ftLastWriteTime;
}

// Moves on from `fd` to the first entry the mask lets through.
int FindMatching(TSearchRec& rec, WIN32_FIND_DATAW& fd)
{
    while (fd.dwFileAttributes & rec.ExcludeAttr) {
        if (!FindNextFileW(rec.FindHandle, &fd))
            return static_cast<int>(GetLastError());
    }
    FillEntry(rec, fd);
    return 0;
}

} // namespace

TFormatSettings LocaleFormatSettings()
{
    TFormatSettings fs;
    std::wstring s;
    if (TryLocaleInfo(LOCALE_SSHORTDATE, s) && !s.empty())
        fs.ShortDateFormat = s;
    if (TryLocaleInfo(LOCALE_SSHORTTIME, s) && !s.empty())
        fs.ShortTimeFormat = s;
    else if (TryLocaleInfo(LOCALE_STIMEFORMAT, s) && !s.empty())
        fs.ShortTimeFormat = TimePatternWithoutSeconds(s);
    if (TryLocaleInfo(LOCALE_S1159, s))
        fs.TimeAMString = s;
    if (TryLocaleInfo(LOCALE_S2359, s))
        fs.TimePMString = s;
    if (TryLocaleInfo(LOCALE_STHOUSAND, s))
        fs.ThousandSeparator = s;
    if (TryLocaleInfo(LOCALE_SDECIMAL, s) && !s.empty())
        fs.DecimalSeparator = s;
    for (int i = 0; i < 12; ++i) {
        if (TryLocaleInfo(LOCALE_SABBREVMONTHNAME1 + i, s) && !s.empty())
            fs.ShortMonthNames[i] = s;
        if (TryLocaleInfo(LOCALE_SMONTHNAME1 + i, s) && !s.empty())
            fs.LongMonthNames[i] = s;
    }
    // The locale counts the days from Monday, the settings from Sunday.
    for (int i = 0; i < 7; ++i) {
        const int day = (i + 1) % 7;
        if (TryLocaleInfo(LOCALE_SABBREVDAYNAME1 + i, s) && !s.empty())
            fs.ShortDayNames[day] = s;
        if (TryLocaleInfo(LOCALE_SDAYNAME1 + i, s) && !s.empty())
            fs.LongDayNames[day] = s;
    }
    return fs;
}

const TFormatSettings& FormatSettings()
{
    static const TFormatSettings settings = LocaleFormatSettings();
    return settings;
}

std::wstring ProgramFileName()
{
    // A path that does not fit is cut short, with the buffer's size as the answer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ExpandFileName(const std::wstring& name)
{
    if (name.empty())
        return {};
    // Most paths fit the stack buffer; the answer is the size needed, NUL included, when not.
    wchar_t local[MAX_PATH];
    DWORD size = GetFullPathNameW(name.c_str(), MAX_PATH, local, nullptr);
    if (size < MAX_PATH)
        return std::wstring(local, size);
    while (size != 0) {
        std::wstring buf(size, L'\0');
        const DWORD got = GetFullPathNameW(name.c_str(), size, buf.data(), nullptr);
        if (got < size) {
            buf.resize(got);
            return buf;
        }
        size = got;
    }
    return {};
}

std::wstring ApiPath(const std::wstring& path)
{
    if (path.size() < MAX_PATH || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\"))
        return path;
    // The prefix turns off the system's path cleaning, so the path must be full and clean first.
    const std::wstring full = ExpandFileName(path);
    if (full.empty() || StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\"))
        return full.empty() ? path : full;
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::uint32_t FileGetAttr(const std::wstring& name)
{
    if (name.empty())
        return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(ApiPath(name).c_str());
}

int FileSetAttr(const std::wstring& name, std::uint32_t attr)
{
    if (SetFileAttributesW(ApiPath(name).c_str(), attr))
        return 0;
    return static_cast<int>(GetLastError());
}

bool FileExists(const std::wstring& name)
{
    const std::uint32_t attr = FileGetAttr(name);
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& name)
{
    const std::uint32_t attr = FileGetAttr(name);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

int FindFirst(const std::wstring& path, std::uint32_t attr, TSearchRec& rec)
{
    rec = TSearchRec{};
    // No entry is named by a path ending in a separator: a drive root, a folder with its backslash.
    if (path.empty() || path.back() == L'\\' || path.back() == L'/')
        return ERROR_FILE_NOT_FOUND;
    rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    const std::wstring apiPath = ApiPath(path);
    // Large fetches pay off only when many entries come back.
    const std::size_t pattern = apiPath.find_first_of(L"*?", StartsWith(apiPath, L"\\\\?\\") ? 4 : 0);
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileExW(apiPath.c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                      nullptr,
                                      pattern != std::wstring::npos ? FIND_FIRST_EX_LARGE_FETCH : 0);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    rec.FindHandle = h;
    const int result = FindMatching(rec, fd);
    if (result != 0)
        FindClose(rec);
    return result;
}

int FindNext(TSearchRec& rec)
{
    WIN32_FIND_DATAW fd;
    if (rec.FindHandle == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    if (!FindNextFileW(rec.FindHandle, &fd))
        return static_cast<int>(GetLastError());
    return FindMatching(rec, fd);
}

void FindClose(TSearchRec& rec)
{
    if (rec.FindHandle != INVALID_HANDLE_VALUE) {
        ::FindClose(rec.FindHandle);
        rec.FindHandle = INVALID_HANDLE_VALUE;
    }
}

} // namespace rtl
