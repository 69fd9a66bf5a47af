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

// Radio buttons of one parent form one group: checking one unchecks the others.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TControl* parent);
    bool Checked() const;
    // Checking fires OnClick, as a click does.
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
protected:
    void Command(WORD code, WORD id) override;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TControl* parent);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
protected:
    void Command(WORD code, WORD id) override;
};

} // namespace ui
