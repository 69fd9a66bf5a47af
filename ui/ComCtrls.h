#pragma once
// Common controls: page control with tab sheets, toolbar, status bars, progress bar,
// animation, date and time pickers, image list.
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "rtl/DateUtils.h"
#include "ui/Control.h"

namespace ui {

class TPageControl;

class TTabSheet : public TControl {
public:
    TTabSheet(TControl* parent);  // parent: the page control
    int PageIndex() const;
    void SetCaption(const std::wstring& text);  // the tab's text
    std::wstring Caption() const;
private:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    TPageControl* FPageControl;
};

class TPageControl : public TControl {
public:
    explicit TPageControl(TControl* parent);
    TTabSheet* AddPage();
    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Pages(int i) const { return FPages[size_t(i)]; }
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page, as a click on its tab; a focus on
    // the page left goes to the new page's first control.
    void SelectNextPage(bool forward);
    TNotifyEvent OnChange;
protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT Notify(NMHDR* hdr) override;
private:
    void LayoutPages();
    std::vector<TTabSheet*> FPages;
    friend class TTabSheet;
};

class TImageList : public TObject {
public:
    TImageList(int width, int height);
    ~TImageList() override;
    HIMAGELIST Handle() const { return FHandle; }
    void Clear();
    // Adds the bitmap with the pixels of maskColor transparent; the bitmap is not kept.
    int AddMasked(HBITMAP bitmap, COLORREF maskColor);
    int Count() const;
private:
    HIMAGELIST FHandle;
};

class TToolBar;

class TToolButton : public TObject {
public:
    enum TKind { tbsButton, tbsCheck, tbsSeparator };
    TToolButton(TToolBar* bar, TKind kind, int imageIndex, bool grouped);
    bool Down() const;
    void SetDown(bool down);
    // Pressing the button as a user would: a check button of a group goes down, then OnClick.
    void Click();
    int Index() const;
    UINT Command() const { return FCommand; }
    TKind Kind() const { return FKind; }
    std::wstring Hint;
    TNotifyEvent OnClick;
private:
    TToolBar* FBar;
    TKind FKind;
    UINT FCommand;
    friend class TToolBar;
};

class TToolBar : public TControl {
public:
    explicit TToolBar(TControl* parent);
    ~TToolBar() override;
    void SetImages(TImageList* images);
    TToolButton* AddButton(TToolButton::TKind kind, int imageIndex = -1, bool grouped = false);
    int ButtonCount() const { return int(FButtons.size()); }
    TToolButton* Buttons(int i) const { return FButtons[size_t(i)].get(); }
protected:
    void Command(WORD code, WORD id) override;
    LRESULT Notify(NMHDR* hdr) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
private:
    TToolButton* ByCommand(UINT id) const;
    std::vector<std::unique_ptr<TToolButton>> FButtons;
    HWND FToolTips = nullptr;
    int FHot = -1;
    friend class TToolButton;
};

struct TStatusPanel {
    int Width;
    bool Bevel;  // lowered border; false for none
    std::wstring Text;
};

// A status strip whose panels have fixed widths, the last one reaching the right edge.
class TStatusBar : public TControl {
public:
    explicit TStatusBar(TControl* parent);
    void AddPanel(int width, bool bevel);
    int PanelCount() const { return int(FPanels.size()); }
    const std::wstring& PanelText(int i) const { return FPanels[size_t(i)].Text; }
    void SetPanelText(int i, const std::wstring& text);
    // The panel's rectangle in the bar's client area.
    RECT PanelRect(int i) const;
protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
private:
    void ApplyParts();
    std::vector<TStatusPanel> FPanels;
};

// A status bar that hosts child controls over its panels (the progress bar).
class TStatusBarPro : public TStatusBar {
public:
    explicit TStatusBarPro(TControl* parent) : TStatusBar(parent) { FIsContainer = true; }
};

// The control is told of a new position only when its drawn bar changes: it repaints at once on
// every position, which costs more than a file's whole change.
class TProgressBar : public TControl {
public:
    explicit TProgressBar(TControl* parent);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int min, int max);
    void SetMax(int max) { SetRange(FMin, max); }
    int Position() const { return FPosition; }
    void SetPosition(int position);
    void SetStep(int step);
private:
    int Filled(int position) const;  // pixels of the bar drawn for a position
    int FMin = 0, FMax = 100, FPosition = 0, FShown = 0;
};

class TAnimate : public TControl {
public:
    explicit TAnimate(TControl* parent);
    // Opens the AVI resource of the program with that name.
    void OpenResource(const wchar_t* name);
    int StopFrame = -1;  // last frame played; -1 for the whole clip
    bool Active() const { return FActive; }
    void SetActive(bool active);
private:
    bool FActive = false;
};

// Keeps the value it shows (set by the program or changed by the user), so reading it costs no
// message.
class TDateTimePicker : public TControl {
public:
    enum TKind { dtkDate, dtkTime };
    TDateTimePicker(TControl* parent, TKind kind);
    rtl::TDateTime DateTime() const;
    void SetDateTime(rtl::TDateTime value);
    // The calendar part alone, the time of day alone.
    rtl::TDateTime Date() const;
    rtl::TDateTime Time() const;
    void SetCalColor(int which, COLORREF color);
    TKind Kind() const { return FKind; }
protected:
    LRESULT Notify(NMHDR* hdr) override;
private:
    rtl::TDateTime ReadControl() const;
    TKind FKind;
    rtl::TDateTime FValue = 0;
};

SYSTEMTIME DateTimeToSystemTime(rtl::TDateTime value);
rtl::TDateTime SystemTimeToDateTime(const SYSTEMTIME& st);

} // namespace ui
