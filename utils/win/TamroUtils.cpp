#include "utils/TamroUtils.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

// The entry of `fileName` as the directory holds it; the lookup is closed again at once.
bool LookUp(const std::wstring& fileName, rtl::TSearchRec& rec)
{
    const std::wstring full = rtl::ExpandFileName(fileName);
    // A wildcard would find some other entry; no file has one in its name.
    const std::size_t from = full.starts_with(L"\\\\?\\") ? 4 : 0;
    if (full.empty() || full.find_first_of(L"*?", from) != std::wstring::npos)
        return false;
    if (rtl::FindFirst(full, rtl::faAnyFile, rec) != 0)
        return false;
    rtl::FindClose(rec);
    return true;
}

std::int64_t TicksOf(const FILETIME& ft)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
}

// Many files share their quarter hour, their day and their minute: the system's answers for
// those are kept (a file list shows thousands of stamps, and each answer costs microseconds).
std::mutex stampMutex;

// A zone's offset from UTC almost always changes at a whole quarter hour of UTC, so one offset
// serves a whole quarter hour. The system's zone data also has switches a millisecond before
// midnight: a quarter hour whose two ends differ is never kept.
constexpr std::int64_t kQuarterHour = 15LL * 60 * 10'000'000;
struct TOffsetSlot {
    std::int64_t Quarter = -1;
    std::int64_t Offset = 0;
};
TOffsetSlot offsetCache[1024];

FILETIME FileTimeOf(std::int64_t ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return ft;
}

// Local minus UTC at `ticks`, by the zone's rules on that date.
bool OffsetAt(std::int64_t ticks, std::int64_t& offset)
{
    const FILETIME utc = FileTimeOf(ticks);
    SYSTEMTIME st, local;
    FILETIME utcMs, localFt;
    if (!FileTimeToSystemTime(&utc, &st) || !SystemTimeToTzSpecificLocalTime(nullptr, &st, &local) ||
        !SystemTimeToFileTime(&st, &utcMs) || !SystemTimeToFileTime(&local, &localFt))
        return false;
    offset = TicksOf(localFt) - TicksOf(utcMs);
    return true;
}

// UTC as stamped into local calendar fields, by the zone's rules on that date.
bool ToLocal(const FILETIME& utc, SYSTEMTIME& local)
{
    const std::int64_t ticks = TicksOf(utc);
    if (ticks < 0)
        return false;
    const std::int64_t quarter = ticks / kQuarterHour;
    TOffsetSlot& slot = offsetCache[quarter % std::size(offsetCache)];
    bool known = false;
    std::int64_t offset = 0;
    {
        std::lock_guard lock(stampMutex);
        known = slot.Quarter == quarter;
        offset = slot.Offset;
    }
    if (!known) {
        std::int64_t first = 0, last = 0;
        const std::int64_t from = quarter * kQuarterHour;
        if (OffsetAt(from, first) && OffsetAt(from + kQuarterHour - 1, last) && first == last) {
            offset = first;
            std::lock_guard lock(stampMutex);
            slot.Quarter = quarter;
            slot.Offset = offset;
        } else if (!OffsetAt(ticks, offset)) {
            return false;
        }
    }
    const FILETIME ft = FileTimeOf(ticks + offset);
    return FileTimeToSystemTime(&ft, &local);
}

std::wstring FormatDate(const SYSTEMTIME& st)
{
    const int size = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr,
                                     nullptr, 0, nullptr);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int got = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr,
                                    text.data(), size, nullptr);
    text.resize(got > 0 ? static_cast<std::size_t>(got - 1) : 0);
    return text;
}

// Hours and minutes in the locale's form; the seconds are dropped, never rounded in.
std::wstring FormatTime(const SYSTEMTIME& st)
{
    const int size =
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    const int got =
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, text.data(), size);
    text.resize(got > 0 ? static_cast<std::size_t>(got - 1) : 0);
    return text;
}

struct TTextSlot {
    std::uint32_t Key = 0xFFFFFFFF;
    std::wstring Text;
};
TTextSlot dateCache[1024];
TTextSlot timeCache[1440];

std::wstring Cached(TTextSlot& slot, std::uint32_t key, std::wstring (*format)(const SYSTEMTIME&),
                    const SYSTEMTIME& st)
{
    {
        std::lock_guard lock(stampMutex);
        if (slot.Key == key)
            return slot.Text;
    }
    std::wstring text = format(st);
    std::lock_guard lock(stampMutex);
    slot.Key = key;
    slot.Text = text;
    return text;
}

std::wstring DateText(const SYSTEMTIME& st)
{
    const std::uint32_t key = std::uint32_t(st.wYear) << 9 | std::uint32_t(st.wMonth) << 5 | st.wDay;
    return Cached(dateCache[key % std::size(dateCache)], key, FormatDate, st);
}

std::wstring TimeText(const SYSTEMTIME& st)
{
    const std::uint32_t key = std::uint32_t(st.wHour) * 60 + st.wMinute;
    return Cached(timeCache[key % std::size(timeCache)], key, FormatTime, st);
}

enum class Stamp { Created, Accessed, Written };

std::wstring StampText(const rtl::TSearchRec& rec, Stamp stamp, bool withTime)
{
    const FILETIME& ft = stamp == Stamp::Created    ? rec.CreationTime
                         : stamp == Stamp::Accessed ? rec.LastAccessTime
                                                    : rec.LastWriteTime;
    return FileTimeText(static_cast<std::uint64_t>(TicksOf(ft)), withTime);
}

