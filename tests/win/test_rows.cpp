// File rows made from real files: from a full path (the open dialog, a drop) and from a search's
// directory entry.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FileFixture.h"
#include "main/FileRows.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "utils/TamroUtils.h"

using namespace testfiles;

namespace {

// The separator between groups of three digits in the size column: 65536 reads as "65", this
// character, "536".
const std::wstring NBSP = L"\u00A0";

// The folder icon the shell would give. SHGFI_USEFILEATTRIBUTES makes it go by the attribute
// passed in and not look at the disk, so "x" need not exist. The tests use it to show that a
// dropped folder does not get this icon.
int FolderIcon()
{
    SHFILEINFOW sfi{};
    SHGetFileInfoW(L"x", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof sfi,
                   SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    return sfi.iIcon;
}

// The shell's type text for a folder, asked for in the same way as the icon and also used as the
// value a row must not show.
std::wstring FolderType()
{
    SHFILEINFOW sfi{};
    SHGetFileInfoW(L"x", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof sfi,
                   SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
    return sfi.szTypeName;
}

// The time texts a row must show for what the file system holds now.
void ExpectTimesOf(const std::wstring& path, const TFileRow& row)
{
    // The stamps are read at the moment of the check. Created and modified show date and time,
    // opened shows the date alone.
    const Stamps s = ReadStamps(path);
    EXPECT_EQ(row.SubItems[fsCreated], LocalDateTime(LocalOf(s.created)));
    EXPECT_EQ(row.SubItems[fsModified], LocalDateTime(LocalOf(s.written)));
    EXPECT_EQ(row.SubItems[fsOpened], LocalDate(LocalOf(s.accessed)));
}

// Copies the directory entry whose name is exactly `name`, case included. If there is none, the
// result is false and only the handle field of `entry` is changed.
bool FindEntry(const std::wstring& folder, const std::wstring& name, rtl::TSearchRec& entry)
{
    rtl::TSearchRec rec;
    bool found = false;
    for (int r = rtl::FindFirst(folder + L"\\*", rtl::faAnyFile, rec); r == 0 && !found;
         r = rtl::FindNext(rec))
        if (rec.Name == name) {
            // The copy has to be made here: the loop still calls FindNext once more before it
            // tests `found`, and by then `rec` holds another entry.
            entry = rec;
            found = true;
        }
    rtl::FindClose(rec);
    // The copy carries the handle that has just been closed with `rec`, so it is marked invalid
    // and nobody can use or close it again.
    entry.FindHandle = INVALID_HANDLE_VALUE;
    return found;
}

using FileRowTest = TempDirTest;

TEST_F(FileRowTest, FromAPathEveryColumnInOrder)
{
    const std::wstring path = Path(L"report.txt");
    MakeFile(path, 65536);
    // Both times are chosen for summer time in Berlin, two hours ahead of UTC. 12:30:59 becomes
    // 14:30 with the seconds cut off, not rounded up, and 22:30 on 30 June becomes 00:30 on 1
    // July, so the opened column must show the next day.
    const FILETIME w = Utc(2023, 7, 15, 12, 30, 59), a = Utc(2023, 6, 30, 22, 30, 0);
    WriteStamps(path, nullptr, &a, &w);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));

    const TFileRow row = MakeFileRow(path);
    // Compared with another .txt name that need not exist: icon and type follow from the
    // extension, not from this file.
    EXPECT_EQ(row.ImageIndex, FileIconIndex(L"other.txt", 0));
    EXPECT_EQ(row.Caption, L"report.txt");
    ASSERT_EQ(row.SubItems.size(), static_cast<std::size_t>(fsCount));
    EXPECT_EQ(row.SubItems[fsSize], L"65" + NBSP + L"536");
    EXPECT_EQ(row.SubItems[fsType], FileTypeName(L"other.txt"));
    EXPECT_NE(row.SubItems[fsType], L"");
    ExpectTimesOf(path, row);
    // The literal texts hold in this zone only. Elsewhere the check against the file's own stamps
    // above has to do.
    if (CurrentZone() == Zone::Berlin) {
        EXPECT_EQ(row.SubItems[fsModified], L"15.07.2023  14:30");
        EXPECT_EQ(row.SubItems[fsOpened], L"01.07.2023");
    }
    EXPECT_EQ(row.SubItems[fsAttributes], L"RA");
    EXPECT_EQ(row.SubItems[fsFolder], dir_);
    // Folder and caption together must lead back to the path the row was made from.
    EXPECT_EQ(FileRowPath(row), path);
}

TEST_F(FileRowTest, FromAPathWhenThereIsNoOrdinaryFile)
{
    MakeDir(Path(L"photos.2001"));
    const FILETIME dw = Utc(2021, 1, 2, 3, 4, 5), da = Utc(2021, 1, 3, 0, 0, 0);
    WriteStamps(Path(L"photos.2001"), nullptr, &da, &dw);
    MakeFile(Path(L"empty.txt"));
    // 0x140000001 is 5368709121 bytes: 1 in the high 32 bits and 1073741825 in the low. A row made
    // from the low half alone would show the smaller number.
    MakeFile(Path(L"huge.bin"), 0x140000001LL);

    // What a path yields when it names no ordinary file. A size of -1 stands for a missing file
    // and for a drive root, while a real folder and an empty file both show 0. `times` tells
    // whether the three time columns are filled or empty. A drive root has an empty caption,
    // because nothing follows its backslash.
    struct Case {
        std::wstring path, caption, size, folder;
        bool times;
    } cases[] = {
        {Path(L"gone.txt"), L"gone.txt", L"-1", dir_, false},            // vanished
        {Path(L"photos.2001"), L"photos.2001", L"0", dir_, true},        // a dropped folder
        {L"C:\\", L"", L"-1", L"C:\\", false},                           // a dropped drive root
        {Path(L"empty.txt"), L"empty.txt", L"0", dir_, true},
        {Path(L"huge.bin"), L"huge.bin", L"5" + NBSP + L"368" + NBSP + L"709" + NBSP + L"121", dir_, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const TFileRow row = MakeFileRow(c.path);
        ASSERT_EQ(row.SubItems.size(), static_cast<std::size_t>(fsCount));
        EXPECT_EQ(row.Caption, c.caption);
        EXPECT_EQ(row.SubItems[fsSize], c.size);
        // Icon and type depend on the name alone: a folder looks like a file of its name.
        EXPECT_EQ(row.ImageIndex, FileIconIndex(c.caption, 0));
        EXPECT_EQ(row.SubItems[fsType], FileTypeName(c.caption));
        EXPECT_EQ(row.SubItems[fsFolder], c.folder);
        if (c.times) {
            ExpectTimesOf(c.path, row);
        } else {
            EXPECT_EQ(row.SubItems[fsCreated], L"");
            EXPECT_EQ(row.SubItems[fsModified], L"");
            EXPECT_EQ(row.SubItems[fsOpened], L"");
        }
        // Only the vanished file is checked for empty attributes here; the folder's letters are
        // checked after the loop.
        if (c.path == Path(L"gone.txt")) {
            EXPECT_EQ(row.SubItems[fsAttributes], L"");
        }
    }
    const TFileRow folder = MakeFileRow(Path(L"photos.2001"));
    EXPECT_EQ(folder.SubItems[fsAttributes], L"");   // the directory bit has no letter
    // The name "photos.2001" is looked up as if it were a file with the extension .2001, so
    // neither icon nor type may be those of a folder.
    EXPECT_NE(folder.ImageIndex, FolderIcon());
    EXPECT_NE(folder.SubItems[fsType], FolderType());
    if (CurrentZone() == Zone::Berlin) {
        // 03:04 UTC in January is 04:04 in Berlin, one hour ahead in winter. The seconds do not
        // show in the text, so 0 will do here.
        EXPECT_EQ(folder.SubItems[fsModified], LocalDateTime({2021, 1, 2, 4, 4, 0}));
    }
}

// Of all entries in the folder only non-empty files become rows. For the empty file and the
// subfolder MakeSearchRow returns false and must leave the row as it was, which the "untouched"
// caption shows.
TEST_F(FileRowTest, FromASearchEntry)
{
    MakeFile(Path(L"data.bin"), 999);
    MakeFile(Path(L"empty.txt"));
    // The size is 4294967296. A test for emptiness that looked at the low half only would drop
    // this file.
    MakeFile(Path(L"4g.bin"), 0x100000000LL);   // the low 32 bits are all zero
    MakeDir(Path(L"sub"));

    std::vector<std::wstring> made;
    rtl::TSearchRec rec;
    // The loop's own step calls FindNext, so the `continue` for refused entries still moves on to
    // the next one.
    for (int r = rtl::FindFirst(Path(L"*"), rtl::faAnyFile, rec); r == 0; r = rtl::FindNext(rec)) {
        TFileRow row;
        row.Caption = L"untouched";
        if (!MakeSearchRow(dir_, rec, row)) {
            EXPECT_EQ(row.Caption, L"untouched");
            continue;
        }
        made.push_back(row.Caption);
        SCOPED_TRACE(testing::PrintToString(rec.Name));
        ASSERT_EQ(row.SubItems.size(), static_cast<std::size_t>(fsCount));
        EXPECT_EQ(row.ImageIndex, FileIconIndex(rec.Name, 0));
        EXPECT_EQ(row.SubItems[fsType], FileTypeName(rec.Name));
        ExpectTimesOf(Path(rec.Name), row);
        EXPECT_EQ(row.SubItems[fsAttributes], AttrLetters(static_cast<std::uint16_t>(rec.Attr)));
        EXPECT_EQ(row.SubItems[fsFolder], dir_);
        EXPECT_EQ(FileRowPath(row), Path(rec.Name));
        // Only two names can get this far, as the list at the end confirms, so the other branch is
        // 4g.bin.
        if (rec.Name == L"data.bin")
            EXPECT_EQ(row.SubItems[fsSize], L"999");
        else
            EXPECT_EQ(row.SubItems[fsSize], L"4" + NBSP + L"294" + NBSP + L"967" + NBSP + L"296");
    }
    rtl::FindClose(rec);
    // The file system promises no order of entries, so the names are sorted before the comparison.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::wstring>{L"4g.bin", L"data.bin"}));
}

// Size and letters come from the entry; only the times are read again.
TEST_F(FileRowTest, FromASearchEntryOfAFileThatChangedOrVanished)
{
    // The entries are taken while the files hold 12 and 34 bytes. Afterwards a.txt changes its
    // attributes, and b.txt is rewritten with 5678 bytes and then deleted. Rows made from the old
    // entries must still show the sizes and letters of the first moment.
    MakeFile(Path(L"a.txt"), 12);
    MakeFile(Path(L"b.txt"), 34);
    rtl::TSearchRec a, b;
    ASSERT_TRUE(FindEntry(dir_, L"a.txt", a));
    ASSERT_TRUE(FindEntry(dir_, L"b.txt", b));
    // The letters are noted before the read-only attribute is set, so a row that asked the disk
    // again would differ by that attribute.
    const std::wstring letters = AttrLetters(static_cast<std::uint16_t>(a.Attr));
    ASSERT_TRUE(SetFileAttributesW(Path(L"a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    MakeFile(Path(L"b.txt"), 5678);
    ASSERT_TRUE(DeleteFileW(Path(L"b.txt").c_str()));

    TFileRow row;
    ASSERT_TRUE(MakeSearchRow(dir_, a, row));
    EXPECT_EQ(row.SubItems[fsSize], L"12");
    EXPECT_EQ(row.SubItems[fsAttributes], letters);
    ExpectTimesOf(Path(L"a.txt"), row);

    // Every text of the row is the walk's: the times too, though the file has gone since.
    ASSERT_TRUE(MakeSearchRow(dir_, b, row));
    // With the file gone there is nothing on disk to ask, so each expected text is worked out from
    // the entry `b` itself.
    EXPECT_EQ(row.Caption, L"b.txt");
    EXPECT_EQ(row.SubItems[fsSize], L"34");
    EXPECT_EQ(row.SubItems[fsAttributes], AttrLetters(static_cast<std::uint16_t>(b.Attr)));
    EXPECT_EQ(row.SubItems[fsCreated], LocalDateTime(LocalOf(b.CreationTime)));
    EXPECT_EQ(row.SubItems[fsModified], LocalDateTime(LocalOf(b.LastWriteTime)));
    EXPECT_EQ(row.SubItems[fsOpened], LocalDate(LocalOf(b.LastAccessTime)));
    EXPECT_EQ(row.SubItems[fsFolder], dir_);
}

// A file in a drive's root: "C:\" from a path, "C:" as the search reports it, one file.
TEST(FileRowRoot, FolderTextsOfBothRecipesLeadToTheSameFile)
{
    // The process id keeps test runs side by side from using the same name, and CREATE_NEW refuses
    // a file that already exists rather than overwriting it.
    const std::wstring name = L"tamro-root-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring path = L"C:\\" + name;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "C:\\ is not writable here (a user without rights on Windows)";
    DWORD written = 0;
    WriteFile(h, "abc", 3, &written, nullptr);
    CloseHandle(h);

    const TFileRow fromPath = MakeFileRow(path);
    rtl::TSearchRec entry;
    // The path has no wildcard, so the first hit is the file itself. The entry's data stay usable
    // after FindClose; only the handle is given up.
    ASSERT_EQ(rtl::FindFirst(path, rtl::faAnyFile, entry), 0);
    rtl::FindClose(entry);
    TFileRow fromSearch;
    ASSERT_TRUE(MakeSearchRow(L"C:", entry, fromSearch));
    // Both rows are complete by now, so the file can go before the checks, and a failed check
    // leaves nothing behind in the drive's root.
    DeleteFileW(path.c_str());

    EXPECT_EQ(fromPath.SubItems[fsFolder], L"C:\\");
    EXPECT_EQ(fromSearch.SubItems[fsFolder], L"C:");
    // FileRowPath has to join "C:\" without another backslash and "C:" with one, and arrive at the
    // same path both times.
    EXPECT_EQ(FileRowPath(fromPath), path);
    EXPECT_EQ(FileRowPath(fromSearch), path);
    EXPECT_EQ(fromPath.Caption, fromSearch.Caption);
    // The folder column is left out because the two texts differ by design.
    for (int i : {fsSize, fsType, fsCreated, fsModified, fsOpened, fsAttributes})
        EXPECT_EQ(fromPath.SubItems[i], fromSearch.SubItems[i]) << "sub-item " << i;
    // Two empty texts would also be equal, so this makes sure that the times were really read.
    EXPECT_NE(fromSearch.SubItems[fsModified], L"");
}

// Names the ANSI code page cannot hold, and paths past MAX_PATH: listed, read and stamped.
TEST_F(FileRowTest, UnicodeNamesAndLongPaths)
{
    const std::wstring unicodeName = L"\u041E\u0442\u0447\u0451\u0442 \u03A9\u03BC\u03AD\u03B3\u03B1 "
                                     L"\u6F22\u5B57.txt";   // Отчёт Ωμέγα 漢字.txt
    // Each level adds a backslash, 50 equal Cyrillic letters and one Greek one, 52 characters in
    // all. Six levels add 312, which is past MAX_PATH even before the file name. The Cyrillic
    // letter moves on by one per level, so no two levels share a name.
    std::wstring deep = dir_;
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(50, static_cast<wchar_t>(L'\u0430' + i)) + L"\u03B2";
        MakeDir(deep);
    }
    ASSERT_GT(deep.size(), 300u);

    // The same checks run in the short folder and in the deep one. The path length in the trace
    // tells which of them failed.
    for (const std::wstring& folder : {dir_, deep}) {
        const std::wstring path = folder + L"\\" + unicodeName;
        SCOPED_TRACE(path.size());
        MakeFile(path, 65536);
        EXPECT_TRUE(rtl::FileExists(path));
        EXPECT_EQ(FileSizeOf(path), 65536);
        // The date and time are given in local time, so the texts below hold in every zone and
        // need no check for Berlin. The opened column shows that the access time is set as well.
        ASSERT_TRUE(SetFileDateTime(path, rtl::EncodeDate(2023, 7, 15), rtl::EncodeTime(14, 30, 0, 0)));

        const TFileRow row = MakeFileRow(path);
        EXPECT_EQ(row.Caption, unicodeName);
        EXPECT_EQ(row.SubItems[fsSize], L"65" + NBSP + L"536");
        EXPECT_EQ(row.SubItems[fsModified], L"15.07.2023  14:30");
        EXPECT_EQ(row.SubItems[fsOpened], L"15.07.2023");
        // The test's own Win32 calls get the path through Prefixed, while the functions under test
        // receive the plain path and must cope with its length themselves.
        EXPECT_EQ(row.SubItems[fsAttributes], AttrLetters(static_cast<std::uint16_t>(
                                                  GetFileAttributesW(Prefixed(path).c_str()))));
        EXPECT_EQ(row.SubItems[fsFolder], folder);
        EXPECT_EQ(FileRowPath(row), path);

        rtl::TSearchRec entry;
        // The search has to return the name unchanged, since FindEntry compares it character by
        // character.
        ASSERT_TRUE(FindEntry(folder, unicodeName, entry));
        TFileRow found;
        ASSERT_TRUE(MakeSearchRow(folder, entry, found));
        EXPECT_EQ(found.Caption, unicodeName);
        EXPECT_EQ(found.SubItems[fsModified], L"15.07.2023  14:30");

        ASSERT_TRUE(SetFileAttributesW(Prefixed(path).c_str(), FILE_ATTRIBUTE_READONLY));
        // Stamping a read-only file must report failure, and the next line shows that the earlier
        // time is still there.
        EXPECT_FALSE(SetFileDateTime(path, rtl::EncodeDate(2020, 1, 1), rtl::EncodeTime(0, 0, 0, 0)));
        EXPECT_EQ(MakeFileRow(path).SubItems[fsModified], L"15.07.2023  14:30");
    }
    // A folder's own path may be too long as well: it must still count as found, with size 0 and
    // not -1, and have its times.
    const TFileRow deepFolder = MakeFileRow(deep);
    EXPECT_EQ(deepFolder.SubItems[fsSize], L"0");
    ExpectTimesOf(deep, deepFolder);
}

} // namespace
