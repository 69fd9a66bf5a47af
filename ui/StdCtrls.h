#pragma once
// Standard controls: bevel line, group box, radio button, check box.
#include "ui/Control.h"

namespace ui {

// A sunken line across the top of its parent.
class TBevel : public TControl {
public:
    explicit TBevel(TControl* parent);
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

} // namespace ui
