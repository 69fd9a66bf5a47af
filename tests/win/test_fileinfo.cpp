// File information and time stamps on real files: sizes, time texts, shell answers, the
// directory lookup and setting the three stamps.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "FileFixture.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "utils/TamroUtils.h"

using namespace testfiles;

namespace {

// The runner's environment, which the expected texts below are written for.
TEST(Environment, RussianLocaleAndAZoneWithKnownRules)
{
    const rtl::TFormatSettings fs = rtl::LocaleFormatSettings();
    EXPECT_EQ(fs.ShortDateFormat, L"dd.MM.yyyy");
    // Windows writes the hour without a leading zero, Wine with one.
    EXPECT_TRUE(fs.ShortTimeFormat == L"H:mm" || fs.ShortTimeFormat == L"HH:mm") << fs.ShortTimeFormat;
    EXPECT_EQ(fs.ThousandSeparator, L"\u00A0");
    EXPECT_EQ(fs.LongMonthNames[0].substr(1, 2), L"\u043D\u0432");   // январь
    EXPECT_EQ(fs.ShortDayNames[0].substr(1, 1), L"\u0441");           // вс, Sunday
    EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, fs.ShortDateFormat);
    EXPECT_NE(CurrentZone(), Zone::Other) << "run with TZ=Europe/Berlin or TZ=Asia/Kolkata";
}

using FileInfo = TempDirTest;

