#include "ui/Form.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Application.h"

namespace ui {

TForm::TForm(int width, int height) : TControl(nullptr) {
    FIsContainer = true;
    CreateOwnHandle(Application->Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, CW_USEDEFAULT,
                    CW_USEDEFAULT, width, height);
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

void TForm::Show() {
    ShowWindow(FHandle, SW_SHOW);
}

void TForm::ShowMain() {
    ShowWindow(FHandle, ShowCommand);
    UpdateWindow(FHandle);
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
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && DefaultButton && DefaultButton->Handle()) {
        // Enter clicks the default button unless the focused control takes Enter itself.
        HWND focus = GetFocus();
        if (focus && IsChild(FHandle, focus)) {
            LRESULT code = SendMessageW(focus, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg));
            bool wantsEnter = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_DEFPUSHBUTTON)) != 0 ||
                              ((code & DLGC_BUTTON) && focus != DefaultButton->Handle());
            if (!wantsEnter && IsWindowEnabled(DefaultButton->Handle()) && IsWindowVisible(DefaultButton->Handle())) {
                DefaultButton->Click();
                return true;
            }
        }
    }
    return IsDialogMessageW(FHandle, &msg) != 0;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE: {
        bool canClose = true;
        Fire(OnCloseQuery, this, canClose);
        if (!canClose) return 0;
        if (Application->MainForm() == this) {
            // The main form closes by ending the loop; it is destroyed afterwards.
            ShowWindow(FHandle, SW_HIDE);
            Application->MainFormClosed();
        } else {
            ShowWindow(FHandle, SW_HIDE);
        }
        return 0;
    }
    case WM_COMMAND:
        if (lp == 0 && HIWORD(wp) == 0) {
            for (TMenu* m : FMenus)
                if (TMenuItem* item = m->FindByCommand(LOWORD(wp))) {
                    item->Click();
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
                c->PopupMenu->Popup(this, pt.x, pt.y);
                return 0;
            }
        }
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

} // namespace ui
