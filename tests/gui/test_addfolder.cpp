// Adding a folder through the shell's folder dialog: the rows of the search, the cursor and the
// animation while it runs, a second folder chosen meanwhile, the window closed meanwhile.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "win/UnixLink.h"

#include <commctrl.h>
#include <shlobj.h>

namespace {

using gui::DialogDriver;
using gui::MainFormTest;

// The folder dialog: the folder chosen as a user would pick it in the tree, then OK. The tree
// must be filled before it takes a selection, so the step waits until the folder shows selected.
DialogDriver::Step ChooseFolder(const std::wstring& path) {
    return [path](HWND dialog) {
        HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
        if (!tree || SendMessageW(tree, TVM_GETCOUNT, 0, 0) == 0) return false;
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
        wchar_t text[MAX_PATH] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        if (!item.hItem || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return false;
        if (path.substr(path.find_last_of(L'\\') + 1) != text) return false;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return true;
    };
}

class AddFolderTest : public MainFormTest {
protected:
    // The toolbar button, as a click on it arrives; returns once the dialog is closed.
    void ClickAddFolder(const DialogDriver::Step& answer) {
        DialogDriver driver({answer});
        SendMessageW(GetParent(form->ToolBar1->Handle()), WM_COMMAND,
                     MAKEWPARAM(form->btnAddDir->Command(), BN_CLICKED),
                     reinterpret_cast<LPARAM>(form->ToolBar1->Handle()));
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.DialogsSeen(), 1);
    }
    // The window itself is not shown in these tests: the control's own style tells.
    bool AnimationShown() const { return GetWindowLongW(form->Animate1->Handle(), GWL_STYLE) & WS_VISIBLE; }
    bool Searching() const {
        return ui::Screen->Cursor() == ui::crHourGlass && AnimationShown() && form->Animate1->Active();
    }
    bool Idle() const {
        return ui::Screen->Cursor() == ui::crDefault && !AnimationShown() && !form->Animate1->Active();
    }
    // Serves the window as its message loop does until the search has ended (20 s at most).
    bool WaitForIdle() {
        const ULONGLONG until = GetTickCount64() + 20000;
        while (!Idle()) {
            if (GetTickCount64() > until) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            gui::Drain();
        }
        form->VelFind1->Thread()->WaitFor();
        gui::Drain();
        return true;
    }
    void WaitForRows() {
        const ULONGLONG until = GetTickCount64() + 20000;
        while (Rows() == 0 && GetTickCount64() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            gui::Drain();
        }
        ASSERT_GT(Rows(), 0);
    }
    std::wstring Text(int row, int column) { return gui::ListText(form->lvFiles->Handle(), row, column); }
    int Rows() { return int(SendMessageW(form->lvFiles->Handle(), LVM_GETITEMCOUNT, 0, 0)); }

    // Half a million files to walk, made in a moment: a folder of a hundred files, a hundred
    // Linux links to it in a second folder, fifty links to that one in the root (under Wine a
    // link to a folder is walked as a folder). The links go before the folder is removed.
    struct LinkFarm {
        gui::TempDir dir;
        LinkFarm() {
            CreateDirectoryW((dir.Path() + L"\\files").c_str(), nullptr);
            for (int f = 0; f < 100; ++f) dir.File(L"files\\f" + std::to_wstring(f) + L".txt", "x");
            CreateDirectoryW((dir.Path() + L"\\more").c_str(), nullptr);
            const std::wstring done = dir.Path() + L"\\m50";
            testfiles::RunUnix(L"\\bin\\sh",
                               L"sh -c \"for i in $(seq 100); do ln -s ../files more/f$i; done; "
                               L"for i in $(seq 50); do ln -s more m$i; done\"",
                               dir.Path(), [&] { return testfiles::Exists(done); });
        }
        ~LinkFarm() {
            const std::wstring first = dir.Path() + L"\\m1";
            testfiles::RunUnix(L"\\bin\\sh", L"sh -c \"rm -f m* more/f*\"", dir.Path(),
                               [&] { return !testfiles::Exists(first); });
        }
        const std::wstring& Path() const { return dir.Path(); }
    };
};

TEST_F(AddFolderTest, EveryNonEmptyFileBelowTheFolderBecomesARow) {
    gui::TempDir dir;
    dir.File(L"a.txt", "0123456789");
    dir.File(L"empty.txt", "");
    CreateDirectoryW((dir.Path() + L"\\Sub").c_str(), nullptr);
    dir.File(L"Sub\\b.txt", "01234");
    ASSERT_TRUE(Idle());

    // The window's search as it was designed: every entry, raised priority.
    EXPECT_EQ(form->VelFind1->FileMask, L"*.*");
    EXPECT_EQ(form->VelFind1->ThreadPriority, rtl::tpHigher);
    EXPECT_FALSE(form->VelFind1->CaseSensitive);
    EXPECT_TRUE(form->VelFind1->OnFileFound && form->VelFind1->OnCompleted && !form->VelFind1->OnChangeDirectory);

    ClickAddFolder(ChooseFolder(dir.Path()));
    EXPECT_TRUE(Searching());
    EXPECT_EQ(form->VelFind1->Drives(), dir.Path().substr(0, 1));
    EXPECT_EQ(form->VelFind1->Directories().Strings(), std::vector<std::wstring>{dir.Path()});
    ASSERT_TRUE(WaitForIdle());

    ASSERT_EQ(Rows(), 2);
    for (int row = 0; row < 2; ++row) {
        const bool isA = Text(row, 0) == L"a.txt";
        EXPECT_EQ(Text(row, 0), isA ? L"a.txt" : L"b.txt");
        EXPECT_EQ(Text(row, 1), isA ? L"10" : L"5");
        EXPECT_EQ(Text(row, 7), isA ? dir.Path() : dir.Path() + L"\\Sub");
        EXPECT_FALSE(Text(row, 4).empty());
    }
    EXPECT_EQ(gui::PanelText(form->SB->Handle(), 0), L"Объектов: 2");

    // The same folder again lists its files again; Cancel changes nothing.
    ClickAddFolder(ChooseFolder(dir.Path()));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(Rows(), 4);
    ClickAddFolder(DialogDriver::Cancel());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Rows(), 4);
}

