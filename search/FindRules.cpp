/*
 * Holds the parts of the file search that need no system calls: tidying the drive, folder and name
 * settings, choosing where a walk starts, testing an entry's name, and looking for text in file
 * contents. The list functions are stateless and work on plain strings. The content matcher
 * prepares its tables once in the constructor; Search then feeds overlapping chunks into a single
 * buffer and asks Find about each one. Find uses vector code where the processor has it and
 * finishes with a byte-wise skip loop. Because that buffer is reused, a matcher serves one search
 * at a time.
 */
#include "search/FindRules.h"

#include <algorithm>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
// Without this macro, on other processors, Find runs its skip loop over the whole buffer.
#define TAMRO_SSE2 1
#endif

namespace search {

std::wstring CleanDrives(const std::wstring& value)
{
    std::wstring out;
    for (wchar_t c : value) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        // Tested after the upper-casing, so a lower-case drive letter passes too; accented letters
        // fail both ranges and are dropped.
        if (c >= L'A' && c <= L'Z')
            out += c;
    }
    return out;
}

void AssignDirectories(rtl::TStringList& list, const rtl::TStringList& value)
{
    list.Assign(value);
    // Looks the empty text up again after each deletion, since deleting shifts the later indexes;
    // the loop ends once none is left.
    for (int i = list.IndexOf(std::wstring()); i >= 0; i = list.IndexOf(std::wstring()))
        list.Delete(i);
}

std::vector<std::wstring> CleanFiles(const rtl::TStringList& files)
{
    std::vector<std::wstring> out;
    for (const std::wstring& s : files.Strings()) {
        // npos covers both an empty text and one made only of backslashes, so both are dropped.
        // "\Data\a.txt" becomes "Data\a.txt", the form FilesAllow builds for a folder below the
        // root.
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

// Roots are not compared with each other: "Data" and "\Data" together yield "C:\Data" twice. An
// entry with its colon anywhere but second place matches no drive.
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
        // One comparison checks both ends of the range: '@' minus 'A' is -1, which wraps to a huge
        // unsigned value, while 'Z' gives 25 and 'a' gives 32. Bytes above 127 are left alone.
        if (static_cast<unsigned>(c - 'A') < 26u)
            bytes[i] = static_cast<char>(c + ('a' - 'A'));
    }
}

// The sizes come from FText, not from the moved-from parameter, so FText must stay declared before
// FChunk, and FChunk before FBuffer. Doubling the length for long texts keeps every step forward
// at least one text length: 20000 bytes give chunks of 40000 that advance by 20000.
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
    // The last byte is left out so that no shift is 0, which would stall Find. Later positions
    // overwrite earlier ones, leaving the smallest shift: "hello" gives h 4, e 3, l 1, and 5 for
    // everything else, o included.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(FText[i]);
        FShift[c] = length - 1 - i;
        // Folded bytes stand for their upper-case form as well.
        if (!FCaseSensitive && c >= 'a' && c <= 'z')
            FShift[c - 'a' + 'A'] = length - 1 - i;
    }
}

namespace {

#ifdef TAMRO_SSE2
// Many starts at a time: a start is a candidate when its first, middle and last byte match, and
// only candidates are compared in full. A letter's two cases differ only in bit 0x20, so with
// that bit set on the data a folded letter matches both, and nothing else. Returns the first
// start not looked at, or `count` after a match (`found` set).
struct TWideText {
    std::size_t Length, Mid;
    unsigned char Byte[3];   // first, middle, last, folded
    unsigned char Bit[3];    // 0x20 where that byte is a letter and case does not count
};

// Needs a text of at least one byte, which Find checks first. For a single byte all three probes
// fall on the same position.
TWideText WideText(const unsigned char* text, std::size_t length, const unsigned char* fold)
{
    TWideText w{length, length / 2, {text[0], text[length / 2], text[length - 1]}, {}};
    const bool folding = fold['A'] == 'a';
    for (int k = 0; k < 3; ++k)
        w.Bit[k] = folding && w.Byte[k] >= 'a' && w.Byte[k] <= 'z' ? 0x20 : 0;
    return w;
}

// Only the data is folded here; the text must have been folded already by the constructor.
bool Verify(const unsigned char* at, const unsigned char* text, std::size_t length, const unsigned char* fold)
{
    for (std::size_t i = 0; i < length; ++i)
        if (fold[at[i]] != text[i])
            return false;
    return true;
}

// The 32-bit stack is only 4-byte aligned: these functions align their own for vector spills.
__attribute__((target("sse2"), force_align_arg_pointer)) std::size_t FindWide16(
    const unsigned char* data, std::size_t count, const unsigned char* text, const TWideText& w,
    const unsigned char* fold, bool& found)
{
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(w.Byte[0])), m0 = _mm_set1_epi8(static_cast<char>(w.Bit[0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(w.Byte[1])), m1 = _mm_set1_epi8(static_cast<char>(w.Bit[1]));
    const __m128i b2 = _mm_set1_epi8(static_cast<char>(w.Byte[2])), m2 = _mm_set1_epi8(static_cast<char>(w.Bit[2]));
    const std::size_t mid = w.Mid, last = w.Length - 1;
    std::size_t at = 0;
    // The bound keeps the load at the last byte inside the data. With 100 bytes and a text of 5,
    // blocks start at 0 to 80 and 96 is returned; with 99 bytes the last block starts at 64, and
    // starts from 80 on are left to the caller.
    for (; at + last + 16 <= count; at += 16) {
        const unsigned char* p = data + at;
        const __m128i h0 = _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), m0), b0);
        const __m128i h1 =
            _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + mid)), m1), b1);
        const __m128i h2 =
            _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last)), m2), b2);
        const __m128i hit = _mm_and_si128(_mm_and_si128(h0, h1), h2);
        // Each set bit is a candidate start. The lowest is taken first and then cleared: mask
        // 10100 in binary checks offsets 2 and 4.
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask; mask &= mask - 1) {
            if (Verify(data + at + static_cast<std::size_t>(__builtin_ctz(mask)), text, w.Length, fold)) {
                found = true;
                return count;
            }
        }
    }
    return at;
}

