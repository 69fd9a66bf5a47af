#pragma once
// Real files for the Windows tests: a fresh folder under the user's temporary folder, removed
// with everything in it (read-only files and long paths too) when the test ends; and an
// independent reckoning of local time for the zones the runner sets.

#include <windows.h>

#include <gtest/gtest.h>

#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"

#include <cstdint>
#include <string>
#include <utility>

namespace testfiles {

inline std::wstring Prefixed(const std::wstring& path)
{
    if (path.starts_with(L"\\\\?\\"))
        return path;
    return L"\\\\?\\" + path;
}

inline void RemoveTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW(Prefixed(dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = dir + L"\\" + name;
            SetFileAttributesW(Prefixed(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(Prefixed(path).c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    SetFileAttributesW(Prefixed(dir).c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(Prefixed(dir).c_str());
}

// Creates `path` (any length) with `size` bytes; a size beyond what is written stays a hole.
inline void MakeFile(const std::wstring& path, std::int64_t size = 0)
{
    const HANDLE h = CreateFileW(Prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create " << testing::PrintToString(path);
    if (size > 0 && size <= 1 << 20) {
        const std::string bytes(static_cast<std::size_t>(size), 'x');
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } else if (size > 0) {
        LARGE_INTEGER end;
        end.QuadPart = size;
        SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
    }
    CloseHandle(h);
}

inline void MakeDir(const std::wstring& path)
{
    ASSERT_TRUE(CreateDirectoryW(Prefixed(path).c_str(), nullptr))
        << "cannot create " << testing::PrintToString(path);
}

// In `dir`: a hidden folder Hid and a system folder Sys, each holding the file `inner`.
inline void MakeHiddenAndSystemFolders(const std::wstring& dir, const std::wstring& inner)
{
    const std::pair<const wchar_t*, DWORD> folders[] = {{L"Hid", FILE_ATTRIBUTE_HIDDEN},
                                                        {L"Sys", FILE_ATTRIBUTE_SYSTEM}};
    for (const auto& [name, attr] : folders) {
        const std::wstring folder = dir + L"\\" + name;
        MakeDir(folder);
        MakeFile(folder + L"\\" + inner, 1);
        ASSERT_TRUE(SetFileAttributesW(folder.c_str(), attr));
    }
}

struct Stamps {
    FILETIME created{}, accessed{}, written{};
};

inline Stamps ReadStamps(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d{};
    EXPECT_TRUE(GetFileAttributesExW(Prefixed(path).c_str(), GetFileExInfoStandard, &d))
        << testing::PrintToString(path);
    return {d.ftCreationTime, d.ftLastAccessTime, d.ftLastWriteTime};
}

// Stamps a file or a folder directly, bypassing the program's code.
inline void WriteStamps(const std::wstring& path, const FILETIME* created, const FILETIME* accessed,
                        const FILETIME* written)
{
    const HANDLE h = CreateFileW(Prefixed(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << testing::PrintToString(path);
    EXPECT_TRUE(SetFileTime(h, created, accessed, written));
    CloseHandle(h);
}

inline std::int64_t Ticks(const FILETIME& ft)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 |
                                     ft.dwLowDateTime);
}

inline FILETIME FromTicks(std::int64_t t)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32);
    return ft;
}

// ---- calendar arithmetic, independent of the system's conversions ----------------------------

constexpr std::int64_t TicksPerSecond = 10'000'000;

// Days since 1 January 1601 (the FILETIME origin) of a proleptic Gregorian date.
constexpr std::int64_t DaysFrom1601(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - (-134774);   // 1970 is day 134774 after 1601
}

struct Civil {
    int year, month, day, hour, minute, second;
};

constexpr Civil CivilOf(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    days += -134774 + 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

constexpr std::int64_t SecondsOf(int y, int mo, int d, int h, int mi, int s)
{
    return DaysFrom1601(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

inline FILETIME Utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return FromTicks(SecondsOf(y, mo, d, h, mi, s) * TicksPerSecond + ms * 10'000LL);
}

// The zones the runner sets: Central European time with the EU's summer rule (last Sunday of
// March to last Sunday of October, 01:00 UTC), and India's fixed +5:30.
enum class Zone { Berlin, Kolkata, Other };

inline Zone CurrentZone()
{
    TIME_ZONE_INFORMATION tzi{};
    const DWORD kind = GetTimeZoneInformation(&tzi);
    if (tzi.Bias == -60 && tzi.DaylightBias == -60 && tzi.StandardDate.wMonth == 10 &&
        tzi.DaylightDate.wMonth == 3)
        return Zone::Berlin;
    if (tzi.Bias == -330 && (kind == TIME_ZONE_ID_UNKNOWN || tzi.DaylightDate.wMonth == 0))
        return Zone::Kolkata;
    return Zone::Other;
}

inline std::int64_t LastSundayAt1Utc(int year, int month)
{
    const std::int64_t last = DaysFrom1601(year, month, 31);
    const std::int64_t weekday = (last + 1) % 7;   // 1 January 1601 was a Monday; 0 = Sunday
    return (last - weekday) * 86400 + 3600;
}

// Minutes local time is ahead of UTC at the UTC moment `utcSeconds`.
inline int OffsetMinutesAt(std::int64_t utcSeconds)
{
    switch (CurrentZone()) {
    case Zone::Kolkata:
        return 330;
    case Zone::Berlin: {
        const int year = CivilOf(utcSeconds).year;
        const bool summer = utcSeconds >= LastSundayAt1Utc(year, 3) &&
                            utcSeconds < LastSundayAt1Utc(year, 10);
        return summer ? 120 : 60;
    }
    default:
        ADD_FAILURE() << "the tests need TZ=Europe/Berlin or TZ=Asia/Kolkata";
        return 0;
    }
}

inline Civil LocalOf(const FILETIME& utc)
{
    const std::int64_t s = Ticks(utc) / TicksPerSecond;
    return CivilOf(s + OffsetMinutesAt(s) * 60LL);
}

// The UTC moment shown as the given local wall-clock time (away from the summer-time switches).
inline FILETIME UtcOfLocal(int y, int mo, int d, int h, int mi, int s)
{
    const std::int64_t local = SecondsOf(y, mo, d, h, mi, s);
    for (const int offset : {330, 120, 60}) {
        const std::int64_t utc = local - offset * 60LL;
        if (OffsetMinutesAt(utc) == offset)
            return FromTicks(utc * TicksPerSecond);
    }
    ADD_FAILURE() << "no UTC moment for that local time";
    return {};
}

// The texts the user's locale gives for local calendar fields, made by our own pattern
// formatter from the locale's patterns rather than by the system's date functions.
inline std::wstring LocalDate(const Civil& c)
{
    return rtl::FormatDateTime(rtl::FormatSettings().ShortDateFormat,
                               rtl::EncodeDate(c.year, c.month, c.day), rtl::FormatSettings());
}

inline std::wstring LocalDateTime(const Civil& c)
{
    return LocalDate(c) + L"  " +
           rtl::FormatDateTime(rtl::FormatSettings().ShortTimeFormat,
                               rtl::EncodeTime(c.hour, c.minute, 0, 0), rtl::FormatSettings());
}

inline bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A fresh folder for one test.
class TempDirTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t tmp[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, tmp);
        ASSERT_GT(n, 0u);
        static int counter = 0;
        std::wstring base(tmp, n);
        if (base.back() == L'\\')
            base.pop_back();
        dir_ = base + L"\\tamro-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter);
        RemoveTree(dir_);
        MakeDir(dir_);
    }
    void TearDown() override
    {
        if (!dir_.empty())
            RemoveTree(dir_);
    }
    std::wstring Path(const std::wstring& name) const { return dir_ + L"\\" + name; }

    std::wstring dir_;
};

} // namespace testfiles
