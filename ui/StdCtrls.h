#pragma once
// Standard controls: bevel line, group box, radio button, check box, label, image.
#include "ui/Control.h"

namespace ui {

// A font made from a face, a height and a weight; freed with its owner.
class TFont : public TObject {
public:
    TFont(const wchar_t* face, int height, bool bold = false);
    explicit TFont(const LOGFONTW& lf);
    ~TFont() override;
    HFONT Handle() const { return FHandle; }
private:
    HFONT FHandle;
};

// A sunken line along the top or the bottom edge of its rectangle.
class TBevel : public TControl {
public:
    enum TShape { bsTopLine, bsBottomLine };
    explicit TBevel(TControl* parent, TShape shape = bsTopLine);
protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
private:
    TShape FShape;
};

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TControl* parent);
protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A button with a check state: check box or radio button. The state is kept here as well, so
// that reading it (once per file in a run) costs no message.
class TButtonControl : public TControl {
public:
    bool Checked() const { return FChecked; }
    TNotifyEvent OnClick;
protected:
    TButtonControl(TControl* parent, DWORD style);
    // Sets the state; true when it changed.
    bool ChangeCheck(bool checked);
    // The control changed its own state (a check box clicked).
    void ReadCheck();
private:
    bool FChecked = false;
};

// Radio buttons of one parent form one group: checking one unchecks the others.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TControl* parent);
    // Checking fires OnClick, as a click does.
    void SetChecked(bool checked);
protected:
    void Command(WORD code, WORD id) override;
};

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TControl* parent);
    // A change of the tick fires OnClick, as a click does.
    void SetChecked(bool checked);
protected:
    void Command(WORD code, WORD id) override;
};

// A text that sizes itself to its caption, in its own font and colour, drawn on its parent's
// background. With SS_NOTIFY it takes clicks (OnClick) and shows its cursor.
class TLabel : public TControl {
public:
    explicit TLabel(TControl* parent, DWORD extraStyle = 0);
    ~TLabel() override;
    // A font of its own; the parent's until set.
    void SetFont(const wchar_t* face, int height, bool bold);
    bool Underline() const;
    void SetUnderline(bool underline);
    // The text colour, a system colour (COLOR_WINDOWTEXT as made).
    void SetColor(int sysColor);
    int Color() const { return FColor; }
    HCURSOR Cursor = nullptr;
    TNotifyEvent OnClick;
protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Command(WORD code, WORD id) override;
    HBRUSH CtlColor(HDC dc) override;
private:
    void UseFont(const LOGFONTW& lf);
    void AutoSize();
    std::unique_ptr<TFont> FOwnFont;
    int FColor = COLOR_WINDOWTEXT;
};

// An icon centred in its rectangle, on its parent's background.
class TImage : public TControl {
public:
    explicit TImage(TControl* parent);
    void SetIcon(HICON icon);  // not owned
    HICON Icon() const;
protected:
    HBRUSH CtlColor(HDC dc) override;
};

} // namespace ui
