#include "search/FindRules.h"

#include <gtest/gtest.h>

#include "rtl/StrUtils.h"

#include <algorithm>
#include <utility>

using namespace search;

namespace {

rtl::TStringList ListOf(std::initializer_list<const wchar_t*> items, bool sorted = false)
{
    rtl::TStringList list(rtl::CompareText, sorted);
    for (const wchar_t* s : items)
        list.Add(s);
    return list;
}

} // namespace

TEST(FindRules, CleanDrives)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"d: e", L"DE"},   {L"c:\\, d:", L"CD"}, {L"cc", L"CC"}, {L"1", L""},
        {L"Zy9x", L"ZYX"},  {L"жC", L"C"},        {L"", L""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CleanDrives(in), out) << testing::PrintToString(std::wstring(in));
}

TEST(FindRules, DirectoriesSortedOnceWithoutEmpties)
{
    rtl::TStringList dirs(rtl::CompareText, true);
    AssignDirectories(dirs, ListOf({L"B", L"", L"a"}));
    EXPECT_EQ(dirs.Strings(), (std::vector<std::wstring>{L"a", L"B"}));

    // An equal entry in another case is not added again; the first one stays.
    AssignDirectories(dirs, ListOf({L"c:\\work", L"C:\\Work", L"", L""}));
    EXPECT_EQ(dirs.Strings(), (std::vector<std::wstring>{L"c:\\work"}));
    dirs.Add(L"C:\\WORK");
    EXPECT_EQ(dirs.Count(), 1);
}

TEST(FindRules, FilesCleanedOfLeadingBackslashes)
{
    EXPECT_EQ(CleanFiles(ListOf({L"\\readme.txt", L"\\\\", L"", L"Work\\a.txt", L"\\\\x"})),
              (std::vector<std::wstring>{L"readme.txt", L"Work\\a.txt", L"x"}));
}

TEST(FindRules, SearchRootsByTheColonsPosition)
{
    EXPECT_EQ(SearchRoots(L'C', {}), (std::vector<std::wstring>{L"C:"}));
    EXPECT_EQ(SearchRoots(L'C', {L"Windows", L"\\Windows", L"D:\\Data", L"c:\\Work", L"C:", L"ab:c", L""}),
              (std::vector<std::wstring>{L"C:\\Windows", L"C:\\Windows", L"c:\\Work", L"C:", L"C:"}));
    EXPECT_EQ(SearchRoots(L'D', {L"D:\\Data\\"}), (std::vector<std::wstring>{L"D:\\Data\\"}));
}

