#pragma once
// What the program does before its main window can be made: the common controls and OLE.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

inline void StartControlsAndOle() {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                ICC_ANIMATE_CLASS;
    InitCommonControlsEx(&icc);
    OleInitialize(nullptr);
}
