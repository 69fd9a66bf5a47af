// Adding files through the open dialog and by dropping them from the shell.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"

#include <commctrl.h>
#include <shlobj.h>

#include "main/FileRows.h"

namespace {

using gui::DialogDriver;
using gui::MainFormTest;

std::wstring PanelText(ui::TStatusBar* sb, int i) {
    return gui::PanelText(sb->Handle(), i);
}

std::wstring ShownText(ui::TListView* lv, int row, int column) {
    return gui::ListText(lv->Handle(), row, column);
}

// A real drop block, as the shell hands it over: wide names, double NUL at the end.
HDROP MakeDrop(const std::vector<std::wstring>& names) {
    size_t chars = 2;  // the closing NUL, and the empty list is two NULs
    // The names "a" and "bc" need 2 + 2 + 3 = 7 characters: each name with its NUL, then the two
    // of the end.
    for (auto& n : names) chars += n.size() + 1;
    // GHND fills the block with zeros. The loop below copies only the letters and relies on those
    // zeros for the NUL after each name and at the end.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
    // The offset in bytes from the start of the block to the first name, which follows the header
    // directly.
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    auto* p = reinterpret_cast<wchar_t*>(df + 1);
    for (auto& n : names) {
        std::copy(n.begin(), n.end(), p);
        p += n.size() + 1;
    }
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

class AddFilesTest : public MainFormTest {
protected:
    void ClickAddFiles() {
        // A toolbar button reports to the toolbar's parent. The send returns only after the open
        // dialog has closed, so a test has to create its DialogDriver before calling this.
        SendMessageW(GetParent(form->ToolBar1->Handle()), WM_COMMAND,
                     MAKEWPARAM(form->btnAddFiles->Command(), BN_CLICKED),
                     reinterpret_cast<LPARAM>(form->ToolBar1->Handle()));
        gui::Drain();
    }
    gui::TempDir dir;
};

TEST_F(AddFilesTest, DialogAddsTheChosenFilesInOrderAndRemembersTheFilter) {
    dir.File(L"one.txt", "1");
    dir.File(L"two.doc", "22");
    dir.File(L"три.txt", "333");
    {
        // All four steps act on one dialog. The folder typed first makes it go there and stay
        // open, so the plain names of the last step are found. Their order is not alphabetical,
        // which shows that the rows follow the typed order.
        DialogDriver driver({DialogDriver::TypeAndOk(dir.Path()), DialogDriver::ChooseFilter(1),
                             DialogDriver::ChooseFilter(0),
                             DialogDriver::TypeAndOk(L"\"три.txt\" \"one.txt\" \"two.doc\"")});
        ClickAddFiles();
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_EQ(form->lvFiles->Items.Count(), 3);
    const wchar_t* names[] = {L"три.txt", L"one.txt", L"two.doc"};
    const wchar_t* sizes[] = {L"3", L"1", L"2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ShownText(form->lvFiles, i, 0), names[i]);
        EXPECT_EQ(ShownText(form->lvFiles, i, 1), sizes[i]);
        EXPECT_EQ(ShownText(form->lvFiles, i, 7), dir.Path());
    }
    EXPECT_EQ(PanelText(form->SB, 0), L"Объектов: 3");
    // FilterIndex counts from 1 and ChooseFilter from 0: the last choice, 0, is remembered as 1.
    EXPECT_EQ(form->OpenDlg.FilterIndex, 1);

    // Cancel adds nothing, keeps the filter and writes the count all the same.
    form->OpenDlg.FilterIndex = 2;
    // A text the form would not write, so the count read later must have been written anew.
    SendMessageW(form->SB->Handle(), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"stale"));
    {
        // This choice would be remembered as 1; the 2 found afterwards shows that Cancel discards
        // it.
        DialogDriver driver({DialogDriver::ChooseFilter(0), DialogDriver::Cancel()});
        ClickAddFiles();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(form->lvFiles->Items.Count(), 3);
    EXPECT_EQ(form->OpenDlg.FilterIndex, 2);
    EXPECT_EQ(PanelText(form->SB, 0), L"Объектов: 3");
}

TEST_F(AddFilesTest, TwoThousandFilesChosenAtOnceGiveTwoThousandRows) {
    const int kFiles = 2000;
    std::wstring typed;
    for (int i = 0; i < kFiles; ++i) {
        wchar_t name[16];
        // Nine characters and the NUL fit in 16. Each name adds 12 characters to the typed text
        // with its quotes and space, 24000 for all files.
        wsprintfW(name, L"f%04d.txt", i);
        dir.File(name);
        typed += L"\"" + std::wstring(name) + L"\" ";
    }
    {
        DialogDriver driver({DialogDriver::TypeAndOk(dir.Path()), DialogDriver::TypeAndOk(typed)});
        ClickAddFiles();
        EXPECT_TRUE(driver.Done());
    }
    form->lvFiles->Flush();
    ASSERT_EQ(form->lvFiles->Items.Count(), 2000);
    EXPECT_EQ(ShownText(form->lvFiles, 1999, 0), L"f1999.txt");
    EXPECT_EQ(PanelText(form->SB, 0), L"Объектов: 2000");
}

TEST_F(AddFilesTest, AChoiceTooLongForTheBufferIsAskedForAgainNotLost) {
    std::wstring typed;
    for (int i = 0; i < 20; ++i) {
        std::wstring name = L"file-with-a-long-name-" + std::to_wstring(i) + L".txt";
        dir.File(name);
        typed += L"\"" + name + L"\" ";
    }
    // The names have 27 or 28 characters each, so three of the twenty already exceed 64.
    form->OpenDlg.BufferChars = 64;
    std::vector<DialogDriver::Step> steps;
    // A dialog that comes back needs the folder and the names again, hence up to three full
    // rounds. If the first round is enough the other steps remain unused, so Done() is not checked
    // here.
    for (int attempt = 0; attempt < 3; ++attempt) {
        steps.push_back(DialogDriver::TypeAndOk(dir.Path()));
        steps.push_back(DialogDriver::TypeAndOk(typed));
    }
    // Extra answers cancel, so a dialog shown once too often cannot hang the test.
    for (int i = 0; i < 4; ++i) steps.push_back(DialogDriver::Cancel());
    DialogDriver driver(steps);
    ClickAddFiles();
    // Windows reports the shortage and the dialog comes back; Wine's dialog fills past the size it
    // was given (into the room kept for that) and reports success: either way nothing is lost.
    EXPECT_GE(driver.DialogsSeen(), 1);
    form->lvFiles->Flush();
    EXPECT_EQ(form->lvFiles->Items.Count(), 20);
}

TEST_F(AddFilesTest, DropAddsFilesAndAFolderAsRowsInDropOrder) {
    std::wstring a = dir.File(L"a.txt", "aaaa");
    std::wstring folder = dir.Path() + L"\\Папка";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring b = dir.File(L"b.bin", std::string(65536, 'b'));
    // A path far beyond MAX_PATH is taken whole.
    std::wstring deep = L"\\\\?\\" + dir.Path();
    // Each level adds a separator and 50 letters, 306 characters in all, which is past MAX_PATH.
    // The prefix put in front of the path makes the system accept that length.
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(50, wchar_t(L'a' + i));
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    // Cuts off the four characters of the prefix, so the form is given a plain path.
    std::wstring longFile = deep.substr(4) + L"\\long.txt";
    HANDLE h = CreateFileW((deep + L"\\long.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(h, "12345", 5, &written, nullptr);
    CloseHandle(h);
    ASSERT_GT(longFile.size(), 300u);

    form->AddFileRow(MakeFileRow(a));  // already listed: dropped again gives a second row
    SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, folder, b, longFile})), 0);
    gui::Drain();
    form->lvFiles->Flush();

    // Row 0 is the one added directly; the four dropped names follow as rows 1 to 4.
    ASSERT_EQ(form->lvFiles->Items.Count(), 5);
    EXPECT_EQ(ShownText(form->lvFiles, 1, 0), L"a.txt");
    EXPECT_EQ(ShownText(form->lvFiles, 1, 1), L"4");
    EXPECT_EQ(ShownText(form->lvFiles, 2, 0), L"Папка");
    EXPECT_EQ(ShownText(form->lvFiles, 2, 1), L"0") << "a folder's own entry";
    EXPECT_EQ(ShownText(form->lvFiles, 2, 6).find(L'D'), std::wstring::npos);
    // 65536 with a no-break space between the thousands.
    EXPECT_EQ(ShownText(form->lvFiles, 3, 1), L"65\u00A0536");
    EXPECT_EQ(ShownText(form->lvFiles, 4, 0), L"long.txt");
    EXPECT_EQ(ShownText(form->lvFiles, 4, 1), L"5");
    EXPECT_EQ(ShownText(form->lvFiles, 4, 7), deep.substr(4));
    EXPECT_NE(ShownText(form->lvFiles, 4, 4), L"") << "the long path's times are read";
    EXPECT_EQ(PanelText(form->SB, 0), L"Объектов: 5");
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);

