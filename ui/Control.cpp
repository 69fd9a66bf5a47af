/*
 * Ties each wrapper object to a window and turns raw window messages into virtual calls. Windows
 * of the shared own class arrive through OwnClassProc, standard controls through SubclassProc;
 * both lead to Route, which hands child notifications back to their source and passes other
 * messages to WndProc and on to DefaultHandler. The link from HWND to wrapper is a window
 * property, set at creation and dropped on WM_NCDESTROY. Layout starts from size, visibility and
 * alignment changes and ends in the parent's Realign. A parent's window must exist before its
 * children's, since they take its handle and font while being created.
 */
#include "ui/Control.h"

#include <commctrl.h>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

namespace {
constexpr UINT_PTR kSubclassId = 0x54414D52;  // 'TAMR'
constexpr const wchar_t* kOwnClass = L"TamroWindow";
} // namespace

// The static initialiser runs on the first call only, so the class is registered once. Its result
// is not examined here: if registration failed, CreateWindowExW fails in turn and CreateOwnHandle
// reports it.
const wchar_t* OwnWindowClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TControl::OwnClassProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A class background may be a system colour index plus one instead of a real brush; the
        // offset keeps colour 0 distinct from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kOwnClass;
        wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    return kOwnClass;
}

// Each of our windows carries its wrapper in this property (set on creation, removed on
// WM_NCDESTROY), so a notification's source is found without any lookup table.
static const wchar_t* WrapperProp() {
    static const ATOM atom = GlobalAddAtomW(L"TamroControl");
    return MAKEINTATOM(atom);
}

TControl* TControl::FromHandle(HWND h) {
    if (!h) return nullptr;
    return static_cast<TControl*>(GetPropW(h, WrapperProp()));
}

// The property holds a plain pointer to this wrapper, so it has to be released before the wrapper
// goes if the other window outlives it.
void TControl::ClaimNotifications(HWND other) {
    if (other) SetPropW(other, WrapperProp(), this);
}

void TControl::ReleaseNotifications(HWND other) {
    if (other && IsWindow(other)) RemovePropW(other, WrapperProp());
}

// Only links the wrapper into the parent's layout list; the window itself is made later, by the
// derived constructor.
TControl::TControl(TControl* parent) : FParent(parent) {
    if (parent) parent->FChildren.push_back(this);
}

// Each owned child erases itself from FChildren as it dies, so that list must still be alive when
// FOwned is cleared. The derived parts are already gone by now: messages sent during DestroyWindow
// reach TControl::WndProc, not an override.
TControl::~TControl() {
    // Children first, while this window still exists.
    FOwned.clear();
    if (FHandle) {
        HWND h = FHandle;
        DestroyWindow(h);  // WM_NCDESTROY clears FHandle
        FHandle = nullptr;
    }
    if (FParent) std::erase(FParent->FChildren, this);
}

// FHandle is not assigned here, because OwnClassProc has already stored it during WM_NCCREATE,
// from the this pointer passed as the creation parameter. The owner argument counts only when
// there is no parent.
void TControl::CreateOwnHandle(const std::wstring& text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
                               HMENU menu, HWND owner) {
    // Must precede CreateWindowExW: messages arrive during that call, and DefaultHandler would
    // otherwise send them down the subclass path.
    FOwnClass = true;
    HWND hwnd = CreateWindowExW(exStyle, OwnWindowClass(), text.c_str(), style, x, y, w, h,
                                FParent ? ParentHandle() : owner, menu, GetModuleHandleW(nullptr), this);
    Win32Check(hwnd != nullptr, L"CreateWindowEx");
}

