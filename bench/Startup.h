#pragma once
// What the program does before its main window can be made: the common controls and OLE; and
// the settings file kept in the temporary folder, since the benchmarks' own folder may not be
// writable for the user running them and the error box at exit would wait for a click.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "main/Main.h"

inline void StartControlsAndOle() {
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp)) TMainForm::IniFileName = std::wstring(temp) + L"tamro_bench.ini";
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                ICC_ANIMATE_CLASS;
    InitCommonControlsEx(&icc);
    OleInitialize(nullptr);
}
