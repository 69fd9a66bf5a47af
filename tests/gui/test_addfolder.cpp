// Adding a folder through the shell's folder dialog: the rows of the search, the cursor and the
// animation while it runs, a second folder chosen meanwhile, the window closed meanwhile.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"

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
    std::wstring Text(int row, int column) { return gui::ListText(form->lvFiles->Handle(), row, column); }
    int Rows() { return int(SendMessageW(form->lvFiles->Handle(), LVM_GETITEMCOUNT, 0, 0)); }

    // Folders of files to keep a search busy for a while.
    void MakeWide(gui::TempDir& dir, int folders, int files) {
        for (int d = 0; d < folders; ++d) {
            const std::wstring sub = dir.Path() + L"\\D" + std::to_wstring(d);
            CreateDirectoryW(sub.c_str(), nullptr);
            for (int f = 0; f < files; ++f) {
                HANDLE h = CreateFileW((sub + L"\\f" + std::to_wstring(f) + L".txt").c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_ALWAYS, 0, nullptr);
                DWORD written = 0;
                WriteFile(h, "x", 1, &written, nullptr);
                CloseHandle(h);
            }
        }
    }
};

TEST_F(AddFolderTest, EveryNonEmptyFileBelowTheFolderBecomesARow) {
    gui::TempDir dir;
    dir.File(L"a.txt", "0123456789");
    dir.File(L"empty.txt", "");
    CreateDirectoryW((dir.Path() + L"\\Sub").c_str(), nullptr);
    dir.File(L"Sub\\b.txt", "01234");
    ASSERT_TRUE(Idle());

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
    gui::TempDir big, small;
    MakeWide(big, 40, 100);
    small.File(L"one.txt", "1");
    small.File(L"two.txt", "22");

    ClickAddFolder(ChooseFolder(big.Path()));
    // Until the first rows are in, as a user would wait to see the search going.
    const ULONGLONG until = GetTickCount64() + 20000;
    while (Rows() == 0 && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        gui::Drain();
    }
    ASSERT_GT(Rows(), 0);
    ClickAddFolder(ChooseFolder(small.Path()));
    EXPECT_TRUE(Searching());
    ASSERT_TRUE(WaitForIdle());

    // The rows of the first search stay, those of the second follow them; nothing of the first
    // came after the second began.
    const int rows = Rows();
    ASSERT_GE(rows, 3);
    EXPECT_LT(rows, 4000 + 2) << "the first search had ended before the second began";
    for (int row = 0; row < rows - 2; ++row)
        ASSERT_EQ(Text(row, 7).rfind(big.Path(), 0), 0u) << row << " " << ui::WideToUtf8(Text(row, 7)) << " of " << rows;
    for (int row = rows - 2; row < rows; ++row) EXPECT_EQ(Text(row, 7), small.Path());
}

TEST_F(AddFolderTest, ClosingTheWindowDuringASearch) {
    gui::TempDir big;
    MakeWide(big, 40, 100);
    bool destroyed = false;
    form->OnDestroy = [&](ui::TObject* s) {
        form->FormDestroy(s);
        destroyed = true;
    };
    ClickAddFolder(ChooseFolder(big.Path()));
    const ULONGLONG until = GetTickCount64() + 20000;
    while (Rows() == 0 && GetTickCount64() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        gui::Drain();
    }
    ASSERT_GT(Rows(), 0);
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);  // the close box
    gui::Drain();
    ui::Application->Run();  // the loop ends at once and destroys the form with its search
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ui::Application->MainForm(), nullptr);
    gui::Drain();
    ui::Screen->SetCursor(ui::crDefault);  // the search never ended: the program would be gone now
}

}  // namespace
