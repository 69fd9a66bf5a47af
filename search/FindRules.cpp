#include "search/FindRules.h"

#include <algorithm>

namespace search {

std::wstring CleanDrives(const std::wstring& value)
{
    std::wstring out;
    for (wchar_t c : value) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c >= L'A' && c <= L'Z')
            out += c;
    }
    return out;
}

void AssignDirectories(rtl::TStringList& list, const rtl::TStringList& value)
{
    list.Assign(value);
    for (int i = list.IndexOf(std::wstring()); i >= 0; i = list.IndexOf(std::wstring()))
        list.Delete(i);
}

std::vector<std::wstring> CleanFiles(const rtl::TStringList& files)
{
    std::vector<std::wstring> out;
    for (const std::wstring& s : files.Strings()) {
        const std::size_t from = s.find_first_not_of(L'\\');
        if (from != std::wstring::npos)
            out.push_back(s.substr(from));
    }
    return out;
}

namespace {

wchar_t LowerAZ(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

std::vector<std::wstring> SearchRoots(wchar_t drive, const std::vector<std::wstring>& directories)
{
    const std::wstring root = std::wstring(1, drive) + L":";
    if (directories.empty())
        return {root};
    std::vector<std::wstring> out;
    for (const std::wstring& e : directories) {
        const std::size_t colon = e.find(L':');
        if (colon == std::wstring::npos)
            out.push_back(root + (e.empty() || e[0] == L'\\' ? e : L"\\" + e));
        else if (colon == 1 && LowerAZ(e[0]) == LowerAZ(drive))
            out.push_back(e);
    }
    return out;
}

bool FilesAllow(const std::vector<std::wstring>& files, const std::wstring& dir, const std::wstring& name,
                rtl::TStringCompare compare)
{
    if (files.empty())
        return true;
    const std::wstring full = dir + L"\\" + name;
    // The whole rest of the folder: long paths are cut nowhere.
    const std::wstring belowRoot = (dir.size() > 3 ? dir.substr(3) : std::wstring()) + L"\\" + name;
    return std::any_of(files.begin(), files.end(), [&](const std::wstring& f) {
        return compare(f, name) == 0 || compare(f, full) == 0 || compare(f, belowRoot) == 0;
    });
}

void LowerAZ(char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (static_cast<unsigned>(c - 'A') < 26u)
            bytes[i] = static_cast<char>(c + ('a' - 'A'));
    }
}

TContentMatcher::TContentMatcher(std::string text, bool caseSensitive)
    : FText(std::move(text)), FCaseSensitive(caseSensitive),
      FChunk(std::max(kChunk, 2 * FText.size())), FBuffer(FChunk + 1)
{
    for (int c = 0; c < 256; ++c)
        FFold[c] = static_cast<unsigned char>(c);
    if (!FCaseSensitive) {
        LowerAZ(FText.data(), FText.size());
        for (int c = 'A'; c <= 'Z'; ++c)
            FFold[c] = static_cast<unsigned char>(c - 'A' + 'a');
    }
    const std::size_t length = FText.size();
    std::fill(std::begin(FShift), std::end(FShift), length);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(FText[i]);
        FShift[c] = length - 1 - i;
        // Folded bytes stand for their upper-case form as well.
        if (!FCaseSensitive && c >= 'a' && c <= 'z')
            FShift[c - 'a' + 'A'] = length - 1 - i;
    }
}

bool TContentMatcher::Find(std::size_t count) const
{
    const std::size_t length = FText.size();
    if (length == 0 || count < length)
        return false;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(FBuffer.data());
    const unsigned char* text = reinterpret_cast<const unsigned char*>(FText.data());
    const unsigned char last = text[length - 1];
    for (std::size_t at = 0; at + length <= count;) {
        const unsigned char end = data[at + length - 1];
        if (FFold[end] == last) {
            std::size_t i = 0;
            while (i + 1 < length && FFold[data[at + i]] == text[i])
                ++i;
            if (i + 1 == length)
                return true;
        }
        at += FShift[end];
    }
    return false;
}

bool TContentMatcher::Search(TContentReader& reader, std::int64_t size)
{
    const std::int64_t length = static_cast<std::int64_t>(FText.size());
    if (length == 0 || size < length)
        return false;
    std::int64_t offset = 0;
    std::int64_t remaining = size;
    while (remaining > 0) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(remaining, FChunk));
        const std::size_t got = std::min(reader.ReadAt(offset, FBuffer.data(), chunk), chunk);
        if (Find(got))
            return true;
        if (got < chunk || static_cast<std::int64_t>(chunk) == remaining)
            return false;   // the last chunk, or the file ended sooner than listed
        remaining -= static_cast<std::int64_t>(chunk) - length;
        offset += static_cast<std::int64_t>(chunk) - length;
    }
    return false;
}

} // namespace search
