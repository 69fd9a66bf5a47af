/*
 * Wraps the Windows common controls in classes that create the native window in their constructor
 * and then drive it by messages. User actions come back through Notify or Command, which update
 * the wrapper's own state and fire its event. Several classes keep a copy beside the control: the
 * page list, the button list, the panel texts, the progress position and the picker's value. Those
 * lists must stay in the same order as the control's items, because positions in one are used as
 * indexes into the other.
 */
#include "ui/ComCtrls.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Application.h"

namespace ui {

// --- date-time values ---

SYSTEMTIME DateTimeToSystemTime(rtl::TDateTime value) {
    int y, m, d, h, n, s, ms;
    rtl::DecodeDate(value, y, m, d);
    rtl::DecodeTime(value, h, n, s, ms);
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    // SYSTEMTIME counts weekdays from Sunday as 0, one lower than the number rtl::DayOfWeek gives.
    st.wDayOfWeek = WORD(rtl::DayOfWeek(value) - 1);
    st.wHour = WORD(h);
    st.wMinute = WORD(n);
    st.wSecond = WORD(s);
    st.wMilliseconds = WORD(ms);
    return st;
}

// The weekday field is ignored, since the date alone determines it.
rtl::TDateTime SystemTimeToDateTime(const SYSTEMTIME& st) {
    return rtl::ComposeDateTime(rtl::EncodeDate(st.wYear, st.wMonth, st.wDay),
                                rtl::EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

// --- page control ---

TTabSheet::TTabSheet(TControl* parent) : TControl(parent), FPageControl(static_cast<TPageControl*>(parent)) {
    FIsContainer = true;
    CreateOwnHandle(L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0, 0, 100, 100);
    SendMessageW(FHandle, WM_SETFONT, SendMessageW(parent->Handle(), WM_GETFONT, 0, 0), FALSE);
}

// The position in FPages is also the tab's index in the control. A sheet not yet in the list gets
// the page count, which matches no existing page.
int TTabSheet::PageIndex() const {
    auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetCaption(const std::wstring& text) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(FPageControl->Handle(), TCM_SETITEMW, WPARAM(PageIndex()), reinterpret_cast<LPARAM>(&item));
}

std::wstring TTabSheet::Caption() const {
    wchar_t buf[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 256;
    SendMessageW(FPageControl->Handle(), TCM_GETITEMW, WPARAM(PageIndex()), reinterpret_cast<LPARAM>(&item));
    // The control may point pszText at its own storage instead of filling the buffer, so the
    // result is read through the item and not from buf. A caption copied into buf is limited to
    // 255 characters and the terminator.
    return item.pszText ? item.pszText : L"";
}

LRESULT TTabSheet::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    return DefaultHandler(msg, wp, lp);
}

TPageControl::TPageControl(TControl* parent) : TControl(parent) {
    CreateHandle(WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                 WS_EX_CONTROLPARENT, 0, 0, 200, 200);
}

TTabSheet* TPageControl::AddPage() {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    // The tab is inserted at the index the sheet is about to take in FPages, which keeps both in
    // step. It also has to exist before LayoutPages, because the tab row reduces the area left for
    // pages.
    SendMessageW(FHandle, TCM_INSERTITEMW, WPARAM(FPages.size()), reinterpret_cast<LPARAM>(&item));
    TTabSheet* page = Make<TTabSheet>();
    FPages.push_back(page);
    LayoutPages();
    // Only the first page is activated here; later ones stay hidden until they are selected.
    if (FPages.size() == 1) SetActivePageIndex(0);
    return page;
}

int TPageControl::ActivePageIndex() const {
    return int(SendMessageW(FHandle, TCM_GETCURSEL, 0, 0));
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so this neither fires OnChange nor recurses into Notify.
// Callers that act for the user fire the event themselves.
void TPageControl::SetActivePageIndex(int index) {
    SendMessageW(FHandle, TCM_SETCURSEL, WPARAM(index), 0);
    for (size_t i = 0; i < FPages.size(); ++i)
        ShowWindow(FPages[i]->Handle(), int(i) == index ? SW_SHOW : SW_HIDE);
}

void TPageControl::SelectNextPage(bool forward) {
    const int count = PageCount();
    if (count < 2) return;
    const int now = ActivePageIndex();
    // Going back adds count - 1 so the remainder never sees a negative number: with three pages,
    // back from page 0 gives (0 + 2) % 3 = 2. No selection counts as page 0.
    const int next = ((now < 0 ? 0 : now) + (forward ? 1 : count - 1)) % count;
    HWND focus = GetFocus();
    // Must be determined before the switch, since hiding the old page can move the focus away from
    // its control.
    const bool onPage = focus && focus != FHandle && IsChild(FHandle, focus);
    SetActivePageIndex(next);
    Fire(OnChange, this);
    if (onPage) {
        HWND page = FPages[size_t(next)]->Handle();
        // With no control to stop at inside the new page, the focus goes to the tab row instead.
        HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
        ::SetFocus(first && IsChild(page, first) ? first : FHandle);
    }
}

void TPageControl::LayoutPages() {
    RECT rc;
    GetClientRect(FHandle, &rc);
    // Turns the client area into the display area below the tabs. A very small control can make it
    // negative, hence the clamping to zero in the loop.
    SendMessageW(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    for (TTabSheet* p : FPages)
        SetWindowPos(p->Handle(), nullptr, rc.left, rc.top, std::max(0L, rc.right - rc.left),
                     std::max(0L, rc.bottom - rc.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TPageControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The control handles the new size first, so that LayoutPages asks for the display area of the
    // tabs as they now stand.
    LRESULT r = DefaultHandler(msg, wp, lp);
    if (msg == WM_SIZE) LayoutPages();
    return r;
}

LRESULT TPageControl::Notify(NMHDR* hdr) {
    if (hdr->code == TCN_SELCHANGE) {
        // The control has already moved its selection when this arrives, so the call only brings
        // the visible sheet into line with it.
        SetActivePageIndex(ActivePageIndex());
        Fire(OnChange, this);
    }
    return 0;
}

// --- image list ---

TImageList::TImageList(int width, int height)
    : FHandle(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 9, 4)) {}

TImageList::~TImageList() {
    if (FHandle) ImageList_Destroy(FHandle);
}

// Empties the list but keeps the handle, so a toolbar given this list can go on using it.
void TImageList::Clear() {
    ImageList_RemoveAll(FHandle);
}

// Returns the index of the first image added, or -1 on failure.
int TImageList::AddMasked(HBITMAP bitmap, COLORREF maskColor) {
    return ImageList_AddMasked(FHandle, bitmap, maskColor);
}

int TImageList::Count() const {
    return ImageList_GetImageCount(FHandle);
}

// --- toolbar ---

namespace {
// The counter is shared by all toolbars, so no two buttons get the same command number from it.
UINT NextButtonCommand() {
    static UINT next = 40000;
    return next++;
}
} // namespace

TToolButton::TToolButton(TToolBar* bar, TKind kind, int imageIndex, bool grouped)
    : FBar(bar), FKind(kind), FCommand(NextButtonCommand()) {
    TBBUTTON b{};
    b.idCommand = int(FCommand);
    b.fsState = TBSTATE_ENABLED;
    b.iString = -1;
    switch (kind) {
    case tbsSeparator:
        b.fsStyle = BTNS_SEP;
        b.iBitmap = 8;  // the separator's width
        break;
    case tbsCheck:
        b.fsStyle = BYTE(grouped ? BTNS_CHECKGROUP : BTNS_CHECK);
        b.iBitmap = imageIndex;
        break;
    default:
        b.fsStyle = BTNS_BUTTON;
        b.iBitmap = imageIndex;
        break;
    }
    // Appends at the end, as AddButton does with FButtons, so a button's index is the same in the
    // control and in the list. Separators take a place in both.
    SendMessageW(bar->Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
}

int TToolButton::Index() const {
    return int(SendMessageW(FBar->Handle(), TB_COMMANDTOINDEX, FCommand, 0));
}

bool TToolButton::Down() const {
    return SendMessageW(FBar->Handle(), TB_ISBUTTONCHECKED, FCommand, 0) != 0;
}

void TToolButton::SetDown(bool down) {
    if (down && FKind == tbsCheck) {
        // The group's other buttons come up: the neighbours of the same group.
        int i = Index();
        auto& all = FBar->FButtons;
        // Each walk ends at the first button that is not a check button, so a separator divides
        // groups. With separators at 0 and 5 and check buttons at 1 to 4, pressing 3 releases 2
        // and 1, then 4.
        for (int j = i - 1; j >= 0 && all[size_t(j)]->FKind == tbsCheck; --j)
            SendMessageW(FBar->Handle(), TB_CHECKBUTTON, all[size_t(j)]->FCommand, FALSE);
        for (size_t j = size_t(i) + 1; j < all.size() && all[j]->FKind == tbsCheck; ++j)
            SendMessageW(FBar->Handle(), TB_CHECKBUTTON, all[j]->FCommand, FALSE);
    }
    SendMessageW(FBar->Handle(), TB_CHECKBUTTON, FCommand, down);
}

void TToolButton::Click() {
    if (FKind == tbsCheck) SetDown(true);
    Fire(OnClick, this);
}

TToolBar::TToolBar(TControl* parent) : TControl(parent) {
    CreateHandle(TOOLBARCLASSNAMEW, L"",
                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                     CCS_NODIVIDER | CCS_NOPARENTALIGN,
                 0, 0, 0, 100, 24);
    // The control needs the structure size before any button is added.
    SendMessageW(FHandle, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(FHandle, TB_SETBITMAPSIZE, 0, MAKELONG(16, 16));
    SendMessageW(FHandle, TB_SETBUTTONSIZE, 0, MAKELONG(23, 22));
    // The tooltip is a window of its own. Its requests for text are answered in Notify, and the
    // claim made here is given up in the destructor.
    FToolTips = reinterpret_cast<HWND>(SendMessageW(FHandle, TB_GETTOOLTIPS, 0, 0));
    ClaimNotifications(FToolTips);
}

TToolBar::~TToolBar() {
    ReleaseNotifications(FToolTips);
}

void TToolBar::SetImages(TImageList* images) {
    SendMessageW(FHandle, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->Handle() : nullptr));
    SendMessageW(FHandle, TB_SETBUTTONSIZE, 0, MAKELONG(23, 22));
}

TToolButton* TToolBar::AddButton(TToolButton::TKind kind, int imageIndex, bool grouped) {
    FButtons.push_back(std::make_unique<TToolButton>(this, kind, imageIndex, grouped));
    return FButtons.back().get();
}

TToolButton* TToolBar::ByCommand(UINT id) const {
    for (auto& b : FButtons)
        if (b->FCommand == id) return b.get();
    return nullptr;
}

// For a real click the control has already changed the check state, so only the event is fired,
// unlike in Click. Unknown numbers are ignored.
void TToolBar::Command(WORD, WORD id) {
    if (TToolButton* b = ByCommand(id)) Fire(b->OnClick, b);
}

LRESULT TToolBar::Notify(NMHDR* hdr) {
    if (hdr->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
        // The tooltip receives a pointer into the button's Hint, not a copy, so the string must
        // outlive the request.
        if (TToolButton* b = ByCommand(UINT(hdr->idFrom))) info->lpszText = const_cast<wchar_t*>(b->Hint.c_str());
    }
    return 0;
}

LRESULT TToolBar::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEMOVE) {
        // The hint of the button under the pointer goes to the application (the status line).
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = int(SendMessageW(FHandle, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        // Acts only when the pointer reaches another item, so moving within one button costs a
        // single hit test. Leave tracking ends once it has reported, and is therefore requested
        // again here.
        if (i != FHot) {
            FHot = i;
            TToolButton* b = i >= 0 && size_t(i) < FButtons.size() ? FButtons[size_t(i)].get() : nullptr;
            Application->SetHint(b && b->FKind != TToolButton::tbsSeparator ? b->Hint : L"");
            TRACKMOUSEEVENT tme{};
            tme.cbSize = sizeof tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = FHandle;
            TrackMouseEvent(&tme);
        }
    } else if (msg == WM_MOUSELEAVE) {
        FHot = -1;
        Application->SetHint(L"");
    }
    return DefaultHandler(msg, wp, lp);
}

// --- status bars ---

TStatusBar::TStatusBar(TControl* parent) : TControl(parent) {
    CreateHandle(STATUSCLASSNAMEW, L"",
                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 0,
                 0, 100, 20);
}

void TStatusBar::AddPanel(int width, bool bevel) {
    FPanels.push_back({width, bevel, L""});
    ApplyParts();
}

void TStatusBar::ApplyParts() {
    std::vector<int> edges;
    int x = 0;
    for (size_t i = 0; i < FPanels.size(); ++i) {
        x += FPanels[i].Width;
        // SB_SETPARTS takes right edges, not widths, and -1 means the bar's right border: widths
        // 100, 50 and 80 become 100, 150 and -1. The last panel's width therefore has no effect.
        edges.push_back(i + 1 == FPanels.size() ? -1 : x);
    }
    SendMessageW(FHandle, SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
    for (size_t i = 0; i < FPanels.size(); ++i) SetPanelText(int(i), FPanels[i].Text);
}

void TStatusBar::SetPanelText(int i, const std::wstring& text) {
    // The text is kept as well as sent, so that ApplyParts can send it again after the parts
    // change. The drawing flag shares the parameter with the panel index, in its higher bits.
    FPanels[size_t(i)].Text = text;
    WPARAM how = WPARAM(i) | (FPanels[size_t(i)].Bevel ? 0 : SBT_NOBORDERS);
    SendMessageW(FHandle, SB_SETTEXTW, how, reinterpret_cast<LPARAM>(FPanels[size_t(i)].Text.c_str()));
}

RECT TStatusBar::PanelRect(int i) const {
    RECT r{};
    SendMessageW(FHandle, SB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

LRESULT TStatusBar::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    return DefaultHandler(msg, wp, lp);
}

// --- progress bar ---

TProgressBar::TProgressBar(TControl* parent) : TControl(parent) {
    CreateHandle(PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 100, 18);
    SetRange(0, 100);
    SetStep(1);
}

void TProgressBar::SetRange(int min, int max) {
    FMin = min;
    FMax = max;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    FPosition = std::clamp(FPosition, min, std::max(min, max));
    SendMessageW(FHandle, PBM_SETRANGE32, WPARAM(min), LPARAM(max));
    // The control may have moved its own position to fit the new range, so what it now shows is
    // read back.
    FShown = int(SendMessageW(FHandle, PBM_GETPOS, 0, 0));
}

int TProgressBar::Filled(int position) const {
    RECT r;
    GetClientRect(FHandle, &r);
    long long span = FMax - FMin;
    if (span <= 0) return 0;
    // The product is computed in 64 bits because position times width can exceed an int. On a bar
    // 200 pixels wide with range 0 to 1000, position 500 gives 100 and so does 504, while 505
    // gives 101.
    return int((long long)(position - FMin) * (r.right - r.left) / span);
}

void TProgressBar::SetPosition(int position) {
    FPosition = std::clamp(position, FMin, std::max(FMin, FMax));
    if (FPosition == FShown) return;
    // The ends are always shown exactly; between them, only a change the eye can see.
    if (FPosition != FMin && FPosition != FMax && Filled(FPosition) == Filled(FShown)) return;
    FShown = FPosition;
    SendMessageW(FHandle, PBM_SETPOS, WPARAM(FPosition), 0);
}

void TProgressBar::SetStep(int step) { SendMessageW(FHandle, PBM_SETSTEP, WPARAM(step), 0); }

// --- animation ---

TAnimate::TAnimate(TControl* parent) : TControl(parent) {
    CreateHandle(ANIMATE_CLASSW, L"", WS_CHILD | ACS_TRANSPARENT | ACS_CENTER, 0, 0, 0, 48, 45);
}

void TAnimate::OpenResource(const wchar_t* name) {
    SendMessageW(FHandle, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                 reinterpret_cast<LPARAM>(name));
}

void TAnimate::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    // Repeats until stopped; 0xFFFF as the end frame stands for the end of the clip. StopFrame is
    // read only here, so a change during play takes effect at the next start.
    if (active)
        SendMessageW(FHandle, ACM_PLAY, WPARAM(-1), MAKELONG(0, StopFrame < 0 ? 0xFFFF : StopFrame));
    else {
        SendMessageW(FHandle, ACM_STOP, 0, 0);
        SendMessageW(FHandle, ACM_PLAY, 1, MAKELONG(0, 0));  // back to the first frame
    }
}

// --- date and time pickers ---

TDateTimePicker::TDateTimePicker(TControl* parent, TKind kind) : TControl(parent), FKind(kind) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (kind == dtkDate ? DTS_LONGDATEFORMAT : DTS_TIMEFORMAT);
    CreateHandle(DATETIMEPICK_CLASSW, L"", style, 0, 0, 0, 186, 21);
    FValue = ReadControl();
}

// The picker is made without DTS_SHOWNONE, so it always holds a date and the message's result
// needs no check.
rtl::TDateTime TDateTimePicker::ReadControl() const {
    SYSTEMTIME st{};
    SendMessageW(FHandle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return SystemTimeToDateTime(st);
}

rtl::TDateTime TDateTimePicker::DateTime() const {
    return FValue;
}

void TDateTimePicker::SetDateTime(rtl::TDateTime value) {
    SYSTEMTIME st = DateTimeToSystemTime(value);
    SendMessageW(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    FValue = ReadControl();  // as the control keeps it (it may drop the milliseconds)
}

LRESULT TDateTimePicker::Notify(NMHDR* hdr) {
    // User changes are picked up here; without this, DateTime() would go on returning the last
    // value the program set.
    if (hdr->code == DTN_DATETIMECHANGE) FValue = ReadControl();
    return 0;
}

// Decoding and encoding again drops the time of day; Time() drops the calendar part in the same
// way.
rtl::TDateTime TDateTimePicker::Date() const {
    int y, m, d;
    rtl::DecodeDate(DateTime(), y, m, d);
    return rtl::EncodeDate(y, m, d);
}

rtl::TDateTime TDateTimePicker::Time() const {
    int h, n, s, ms;
    rtl::DecodeTime(DateTime(), h, n, s, ms);
    return rtl::EncodeTime(h, n, s, ms);
}

void TDateTimePicker::SetCalColor(int which, COLORREF color) {
    SendMessageW(FHandle, DTM_SETMCCOLOR, WPARAM(which), LPARAM(color));
}

} // namespace ui
