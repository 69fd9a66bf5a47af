/*
 * Creates the main form before each test, destroys it afterwards, and reads texts out of live
 * windows by messages. SetUp sets the settings path before the form is made, and TearDown clears
 * it only after the form is gone. Error boxes are collected during the test and make it fail at
 * the end.
 */
#include "GuiTest.h"

#include <commctrl.h>

namespace gui {

void Drain() {
    ui::Application->ProcessMessages();
}

std::wstring WindowText(HWND h) {
    wchar_t buf[1024];
    int n = GetWindowTextW(h, buf, 1024);
    return std::wstring(buf, size_t(n > 0 ? n : 0));
}

std::wstring PanelText(HWND statusBar, int panel) {
    wchar_t buf[512] = {};
    SendMessageW(statusBar, SB_GETTEXTW, WPARAM(panel), reinterpret_cast<LPARAM>(buf));
    return buf;
}

std::wstring ListText(HWND listView, int row, int column) {
    wchar_t buf[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buf;
    item.cchTextMax = 1024;
    // The row travels in wParam, the column in iSubItem.
    SendMessageW(listView, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    return buf;
}

ErrorBoxes::ErrorBoxes() {
    // The handler holds this, so the destructor takes it off.
    ui::Application->OnErrorBox = [this](const std::wstring& title, const std::wstring& text) {
        shown.push_back({title, text});
    };
}

ErrorBoxes::~ErrorBoxes() {
    ui::Application->OnErrorBox = nullptr;
}

void MainFormTest::SetUp() {
    TMainForm::IniFileName = settingsFile;
    StartForm();
}

void MainFormTest::StartForm() {
    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro");
    form = MainForm = ui::Application->CreateForm<TMainForm>();
    Drain();
}

void MainFormTest::EndForm() {
    // Like the end of the program, without showing and hiding the window once more.
    ui::Application->DestroyForms();
    form = MainForm = nullptr;
    Drain();
    // The loop ended by WM_QUIT; a stray quit must not leak into the next test.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void MainFormTest::TearDown() {
    EndForm();
    TMainForm::IniFileName.clear();
    // A test that expects an error box has to empty errors.shown before it ends.
    EXPECT_TRUE(errors.shown.empty()) << (errors.shown.empty() ? "" : ui::WideToUtf8(errors.shown[0].text));
}

} // namespace gui