TEST_F(AddFolderTest, ASecondFolderDuringASearchReplacesIt) {
    LinkFarm big;
    gui::TempDir small;
    small.File(L"one.txt", "1");
    small.File(L"two.txt", "22");

    ClickAddFolder(ChooseFolder(big.Path()));
    WaitForRows();  // as a user would wait to see the search going
    ClickAddFolder(ChooseFolder(small.Path()));
    EXPECT_TRUE(Searching());
    ASSERT_TRUE(WaitForIdle());

    // The rows of the first search stay, those of the second follow them; nothing of the first
    // came after the second began.
    const int rows = Rows();
    ASSERT_GE(rows, 3);
    EXPECT_LT(rows, 100 * 100 * 51 + 2) << "the first search had ended before the second began";
    for (int row = 0; row < rows - 2; ++row)
        ASSERT_EQ(Text(row, 7).rfind(big.Path(), 0), 0u) << row;
    for (int row = rows - 2; row < rows; ++row) EXPECT_EQ(Text(row, 7), small.Path());
}

TEST_F(AddFolderTest, RemovingAndSortingWhileASearchAddsRows) {
    LinkFarm big;
    auto choose = [&](ui::TMenuItem* item) {
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
        gui::Drain();
    };
    auto select = [&](int row) {
        form->lvFiles->SetSelected(form->lvFiles->Items[row]);
        gui::Drain();
    };
    ClickAddFolder(ChooseFolder(big.Path()));
    WaitForRows();
    // Each command runs between two hand-overs of the search, as a user's click would.
    select(0);
    choose(form->item_RemoveFolder);
    choose(form->item_ByName);
    WaitForRows();
    select(0);
    choose(form->item_RemoveFile);
    choose(form->item_BySize);
    choose(form->item_ClearList);
    // Removing a folder's rows resets the cursor the search had set; the clip still plays.
    EXPECT_TRUE(AnimationShown() && form->Animate1->Active()) << "the search goes on after the list was cleared";
    WaitForRows();
    gui::TempDir small;  // ends the long walk
    small.File(L"s.txt", "1");
    ClickAddFolder(ChooseFolder(small.Path()));
    ASSERT_TRUE(WaitForIdle());

    // Every row still names a file of the walk, whole, and the count shows them all.
    const int rows = Rows();
    ASSERT_GT(rows, 0);
    for (int row = 0; row < rows; ++row) {
        const std::wstring name = Text(row, 0), folder = Text(row, 7);
        ASSERT_TRUE(folder.rfind(big.Path(), 0) == 0 || folder == small.Path()) << row;
        ASSERT_TRUE(rtl::FileExists(folder + L"\\" + name)) << row;
        ASSERT_EQ(Text(row, 1), L"1") << row;
    }
    EXPECT_EQ(gui::PanelText(form->SB->Handle(), 0), L"Объектов: " + std::to_wstring(rows));
}

TEST_F(AddFolderTest, ClosingTheWindowDuringASearch) {
    LinkFarm big;
    bool destroyed = false;
    form->OnDestroy = [&](ui::TObject* s) {
        form->FormDestroy(s);
        destroyed = true;
    };
    ClickAddFolder(ChooseFolder(big.Path()));
    WaitForRows();
    ASSERT_FALSE(form->VelFind1->Thread()->Finished());
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);  // the close box
    gui::Drain();
    ui::Application->Run();  // the loop ends at once and destroys the form with its search
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ui::Application->MainForm(), nullptr);
    gui::Drain();
    ui::Screen->SetCursor(ui::crDefault);  // the search never ended: the program would be gone now
}

}  // namespace
