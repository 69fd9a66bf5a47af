#include "ui/StdCtrls.h"

#include <commctrl.h>

namespace ui {

TBevel::TBevel(TControl* parent) : TControl(parent) {
    CreateHandle(WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, 0, 100, 2);
}

TGroupBox::TGroupBox(TControl* parent) : TControl(parent) {
    FIsContainer = true;
    CreateHandle(WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0, 0,
                 100, 100);
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A group box is transparent to the mouse; its children must still get clicks.
    if (msg == WM_NCHITTEST) return HTCLIENT;
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
        if (HWND p = GetParent(FHandle)) return SendMessageW(p, msg, wp, lp);
    }
    return DefaultHandler(msg, wp, lp);
}

TButtonControl::TButtonControl(TControl* parent, DWORD style) : TControl(parent) {
    CreateHandle(WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 100, 17);
}

bool TButtonControl::ChangeCheck(bool checked) {
    if (FChecked == checked) return false;
    FChecked = checked;
    SendMessageW(FHandle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void TButtonControl::ReadCheck() {
    FChecked = SendMessageW(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TRadioButton::TRadioButton(TControl* parent) : TButtonControl(parent, BS_RADIOBUTTON) {}

void TRadioButton::SetChecked(bool checked) {
    if (!ChangeCheck(checked) || !checked) return;
    for (HWND h = GetWindow(GetParent(FHandle), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != FHandle)
            if (auto* other = dynamic_cast<TRadioButton*>(TControl::FromHandle(h))) other->SetChecked(false);
    Fire(OnClick, this);
}

void TRadioButton::Command(WORD code, WORD) {
    if (code == BN_CLICKED) SetChecked(true);
}

TCheckBox::TCheckBox(TControl* parent) : TButtonControl(parent, BS_AUTOCHECKBOX) {}

void TCheckBox::SetChecked(bool checked) {
    if (ChangeCheck(checked)) Fire(OnClick, this);
}

void TCheckBox::Command(WORD code, WORD) {
    if (code != BN_CLICKED) return;
    ReadCheck();
    Fire(OnClick, this);
}

} // namespace ui
