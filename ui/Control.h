#pragma once
// The base of every window of the layer: owns its HWND and its child wrappers, takes part in
// alignment, and gets its own WM_COMMAND / WM_NOTIFY back from its parent.
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/Types.h"

namespace ui {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Messages a container sends back to the control a notification came from.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

class TPopupMenu;

class TControl : public TObject {
public:
    ~TControl() override;

    HWND Handle() const { return FHandle; }
    TControl* Parent() const { return FParent; }

    // Makes a child wrapper owned by this control; it lives until this control goes.
    template <class T, class... A>
    T* Make(A&&... args) {
        auto child = std::make_unique<T>(this, std::forward<A>(args)...);
        T* raw = child.get();
        FOwned.push_back(std::move(child));
        return raw;
    }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    // Bounds relative to the parent's client area.
    RECT BoundsRect() const;
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return BoundsRect().left; }
    int Top() const { return BoundsRect().top; }
    int Width() const;
    int Height() const;
    void SetWidth(int w) { auto r = BoundsRect(); SetBounds(r.left, r.top, w, r.bottom - r.top); }
    void SetHeight(int h) { auto r = BoundsRect(); SetBounds(r.left, r.top, r.right - r.left, h); }
    void SetLeft(int x) { auto r = BoundsRect(); SetBounds(x, r.top, r.right - r.left, r.bottom - r.top); }
    void SetTop(int y) { auto r = BoundsRect(); SetBounds(r.left, y, r.right - r.left, r.bottom - r.top); }

    std::wstring Caption() const;
    void SetCaption(const std::wstring& text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetFocus();
    void SetFont(HFONT font);  // not owned
    // Inner border kept free by aligned children (a panel's border width).
    void SetPadding(int padding) { FPadding = padding; Realign(); }

    // The visible control under a screen point, disabled ones included: the deepest child there,
    // a later-made sibling before an earlier one; this control when no child is there, null when
    // the point is outside it.
    TControl* ControlAtPos(POINT screen);
    // The brush this control's background is filled with (labels on it take it over).
    virtual HBRUSH BackgroundBrush() const { return GetSysColorBrush(COLOR_BTNFACE); }

    // Lays out the aligned children: top, bottom, left, right, then client, each kind in
    // creation order, each taking its edge of what is left.
    void Realign();

    // Long hint shown in the status line while the pointer is over the control.
    std::wstring Hint;
    // Context menu shown on a right click (WM_CONTEXTMENU); not owned.
    TPopupMenu* PopupMenu = nullptr;

protected:
    // For windows whose procedure is ours (forms, panels): the HWND is made by the subclass.
    explicit TControl(TControl* parent);
    // Creates a window of our own class (forms, panels); messages reach WndProc from
    // WM_NCCREATE on.
    void CreateOwnHandle(const std::wstring& text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
                         HMENU menu = nullptr, HWND owner = nullptr);
    // Creates a window of a standard class and hooks it.
    void CreateHandle(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
                      int x, int y, int w, int h);

    // The control's message handling; default passes to the window's own procedure.
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
    // A notification this control sent to its parent, given back to it.
    virtual void Command(WORD /*code*/, WORD /*id*/) {}
    virtual LRESULT Notify(NMHDR* /*hdr*/) { return 0; }
    // The brush a static control of this kind is drawn on (WM_CTLCOLORSTATIC, given back by the
    // parent); null for the system's default.
    virtual HBRUSH CtlColor(HDC /*dc*/) { return nullptr; }
    // Makes notifications from a window of others (a control's own tooltip) come to this one.
    void ClaimNotifications(HWND other);
    void ReleaseNotifications(HWND other);
    // Containers give their children's notifications back to them.
    bool FIsContainer = false;

    HWND FHandle = nullptr;
    TControl* FParent = nullptr;
    HWND ParentHandle() const { return FParent ? FParent->Handle() : nullptr; }

public:
    // The wrapper of one of our windows, or null for a window of others.
    static TControl* FromHandle(HWND hwnd);

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK OwnClassProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Route(UINT msg, WPARAM wp, LPARAM lp);
    bool FOwnClass = false;
    HFONT FFont = nullptr;
    TAlign FAlign = TAlign::alNone;
    int FPadding = 0;
    std::vector<TControl*> FChildren;               // in creation order, for alignment
    std::vector<std::unique_ptr<TControl>> FOwned;  // owned child wrappers
    friend class TForm;
    friend const wchar_t* OwnWindowClass();
};

// An own-class window with no behaviour of its own: holds and aligns children.
class TPanel : public TControl {
public:
    explicit TPanel(TControl* parent);
    void SetBevel(bool raised);
    // Background in a system colour (COLOR_WINDOW...); the button face as laid out.
    void SetColor(int sysColor);
    HBRUSH BackgroundBrush() const override { return GetSysColorBrush(FColor); }
private:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    int FColor = COLOR_BTNFACE;
};

class TButton : public TControl {
public:
    explicit TButton(TControl* parent, DWORD extraStyle = 0);
    void Click();
    TNotifyEvent OnClick;
    void SetDefault(bool isDefault);
protected:
    void Command(WORD code, WORD id) override;
};

// Registers (once) the window class shared by forms and panels.
const wchar_t* OwnWindowClass();

} // namespace ui