TEST(FindRules, FilesAllow)
{
    const std::vector<std::wstring> files = {L"readme.txt", L"C:\\Work\\full.txt", L"Work\\Sub\\below.txt"};
    struct Case {
        const wchar_t* dir;
        const wchar_t* name;
        bool allowed;
    } cases[] = {
        {L"C:", L"README.TXT", true},        // a bare name, in any folder, any case
        {L"C:\\Other", L"readme.txt", true},
        {L"C:\\Work", L"full.txt", true},     // the full path
        {L"D:\\Work", L"full.txt", false},
        {L"C:\\Work\\Sub", L"below.txt", true},   // below the root of any drive
        {L"E:\\work\\sub", L"BELOW.txt", true},
        {L"C:\\Work", L"below.txt", false},
        {L"C:", L"other.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilesAllow(files, c.dir, c.name, rtl::CompareText), c.allowed)
            << testing::PrintToString(std::wstring(c.dir) + L"\\" + c.name);
    EXPECT_TRUE(FilesAllow({}, L"C:", L"anything", rtl::CompareText));

    // A long folder is compared whole.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'd');
    EXPECT_TRUE(FilesAllow({deep.substr(3) + L"\\x.txt"}, deep, L"x.txt", rtl::CompareText));
    EXPECT_FALSE(FilesAllow({deep.substr(3, 255) + L"\\x.txt"}, deep, L"x.txt", rtl::CompareText));
}

// ---- the content test ---------------------------------------------------------------------

namespace {

// A file in memory that logs its reads; it can end sooner than the listing said.
class MemoryReader : public TContentReader {
public:
    explicit MemoryReader(std::string data) : bytes(std::move(data)) {}
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count) override
    {
        reads.push_back({offset, count});
        const std::size_t from = std::min(static_cast<std::size_t>(offset), bytes.size());
        const std::size_t n = std::min(count, bytes.size() - from);
        std::copy_n(bytes.data() + from, n, buffer);
        return n;
    }
    std::string bytes;
    std::vector<std::pair<std::int64_t, std::size_t>> reads;
};

std::string Filler(std::size_t n)
{
    return std::string(n, '.');
}

bool Found(const std::string& text, bool caseSensitive, const std::string& data)
{
    MemoryReader reader(data);
    return TContentMatcher(text, caseSensitive).Search(reader, static_cast<std::int64_t>(data.size()));
}

} // namespace

TEST(ContentMatcher, ChunksOverlapByTheTextsLengthAndTheFileIsReadOnce)
{
    using Reads = std::vector<std::pair<std::int64_t, std::size_t>>;
    const struct {
        std::size_t size;
        Reads reads;
    } cases[] = {
        // Chunks 0-32766 and 32762-39999: the 5 bytes they share are kept, not read again.
        {40000, {{0, 32767}, {32767, 7233}}},
        {32767, {{0, 32767}}},                  // one chunk
        {32768, {{0, 32767}, {32767, 1}}},      // two, the second from 5 bytes before byte 32767
        {100, {{0, 100}}},
    };
    for (const auto& c : cases) {
        MemoryReader reader(Filler(c.size));
        EXPECT_FALSE(TContentMatcher("abcde", true).Search(reader, static_cast<std::int64_t>(c.size)));
        EXPECT_EQ(reader.reads, c.reads) << c.size;
    }
}

TEST(ContentMatcher, FindsAcrossSeamsAndAtTheEdges)
{
    const std::string text = "needle";
    // Every start around the first seam and the end of the file.
    for (std::size_t at = 32760; at <= 32768; ++at) {
        std::string data = Filler(40000);
        data.replace(at, text.size(), text);
        EXPECT_TRUE(Found(text, true, data)) << at;
    }
    EXPECT_TRUE(Found(text, true, text));
    EXPECT_TRUE(Found(text, true, Filler(70000) + text));
    EXPECT_TRUE(Found(text, true, text + Filler(70000)));
    EXPECT_FALSE(Found(text, true, Filler(70000) + "needl"));
    EXPECT_FALSE(Found(text, true, "nee"));

    // A first byte that repeats: the full comparison only where it matches, then on.
    EXPECT_TRUE(Found("aab", true, "aaaaaaab"));
}

TEST(ContentMatcher, CaseFoldsOnlyLatinLetters)
{
    EXPECT_TRUE(Found("abc", false, "xxABCxx"));
    EXPECT_TRUE(Found("ABC", false, "xxabcxx"));
    EXPECT_FALSE(Found("abc", true, "xxABCxx"));
    EXPECT_TRUE(Found("abc", true, "xxabcxx"));
    // Cyrillic bytes (Windows-1251 "ж" 0xE6, "Ж" 0xC6) must match in case.
    EXPECT_FALSE(Found("\xE6", false, "\xC6"));
    EXPECT_TRUE(Found("\xC6", false, "a\xC6"));
    EXPECT_FALSE(Found("[", false, "{"));   // no folding beside the letters
}

TEST(ContentMatcher, TextLongerThanAChunkMakesProgress)
{
    for (const std::size_t length : {std::size_t(16383), std::size_t(32766), std::size_t(32767),
                                     std::size_t(40000)}) {
        std::string text(length, 'q');
        text.back() = 'z';
        const std::string data = Filler(50000) + text + Filler(10);
        MemoryReader reader(data);
        TContentMatcher matcher(text, true);
        EXPECT_TRUE(matcher.Search(reader, static_cast<std::int64_t>(data.size()))) << length;
        EXPECT_LT(reader.reads.size(), 10u) << length;
        EXPECT_GT(matcher.ChunkSize(), length);
    }
}

TEST(ContentMatcher, ShortReadSearchesOnlyWhatArrived)
{
    // The listing said 40000 bytes; the file now ends at 32767 - a leftover of an earlier file in
    // the buffer must not match.
    TContentMatcher matcher("needle", true);
    MemoryReader first(Filler(32000) + "needle" + Filler(10000));
    EXPECT_TRUE(matcher.Search(first, 42006));
    MemoryReader shrunk(Filler(100));
    EXPECT_FALSE(matcher.Search(shrunk, 42006));
    EXPECT_EQ(shrunk.reads.size(), 1u);

    // A file that grew is searched as far as it was listed.
    MemoryReader grown(Filler(1000) + "needle");
    EXPECT_FALSE(matcher.Search(grown, 1000));
    // A file smaller than the text is never read.
    MemoryReader small("need");
    EXPECT_FALSE(matcher.Search(small, 4));
    EXPECT_TRUE(small.reads.empty());
}

TEST(ContentMatcher, AgreesWithComparingAtEveryStart)
{
    // Small alphabets make many near-matches; the answer must be that of the plain method.
    const std::string alphabet = "aAbB\xC6\xE6.";
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const auto fold = [](std::string s) {
        LowerAZ(s.data(), s.size());
        return s;
    };
    for (int round = 0; round < 400; ++round) {
        std::string data(1 + next() % 200, '.'), text(1 + next() % 6, '.');
        for (char& c : data)
            c = alphabet[next() % alphabet.size()];
        for (char& c : text)
            c = alphabet[next() % alphabet.size()];
        for (const bool caseSensitive : {false, true}) {
            const bool expected = caseSensitive ? data.find(text) != std::string::npos
                                                : fold(data).find(fold(text)) != std::string::npos;
            EXPECT_EQ(Found(text, caseSensitive, data), expected) << data << " / " << text;
        }
    }
}