// The window already exists when it is hooked, so its creation messages never reach WndProc.
// FHandle is set before the hook because DefaultHandler forwards to it.
void TControl::CreateHandle(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle, int x,
                            int y, int w, int h) {
    HWND hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, x, y, w, h, ParentHandle(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Win32Check(hwnd != nullptr, L"CreateWindowEx");
    FHandle = hwnd;
    SetPropW(hwnd, WrapperProp(), this);
    SetWindowSubclass(hwnd, &TControl::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // The font is copied once, at creation; a later change of the parent's font does not reach
    // existing children by this route.
    if (FParent) SendMessageW(hwnd, WM_SETFONT, SendMessageW(FParent->Handle(), WM_GETFONT, 0, 0), FALSE);
}

LRESULT CALLBACK TControl::OwnClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TControl* self;
    if (msg == WM_NCCREATE) {
        self = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetPropW(h, WrapperProp(), self);
        self->FHandle = h;
    } else {
        self = reinterpret_cast<TControl*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no wrapper is
    // stored yet.
    if (!self) return DefWindowProcW(h, msg, wp, lp);
    LRESULT r = self->Route(msg, wp, lp);
    // Unlinked only after Route, so that handlers of WM_NCDESTROY still find a valid FHandle.
    if (msg == WM_NCDESTROY) {
        RemovePropW(h, WrapperProp());
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        self->FHandle = nullptr;
    }
    return r;
}

LRESULT CALLBACK TControl::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    auto* self = reinterpret_cast<TControl*>(ref);
    // Unlike an own-class window, a hooked control does not see WM_NCDESTROY in its WndProc: the
    // links are cut first and the message goes straight on.
    if (msg == WM_NCDESTROY) {
        RemovePropW(h, WrapperProp());
        RemoveWindowSubclass(h, &TControl::SubclassProc, kSubclassId);
        self->FHandle = nullptr;
        return DefSubclassProc(h, msg, wp, lp);
    }
    return self->Route(msg, wp, lp);
}

// Each path sets handled as its last step, so a handler that does not run to its end leaves it
// false and the message still gets default treatment below.
LRESULT TControl::Route(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    bool handled = false;
    Application->Guard([&] {
        if (FIsContainer) {
            // A child's notification goes back to the child's wrapper.
            if (msg == WM_COMMAND && lp) {
                if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp)); child && child != this) {
                    child->Command(HIWORD(wp), LOWORD(wp));
                    handled = true;
                    return;
                }
            } else if (msg == WM_NOTIFY && lp) {
                auto* hdr = reinterpret_cast<NMHDR*>(lp);
                if (TControl* child = FromHandle(hdr->hwndFrom); child && child != this) {
                    result = child->Notify(hdr);
                    handled = true;
                    return;
                }
            } else if (msg == WM_CTLCOLORSTATIC && lp) {
                // When the child offers no brush, the message carries on to WndProc and gets the
                // usual colours.
                if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp)); child && child != this)
                    if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wp))) {
                        result = reinterpret_cast<LRESULT>(brush);
                        handled = true;
                        return;
                    }
            }
        }
        if (msg == WM_SETFOCUS || msg == WM_MOUSEMOVE || msg == WM_MOUSELEAVE) TForm::ControlEvent(this, msg, wp);
        if (msg == CN_COMMAND) {
            Command(HIWORD(wp), LOWORD(wp));
            handled = true;
        } else if (msg == CN_NOTIFY) {
            result = Notify(reinterpret_cast<NMHDR*>(lp));
            handled = true;
        } else if (msg == WM_SIZE && !FChildren.empty()) {
            // The control's own reaction to the new size comes first, so the children are laid out
            // in the client area that results.
            result = WndProc(msg, wp, lp);
            Realign();
            handled = true;
        } else {
            result = WndProc(msg, wp, lp);
            handled = true;
        }
    });
    // The handle is checked again because a handler may have destroyed the window. The CN_ codes
    // are internal and mean nothing to a system procedure.
    if (!handled && FHandle && msg != CN_COMMAND && msg != CN_NOTIFY) return DefaultHandler(msg, wp, lp);
    return result;
}

LRESULT TControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    return DefaultHandler(msg, wp, lp);
}

// DefWindowProc does not remember a font, so own-class windows store it here and answer WM_GETFONT
// with it; that answer is what new children copy. The font is not owned.
LRESULT TControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
    if (FOwnClass) {
        // Our own windows keep the font their children take over.
        if (msg == WM_SETFONT) {
            FFont = reinterpret_cast<HFONT>(wp);
            return 0;
        }
        if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(FFont);
        return DefWindowProcW(FHandle, msg, wp, lp);
    }
    return DefSubclassProc(FHandle, msg, wp, lp);
}

void TControl::SetAlign(TAlign align) {
    FAlign = align;
    if (FParent) FParent->Realign();
}

