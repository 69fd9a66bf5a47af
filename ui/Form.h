#pragma once
// Forms: top-level windows with a menu bar and aligned children.
#include <vector>

#include "ui/Control.h"
#include "ui/Menu.h"

namespace ui {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// The modal result of a form closed by its cancel button or its Close command.
constexpr int mrCancel = 2;

class TForm : public TControl {
public:
    // Outer size in pixels; CW_USEDEFAULT lets the system choose it. The system picks the place.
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
    // The pointer moved over the form or over any of its controls (keys of the message, client
    // coordinates of the form).
    std::function<void(TObject* Sender, unsigned keys, int x, int y)> OnMouseMove;

    void Show();
    void ShowMain();
    void Close();
    // Fires OnDestroy and destroys the window.
    void Release();
    bool Destroying() const { return FDestroying; }

    // Shows the form and runs messages until ModalResult is set; every other window of the
    // program is disabled meanwhile. Returns ModalResult.
    int ShowModal();
    int ModalResult = 0;

    // A form that has not been shown yet keeps the state for its first showing.
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    // The control that gets the keyboard focus whenever the form is activated: the one that had
    // it last, or the one given here before any had.
    TControl* ActiveControl() const;
    void SetActiveControl(TControl* control);

    // The window's default button: Enter clicks it unless the focused control is a push button
    // (which takes Enter itself) or wants every key.
    TButton* DefaultButton = nullptr;
    // Escape clicks it.
    TButton* CancelButton = nullptr;
    // The initial show command of the main form (SW_SHOWDEFAULT, SW_SHOWMAXIMIZED...).
    int ShowCommand = SW_SHOWDEFAULT;

    virtual bool PreTranslateMessage(MSG& msg);

protected:
    // A dialog: a fixed frame with a caption and a window menu, owned by `owner`, with a client
    // area of the given size, centred on the screen.
    TForm(HWND owner, int clientWidth, int clientHeight);
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    friend class TControl;
    // Messages of any control of a form that the form itself follows.
    static void ControlEvent(TControl* control, UINT msg, WPARAM wp);
    void ShowDefaultButton(HWND before, HWND focus);
    bool FocusActiveControl();
    int ShowState(int command) const;
    TMenuItem* FindMenuItem(HMENU menu, UINT indexOrId, bool byPosition);
    std::vector<TMenu*> FMenus;
    HWND FActive = nullptr;
    TWindowState FPendingState = TWindowState::wsNormal;
    bool FStatePending = false;
    bool FModal = false;
    bool FDestroying = false;
    bool FReleased = false;
};

} // namespace ui
