#pragma once
// Text comparison and file-name pieces. Names are Windows paths: "\" separates folders and ":"
// ends a drive; "/" is an ordinary character here.

#include <cstddef>
#include <string>

namespace rtl {

// Unit by unit with only 'a'..'z' folded to upper case: negative, zero or positive. The first
// differing pair decides (the difference of the folded units), otherwise the shorter text comes
// first (the difference of the lengths).
int CompareText(const std::wstring& a, const std::wstring& b);
// The same over na units at a and nb units at b.
int CompareText(const wchar_t* a, std::size_t na, const wchar_t* b, std::size_t nb);
bool SameText(const std::wstring& a, const std::wstring& b);

// Everything after the last "\" or ":".
std::wstring ExtractFileName(const std::wstring& path);
// Everything up to and including the last "\" or ":".
std::wstring ExtractFilePath(const std::wstring& path);
// The folder: as ExtractFilePath, but a final "\" is dropped unless a ":" or "\" stands before
// it, so "C:\Data\a.txt" gives "C:\Data" and "C:\a.txt" gives "C:\".
std::wstring ExtractFileDir(const std::wstring& path);
// Replaces the extension of the name part (from its last "."), or appends `ext` if it has none.
std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext);

} // namespace rtl
