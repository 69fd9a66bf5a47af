/*
 * Builds Win32 menus as a tree of items and keeps the system's menus in step with it. Add appends
 * to the tree and to the menu together, so an item's index in its parent is also its menu
 * position, and Sync relies on that when a setter pushes a change. The two Find functions lead
 * back from a command id or a menu handle to the item.
 */
#include "ui/Menu.h"

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

namespace {
// Ids run 100, 101, 102 and on across all menus, so a menu bar and a popup of the same form do not
// share them.
UINT NextCommand() {
    static UINT next = 100;
    return next++;
}
} // namespace

TMenuItem* TMenuItem::Add(const std::wstring& caption, TNotifyEvent onClick) {
    if (!FSub) {
        // The item gets a submenu: turn it into a popup item.
        FSub = CreatePopupMenu();
        if (FParentMenu) {
            MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
            mi.fMask = MIIM_SUBMENU;
            mi.hSubMenu = FSub;
            SetMenuItemInfoW(FParentMenu, PositionInParent(), TRUE, &mi);
        }
    }
    auto item = std::unique_ptr<TMenuItem>(new TMenuItem());
    TMenuItem* raw = item.get();
    raw->FCaption = caption;
    raw->OnClick = std::move(onClick);
    raw->FCommand = NextCommand();
    raw->FParent = this;
    raw->FParentMenu = FSub;
    FItems.push_back(std::move(item));

    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_DATA | MIIM_FTYPE | MIIM_STRING;
    mi.wID = raw->FCommand;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(raw);
    mi.fType = raw->IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    mi.dwTypeData = const_cast<wchar_t*>(raw->FCaption.c_str());
    // Inserted by position: the third item goes in at 2. The system copies the text but keeps the
    // raw pointer, which stays valid while FItems grows because each item is its own allocation.
    InsertMenuItemW(FSub, UINT(FItems.size() - 1), TRUE, &mi);
    return raw;
}

int TMenuItem::PositionInParent() const {
    if (!FParent) return -1;
    for (size_t i = 0; i < FParent->FItems.size(); ++i)
        if (FParent->FItems[i].get() == this) return int(i);
    return -1;
}

void TMenuItem::Sync() {
    if (!FParentMenu) return;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
    mi.fType = IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    if (RadioItem) mi.fType |= MFT_RADIOCHECK;
    mi.dwTypeData = const_cast<wchar_t*>(FCaption.c_str());
    // MIIM_STATE replaces the state as a whole, so both flags are sent even when one changed.
    mi.fState = (FEnabled ? MFS_ENABLED : MFS_DISABLED) | (FChecked ? MFS_CHECKED : MFS_UNCHECKED);
    SetMenuItemInfoW(FParentMenu, PositionInParent(), TRUE, &mi);
    if (FParent && !FParent->FParent) {
        // A top-level item of a menu bar: the bar must be redrawn.
        if (HWND w = static_cast<TMenu*>(FParent)->OwnerWindow) DrawMenuBar(w);
    }
}

void TMenuItem::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    Sync();
}

void TMenuItem::SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    Sync();
}

void TMenuItem::SetChecked(bool checked) {
    // Radio items with another GroupIndex keep their marks. Unchecking touches this item alone, so
    // a group can be left with none checked.
    if (checked && RadioItem && FParent) {
        for (auto& other : FParent->FItems)
            if (other.get() != this && other->RadioItem && other->GroupIndex == GroupIndex && other->FChecked) {
                other->FChecked = false;
                other->Sync();
            }
    }
    FChecked = checked;
    Sync();
}

void TMenuItem::Click() {
    Fire(OnClick, this);
}

TMenuItem* TMenuItem::FindByCommand(UINT command) {
    for (auto& item : FItems) {
        // An item with a submenu keeps its id but does not count as a command; the search goes on
        // among its children.
        if (item->FCommand == command && !item->FSub) return item.get();
        if (TMenuItem* found = item->FindByCommand(command)) return found;
    }
    return nullptr;
}

TMenuItem* TMenuItem::FindBySubMenu(HMENU menu) {
    if (FSub == menu) return this;
    for (auto& item : FItems)
        if (TMenuItem* found = item->FindBySubMenu(menu)) return found;
    return nullptr;
}

TMenu::TMenu(bool popup) {
    FSub = popup ? CreatePopupMenu() : CreateMenu();
}

TMenu::~TMenu() {
    // A menu bar still attached to a window is destroyed with the window.
    if (FSub && IsMenu(FSub)) DestroyMenu(FSub);
    FSub = nullptr;
}

void TPopupMenu::Popup(TForm* owner, int x, int y) {
    Fire(OnPopup, this);
    owner->AddMenu(this);
    // Returns once the menu closes. Without TPM_RETURNCMD the choice is not returned here but sent
    // to the owner's window as WM_COMMAND.
    TrackPopupMenuEx(FSub, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner->Handle(), nullptr);
}

} // namespace ui
