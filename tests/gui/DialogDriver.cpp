/*
 * Runs queued answers against dialogs that open while the calling code is blocked in them. A
 * thread timer ticks every 30 ms in whatever message loop is running, looks for a dialog of the
 * same thread and gives it to the step at the front of the queue. The callback has no argument for
 * its object, so it finds the driver through one file-wide pointer: one driver may live at a time,
 * and it must exist before the call that opens the dialog.
 */
#include "DialogDriver.h"

#include <string>

namespace gui {

namespace {
DialogDriver* current = nullptr;

// A dialog of the system ("#32770": the open dialog, a message box), or a form of ours shown
// modally: an owned window with a caption that takes input.
bool IsDialog(HWND h) {
    if (!IsWindowVisible(h)) return false;
    wchar_t cls[16];
    if (GetClassNameW(h, cls, 16) && std::wstring(cls) == L"#32770") return true;
    return GetWindow(h, GW_OWNER) && IsWindowEnabled(h) &&
           (GetWindowLongW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

BOOL CALLBACK FindProc(HWND h, LPARAM lp) {
    if (IsDialog(h)) {
        *reinterpret_cast<HWND*>(lp) = h;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindProc, reinterpret_cast<LPARAM>(&found));
    return found;
}
} // namespace

DialogDriver::DialogDriver(std::vector<Step> steps) : FSteps(std::move(steps)) {
    current = this;
    FTimer = SetTimer(nullptr, 0, 30, &DialogDriver::Tick);
}

DialogDriver::~DialogDriver() {
    KillTimer(nullptr, FTimer);
    current = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = current;
    if (!self || self->Done()) return;
    HWND dialog = FindDialog();
    if (!dialog) return;
    // A step retried on the same window leaves FSeen alone; only a change of handle counts as
    // another dialog.
    if (dialog != self->FLast) {
        self->FLast = dialog;
        ++self->FSeen;
    }
    // With two steps FNext goes 0, 1, 2, and Done() is true at 2. It moves after the step returns,
    // so a tick that fires inside a running step would run that same step again.
    if (self->FSteps[self->FNext](dialog)) ++self->FNext;
}

DialogDriver::Step DialogDriver::TypeAndOk(const std::wstring& text) {
    return [text](HWND dialog) {
        HWND box = GetDlgItem(dialog, 0x47c);
        if (!box) box = GetDlgItem(dialog, 0x480);
        if (!box) return false;
        SetWindowTextW(box, text.c_str());
        // Posted, not sent, so the step returns to the timer callback before the dialog acts on
        // OK.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return true;
    };
}

DialogDriver::Step DialogDriver::ChooseFilter(int index) {
    return [index](HWND dialog) {
        HWND types = GetDlgItem(dialog, 0x470);
        if (!types) return false;
        SendMessageW(types, CB_SETCURSEL, WPARAM(index), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        return true;
    };
}

DialogDriver::Step DialogDriver::Cancel() {
    return [](HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    };
}

DialogDriver::Step DialogDriver::Press(int id) {
    return [id](HWND dialog) {
        HWND button = GetDlgItem(dialog, id);
        if (!button) return false;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return true;
    };
}

} // namespace gui
