#pragma once
// Answers the modal dialogs a command opens (the system's and our own forms shown modally), as a
// user would: a thread timer fires inside the dialog's own message loop, finds the dialog and
// performs the next step.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace gui {

class DialogDriver {
public:
    // One step acts on the dialog window found; it returns false to be tried again next tick.
    using Step = std::function<bool(HWND dialog)>;
    explicit DialogDriver(std::vector<Step> steps);
    ~DialogDriver();
    bool Done() const { return FNext >= FSteps.size(); }
    int DialogsSeen() const { return FSeen; }

    // Common steps of the open dialog.
    static Step TypeAndOk(const std::wstring& text);  // the file-name box, then OK
    static Step ChooseFilter(int index);               // 0-based choice of the type box
    static Step Cancel();
    // Presses the dialog's button with this id (IDYES, IDNO, IDOK); waits until it has one.
    static Step Press(int id);

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<Step> FSteps;
    size_t FNext = 0;
    int FSeen = 0;
    HWND FLast = nullptr;
    UINT_PTR FTimer;
};

} // namespace gui
