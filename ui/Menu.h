#pragma once
// Menus: a main menu bar and context menus, their items and radio groups.
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/Types.h"

namespace ui {

class TControl;
class TForm;

class TMenuItem : public TObject {
public:
    // Adds an item at the end of this item's submenu ("-" makes a separator line).
    TMenuItem* Add(const std::wstring& caption, TNotifyEvent onClick = {});
    TMenuItem* AddSeparator() { return Add(L"-"); }

    const std::wstring& Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Checked() const { return FChecked; }
    // A radio item unchecks the other radio items of its group in the same submenu.
    void SetChecked(bool checked);
    bool RadioItem = false;
    int GroupIndex = 0;
    std::wstring Hint;

    // Click of a command item; for an item with a submenu, fired when the submenu opens.
    TNotifyEvent OnClick;
    void Click();

    UINT Command() const { return FCommand; }
    HMENU SubMenu() const { return FSub; }
    HMENU ParentMenu() const { return FParentMenu; }
    TMenuItem* Parent() const { return FParent; }
    size_t Count() const { return FItems.size(); }
    TMenuItem* Items(size_t i) const { return FItems[i].get(); }
    bool IsSeparator() const { return FCaption == L"-"; }

    TMenuItem* FindByCommand(UINT command);
    TMenuItem* FindBySubMenu(HMENU menu);

protected:
    TMenuItem() = default;
    HMENU FSub = nullptr;  // owned by the parent menu once inserted, else destroyed here

private:
    void Sync();
    int PositionInParent() const;
    std::wstring FCaption;
    bool FEnabled = true;
    bool FChecked = false;
    UINT FCommand = 0;
    HMENU FParentMenu = nullptr;
    TMenuItem* FParent = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> FItems;
};

// A menu bar or context menu: the root item whose submenu is the menu itself.
class TMenu : public TMenuItem {
public:
    ~TMenu() override;
    HMENU Handle() const { return FSub; }
    HWND OwnerWindow = nullptr;  // the window whose menu bar this is
protected:
    explicit TMenu(bool popup);
};

class TMainMenu : public TMenu {
public:
    TMainMenu() : TMenu(false) {}
};

class TPopupMenu : public TMenu {
public:
    TPopupMenu() : TMenu(true) {}
    // Runs OnPopup, then shows the menu at the screen point; commands reach the owner form.
    void Popup(TForm* owner, int x, int y);
    TNotifyEvent OnPopup;
    // The control the menu was last opened on.
    TControl* PopupComponent = nullptr;
};

} // namespace ui
