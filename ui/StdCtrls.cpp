/*
 * Wraps the standard static and button window classes as controls. Each constructor creates the
 * window; after that, messages pass through WndProc, clicks arrive in Command, and CtlColor
 * supplies the background of labels and images. Buttons hold their check state both here and in
 * the window, and ChangeCheck and ReadCheck copy it one way or the other. A label measures itself
 * again whenever its text or font changes.
 */
#include "ui/StdCtrls.h"

#include <commctrl.h>

namespace ui {

namespace {
LOGFONTW FontOf(const wchar_t* face, int height, bool bold) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer name to 31 characters and the terminator, which is all that lfFaceName holds.
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return lf;
}
} // namespace

TFont::TFont(const wchar_t* face, int height, bool bold) : TFont(FontOf(face, height, bold)) {}

TFont::TFont(const LOGFONTW& lf) : FHandle(CreateFontIndirectW(&lf)) {}

TFont::~TFont() {
    if (FHandle) DeleteObject(FHandle);
}

TBevel::TBevel(TControl* parent, TShape shape) : TControl(parent), FShape(shape) {
    CreateHandle(WC_STATICW, L"", WS_CHILD | WS_VISIBLE | (shape == bsTopLine ? SS_ETCHEDHORZ : SS_LEFT), 0, 0, 0,
                 100, 2);
}

LRESULT TBevel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (FShape == bsBottomLine) {
        // Only the line is drawn: controls lying over the rest of the rectangle stay as they are.
        if (msg == WM_ERASEBKGND) return 1;
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(FHandle, &ps);
            RECT r;
            GetClientRect(FHandle, &r);
            // DrawEdge draws the top edge of the rectangle it gets, so that is moved down: in a
            // control 20 high the line takes rows 18 and 19.
            r.top = r.bottom - 2;
            DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
            EndPaint(FHandle, &ps);
            return 0;
        }
    }
    return DefaultHandler(msg, wp, lp);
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
        // Static and button children ask their window parent, this box, for colours. Passing the
        // question up gives them the same answer as controls lying directly on the box's parent.
        if (HWND p = GetParent(FHandle)) return SendMessageW(p, msg, wp, lp);
    }
    return DefaultHandler(msg, wp, lp);
}

TButtonControl::TButtonControl(TControl* parent, DWORD style) : TControl(parent) {
    CreateHandle(WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 100, 17);
}

// The result lets callers fire OnClick for real changes only. BM_SETCHECK does not send
// BN_CLICKED, so setting the state from code does not come back through Command.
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
    // Unchecking stops here, which ends the recursion from the loop below and keeps the unchecked
    // buttons from firing OnClick. Checking a button that is already checked, by code or by click,
    // does nothing either.
    if (!ChangeCheck(checked) || !checked) return;
    for (HWND h = GetWindow(GetParent(FHandle), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != FHandle)
            if (auto* other = dynamic_cast<TRadioButton*>(TControl::FromHandle(h))) other->SetChecked(false);
    Fire(OnClick, this);
}

void TRadioButton::Command(WORD code, WORD) {
    // BS_RADIOBUTTON leaves its mark alone when clicked, so SetChecked does the whole change,
    // group included.
    if (code == BN_CLICKED) SetChecked(true);
}

TCheckBox::TCheckBox(TControl* parent) : TButtonControl(parent, BS_AUTOCHECKBOX) {}

void TCheckBox::SetChecked(bool checked) {
    if (ChangeCheck(checked)) Fire(OnClick, this);
}

void TCheckBox::Command(WORD code, WORD) {
    if (code != BN_CLICKED) return;
    // BS_AUTOCHECKBOX has already flipped its tick when the click arrives, so the state is read
    // from the control. Going through SetChecked would need the new value first.
    ReadCheck();
    Fire(OnClick, this);
}

// --- TLabel ---

TLabel::TLabel(TControl* parent, DWORD extraStyle) : TControl(parent) {
    CreateHandle(WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | extraStyle, 0, 0, 0, 0, 0);
}

TLabel::~TLabel() {
    // The window lets go of its font before the font goes.
    if (FOwnFont && FHandle) SendMessageW(FHandle, WM_SETFONT, 0, FALSE);
}

void TLabel::UseFont(const LOGFONTW& lf) {
    auto font = std::make_unique<TFont>(lf);
    // The window must get the new font before FOwnFont is replaced, or it would for a moment hold
    // a deleted handle.
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), TRUE);
    FOwnFont = std::move(font);  // the one it replaces is freed here, no longer in use
    AutoSize();
}

void TLabel::SetFont(const wchar_t* face, int height, bool bold) {
    UseFont(FontOf(face, height, bold));
}

bool TLabel::Underline() const {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0));
    return font && GetObjectW(font, sizeof lf, &lf) && lf.lfUnderline;
}

void TLabel::SetUnderline(bool underline) {
    if (Underline() == underline) return;
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0));
    // The window reports no font while it uses the system default; the GUI font then serves as the
    // base. All attributes but the underline are carried over into the new font.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(font, sizeof lf, &lf);
    lf.lfUnderline = underline;
    UseFont(lf);
}

void TLabel::SetColor(int sysColor) {
    FColor = sysColor;
    InvalidateRect(FHandle, nullptr, TRUE);
}

void TLabel::AutoSize() {
    std::wstring text = Caption();
    HDC dc = GetDC(FHandle);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    // Empty text would measure as 0 high; the label keeps the height of one line instead, with
    // width 0.
    if (text.empty()) {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        r.bottom = tm.tmHeight;
    } else {
        DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    }
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    SetWindowPos(FHandle, nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR && Cursor && LOWORD(lp) == HTCLIENT) {
        ::SetCursor(Cursor);
        return TRUE;
    }
    // The default handling comes first, so that the control already holds the new text or font
    // when AutoSize measures it.
    LRESULT r = DefaultHandler(msg, wp, lp);
    // Once the label has its own font, UseFont does the measuring after a font change. Without
    // one, a font set from outside resizes the label here.
    if (msg == WM_SETTEXT || (msg == WM_SETFONT && !FOwnFont)) AutoSize();
    return r;
}

void TLabel::Command(WORD code, WORD) {
    if (code == STN_CLICKED) Fire(OnClick, this);
}

HBRUSH TLabel::CtlColor(HDC dc) {
    // FColor is an index looked up at each paint, so the text follows a change of the system
    // colours.
    SetTextColor(dc, GetSysColor(FColor));
    SetBkMode(dc, TRANSPARENT);
    return FParent ? FParent->BackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

// --- TImage ---

TImage::TImage(TControl* parent) : TControl(parent) {
    CreateHandle(WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, 0, 0, 0, 32, 32);
}

void TImage::SetIcon(HICON icon) {
    RECT r = BoundsRect();
    // The icon shown before is not destroyed, and the new one must stay alive as long as it is
    // shown.
    SendMessageW(FHandle, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // An icon control may size itself to the icon; it keeps its place and size here.
    SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

HICON TImage::Icon() const {
    return reinterpret_cast<HICON>(SendMessageW(FHandle, STM_GETICON, 0, 0));
}

HBRUSH TImage::CtlColor(HDC) {
    return FParent ? FParent->BackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace ui
