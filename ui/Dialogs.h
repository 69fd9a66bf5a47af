#pragma once
// The file-open dialog.
#include <string>
#include <vector>

#include <windows.h>
#include <commdlg.h>

#include "ui/Types.h"

namespace ui {

class TOpenDialog : public TObject {
public:
    // Description and pattern pairs separated by "|".
    std::wstring Filter;
    int FilterIndex = 1;  // 1-based, as the dialog counts
    DWORD Options = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // True when the user confirmed; Files then holds the chosen full paths in the dialog's order.
    bool Execute(HWND owner);
    std::vector<std::wstring> Files;
    std::wstring FileName() const { return Files.empty() ? std::wstring() : Files.front(); }
    // Characters of the dialog's result buffer; grown when a choice does not fit.
    size_t BufferChars = 1 << 20;
};

// The dialog's result: a folder followed by names, or one full path; NUL-separated.
std::vector<std::wstring> SplitOpenDialogResult(const wchar_t* buffer);

} // namespace ui
