// The window's runs in the journal: recorded silently, undone by tamroc, and a journal that
// cannot be written changes nothing in the window.
#include "GuiTest.h"
#include "TempDir.h"

#include "cli/win/Tamroc.h"
#include "main/FileRows.h"
#include "rtl/SysUtils.h"
#include "utils/TamroUtils.h"

namespace {

struct Full {
    FILETIME c, a, w;
    DWORD attr;
};

bool operator==(const FILETIME& x, const FILETIME& y)
{
    return x.dwLowDateTime == y.dwLowDateTime && x.dwHighDateTime == y.dwHighDateTime;
}

Full Read(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d));
    return {d.ftCreationTime, d.ftLastAccessTime, d.ftLastWriteTime, d.dwFileAttributes};
}

void ExpectSame(const Full& x, const Full& y, const std::wstring& what)
{
    EXPECT_TRUE(x.c == y.c && x.a == y.a && x.w == y.w) << testing::PrintToString(what);
    EXPECT_EQ(x.attr, y.attr) << testing::PrintToString(what);
}

class RunJournalTest : public gui::MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        wchar_t saved[MAX_PATH + 1] = {};
        had_ = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH + 1) > 0;
        saved_ = saved;
        SetEnvironmentVariableW(L"LOCALAPPDATA", (dir.Path() + L"\\appdata").c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableW(L"LOCALAPPDATA", had_ ? saved_.c_str() : nullptr);
        MainFormTest::TearDown();
    }
    // A file with stamps to the 100 ns, which the window's 2-second times cannot hit.
    std::wstring AddFile(const std::wstring& name, DWORD attr)
    {
        const std::wstring path = dir.File(name);
        const HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME t{0x12345671, 0x01D2A3B4};
        SetFileTime(h, &t, &t, &t);
        CloseHandle(h);
        SetFileAttributesW(path.c_str(), attr);
        form->AddFileRow(MakeFileRow(path));
        return path;
    }
    void RunWindow()
    {
        form->dtpDate->SetDateTime(rtl::EncodeDate(2021, 7, 15));
        form->dtpTime->SetDateTime(rtl::EncodeTime(10, 20, 31, 0));
        SendMessageW(form->rbSetAttr->Handle(), BM_CLICK, 0, 0);
        SendMessageW(form->cbSystem->Handle(), BM_CLICK, 0, 0);   // archive is ticked already
        SendMessageW(form->btnStartStop->Handle(), BM_CLICK, 0, 0);
        gui::Drain();
        ASSERT_TRUE(form->FIdle);
    }
    gui::TempDir dir;
    bool had_ = false;
    std::wstring saved_;
};

TEST_F(RunJournalTest, WindowRunIsUndoneByTamroc)
{
    const std::wstring a = AddFile(L"a.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    const std::wstring b = AddFile(L"\u0436.txt", FILE_ATTRIBUTE_ARCHIVE);
    form->AddFileRow(MakeFileRow(a));   // listed twice, handled twice
    const Full a0 = Read(a), b0 = Read(b);
    RunWindow();
    EXPECT_EQ(std::wstring(form->lvFiles->Items[0]->SubItems[fsModified]), L"15.07.2021  10:20");
    EXPECT_EQ(std::wstring(form->lvFiles->Items[0]->SubItems[fsAttributes]), L"SA");
    EXPECT_EQ(Read(a).attr & 0x27u, 0x24u);

    const change::TJournalStore store;
    EXPECT_EQ(store.Folder(), dir.Path() + L"\\appdata\\Tamro\\runs");
    tamroc::TCapture runs;
    ASSERT_EQ(tamroc::RunTamroc({L"runs"}, runs, store), 0);
    ASSERT_EQ(runs.OutLines.size(), 3u) << testing::PrintToString(runs.AllOut());
    // Three files handled, two changed: the second handling of a.txt found it as the first left it.
    EXPECT_TRUE(runs.OutLines[2].ends_with(L"window            2  yes")) << runs.OutLines[2];

    tamroc::TCapture undo;
    EXPECT_EQ(tamroc::RunTamroc({L"undo"}, undo, store), 0) << testing::PrintToString(undo.AllErr());
    // The second handling of a.txt is undone first and finds nothing to do: it began where the first ended.
    EXPECT_EQ(undo.OutLines.back(), L"2 changed, 1 unchanged, 0 failed, 0 stored differently");
    ExpectSame(Read(a), a0, a);
    ExpectSame(Read(b), b0, b);
}

// A file where the journal's folder would be: the run changes the files and shows the same rows.
TEST_F(RunJournalTest, JournalRefusedChangesNothingInTheWindow)
{
    CreateDirectoryW((dir.Path() + L"\\appdata").c_str(), nullptr);
    dir.File(L"appdata\\Tamro");
    const std::wstring a = AddFile(L"a.txt", FILE_ATTRIBUTE_ARCHIVE);
    RunWindow();
    EXPECT_EQ(Read(a).attr & 0x27u, 0x24u);
    auto* row = form->lvFiles->Items[0];
    EXPECT_EQ(std::wstring(row->SubItems[fsModified]), FileModifiedText(a));
    EXPECT_EQ(std::wstring(row->SubItems[fsCreated]), FileCreatedText(a));
    EXPECT_EQ(std::wstring(row->SubItems[fsOpened]), FileOpenedText(a));
    EXPECT_EQ(std::wstring(row->SubItems[fsAttributes]), L"SA");
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(change::TJournalStore().Ids().empty());
}

} // namespace
