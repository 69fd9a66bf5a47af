// The settings file as the program reads it at start and writes it at exit.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "win/UnixLink.h"

#include <commctrl.h>

#include <string>

namespace {

using gui::MainFormTest;

// Returns the bytes unconverted, so line ends and key order can be compared exactly. A file that
// cannot be opened gives a marker text, which keeps it apart from an empty one; at most 64 KiB are
// read.
std::string ReadAll(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(no file)";
    std::string s(1 << 16, '\0');
    DWORD n = 0;
    ReadFile(h, s.data(), DWORD(s.size()), &n, nullptr);
    CloseHandle(h);
    s.resize(n);
    return s;
}

void WriteAll(const std::wstring& path, const std::string& text) {
    // CREATE_ALWAYS is refused on a read-only file, so that attribute is cleared first. If there
    // is no file yet this call fails, which does not matter here.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // ASSERT_NE returns from this function only, which is why it has to return void.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, text.data(), DWORD(text.size()), &n, nullptr);
    CloseHandle(h);
}

// The size the system gives a new window of its own choosing.
SIZE SystemDefaultSize() {
    // The system chooses a size only for overlapped windows, hence the style. Without WS_VISIBLE
    // the window never appears on screen.
    HWND probe = CreateWindowExW(0, L"Static", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(probe, &r);
    DestroyWindow(probe);
    return {r.right - r.left, r.bottom - r.top};
}

RECT RestoredRect(HWND h) {
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement needs the length filled in before the call.
    wp.length = sizeof wp;
    GetWindowPlacement(h, &wp);
    return wp.rcNormalPosition;  // no taskbar here: work area and screen coincide
}

// The keys stand in the order the form writes them, and the size is derived from the edges: a
// rectangle of 10, 20, 410, 320 gives Height=300 and Width=400.
std::string WindowKeys(const RECT& r) {
    return "Left=" + std::to_string(r.left) + "\r\nTop=" + std::to_string(r.top) +
           "\r\nHeight=" + std::to_string(r.bottom - r.top) + "\r\nWidth=" + std::to_string(r.right - r.left) + "\r\n";
}

// Asks the control itself for its view. The style bits are numbered differently from the ViewStyle
// key: the key's 0, 1, 2, 3 stand for icon, small icon, list and report, while LVS_REPORT is 1 and
// LVS_SMALLICON is 2.
DWORD ViewType(TMainForm* f) {
    return DWORD(GetWindowLongW(f->lvFiles->Handle(), GWL_STYLE)) & LVS_TYPEMASK;
}

bool Ticked(ui::TCheckBox* cb) {
    return SendMessageW(cb->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class SettingsTest : public MainFormTest {
protected:
    // The program started again over a settings file holding this.
    void StartWith(const std::string& ini) {
        // Ending the form saves its settings, so it must come before the new text is written, or
        // that text would be changed by the old form.
        EndForm();
        WriteAll(settingsFile, ini);
        StartForm();
    }
    // Returns a list and not a single button, so that two buttons down at once, or none, would
    // show up.
    std::vector<ui::TToolButton*> ViewButtonsDown() {
        std::vector<ui::TToolButton*> down;
        for (ui::TToolButton* b : {form->btnIcons, form->btnSmallIcons, form->btnList, form->btnDetails})
            if (b->Down()) down.push_back(b);
        return down;
    }
};

TEST_F(SettingsTest, FirstStartTakesTheSystemsSizeAndWritesAllSevenKeys) {
    EXPECT_EQ(ReadAll(settingsFile), "(no file)");
    // Taken while the form exists, since the file is compared with these bounds after the form has
    // ended.
    RECT r = form->BoundsRect();
    SIZE def = SystemDefaultSize();
    EXPECT_EQ(r.right - r.left, def.cx);
    EXPECT_EQ(r.bottom - r.top, def.cy);
    EXPECT_EQ(form->WindowState(), ui::TWindowState::wsNormal);
    EXPECT_EQ(ViewType(form), DWORD(LVS_REPORT));
    EXPECT_EQ(ViewButtonsDown(), std::vector<ui::TToolButton*>{form->btnDetails});
    EXPECT_FALSE(Ticked(form->cbSortWithFolderName));

    EndForm();
    EXPECT_EQ(ReadAll(settingsFile), "[Window]\r\nMaximized=0\r\n" + WindowKeys(r) +
                                         "[Settings]\r\nSortWithFolderName=0\r\n[ListView]\r\nViewStyle=3\r\n");
}

TEST_F(SettingsTest, StoredValuesApplyAtStart) {
    const SIZE def = SystemDefaultSize();
    const struct {
        const char* name;
        // A std::string and not a plain pointer, because the garbage case contains a zero byte.
        std::string ini;
        // The rectangle is made of edges while the file stores sizes. In the first case Left is
        // 100, Top is 0x50 = 80, Width is 600 and Height is $12C = 300, so right is 700 and bottom
        // is 380.
        RECT bounds;  // right and bottom of 0: the system's size
        bool maximized, ticked;
        DWORD view;
        // The unknown view is the -1 case: the list stays in report view, yet the details button
        // is not pressed, as it is when the key is absent.
        int buttonDown;  // index of the one view button down, -1 for none
    } cases[] = {
        {"all stored, in every number form",
         "[window]\r\nleft=100\r\nTOP=0x50\r\nHeight=$12C\r\nWidth= +600\r\n[Settings]\r\nSortWithFolderName=1\r\n"
         "[ListView]\r\nViewStyle=1\r\n",
         {100, 80, 700, 380}, false, true, LVS_SMALLICON, 1},
        {"Maximized 2 is true", "[Window]\r\nMaximized=2\r\n[ListView]\r\nViewStyle=0\r\n", {}, true, false, LVS_ICON, 0},
        {"Maximized yes is no number", "[Window]\r\nMaximized=yes\r\n[ListView]\r\nViewStyle=2\r\n", {}, false, false,
         LVS_LIST, 2},
        {"an unknown view clicks nothing", "[ListView]\r\nViewStyle=7\r\n", {}, false, false, LVS_REPORT, -1},
        {"0x alone is no number", "[Window]\r\nLeft=0x\r\nWidth=0x\r\n[Settings]\r\nSortWithFolderName=0x\r\n", {}, false,
         false, LVS_REPORT, 3},
        {"garbage", std::string("\xff\xfe\x00[Win\x01\r\n=\r\n[Window\r\nLeft==5\r\n\x80\x81\r\n", 30), {}, false, false,
         LVS_REPORT, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.ini);
        RECT r = form->BoundsRect();
        if (c.bounds.right) {
            EXPECT_EQ(r.left, c.bounds.left);
            EXPECT_EQ(r.top, c.bounds.top);
            EXPECT_EQ(r.right, c.bounds.right);
            EXPECT_EQ(r.bottom, c.bounds.bottom);
        } else {
            EXPECT_EQ(r.right - r.left, def.cx);
            EXPECT_EQ(r.bottom - r.top, def.cy);
        }
        EXPECT_EQ(form->WindowState() == ui::TWindowState::wsMaximized, c.maximized);
        EXPECT_EQ(Ticked(form->cbSortWithFolderName), c.ticked);
        EXPECT_EQ(ViewType(form), c.view);
        ui::TToolButton* buttons[] = {form->btnIcons, form->btnSmallIcons, form->btnList, form->btnDetails};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->Down(), i == c.buttonDown) << "button " << i;
    }
    // An unknown view is written back as the view the list is in.
    StartWith("[ListView]\r\nViewStyle=7\r\n");
    EndForm();
    EXPECT_NE(ReadAll(settingsFile).find("[ListView]\r\nViewStyle=3\r\n"), std::string::npos);
}

TEST_F(SettingsTest, ChangesMadeWhileRunningReachTheFileAtExit) {
    StartWith("; kept\r\n[Window]\r\nLeft=10\r\nTop=20\r\nHeight=300\r\nWidth=400\r\nMaximized=0\r\n"
              "[Settings]\r\nSortWithFolderName=1\r\n[ListView]\r\nViewStyle=1\r\n[Other]\r\nKey=1\r\n");
    // The position is 30, 40 and the size is 500 by 350; these are the numbers expected in the
    // file below.
    SetWindowPos(form->Handle(), nullptr, 30, 40, 500, 350, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(form->cbSortWithFolderName->Handle(), BM_CLICK, 0, 0);
    SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(form->item_ViewList->Command(), 0), 0);
    EndForm();
    // Existing keys are changed in place: Maximized stays last in its section here, although a new
    // file gets it first. The comment line and the unknown section survive.
    EXPECT_EQ(ReadAll(settingsFile), "; kept\r\n[Window]\r\nLeft=30\r\nTop=40\r\nHeight=350\r\nWidth=500\r\n"
                                     "Maximized=0\r\n[Settings]\r\nSortWithFolderName=0\r\n[ListView]\r\nViewStyle=2\r\n"
                                     "[Other]\r\nKey=1\r\n");
}

TEST_F(SettingsTest, MaximisedExitKeepsTheBoundsOfTheLastNormalOne) {
    // A first start left maximised: only "Maximized" is written.
    form->ShowMain();
    form->SetWindowState(ui::TWindowState::wsMaximized);
    gui::Drain();
    ASSERT_TRUE(IsZoomed(form->Handle()));
    EndForm();
    // No bounds are written, because those of a maximised window are not the ones to restore.
    EXPECT_EQ(ReadAll(settingsFile),
              "[Window]\r\nMaximized=1\r\n[Settings]\r\nSortWithFolderName=0\r\n[ListView]\r\nViewStyle=3\r\n");

    // After a normal exit, a maximised one leaves the bounds in the file; they are the restored
    // bounds of the next start, which opens maximised.
    std::string normal = "[Window]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nHeight=300\r\nWidth=400\r\n";
    StartWith(normal);
    form->ShowMain();
    form->SetWindowState(ui::TWindowState::wsMaximized);
    gui::Drain();
    EndForm();
    std::string saved = ReadAll(settingsFile);
    EXPECT_EQ(saved, "[Window]\r\nMaximized=1\r\nLeft=10\r\nTop=20\r\nHeight=300\r\nWidth=400\r\n"
                     "[Settings]\r\nSortWithFolderName=0\r\n[ListView]\r\nViewStyle=3\r\n");
    StartWith(saved);
    form->ShowMain();
    gui::Drain();
    EXPECT_TRUE(IsZoomed(form->Handle()));
    RECT restored = RestoredRect(form->Handle());
    EXPECT_EQ(restored.left, 10);
    EXPECT_EQ(restored.top, 20);
    // Left 10 plus width 400; the bottom edge below is top 20 plus height 300.
    EXPECT_EQ(restored.right, 410);
    EXPECT_EQ(restored.bottom, 320);
}

TEST_F(SettingsTest, MinimisedExitWritesTheBoundsItComesBackTo) {
    StartWith("[Window]\r\nLeft=10\r\nTop=20\r\nHeight=300\r\nWidth=400\r\n");
    form->ShowMain();
    ui::Application->Minimize();
    gui::Drain();
    // Makes sure the window really is an icon, as otherwise the bounds below would be those of an
    // ordinary exit.
    ASSERT_TRUE(IsIconic(form->Handle()));
    EndForm();
    // Minimising is not remembered as a state. Maximized was absent from the file, so it is added
    // at the end of its section.
    EXPECT_EQ(ReadAll(settingsFile), "[Window]\r\nLeft=10\r\nTop=20\r\nHeight=300\r\nWidth=400\r\nMaximized=0\r\n"
                                     "[Settings]\r\nSortWithFolderName=0\r\n[ListView]\r\nViewStyle=3\r\n");
}

TEST_F(SettingsTest, RefusedWriteIsShownOnceAtExit) {
    const std::string stored = "[Window]\r\nLeft=10\r\n";
    // The form from the set-up is ended first, so its own saving cannot touch the text stored
    // next.
    EndForm();
    WriteAll(settingsFile, stored);
    ASSERT_TRUE(SetFileAttributesW(settingsFile.c_str(), FILE_ATTRIBUTE_READONLY));
    // A folder the system lets no one write into, made so from the Linux side.
    const std::wstring locked = settingsDir.Path() + L"\\locked";
    ASSERT_TRUE(CreateDirectoryW(locked.c_str(), nullptr));
    // Tries to create a file in the folder. Delete-on-close removes it again when the attempt
    // succeeds, so the probe leaves nothing behind.
    const auto writable = [&] {
        const std::wstring probe = locked + L"\\probe";
        HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
    };
    // The mark is made once the mode is set, so no probe of ours can race the change.
    const std::wstring done = settingsDir.Path() + L"\\locked.done";
    ASSERT_TRUE(testfiles::RunUnix(L"\\bin\\sh", L"sh -c \"chmod 555 locked && touch locked.done\"",
                                   settingsDir.Path(), [&] { return testfiles::Exists(done); }));
    // Permission bits do not bind every Linux user, root for one. The test stops here if the
    // folder still accepts files, since the second path would then prove nothing.
    ASSERT_FALSE(writable());
    // A read-only file, a folder that takes no file, and one that does not exist.
    for (const std::wstring& path :
         {settingsFile, locked + L"\\Tamro.ini", settingsDir.Path() + L"\\missing\\Tamro.ini"}) {
        SCOPED_TRACE(ui::WideToUtf8(path));
        // Set before StartForm, so that the new form works with this path for both reading and
        // saving.
        TMainForm::IniFileName = path;
        StartForm();
        if (path == settingsFile) {
            EXPECT_EQ(form->Left(), 10) << "reading is unaffected";
        }
        EndForm();
        ASSERT_EQ(errors.shown.size(), 1u) << "the first refused key ends the saving";
        EXPECT_EQ(errors.shown[0].title, L"Tamro");
        EXPECT_EQ(errors.shown[0].text, L"Unable to write to " + path + L".");
        // Emptied so that the count of one holds for the next path too.
        errors.shown.clear();
    }
    // The refused save has left the read-only file as it was, byte for byte.
    EXPECT_EQ(ReadAll(settingsFile), stored);
    // The mark goes after the mode is restored, so its absence tells that the folder is writable
    // again.
    EXPECT_TRUE(testfiles::RunUnix(L"\\bin\\sh", L"sh -c \"chmod 755 locked && rm locked.done\"",
                                   settingsDir.Path(), [&] { return !testfiles::Exists(done); }));
}

TEST_F(SettingsTest, KeysAfterARefusedOneAreNotWritten) {
    // Stands in for the settings file and touches no disk: reads give the default back, and writes
    // are noted by key name until one is refused.
    struct Refusing : rtl::TCustomIniFile {
        explicit Refusing(std::vector<std::wstring>& w) : TCustomIniFile(L"C:\\Tamro.ini"), written(w) {}
        std::vector<std::wstring>& written;
        std::wstring ReadString(const std::wstring&, const std::wstring&, const std::wstring& def) override {
            return def;
        }
        void WriteString(const std::wstring&, const std::wstring& ident, const std::wstring&) override {
            // Height is the fourth key in writing order, so three keys get through before it, and
            // Width, SortWithFolderName and ViewStyle would follow if saving went on.
            if (ident == L"Height") throw rtl::EIniFileException("Unable to write to C:\\Tamro.ini");
            written.push_back(ident);
        }
    };
    // Declared outside the form's object because that object holds a reference to it and is gone
    // when the list is checked.
    std::vector<std::wstring> written;
    // Put in place after the start, so the form has read its settings already and only the saving
    // at exit meets the refusal.
    form->FIniFile = std::make_unique<Refusing>(written);
    EndForm();
    EXPECT_EQ(written, (std::vector<std::wstring>{L"Maximized", L"Left", L"Top"}));
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].text, L"Unable to write to C:\\Tamro.ini.");
    errors.shown.clear();
}

TEST_F(SettingsTest, ErrorAtExitIsShownBeforeTheProgramEnds) {
    // The running form started without a file. Placing a read-only one under it now makes its
    // first write at exit fail.
    WriteAll(settingsFile, "[Window]\r\nLeft=10\r\n");
    ASSERT_TRUE(SetFileAttributesW(settingsFile.c_str(), FILE_ATTRIBUTE_READONLY));
    ui::Application->OnErrorBox = nullptr;  // the real box, answered as a user would
    std::wstring seen;
    {
        gui::DialogDriver driver({[&](HWND box) {
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (GetDlgCtrlID(c) != IDOK && !gui::WindowText(c).empty()) seen += gui::WindowText(c);
            // Posted, so the box closes after this callback has returned.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        }});
        PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
        ui::Application->Run();
        EXPECT_TRUE(driver.Done()) << "the box ended before it could be seen";
    }
    // The message loop has already destroyed the form, so both pointers are cleared to keep the
    // tear-down from using it.
    form = MainForm = nullptr;
    EXPECT_NE(seen.find(L"Unable to write to " + settingsFile + L"."), std::wstring::npos) << ui::WideToUtf8(seen);
    // A read-only file cannot be deleted, so the attribute is taken off before the folder is
    // cleaned up.
    SetFileAttributesW(settingsFile.c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
