#pragma once
// TamroUtils: the stateless helpers behind the file list's texts.

#include "rtl/DateUtils.h"

#include <cstdint>
#include <string>

namespace rtl {
struct TSearchRec;
}

// ---------------------------------------------------------------------------------------------
// Text and value helpers (portable, utils/TamroUtilsText.cpp)
// ---------------------------------------------------------------------------------------------

// The caption without its first "&" (so "&&" becomes "&").
std::wstring StripHotkey(const std::wstring& caption);

// Letters of the read-only, hidden, system, archive, compressed and temporary bits, in that order
// ("C" before "T" although its bit is the higher one).
std::wstring AttrLetters(std::uint16_t attr);

// The calendar date of `date` and the time of day of `time` packed as an MS-DOS date/time: the
// date word in the high 16 bits, the time word (seconds halved) in the low. 0 for a year outside
// 1980..2099.
std::uint32_t DateTimeToDosTime(rtl::TDateTime date, rtl::TDateTime time);

// The path with one backslash appended unless it already ends in one.
std::wstring IncludeBackslash(const std::wstring& path);

// ---------------------------------------------------------------------------------------------
// File information (Windows, utils/win/)
// ---------------------------------------------------------------------------------------------
// Every function takes a path of any length and looks the file up anew: nothing about the file
// is kept between calls.

// The entry's size (64-bit); -1 when there is no such entry. A folder's entry gives 0; a path
// ending in a backslash (a drive root) has no entry.
std::int64_t FileSizeOf(const std::wstring& fileName);

// The creation and last-write times in local time by the rules of the stamped date: the short
// date, two spaces, the time without seconds (cut, not rounded). Empty when there is no entry.
std::wstring FileCreatedText(const std::wstring& fileName);
std::wstring FileModifiedText(const std::wstring& fileName);
// The last-access date alone, in the short date format; empty when there is no entry.
std::wstring FileOpenedText(const std::wstring& fileName);

// The shell's answers for the name part alone (the disk is not touched): they depend only on the
// extension and `attr`, so they are kept for the program's life. The icon index points into the
// system image lists; when the shell has no answer, it is the generic document's index.
int FileIconIndex(const std::wstring& fileName, std::uint32_t attr);
// Empty when the shell has no answer.
std::wstring FileTypeName(const std::wstring& fileName);

// Sets the creation, last-access and last-write times of an existing file (not a folder) to the
// calendar date of `date` at the time of day of `time`, local time by the rules of that date,
// seconds made even. False, with the file untouched, for a year outside 1980..2099, a missing
// file and a file that cannot be opened for writing (read-only, locked, no access).
bool SetFileDateTime(const std::wstring& fileName, rtl::TDateTime date, rtl::TDateTime time);

// The entry of `fileName` as one single-name lookup finds it; false when there is none. The
// texts below, made from that entry, are the ones the functions above read anew.
bool FileEntry(const std::wstring& fileName, rtl::TSearchRec& entry);
std::wstring EntryCreatedText(const rtl::TSearchRec& entry);
std::wstring EntryModifiedText(const rtl::TSearchRec& entry);
std::wstring EntryOpenedText(const rtl::TSearchRec& entry);

// The created or modified text (withTime) or the opened text of a stamp already read (100-ns
// ticks since 1601, UTC), as the three functions above make them from a lookup.
std::wstring FileTimeText(std::uint64_t utcTicks, bool withTime);

// SetFileDateTime for a caller that has just found `fileName` to be a file: the same, without
// looking it up once more.
bool SetExistingFileDateTime(const std::wstring& fileName, rtl::TDateTime date, rtl::TDateTime time);