// The same scheme with 32 starts a step. The target attribute lets it be built for processors
// lacking AVX2, so it may be called only after HasAvx2 says yes.
__attribute__((target("avx2"), force_align_arg_pointer)) std::size_t FindWide32(
    const unsigned char* data, std::size_t count, const unsigned char* text, const TWideText& w,
    const unsigned char* fold, bool& found)
{
    const __m256i b0 = _mm256_set1_epi8(static_cast<char>(w.Byte[0])), m0 = _mm256_set1_epi8(static_cast<char>(w.Bit[0]));
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(w.Byte[1])), m1 = _mm256_set1_epi8(static_cast<char>(w.Bit[1]));
    const __m256i b2 = _mm256_set1_epi8(static_cast<char>(w.Byte[2])), m2 = _mm256_set1_epi8(static_cast<char>(w.Bit[2]));
    const std::size_t mid = w.Mid, last = w.Length - 1;
    std::size_t at = 0;
    for (; at + last + 32 <= count; at += 32) {
        const unsigned char* p = data + at;
        const __m256i h0 =
            _mm256_cmpeq_epi8(_mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), m0), b0);
        const __m256i h1 =
            _mm256_cmpeq_epi8(_mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + mid)), m1), b1);
        const __m256i h2 =
            _mm256_cmpeq_epi8(_mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + last)), m2), b2);
        const __m256i hit = _mm256_and_si256(_mm256_and_si256(h0, h1), h2);
        for (unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit)); mask; mask &= mask - 1) {
            if (Verify(data + at + static_cast<std::size_t>(__builtin_ctz(mask)), text, w.Length, fold)) {
                found = true;
                return count;
            }
        }
    }
    return at;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasSse2()
{
#ifdef __x86_64__
    // SSE2 is part of the base x86-64 instruction set, so no check is needed.
    return true;
#else
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
#endif
}
#endif

} // namespace

// Looks only at the first `count` bytes; whatever an earlier chunk or file left beyond them is
// ignored.
bool TContentMatcher::Find(std::size_t count) const
{
    const std::size_t length = FText.size();
    if (length == 0 || count < length)
        return false;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(FBuffer.data());
    const unsigned char* text = reinterpret_cast<const unsigned char*>(FText.data());
    std::size_t at = 0;
#ifdef TAMRO_SSE2
    bool found = false;
    if (HasAvx2())
        at = FindWide32(data, count, text, WideText(text, length, FFold), FFold, found);
    else if (HasSse2())
        at = FindWide16(data, count, text, WideText(text, length, FFold), FFold, found);
    if (found)
        return true;
#endif
    const unsigned char last = text[length - 1];
    // Takes over at the first start the vector code did not examine, or at 0 if none ran.
    while (at + length <= count) {
        const unsigned char end = data[at + length - 1];
        if (FFold[end] == last) {
            std::size_t i = 0;
            while (i + 1 < length && FFold[data[at + i]] == text[i])
                ++i;
            if (i + 1 == length)
                return true;
        }
        // Indexed by the raw byte, which is why the constructor fills in the upper-case entries
        // too. The shift lines that byte up with its last occurrence in the text before the final
        // position, or moves past it entirely.
        at += FShift[end];
    }
    return false;
}

bool TContentMatcher::Search(TContentReader& reader, std::int64_t size)
{
    const std::int64_t length = static_cast<std::int64_t>(FText.size());
    if (length == 0 || size < length)
        return false;
    std::int64_t offset = 0;      // where in the file the buffer begins
    std::int64_t remaining = size;
    std::size_t kept = 0;         // bytes at the buffer's start kept from the chunk before
    while (remaining > 0) {
        // After the first pass, remaining still exceeds the text length, so `wanted` is at least 1
        // and each pass reads something new.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(remaining, FChunk));
        const std::size_t wanted = chunk - kept;
        // The kept bytes count as delivered, and the cap stops a reader's larger return value from
        // extending the search beyond the chunk.
        const std::size_t got =
            kept + std::min(reader.ReadAt(offset + static_cast<std::int64_t>(kept), FBuffer.data() + kept, wanted),
                            wanted);
        if (Find(got))
            return true;
        if (got < chunk || static_cast<std::int64_t>(chunk) == remaining)
            return false;   // the last chunk, or the file ended sooner than listed
        // The next chunk begins the text's length before this one's end: those bytes are in
        // hand already, so the file is read once, front to back.
        std::memmove(FBuffer.data(), FBuffer.data() + chunk - FText.size(), FText.size());
        kept = FText.size();
        // Both move by the chunk less the overlap. For a size of 40000 and a text of 10, the
        // second chunk begins at 32757 with 7243 bytes remaining; 10 are already in the buffer and
        // 7233 are read from 32767.
        remaining -= static_cast<std::int64_t>(chunk) - length;
        offset += static_cast<std::int64_t>(chunk) - length;
    }
    return false;
}

} // namespace search