// A file, a folder, a missing name, a drive root and names that lead nowhere, each through every
// information function.
TEST_F(FileInfo, EachKindOfName)
{
    MakeFile(Path(L"a.txt"), 5);
    MakeDir(Path(L"sub"));
    const FILETIME w = Utc(2023, 7, 15, 12, 30, 59, 900), a = Utc(2023, 6, 30, 22, 30, 0);
    WriteStamps(Path(L"a.txt"), nullptr, &a, &w);
    const FILETIME dw = Utc(2021, 1, 2, 3, 4, 5), da = Utc(2021, 1, 3, 0, 0, 0);
    WriteStamps(Path(L"sub"), nullptr, &da, &dw);

    struct Case {
        std::wstring name;
        std::int64_t size;
        bool found;
    } cases[] = {
        {Path(L"a.txt"), 5, true},
        {Path(L"sub"), 0, true},
        {Path(L"missing.txt"), -1, false},
        {L"C:\\", -1, false},
        {Path(L"sub\\"), -1, false},          // ends in a backslash
        {Path(L"a.txt\\"), -1, false},
        {Path(L"*.txt"), -1, false},          // a pattern is no file
        {Path(L"missing\\a.txt"), -1, false},
        {L"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(FileSizeOf(c.name), c.size);
        if (!c.found) {
            EXPECT_EQ(FileCreatedText(c.name), L"");
            EXPECT_EQ(FileModifiedText(c.name), L"");
            EXPECT_EQ(FileOpenedText(c.name), L"");
            continue;
        }
        const Stamps s = ReadStamps(c.name);
        EXPECT_EQ(FileCreatedText(c.name), LocalDateTime(LocalOf(s.created)));
        EXPECT_EQ(FileModifiedText(c.name), LocalDateTime(LocalOf(s.written)));
        EXPECT_EQ(FileOpenedText(c.name), LocalDate(LocalOf(s.accessed)));
    }
    // The exact texts, by the rules of each stamped date whatever the season now.
    if (CurrentZone() == Zone::Berlin) {
        EXPECT_EQ(FileModifiedText(Path(L"a.txt")), L"15.07.2023  14:30");   // seconds cut
        EXPECT_EQ(FileOpenedText(Path(L"a.txt")), L"01.07.2023");           // summer: next day
        EXPECT_EQ(FileModifiedText(Path(L"sub")), LocalDateTime({2021, 1, 2, 4, 4, 0}));
        EXPECT_EQ(FileOpenedText(Path(L"sub")), L"03.01.2021");
    }
}

TEST_F(FileInfo, EntryTextsFollowEachMomentsOwnRules)
{
    // Moments on both sides of the summer-time switches (and a quarter hour apart elsewhere),
    // in two passes: what is kept from one stamp must never show for another.
    std::vector<FILETIME> moments;
    for (const auto& [y, mo, d] : {std::tuple{2024, 3, 31}, std::tuple{2024, 10, 27}, std::tuple{2023, 1, 15}})
        for (int minute = 0; minute < 150; minute += 7)
            moments.push_back(Utc(y, mo, d, minute / 60, minute % 60, 59));
    moments.push_back(Utc(2024, 3, 31, 0, 59, 59, 999));
    moments.push_back(Utc(2024, 3, 31, 1, 0, 0));
    moments.push_back(Utc(2024, 10, 27, 0, 59, 59, 999));
    moments.push_back(Utc(2024, 10, 27, 1, 0, 0));
    for (int pass = 0; pass < 2; ++pass) {
        for (const FILETIME& t : moments) {
            rtl::TSearchRec rec;
            rec.CreationTime = rec.LastWriteTime = rec.LastAccessTime = t;
            const Civil local = LocalOf(t);
            SCOPED_TRACE(LocalDateTime(local));
            EXPECT_EQ(EntryModifiedText(rec), LocalDateTime(local));
            EXPECT_EQ(EntryCreatedText(rec), LocalDateTime(local));
            EXPECT_EQ(EntryOpenedText(rec), LocalDate(local));
        }
    }
}

TEST_F(FileInfo, RelativeNamesResolveAgainstTheCurrentFolder)
{
    MakeFile(Path(L"rel.txt"), 3);
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    ASSERT_TRUE(SetCurrentDirectoryW(dir_.c_str()));
    EXPECT_EQ(FileSizeOf(L"rel.txt"), 3);
    EXPECT_EQ(FileSizeOf(L".\\rel.txt"), 3);
    EXPECT_NE(FileModifiedText(L"rel.txt"), L"");
    EXPECT_TRUE(rtl::FileExists(L"rel.txt"));
    SetCurrentDirectoryW(old);
}

TEST_F(FileInfo, SizesBeyond32Bits)
{
    // Holes: nothing is written, the entries just record the sizes.
    MakeFile(Path(L"4g.bin"), 0x100000000LL);
    MakeFile(Path(L"5g.bin"), 0x140000001LL);
    EXPECT_EQ(FileSizeOf(Path(L"4g.bin")), 0x100000000LL);
    EXPECT_EQ(FileSizeOf(Path(L"5g.bin")), 0x140000001LL);
}

// The shell's answers as the shell gives them for each name, however the names before it were
// cached: same extension, other case (Wine's type names keep the extension's case), no
// extension, no name at all, an attribute value that changes the answer.
TEST(ShellAnswers, EqualTheShellsOwnForEveryName)
{
    struct Case {
        const wchar_t* path;
        std::uint32_t attr;
    } cases[] = {
        {L"C:\\x\\a.txt", 0},        {L"b.txt", 0},        {L"C:\\c.TXT", 0},
        {L"C:\\x\\a.txt", FILE_ATTRIBUTE_DIRECTORY},       {L"noext", 0},
        {L"C:\\", 0},                {L"D:", 0},           {L"C:\\other", 0},
        {L"arch.tar.gz", 0},         {L"x.y z", 0},        {L"prog.exe", 0},
        {L"C:\\y\\prog.exe", 0},     {L"\u0444\u0430\u0439\u043B.zzqq", 0},
        {L"C:\\folder.txt", FILE_ATTRIBUTE_DIRECTORY},     {L"dot.", 0},
    };
    for (int round = 0; round < 2; ++round) {   // the second round comes from the cache
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)) + " attr " +
                         std::to_string(c.attr) + " round " + std::to_string(round));
            const wchar_t* name = wcsrchr(c.path, L'\\') ? wcsrchr(c.path, L'\\') + 1
                                  : wcsrchr(c.path, L':') ? wcsrchr(c.path, L':') + 1
                                                          : c.path;
            SHFILEINFOW icon{}, type{};
            const bool hasIcon = SHGetFileInfoW(name, c.attr, &icon, sizeof icon,
                                                SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
            const bool hasType = SHGetFileInfoW(name, 0, &type, sizeof type,
                                                SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
            if (hasIcon) {
                EXPECT_EQ(FileIconIndex(c.path, c.attr), icon.iIcon);
            } else {   // the generic document's icon, a real index
                EXPECT_GE(FileIconIndex(c.path, c.attr), 0);
            }
            EXPECT_EQ(FileTypeName(c.path), hasType ? std::wstring(type.szTypeName) : L"");
        }
    }
    // A folder passed with 0 gets the icon of a file of that name, not a folder's.
    EXPECT_NE(FileIconIndex(L"C:\\x\\a.txt", 0), FileIconIndex(L"C:\\x\\a.txt", FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_NE(FileTypeName(L"a.txt"), L"");
}

using DirectoryLookup = TempDirTest;

TEST_F(DirectoryLookup, MaskLetsThroughOnlyTheAskedKinds)
{
    MakeFile(Path(L"plain.txt"), 7);
    MakeFile(Path(L"secret.txt"), 1);
    ASSERT_TRUE(SetFileAttributesW(Path(L"secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    MakeDir(Path(L"sub"));

    auto list = [&](std::uint32_t mask) {
        std::wstring names;
        rtl::TSearchRec rec;
        for (int r = rtl::FindFirst(Path(L"*"), mask, rec); r == 0; r = rtl::FindNext(rec))
            if (rec.Name != L"." && rec.Name != L"..")
                names += rec.Name + L";";
        rtl::FindClose(rec);
        return names;
    };
    auto sorted = [](std::wstring s) {   // the order of a listing is the file system's
        std::vector<std::wstring> parts;
        for (std::size_t p; (p = s.find(L';')) != std::wstring::npos; s.erase(0, p + 1))
            parts.push_back(s.substr(0, p));
        std::sort(parts.begin(), parts.end());
        std::wstring out;
        for (const auto& x : parts)
            out += x + L";";
        return out;
    };
    EXPECT_EQ(sorted(list(0)), L"plain.txt;");
    EXPECT_EQ(sorted(list(rtl::faHidden)), L"plain.txt;secret.txt;");
    EXPECT_EQ(sorted(list(rtl::faDirectory)), L"plain.txt;sub;");
    EXPECT_EQ(sorted(list(rtl::faAnyFile)), L"plain.txt;secret.txt;sub;");

    rtl::TSearchRec rec;
    ASSERT_EQ(rtl::FindFirst(Path(L"plain.txt"), rtl::faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, L"plain.txt");
    EXPECT_EQ(rec.Size, 7);
    EXPECT_EQ(rec.Attr & rtl::faDirectory, 0u);
    rtl::FindClose(rec);
    rtl::FindClose(rec);   // harmless twice
    EXPECT_NE(rtl::FindFirst(Path(L"sub\\"), rtl::faAnyFile, rec), 0);
    EXPECT_NE(rtl::FindFirst(Path(L"none"), rtl::faAnyFile, rec), 0);
    EXPECT_EQ(rec.FindHandle, INVALID_HANDLE_VALUE);
}

TEST_F(DirectoryLookup, ApiPathPrefixesLongPathsOnly)
{
    const std::wstring shortPath = Path(L"a.txt");
    EXPECT_EQ(rtl::ApiPath(shortPath), shortPath);
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\.\\y";
    EXPECT_EQ(rtl::ApiPath(longPath), L"\\\\?\\C:\\" + std::wstring(300, L'x') + L"\\y");
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'z');
    EXPECT_EQ(rtl::ApiPath(share), L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'z'));
    EXPECT_EQ(rtl::ApiPath(L"\\\\?\\" + longPath.substr(0, 270)), L"\\\\?\\" + longPath.substr(0, 270));
    std::wstring deep = L"C:";
    for (int i = 0; i < 20; ++i)
        deep += L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + i));
    EXPECT_EQ(rtl::ExpandFileName(deep), deep);
    EXPECT_EQ(rtl::ExpandFileName(deep + L"\\..\\b"), deep.substr(0, deep.size() - 101) + L"\\b");
}

// ---- setting the three stamps ---------------------------------------------------------------

class SetTimes : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        file_ = Path(L"f.txt");
        MakeFile(file_, 10);
        const FILETIME old = Utc(2010, 5, 5, 5, 5, 5);
        WriteStamps(file_, &old, &old, &old);
    }
    static rtl::TDateTime Date(int y, int m, int d) { return rtl::EncodeDate(y, m, d); }
    static rtl::TDateTime Time(int h, int m, int s, int ms = 0) { return rtl::EncodeTime(h, m, s, ms); }

    // The creation time cannot be set under Wine (it reads back as the birth or modification
    // time): there it is only reported, everywhere else it must match.
    static void ExpectCreated(const Stamps& after, const FILETIME& expected)
    {
        if (UnderWine()) {
            if (Ticks(after.created) != Ticks(expected))
                std::printf("[   WINE   ] creation time not settable under Wine: reads %lld, "
                            "wanted %lld\n",
                            static_cast<long long>(Ticks(after.created)),
                            static_cast<long long>(Ticks(expected)));
            return;
        }
        EXPECT_EQ(Ticks(after.created), Ticks(expected));
    }

    std::wstring file_;
};

