// The settings file beside the program: the window's placement, the list's view and the sort
// option, read once at start and written once at exit.
#include "main/Main.h"

std::wstring TMainForm::IniFileName;

namespace {

// The rectangle a minimised window returns to, in screen coordinates, and whether it returns
// maximised.
RECT RestoredBounds(HWND h, bool& maximized) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(h, &wp);
    maximized = (wp.flags & WPF_RESTORETOMAXIMIZED) != 0;
    RECT r = wp.rcNormalPosition;
    // The placement counts from the work area, the window's bounds from the screen.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi))
        OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    return r;
}

} // namespace

void TMainForm::LoadSettings() {
    // Each value takes effect as soon as it is read; a missing one keeps what the window has.
    SetLeft(FIniFile->ReadInteger(L"Window", L"Left", Left()));
    SetTop(FIniFile->ReadInteger(L"Window", L"Top", Top()));
    SetHeight(FIniFile->ReadInteger(L"Window", L"Height", Height()));
    SetWidth(FIniFile->ReadInteger(L"Window", L"Width", Width()));
    if (FIniFile->ReadBool(L"Window", L"Maximized", false)) SetWindowState(ui::TWindowState::wsMaximized);
    cbSortWithFolderName->SetChecked(FIniFile->ReadBool(L"Settings", L"SortWithFolderName", false));
    switch (FIniFile->ReadInteger(L"ListView", L"ViewStyle", 3)) {
    case 0: btnIcons->Click(); break;
    case 1: btnSmallIcons->Click(); break;
    case 2: btnList->Click(); break;
    case 3: btnDetails->Click(); break;
    default: break;  // no view of ours: the list stays as laid out
    }
}

void TMainForm::SaveSettings() {
    bool maximized = WindowState() == ui::TWindowState::wsMaximized;
    RECT r = BoundsRect();
    // A minimised window's rectangle is that of its icon; the one it comes back to is kept.
    if (WindowState() == ui::TWindowState::wsMinimized) r = RestoredBounds(Handle(), maximized);
    // A maximised window leaves the bounds of its last normal exit in the file.
    FIniFile->WriteBool(L"Window", L"Maximized", maximized);
    if (!maximized) {
        FIniFile->WriteInteger(L"Window", L"Left", r.left);
        FIniFile->WriteInteger(L"Window", L"Top", r.top);
        FIniFile->WriteInteger(L"Window", L"Height", r.bottom - r.top);
        FIniFile->WriteInteger(L"Window", L"Width", r.right - r.left);
    }
    FIniFile->WriteBool(L"Settings", L"SortWithFolderName", cbSortWithFolderName->Checked());
    FIniFile->WriteInteger(L"ListView", L"ViewStyle", static_cast<int>(lvFiles->ViewStyle()));
}
