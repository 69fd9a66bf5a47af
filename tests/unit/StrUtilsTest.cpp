/*
 * Checks the text comparison and the functions that split a path or replace its extension. Each
 * table gives an input with its exact result, edge cases such as empty texts, drive roots and
 * shares included. The path functions work on the text alone, and only a backslash or a drive's
 * colon separates parts: a forward slash counts as part of the name.
 */
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}

TEST(StrUtils, CompareText)
{
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        // The exact difference is expected, not just its sign: of the first differing units after
        // folding, or else of the lengths. For "_" and "a" that is 95 - 65 = 30.
        int expected;
    } cases[] = {
        {L"Readme.TXT", L"README.txt", 0},
        {L"", L"", 0},
        {L"a", L"b", -1},
        {L"b", L"A", 1},
        {L"abc", L"ab", 1},     // a prefix comes first, by the difference of lengths
        {L"", L"abc", -3},
        {L"_", L"a", '_' - 'A'},   // letters fold to upper case, so '_' sorts after them
        {L"[", L"z", '[' - 'Z'},
        {L"\u0436", L"\u0416", 0x20},      // Cyrillic case is not folded
        {L"\u042F", L"zebra", 0x042F - 'Z'},   // Cyrillic after Latin letters and digits
        {L"9", L"a", '9' - 'A'},
        {L"\u00E9", L"\u00C9", 0x20},      // nor Latin letters beyond a..z
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareText(c.a, c.b), c.expected)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
        // The reverse comparison is checked by sign only.
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -Sign(c.expected));
    }
    EXPECT_TRUE(SameText(L"C:\\Data", L"c:\\data"));
    EXPECT_FALSE(SameText(L"C:\\Data", L"C:\\Data\\"));
}

TEST(StrUtils, FileNameParts)
{
    const struct {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* filePath;
        // The name and filePath columns joined give the path again. The directory drops one final
        // backslash, but keeps it after a colon, after another backslash or when it stands alone.
        const wchar_t* dir;
    } cases[] = {
        {L"C:\\Data\\Photos\\a.txt", L"a.txt", L"C:\\Data\\Photos\\", L"C:\\Data\\Photos"},
        {L"C:\\a.txt", L"a.txt", L"C:\\", L"C:\\"},   // a drive root keeps its backslash
        {L"C:a.txt", L"a.txt", L"C:", L"C:"},
        {L"\\\\server\\share\\a.txt", L"a.txt", L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"C:\\Data\\\\a.txt", L"a.txt", L"C:\\Data\\\\", L"C:\\Data\\\\"},
        {L"\\a.txt", L"a.txt", L"\\", L"\\"},
        {L"C:\\", L"", L"C:\\", L"C:\\"},
        {L"C:\\Data\\", L"", L"C:\\Data\\", L"C:\\Data"},
        {L"a.txt", L"a.txt", L"", L""},
        {L"dir/a.txt", L"dir/a.txt", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << testing::PrintToString(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << testing::PrintToString(c.path);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << testing::PrintToString(c.path);
    }
}

// Only the last dot within the file name starts an extension, so the dot in "C:\dir.x\file" is
// left alone and ".ini" is appended. A dot at the very end is replaced, not doubled.
TEST(StrUtils, ChangeFileExt)
{
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\Program Files\\Tamro\\Tamro.exe", L"C:\\Program Files\\Tamro\\Tamro.ini"},
        {L"C:\\dir.x\\file", L"C:\\dir.x\\file.ini"},
        {L"C:file", L"C:file.ini"},
        {L"a.tar.gz", L"a.tar.ini"},
        {L"name.", L"name.ini"},
        {L"", L".ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.path, L".ini"), c.expected) << testing::PrintToString(c.path);
}