TEST_F(SetTimes, AllThreeStampsAtThePickedWallClockTime)
{
    struct Case {
        int y, mo, d, h, mi, s, ms;
        int storedSecond;
    } cases[] = {
        {2023, 7, 15, 14, 30, 59, 999, 58},   // summer
        {2023, 12, 21, 9, 5, 59, 0, 58},      // winter; the minute is not rounded up
        {2024, 3, 31, 12, 0, 1, 0, 0},        // the day summer time starts
        {1980, 1, 1, 0, 0, 0, 0, 0},
        {2099, 12, 31, 23, 59, 59, 0, 58},
    };
    for (const Case& c : cases) {
        const Civil picked{c.y, c.mo, c.d, c.h, c.mi, c.s};
        SCOPED_TRACE(testing::PrintToString(LocalDateTime(picked)));
        ASSERT_TRUE(SetFileDateTime(file_, Date(c.y, c.mo, c.d), Time(c.h, c.mi, c.s, c.ms)));
        const FILETIME want = UtcOfLocal(c.y, c.mo, c.d, c.h, c.mi, c.storedSecond);
        const Stamps after = ReadStamps(file_);
        EXPECT_EQ(Ticks(after.written), Ticks(want));
        EXPECT_EQ(Ticks(after.accessed), Ticks(want));
        ExpectCreated(after, want);
        EXPECT_EQ(FileModifiedText(file_), LocalDateTime(picked));
        EXPECT_EQ(FileOpenedText(file_), LocalDate(picked));
    }
    ASSERT_TRUE(SetFileDateTime(file_, Date(2023, 7, 15), Time(14, 30, 59)));
    EXPECT_EQ(FileModifiedText(file_), L"15.07.2023  14:30");
}

