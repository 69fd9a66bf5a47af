#pragma once
// Forms: top-level windows with a menu bar and aligned children.
#include <vector>

#include "ui/Control.h"
#include "ui/Menu.h"

namespace ui {

class TForm : public TControl {
public:
    // Outer size in pixels; the system picks the place.
    explicit TForm(int width = CW_USEDEFAULT, int height = CW_USEDEFAULT);
    ~TForm() override;

    static TForm* FromHandle(HWND hwnd);

    void SetMenu(TMainMenu* menu);
    // Menus whose commands this form dispatches (its menu bar and its context menus).
    void AddMenu(TMenu* menu);
    void RemoveMenu(TMenu* menu);

    TNotifyEvent OnCreate;   // fired by the program once the form is built
    TNotifyEvent OnDestroy;  // fired before the window goes, while it still exists
    // Close request; set action to false to keep the form open.
    std::function<void(TObject* Sender, bool& canClose)> OnCloseQuery;

    void Show();
    void ShowMain();
    void Close();
    // Fires OnDestroy and destroys the window.
    void Release();
    bool Destroying() const { return FDestroying; }

    // The window's default button: Enter clicks it unless the focused control wants Enter.
    TButton* DefaultButton = nullptr;
    // The initial show command of the main form (SW_SHOWDEFAULT, SW_SHOWMAXIMIZED...).
    int ShowCommand = SW_SHOWDEFAULT;

    virtual bool PreTranslateMessage(MSG& msg);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TMenuItem* FindMenuItem(HMENU menu, UINT indexOrId, bool byPosition);
    std::vector<TMenu*> FMenus;
    bool FDestroying = false;
    bool FReleased = false;
};

} // namespace ui
