#include "ui/Form.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Application.h"
#include "ui/ComCtrls.h"

namespace ui {

TForm::TForm(int width, int height) : TControl(nullptr) {
    FIsContainer = true;
    CreateOwnHandle(Application->Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, CW_USEDEFAULT,
                    CW_USEDEFAULT, width, height);
}

TForm::TForm(HWND owner, int clientWidth, int clientHeight) : TControl(nullptr) {
    FIsContainer = true;
    // No WS_CLIPCHILDREN: a dialog's lines and labels may overlap, and the form paints under them.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left, h = r.bottom - r.top;
    CreateOwnHandle(Application->Title(), style, exStyle, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, owner);
}

TForm::~TForm() {
    Release();
}

TForm* TForm::FromHandle(HWND hwnd) {
    return dynamic_cast<TForm*>(TControl::FromHandle(hwnd));
}

void TForm::SetMenu(TMainMenu* menu) {
    AddMenu(menu);
    menu->OwnerWindow = FHandle;
    ::SetMenu(FHandle, menu->Handle());
}

void TForm::AddMenu(TMenu* menu) {
    if (std::find(FMenus.begin(), FMenus.end(), menu) == FMenus.end()) FMenus.push_back(menu);
}

void TForm::RemoveMenu(TMenu* menu) {
    std::erase(FMenus, menu);
    if (FHandle && GetMenu(FHandle) == menu->Handle()) ::SetMenu(FHandle, nullptr);
    menu->OwnerWindow = nullptr;
}

int TForm::ShowState(int command) const {
    if (!FStatePending) return command;
    switch (FPendingState) {
    case TWindowState::wsMaximized: return SW_SHOWMAXIMIZED;
    case TWindowState::wsMinimized: return SW_SHOWMINIMIZED;
    default: return command;
    }
}

void TForm::Show() {
    ShowWindow(FHandle, ShowState(SW_SHOW));
    FStatePending = false;
}

void TForm::ShowMain() {
    ShowWindow(FHandle, ShowState(ShowCommand));
    FStatePending = false;
    UpdateWindow(FHandle);
}

TWindowState TForm::WindowState() const {
    if (FStatePending) return FPendingState;
    if (IsIconic(FHandle)) return TWindowState::wsMinimized;
    if (IsZoomed(FHandle)) return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    if (!IsWindowVisible(FHandle)) {
        // Showing a hidden window in another state would show it now: keep it for Show.
        FPendingState = state;
        FStatePending = true;
        return;
    }
    FStatePending = false;
    ShowWindow(FHandle, state == TWindowState::wsMaximized   ? SW_MAXIMIZE
                        : state == TWindowState::wsMinimized ? SW_MINIMIZE
                                                             : SW_RESTORE);
}

namespace {
struct DisabledWindows {
    HWND modal;
    std::vector<HWND> list;
};

BOOL CALLBACK DisableOther(HWND h, LPARAM lp) {
    auto* d = reinterpret_cast<DisabledWindows*>(lp);
    if (h != d->modal && IsWindowVisible(h) && IsWindowEnabled(h)) {
        EnableWindow(h, FALSE);
        d->list.push_back(h);
    }
    return TRUE;
}
} // namespace

int TForm::ShowModal() {
    DisabledWindows others{FHandle, {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&others));
    ModalResult = 0;
    FModal = true;
    Show();
    while (ModalResult == 0 && !Application->Terminated()) Application->HandleMessage(true);
    // The others come back before this one hides, so that the activation returns to them.
    for (HWND h : others.list)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    ShowWindow(FHandle, SW_HIDE);
    FModal = false;
    return ModalResult;
}

TControl* TForm::ActiveControl() const {
    return FActive && IsChild(FHandle, FActive) ? TControl::FromHandle(FActive) : nullptr;
}

void TForm::SetActiveControl(TControl* control) {
    HWND before = FActive;
    FActive = control ? control->Handle() : nullptr;
    if (FActive && GetActiveWindow() == FHandle) {
        ShowDefaultButton(before, FActive);   // the focus handler sees FActive already moved
        ::SetFocus(FActive);
    }
}

bool TForm::FocusActiveControl() {
    auto usable = [this](HWND h) {
        return h && IsChild(FHandle, h) && IsWindowVisible(h) && IsWindowEnabled(h);
    };
    HWND target = FActive;
    if (!usable(target)) target = GetNextDlgTabItem(FHandle, nullptr, FALSE);
    if (!usable(target)) return false;
    ::SetFocus(target);
    return true;
}

void TForm::ControlEvent(TControl* control, UINT msg, WPARAM wp) {
    HWND h = control->Handle();
    TForm* form = FromHandle(GetAncestor(h, GA_ROOT));
    if (!form) return;
    if (msg == WM_SETFOCUS) {
        // The focus may be lost to a disabled window or a dialog before the form hears of its
        // deactivation, so it is noted as it moves.
        if (form != control) {
            form->ShowDefaultButton(form->FActive, h);
            form->FActive = h;
        }
        return;
    }
    if (!form->OnMouseMove) return;
    if (msg == WM_MOUSEMOVE) {
        // The pointer leaving a control for somewhere outside the form is a move as well.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, h, 0};
        TrackMouseEvent(&track);
    }
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(form->FHandle, &pt);
    form->OnMouseMove(form, msg == WM_MOUSEMOVE ? unsigned(wp) : 0u, pt.x, pt.y);
}

namespace {

bool IsPushButton(HWND h) {
    if (!h || !IsWindow(h)) return false;
    const LONG type = GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
    wchar_t cls[16];
    return GetClassNameW(h, cls, 16) && _wcsicmp(cls, L"Button") == 0 &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

void LookDefault(HWND button, bool isDefault) {
    if (!IsPushButton(button)) return;
    const LONG style = GetWindowLongW(button, GWL_STYLE);
    if (((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) == isDefault) return;
    SendMessageW(button, BM_SETSTYLE, (style & ~BS_TYPEMASK) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

} // namespace

// As in a dialog: a focused push button is drawn as the default one, and the default button is
// drawn so whenever no other push button has the focus.
void TForm::ShowDefaultButton(HWND before, HWND focus) {
    const HWND byDefault = DefaultButton ? DefaultButton->Handle() : nullptr;
    const bool pushFocused = IsPushButton(focus);
    if (before != focus && before != byDefault) LookDefault(before, false);
    LookDefault(byDefault, !pushFocused || focus == byDefault);
    if (pushFocused) LookDefault(focus, true);
}

void TForm::Close() {
    PostMessageW(FHandle, WM_CLOSE, 0, 0);
}

void TForm::Release() {
    if (FReleased) return;
    FReleased = true;
    FDestroying = true;
    if (FHandle) {
        Application->Guard([&] { Fire(OnDestroy, this); });
    }
    Application->FormDestroyed(this);
    for (TMenu* m : FMenus) m->OwnerWindow = nullptr;
    if (FHandle) {
        // The menu bar goes with the window; its wrapper must not destroy it again.
        ::SetMenu(FHandle, nullptr);
        DestroyWindow(FHandle);
    }
}

TMenuItem* TForm::FindMenuItem(HMENU menu, UINT indexOrId, bool byPosition) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_DATA;
    if (!GetMenuItemInfoW(menu, indexOrId, byPosition, &mi) || !mi.dwItemData) return nullptr;
    auto* item = reinterpret_cast<TMenuItem*>(mi.dwItemData);
    // Only items of our own menus.
    for (TMenu* m : FMenus)
        if (m->FindBySubMenu(menu)) return item;
    return nullptr;
}

bool TForm::PreTranslateMessage(MSG& msg) {
    // Ctrl+Tab turns the pages of the page control that holds the focus.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        for (HWND h = GetFocus(); h && h != FHandle && IsChild(FHandle, h); h = GetParent(h))
            if (auto* pages = dynamic_cast<TPageControl*>(TControl::FromHandle(h))) {
                pages->SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
                return true;
            }
    }
    // Every message of the form passes here: the focus is asked for only on Enter and Escape.
    HWND focus = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) ? GetFocus()
                                                                                                 : nullptr;
    if (focus && (focus == FHandle || IsChild(FHandle, focus))) {
        LRESULT code = focus == FHandle ? 0
                                        : SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        auto usable = [](TButton* b) { return b && IsWindowEnabled(b->Handle()) && IsWindowVisible(b->Handle()); };
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) {
            // The control takes every key itself.
        } else if (msg.wParam == VK_ESCAPE) {
            if (usable(CancelButton)) {
                CancelButton->Click();
                return true;
            }
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            // A focused push button takes Enter: clicked as the dialog manager clicks it.
            SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        } else {
            // Check boxes, radio buttons, the tabs, pickers and lists do not: Enter is the
            // default button's, and never reaches the control (a check box keeps its tick).
            if (usable(DefaultButton)) DefaultButton->Click();
            return true;
        }
    }
    const bool handled = IsDialogMessageW(FHandle, &msg) != 0;
    // Moving the focus by Tab or the arrows, the dialog manager takes the default look from every
    // button and gives it back only to a default it finds among the form's own children: it is
    // given back here as a dialog shows it.
    if (handled && msg.message == WM_KEYDOWN &&
        (msg.wParam == VK_TAB || (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN))) {
        HWND now = GetFocus();
        if (now && IsChild(FHandle, now)) ShowDefaultButton(nullptr, now);
    }
    return handled;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE: {
        bool canClose = true;
        Fire(OnCloseQuery, this, canClose);
        if (!canClose) return 0;
        if (FModal) {
            ModalResult = mrCancel;
        } else if (Application->MainForm() == this) {
            // The main form closes by ending the loop; it is destroyed afterwards.
            ShowWindow(FHandle, SW_HIDE);
            Application->MainFormClosed();
        } else {
            ShowWindow(FHandle, SW_HIDE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(FHandle, focus)) FActive = focus;
        } else if (!HIWORD(wp) && FocusActiveControl()) {
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // The form itself never keeps the focus: it goes on to the active control.
        if (FocusActiveControl()) return 0;
        break;
    case WM_COMMAND:
        if (lp == 0 && HIWORD(wp) == 0) {
            for (TMenu* m : FMenus)
                if (TMenuItem* item = m->FindByCommand(LOWORD(wp))) {
                    item->Click();
                    return 0;
                }
            // The dialog manager's commands (menu items are numbered from 100 on).
            TButton* button = LOWORD(wp) == IDCANCEL ? CancelButton : LOWORD(wp) == IDOK ? DefaultButton : nullptr;
            if (button && IsWindowEnabled(button->Handle())) {
                button->Click();
                return 0;
            }
        }
        break;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lp)) {
            for (TMenu* m : FMenus)
                if (TMenuItem* item = m->FindBySubMenu(reinterpret_cast<HMENU>(wp)); item && item != m) {
                    item->Click();
                    return 0;
                }
        }
        break;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(wp);
        if (flags == 0xFFFF && lp == 0) {
            Application->SetHint(L"");
            return 0;
        }
        TMenuItem* item = FindMenuItem(reinterpret_cast<HMENU>(lp), LOWORD(wp), (flags & MF_POPUP) != 0);
        Application->SetHint(item ? item->Hint : L"");
        return 0;
    }
    case WM_SETCURSOR:
        if (Screen->ApplyCursor()) return TRUE;
        break;
    case WM_CONTEXTMENU:
        // The context menu of the control clicked, at the pointer (or under the control for the key).
        for (HWND h = reinterpret_cast<HWND>(wp); h && h != FHandle; h = GetParent(h)) {
            TControl* c = TControl::FromHandle(h);
            if (c && c->PopupMenu) {
                POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                if (GET_X_LPARAM(lp) == -1 && GET_Y_LPARAM(lp) == -1) {  // from the keyboard
                    RECT r;
                    GetWindowRect(h, &r);
                    pt = {r.left + 8, r.top + 8};
                }
                c->PopupMenu->PopupComponent = c;
                c->PopupMenu->Popup(this, pt.x, pt.y);
                return 0;
            }
        }
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

} // namespace ui