std::wstring StampText(const std::wstring& fileName, Stamp stamp, bool withTime)
{
    rtl::TSearchRec rec;
    if (!LookUp(fileName, rec))
        return {};
    return StampText(rec, stamp, withTime);
}

// What the shell's answer for a bare name depends on: its extension, as the text from the last
// dot (finer than the shell's own rule, never coarser). An empty name is a case of its own.
std::wstring ShellKey(const std::wstring& name)
{
    if (name.empty())
        return {};
    const std::size_t dot = name.rfind(L'.');
    return L"*" + (dot == std::wstring::npos ? std::wstring() : name.substr(dot));
}

std::mutex shellMutex;

// The icon of a document of no registered kind. Wine answers the stock query with -1; a name
// without an extension gets the same icon.
int GenericDocumentIcon()
{
    static const int index = [] {
        SHSTOCKICONINFO sii{};
        sii.cbSize = sizeof sii;
        if (SUCCEEDED(SHGetStockIconInfo(SIID_DOCNOASSOC, SHGSI_SYSICONINDEX, &sii)) &&
            sii.iSysImageIndex >= 0)
            return sii.iSysImageIndex;
        SHFILEINFOW sfi{};
        if (SHGetFileInfoW(L"file", 0, &sfi, sizeof sfi, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
            return sfi.iIcon;
        return 0;
    }();
    return index;
}

} // namespace

std::int64_t FileSizeOf(const std::wstring& fileName)
{
    rtl::TSearchRec rec;
    return LookUp(fileName, rec) ? rec.Size : -1;
}

std::wstring FileCreatedText(const std::wstring& fileName)
{
    return StampText(fileName, Stamp::Created, true);
}

std::wstring FileModifiedText(const std::wstring& fileName)
{
    return StampText(fileName, Stamp::Written, true);
}

std::wstring FileOpenedText(const std::wstring& fileName)
{
    return StampText(fileName, Stamp::Accessed, false);
}

bool FileEntry(const std::wstring& fileName, rtl::TSearchRec& entry)
{
    return LookUp(fileName, entry);
}

std::wstring EntryCreatedText(const rtl::TSearchRec& entry)
{
    return StampText(entry, Stamp::Created, true);
}

std::wstring EntryModifiedText(const rtl::TSearchRec& entry)
{
    return StampText(entry, Stamp::Written, true);
}

std::wstring EntryOpenedText(const rtl::TSearchRec& entry)
{
    return StampText(entry, Stamp::Accessed, false);
}

int FileIconIndex(const std::wstring& fileName, std::uint32_t attr)
{
    static std::map<std::pair<std::wstring, std::uint32_t>, int> cache;
    const std::wstring name = rtl::ExtractFileName(fileName);
    auto key = std::make_pair(ShellKey(name), attr);
    {
        std::lock_guard lock(shellMutex);
        if (const auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    // The index alone: no icon is made, so none has to be destroyed.
    SHFILEINFOW sfi{};
    if (!SHGetFileInfoW(name.c_str(), attr, &sfi, sizeof sfi,
                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        return GenericDocumentIcon();
    std::lock_guard lock(shellMutex);
    cache.emplace(std::move(key), sfi.iIcon);
    return sfi.iIcon;
}

std::wstring FileTypeName(const std::wstring& fileName)
{
    static std::map<std::wstring, std::wstring> cache;
    const std::wstring name = rtl::ExtractFileName(fileName);
    std::wstring key = ShellKey(name);
    {
        std::lock_guard lock(shellMutex);
        if (const auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    SHFILEINFOW sfi{};
    if (!SHGetFileInfoW(name.c_str(), 0, &sfi, sizeof sfi, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES))
        return {};
    std::wstring type(sfi.szTypeName, wcsnlen(sfi.szTypeName, std::size(sfi.szTypeName)));
    std::lock_guard lock(shellMutex);
    cache.emplace(std::move(key), type);
    return type;
}

bool SetFileDateTime(const std::wstring& fileName, rtl::TDateTime date, rtl::TDateTime time)
{
    return rtl::FileExists(fileName) && SetExistingFileDateTime(fileName, date, time);
}

bool SetExistingFileDateTime(const std::wstring& fileName, rtl::TDateTime date, rtl::TDateTime time)
{
    // Outside the packed range there is no moment to set.
    const std::uint32_t packed = DateTimeToDosTime(date, time);
    if (packed == 0)
        return false;
    FILETIME localFt, utcFt;
    SYSTEMTIME localSt, utcSt;
    if (!DosDateTimeToFileTime(HIWORD(packed), LOWORD(packed), &localFt) ||
        !FileTimeToSystemTime(&localFt, &localSt) ||
        !TzSpecificLocalTimeToSystemTime(nullptr, &localSt, &utcSt) ||
        !SystemTimeToFileTime(&utcSt, &utcFt))
        return false;
    // Write access, as an open for reading and writing asks: a read-only file refuses it, where
    // FILE_WRITE_ATTRIBUTES alone would be granted.
    const HANDLE h = CreateFileW(rtl::ApiPath(fileName).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = SetFileTime(h, &utcFt, &utcFt, &utcFt) != FALSE;
    CloseHandle(h);
    return ok;
}

std::wstring FileTimeText(std::uint64_t utcTicks, bool withTime)
{
    const FILETIME ft{static_cast<DWORD>(utcTicks), static_cast<DWORD>(utcTicks >> 32)};
    SYSTEMTIME local;
    if (!ToLocal(ft, local))
        return {};
    std::wstring text = DateText(local);
    if (withTime)
        text += L"  " + TimeText(local);
    return text;
}
