#pragma once
// TamroUtils: the stateless helpers behind the file list's texts.

#include "rtl/DateUtils.h"

#include <cstdint>
#include <string>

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
