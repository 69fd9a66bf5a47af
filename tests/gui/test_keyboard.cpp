// The keyboard from the first moment: where the focus is at start and after every dialog, and
// what Enter does on each kind of control.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"

#include <commctrl.h>

namespace {

using gui::DialogDriver;

// A key as the keyboard sends it, to the window that has the focus.
void Press(WPARAM key) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    gui::Drain();
}

// The same with Ctrl, Shift or both held down.
void PressWith(std::initializer_list<int> held, WPARAM key) {
    BYTE state[256], saved[256];
    GetKeyboardState(state);
    std::copy(std::begin(state), std::end(state), saved);
    for (int k : held) state[k] |= 0x80;
    SetKeyboardState(state);
    Press(key);
    SetKeyboardState(saved);
}

class KeyboardTest : public gui::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        form->btnStartStop->OnClick = [this](ui::TObject*) { ++starts; };
        form->btnToday->OnClick = [this](ui::TObject*) { ++todays; };
        form->ShowMain();
        gui::Drain();
    }
    void ClickCommand(ui::TMenuItem* item) {
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
        gui::Drain();
    }
    int starts = 0, todays = 0;
};

TEST_F(KeyboardTest, PageControlHasTheFocusAtStartAndEnterStarts) {
    EXPECT_EQ(GetFocus(), form->pcTamro->Handle());
    Press(VK_RETURN);
    EXPECT_EQ(starts, 1);
}

TEST_F(KeyboardTest, EnterOnEachKindOfControl) {
    form->lvFiles->Items.Add()->SetCaption(L"a.txt");
    SendMessageW(form->rbSetAttr->Handle(), BM_CLICK, 0, 0);  // the attribute boxes take the focus
    const struct {
        const char* name;
        int page;
        ui::TControl* control;
        int starts, todays;
    } cases[] = {
        {"page control", 0, form->pcTamro, 1, 0},
        {"file list", 0, form->lvFiles, 1, 0},
        {"default button", 0, form->btnStartStop, 1, 0},
        {"radio button", 1, form->rbSetSelectedDate, 1, 0},
        {"date picker", 1, form->dtpDate, 1, 0},
        {"time picker", 1, form->dtpTime, 1, 0},
        {"push button", 1, form->btnToday, 0, 1},
        {"check box", 1, form->cbReadOnly, 1, 0},
        {"ticked check box", 1, form->cbArchive, 1, 0},
        {"radio button of the attributes", 1, form->rbSetAttr, 1, 0},
        {"check box of the settings", 2, form->cbSortWithFolderName, 1, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->pcTamro->SetActivePageIndex(c.page);
        c.control->SetFocus();
        gui::Drain();
        ASSERT_EQ(GetFocus(), c.control->Handle());
        LRESULT check = SendMessageW(c.control->Handle(), BM_GETCHECK, 0, 0);
        starts = todays = 0;
        Press(VK_RETURN);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(todays, c.todays);
        EXPECT_EQ(SendMessageW(c.control->Handle(), BM_GETCHECK, 0, 0), check) << "Enter changed the tick";
        EXPECT_EQ(GetFocus(), c.control->Handle());
    }
}

// Drawn as the default push button: a thick frame, Enter's button.
bool LooksDefault(ui::TControl* button) {
    return (GetWindowLongW(button->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

TEST_F(KeyboardTest, TheDefaultLookFollowsTheFocusAsInADialog) {
    // Tab onto the default button and past it: it keeps its look.
    form->lvFiles->SetFocus();
    gui::Drain();
    for (int step = 0; step < 3; ++step) {
        Press(VK_TAB);
        SCOPED_TRACE(gui::WindowText(GetFocus()));
        EXPECT_TRUE(LooksDefault(form->btnStartStop));
    }
    // Another push button with the focus looks default instead, and gives the look back.
    form->pcTamro->SetActivePageIndex(1);
    form->btnToday->SetFocus();
    gui::Drain();
    EXPECT_TRUE(LooksDefault(form->btnToday));
    EXPECT_FALSE(LooksDefault(form->btnStartStop));
    HWND from = GetFocus();
    Press(VK_TAB);
    ASSERT_NE(GetFocus(), from);
    EXPECT_EQ(LooksDefault(form->btnToday), GetFocus() == form->btnToday->Handle());
    EXPECT_EQ(LooksDefault(form->btnStartStop), GetFocus() != form->btnToday->Handle());
    form->rbSetSelectedDate->SetFocus();
    gui::Drain();
    EXPECT_FALSE(LooksDefault(form->btnToday));
    EXPECT_TRUE(LooksDefault(form->btnStartStop));
}

TEST_F(KeyboardTest, CtrlTabTurnsThePagesOfThePageControlWithTheFocus) {
    ui::TPageControl* pages = form->pcTamro;
    // On the tabs: the pages turn both ways, round the end, and the focus stays on the tabs.
    pages->SetFocus();
    gui::Drain();
    PressWith({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    PressWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
    PressWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(GetFocus(), pages->Handle());
    EXPECT_TRUE(IsWindowVisible(form->tsSettings->Handle()));
    // On a page: the focus goes with the page to a control of the new one.
    pages->SetActivePageIndex(0);
    form->lvFiles->SetFocus();
    gui::Drain();
    PressWith({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(IsChild(form->tsParameters->Handle(), GetFocus()));
    EXPECT_TRUE(IsWindowVisible(GetFocus()));
    // Outside the page control nothing turns.
    form->btnStartStop->SetFocus();
    gui::Drain();
    PressWith({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(starts, 0);
}

TEST_F(KeyboardTest, FocusComesBackAfterADialogOrAnotherWindow) {
    gui::TempDir dir;
    dir.File(L"a.txt");
    form->lvFiles->SetFocus();
    gui::Drain();

    // The open dialog.
    {
        DialogDriver driver({DialogDriver::TypeAndOk(dir.Path()), DialogDriver::TypeAndOk(L"\"a.txt\"")});
        ClickCommand(form->item_AddFile);
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_EQ(form->lvFiles->Items.Count(), 1);
    EXPECT_EQ(GetFocus(), form->lvFiles->Handle()) << "after the open dialog";
    Press(VK_RETURN);
    EXPECT_EQ(starts, 1) << "Enter starts the run after adding files";

    // A message box, and the About box.
    {
        DialogDriver driver({DialogDriver::Cancel()});
        MessageBoxW(form->Handle(), L"?", L"Tamro", MB_OKCANCEL);
        EXPECT_TRUE(driver.Done());
    }
    gui::Drain();
    EXPECT_EQ(GetFocus(), form->lvFiles->Handle()) << "after a message box";
    {
        DialogDriver driver({DialogDriver::Cancel()});
        ClickCommand(form->item_About);
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(GetFocus(), form->lvFiles->Handle()) << "after the About box";
    {
        DialogDriver driver({DialogDriver::Cancel()});
        ClickCommand(form->item_AddFolder);
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(GetFocus(), form->lvFiles->Handle()) << "after the folder dialog";

    // Another program's window taking the activation, and giving it back.
    form->pcTamro->SetActivePageIndex(1);
    form->btnToday->SetFocus();
    HWND other = CreateWindowExW(0, L"Static", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    gui::Drain();
    EXPECT_NE(GetFocus(), form->btnToday->Handle());
    SetForegroundWindow(form->Handle());
    gui::Drain();
    EXPECT_EQ(GetFocus(), form->btnToday->Handle()) << "after another window";
    DestroyWindow(other);
    gui::Drain();
}

} // namespace
