#pragma once
// The rules of the file search that need no system: the drive letters, the folder and name
// lists, where each walk starts, and the content test over a reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace search {

// The letters A-Z of `value`, a-z upper-cased, in their order and with their repeats; every
// other character dropped ("c:\, d:" gives "CD").
std::wstring CleanDrives(const std::wstring& value);

// Fills the sorted folder list from `value`: each text put in its place, equal ones (by the
// list's comparison) once, empty ones dropped.
void AssignDirectories(rtl::TStringList& list, const rtl::TStringList& value);

// The name list as the worker gets it: leading backslashes removed, then empty texts left out.
std::vector<std::wstring> CleanFiles(const rtl::TStringList& files);

// The folders walked while drive `drive` is processed, for the folder list in its order: the
// whole drive ("C:") when the list is empty; an entry without a colon below the drive's root
// ("Data" and "\Data" give "C:\Data"); an entry whose second character is a colon, unchanged,
// when its letter is `drive`; any other entry nothing.
std::vector<std::wstring> SearchRoots(wchar_t drive, const std::vector<std::wstring>& directories);

// Whether the name list lets an entry through: an empty list passes all; else one of its texts
// must equal the name, the folder + "\" + name, or the folder after its first three characters
// (the drive, ":" and "\") + "\" + name.
bool FilesAllow(const std::vector<std::wstring>& files, const std::wstring& dir, const std::wstring& name,
                rtl::TStringCompare compare);

// The letters A-Z made a-z, every other byte left alone.
void LowerAZ(char* bytes, std::size_t count);

// Where the content test reads a file.
class TContentReader {
public:
    virtual ~TContentReader() = default;
    // Up to `count` bytes from `offset`; the number read, fewer when the file ends sooner.
    virtual std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count) = 0;
};

// Looks for one text in files: chunks of at most 32767 bytes into one buffer kept for every
// file, each chunk beginning the text's length before the end of the one before, so a match
// across a seam is found. A text too long for that gets chunks of twice its length instead.
// Within a chunk the text moves on by the byte under its last one (Horspool), so most bytes are
// never compared; which file matches is the same as comparing at every start.
class TContentMatcher {
public:
    static constexpr std::size_t kChunk = 32767;

    // `text`: the bytes to find; with `caseSensitive` false, the letters A-Z are matched
    // without their case.
    TContentMatcher(std::string text, bool caseSensitive);

    std::size_t TextLength() const { return FText.size(); }
    std::size_t ChunkSize() const { return FChunk; }
    // True at the first match. `size` is the file's size as listed; only the bytes a read
    // actually delivers are searched, and a short read ends the file.
    bool Search(TContentReader& reader, std::int64_t size);

private:
    bool Find(std::size_t count) const;

    std::string FText;
    bool FCaseSensitive;
    std::size_t FChunk;
    std::vector<char> FBuffer;
    unsigned char FFold[256];     // each byte as it is compared: A-Z as a-z unless case counts
    std::size_t FShift[256];      // how far the text may move on, by the byte under its end

};

} // namespace search