    // Clean up the deep tree here: the folder helper does not use long paths.
    DeleteFileW((deep + L"\\long.txt").c_str());
    // Works from the deepest folder up, because RemoveDirectoryW takes only an empty one. Cutting
    // the last name six times ends at the test's own folder, which its destructor removes.
    for (int i = 0; i < 6; ++i) {
        RemoveDirectoryW(deep.c_str());
        deep.resize(deep.rfind(L'\\'));
    }
}

TEST_F(AddFilesTest, DropWithNothingUsableChangesNothing) {
    // An empty list is a valid block too: the header and two NULs.
    SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({})), 0);
    gui::Drain();
    EXPECT_EQ(form->lvFiles->Items.Count(), 0);
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);
    EXPECT_EQ(PanelText(form->SB, 0), L"Объектов: 0");
}

TEST_F(AddFilesTest, DroppedDriveRootAndVanishedFileStillGiveRows) {
    std::wstring gone = dir.Path() + L"\\gone.txt";
    // A drive root has no file name of its own, and gone.txt was never created.
    SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\", gone})), 0);
    gui::Drain();
    form->lvFiles->Flush();
    ASSERT_EQ(form->lvFiles->Items.Count(), 2);
    // The texts expected in columns 0, 1 and 7. A size of -1 marks an entry that could not be
    // read.
    const std::vector<std::wstring> root = {L"", L"-1", L"C:\\"}, missing = {L"gone.txt", L"-1", dir.Path()};
    for (int row = 0; row < 2; ++row) {
        const auto& want = row == 0 ? root : missing;
        EXPECT_EQ(ShownText(form->lvFiles, row, 0), want[0]);
        EXPECT_EQ(ShownText(form->lvFiles, row, 1), want[1]);
        for (int c = 3; c <= 6; ++c) EXPECT_EQ(ShownText(form->lvFiles, row, c), L"") << row << ":" << c;
        EXPECT_EQ(ShownText(form->lvFiles, row, 7), want[2]);
    }
}

} // namespace