TEST_F(SetTimes, OnlyTheDateOfDateAndTheTimeOfTime)
{
    ASSERT_TRUE(SetFileDateTime(file_, Date(2022, 2, 3) + 0.75, Date(1999, 9, 9) + Time(8, 15, 0)));
    EXPECT_EQ(FileModifiedText(file_), LocalDateTime({2022, 2, 3, 8, 15, 0}));
}

TEST_F(SetTimes, RefusedWithTheFileUntouched)
{
    MakeFile(Path(L"ro.txt"), 1);
    const FILETIME old = Utc(2010, 5, 5, 5, 5, 5);
    WriteStamps(Path(L"ro.txt"), &old, &old, &old);
    ASSERT_TRUE(SetFileAttributesW(Path(L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    MakeDir(Path(L"dir"));
    WriteStamps(Path(L"dir"), &old, &old, &old);

    struct Case {
        std::wstring name;
        int year;
    } cases[] = {
        {Path(L"ro.txt"), 2020},   // read-only
        {Path(L"dir"), 2020},      // a folder is no file
        {Path(L"gone.txt"), 2020},
        {file_, 1979},
        {file_, 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name) + " " + std::to_string(c.year));
        const DWORD attrBefore = GetFileAttributesW(c.name.c_str());
        EXPECT_FALSE(SetFileDateTime(c.name, Date(c.year, 6, 1), Time(12, 0, 0)));
        if (attrBefore == INVALID_FILE_ATTRIBUTES) {
            EXPECT_EQ(GetFileAttributesW(c.name.c_str()), INVALID_FILE_ATTRIBUTES);   // not made
            continue;
        }
        const Stamps after = ReadStamps(c.name);
        EXPECT_EQ(Ticks(after.written), Ticks(old));
        EXPECT_EQ(Ticks(after.accessed), Ticks(old));
        EXPECT_EQ(GetFileAttributesW(c.name.c_str()), attrBefore);
    }
}

// Another program holding the file without sharing writes. This also tells write access from
// attribute access under Wine, which (unlike Windows) refuses both on a read-only file.
TEST_F(SetTimes, RefusedWhileLocked)
{
    const HANDLE h = CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SetFileDateTime(file_, Date(2020, 1, 1), Time(0, 0, 0)));
    CloseHandle(h);
    EXPECT_TRUE(SetFileDateTime(file_, Date(2020, 1, 1), Time(0, 0, 0)));
}

} // namespace
