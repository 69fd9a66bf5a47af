#pragma once
// File and locale helpers over the Win32 API (rtl/win/SysUtils.cpp). Windows code only.
//
// Every function that hands a path to the system passes it through ApiPath, so that paths of
// MAX_PATH characters and more work everywhere.

#include <windows.h>

#include <cstdint>
#include <string>

#include "rtl/DateUtils.h"

namespace rtl {

// The attribute bits of a directory lookup's mask.
inline constexpr std::uint32_t faReadOnly = 0x01;
inline constexpr std::uint32_t faHidden = 0x02;
inline constexpr std::uint32_t faSysFile = 0x04;
inline constexpr std::uint32_t faVolumeID = 0x08;
inline constexpr std::uint32_t faDirectory = 0x10;
inline constexpr std::uint32_t faArchive = 0x20;
inline constexpr std::uint32_t faAnyFile = 0x3F;

// The user's locale: short date and time patterns, AM/PM, separators, month and day names.
// Read anew on every call.
TFormatSettings LocaleFormatSettings();
// The same, read once at first use and kept for the process.
const TFormatSettings& FormatSettings();

// The full path of `name` (relative names against the current directory), of any length; an
// empty text when the system cannot make one.
std::wstring ExpandFileName(const std::wstring& name);

// The full path of the running program, of any length.
std::wstring ProgramFileName();

// The form of `path` to give the file functions: unchanged below MAX_PATH characters, else the
// full path with the "\\?\" (or "\\?\UNC\") prefix.
std::wstring ApiPath(const std::wstring& path);

// True when `name` is an existing file; a folder is no file.
bool FileExists(const std::wstring& name);
bool DirectoryExists(const std::wstring& name);

// The attribute word, or INVALID_FILE_ATTRIBUTES when it cannot be read.
std::uint32_t FileGetAttr(const std::wstring& name);
// 0 on success, else the system's error code.
int FileSetAttr(const std::wstring& name, std::uint32_t attr);

// One directory entry. Times are UTC as the file system keeps them.
struct TSearchRec {
    std::wstring Name;
    std::int64_t Size = 0;
    std::uint32_t Attr = 0;
    FILETIME CreationTime{};
    FILETIME LastAccessTime{};
    FILETIME LastWriteTime{};
    // Lookup state: the open handle and the attribute bits whose entries are passed over.
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    std::uint32_t ExcludeAttr = 0;
};

// Looks up the entries matching `path` (wildcards allowed). Entries with the hidden, system,
// volume or directory bit are reported only when `attr` holds that bit; faAnyFile reports all.
// A path that ends in a backslash matches nothing. Returns 0 and fills `rec` with the first
// entry, else the system's error code (and `rec` needs no FindClose).
int FindFirst(const std::wstring& path, std::uint32_t attr, TSearchRec& rec);
// The next matching entry: 0, or the error code (ERROR_NO_MORE_FILES at the end).
int FindNext(TSearchRec& rec);
// Ends the lookup; safe to call twice.
void FindClose(TSearchRec& rec);

} // namespace rtl