RECT TControl::BoundsRect() const {
    RECT r{};
    if (!FHandle) return r;
    GetWindowRect(FHandle, &r);
    // For a popup GetParent returns the owner, hence the style test: windows without WS_CHILD keep
    // screen coordinates.
    if (HWND p = GetParent(FHandle); p && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, p, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int TControl::Width() const {
    RECT r = BoundsRect();
    return r.right - r.left;
}

int TControl::Height() const {
    RECT r = BoundsRect();
    return r.bottom - r.top;
}

// For an aligned control the parent's layout then overrides most of this: an alTop child keeps
// only its height, an alLeft child only its width.
void TControl::SetBounds(int left, int top, int width, int height) {
    if (FHandle) MoveWindow(FHandle, left, top, width, height, TRUE);
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

// Each edge child cuts its strip off rc. With a 300x200 client area, no padding, a top child 30
// high, a bottom one 20 high and a left one 80 wide, the client child gets left 80, top 30, right
// 300, bottom 180.
void TControl::Realign() {
    if (!FHandle) return;
    RECT rc;
    GetClientRect(FHandle, &rc);
    InflateRect(&rc, -FPadding, -FPadding);
    static constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                       TAlign::alClient};
    HDWP dwp = BeginDeferWindowPos(int(FChildren.size()));
    for (TAlign kind : order) {
        for (TControl* c : FChildren) {
            // Tests the child's own style bit rather than IsWindowVisible, so the layout also
            // works while the parent is still hidden.
            if (c->FAlign != kind || !c->FHandle || !(GetWindowLongW(c->FHandle, GWL_STYLE) & WS_VISIBLE)) continue;
            int w = c->Width(), h = c->Height();
            RECT r = rc;
            switch (kind) {
            case TAlign::alTop: r.bottom = rc.top + h; rc.top = r.bottom; break;
            case TAlign::alBottom: r.top = rc.bottom - h; rc.bottom = r.top; break;
            case TAlign::alLeft: r.right = rc.left + w; rc.left = r.right; break;
            case TAlign::alRight: r.left = rc.right - w; rc.right = r.left; break;
            // alClient takes all of rc without reducing it, so several client children share the
            // same rectangle.
            default: break;
            }
            // Edge children can use up more than there is: after an 80 wide left child in a 50
            // wide area, rc runs from 80 to 50, and the next child gets width 0 instead of -30.
            if (r.right < r.left) r.right = r.left;
            if (r.bottom < r.top) r.bottom = r.top;
            // DeferWindowPos returns null on failure, and a null handle must not be passed on to
            // it or to EndDeferWindowPos.
            if (dwp)
                dwp = DeferWindowPos(dwp, c->FHandle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (dwp) EndDeferWindowPos(dwp);
}

std::wstring TControl::Caption() const {
    if (!FHandle) return {};
    // The reported length may be larger than the real text, so the string is cut to what
    // GetWindowTextW actually copied.
    int n = GetWindowTextLengthW(FHandle);
    std::wstring s(size_t(n) + 1, L'\0');
    n = GetWindowTextW(FHandle, s.data(), n + 1);
    s.resize(size_t(n));
    return s;
}

void TControl::SetCaption(const std::wstring& text) {
    if (FHandle) SetWindowTextW(FHandle, text.c_str());
}

bool TControl::Enabled() const { return FHandle && IsWindowEnabled(FHandle); }
void TControl::SetEnabled(bool enabled) { if (FHandle) EnableWindow(FHandle, enabled); }
// The control's own flag: true even while a parent is hidden.
bool TControl::Visible() const { return FHandle && (GetWindowLongW(FHandle, GWL_STYLE) & WS_VISIBLE); }

void TControl::SetVisible(bool visible) {
    if (!FHandle || Visible() == visible) return;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

TControl* TControl::ControlAtPos(POINT screen) {
    if (!FHandle || !IsWindowVisible(FHandle)) return nullptr;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (!PtInRect(&r, screen)) return nullptr;
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
        if (TControl* found = (*it)->ControlAtPos(screen)) return found;
    return this;
}

void TControl::SetFocus() { if (FHandle) ::SetFocus(FHandle); }
void TControl::SetFont(HFONT font) { if (FHandle) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

// --- TPanel ---

TPanel::TPanel(TControl* parent) : TControl(parent) {
    FIsContainer = true;
    CreateOwnHandle(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0, 0, 100,
                    100);
    // CreateOwnHandle does not pass on a font, so the panel fetches its parent's here, ready for
    // its own children to copy.
    if (parent) SendMessageW(FHandle, WM_SETFONT, SendMessageW(parent->Handle(), WM_GETFONT, 0, 0), FALSE);
}

void TPanel::SetBevel(bool raised) {
    LONG ex = GetWindowLongW(FHandle, GWL_EXSTYLE);
    ex = raised ? (ex | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME) : (ex & ~(WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
    SetWindowLongW(FHandle, GWL_EXSTYLE, ex);
    // A changed frame style takes effect only once SWP_FRAMECHANGED makes the window recalculate
    // its frame.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void TPanel::SetColor(int sysColor) {
    FColor = sysColor;
    InvalidateRect(FHandle, nullptr, TRUE);
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The button face needs no work here, as the class background brush already paints it.
    // Returning 1 tells the system that the background is erased.
    if (msg == WM_ERASEBKGND && FColor != COLOR_BTNFACE) {
        RECT r;
        GetClientRect(FHandle, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, BackgroundBrush());
        return 1;
    }
    return DefaultHandler(msg, wp, lp);
}

// --- TButton ---

TButton::TButton(TControl* parent, DWORD extraStyle) : TControl(parent) {
    // The zeros after the style are the extended style, left and top; 75 by 25 is the starting
    // size.
    CreateHandle(WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | extraStyle, 0, 0, 0, 75, 25);
}

void TButton::Click() {
    Fire(OnClick, this);
}

// Changes the look only; which button Enter presses is decided by the form's DefaultButton. The
// low four style bits hold the button type and are cleared before the new type is put in.
void TButton::SetDefault(bool isDefault) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE) & ~0x0F;
    SendMessageW(FHandle, BM_SETSTYLE, style | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

// Reached when the parent container's Route gives WM_COMMAND back; codes other than a click are
// ignored.
void TButton::Command(WORD code, WORD) {
    if (code == BN_CLICKED) Click();
}

} // namespace ui
