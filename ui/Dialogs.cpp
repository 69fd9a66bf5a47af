#include "ui/Dialogs.h"

#include <cderr.h>

#include <algorithm>

namespace ui {

std::vector<std::wstring> SplitOpenDialogResult(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    for (const wchar_t* p = buffer; *p; p += wcslen(p) + 1) parts.emplace_back(p);
    if (parts.size() <= 1) return parts;
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    std::vector<std::wstring> files;
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
    return files;
}

bool TOpenDialog::Execute(HWND owner) {
    std::wstring filter = Filter;
    for (auto& c : filter)
        if (c == L'|') c = L'\0';
    filter.append(2, L'\0');

    for (;;) {
        // Room past the size the dialog is told: Wine's dialog copies a choice that does not fit
        // beyond it before it reports the shortage.
        std::vector<wchar_t> buffer(BufferChars + 32768, L'\0');
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = filter.c_str();
        ofn.nFilterIndex = DWORD(FilterIndex);
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = DWORD(BufferChars);
        ofn.Flags = Options | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
        if (GetOpenFileNameW(&ofn)) {
            Files = SplitOpenDialogResult(buffer.data());
            FilterIndex = int(ofn.nFilterIndex);
            return true;
        }
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
            // The choice did not fit: the dialog asks again with room enough, never losing it silently.
            size_t needed = *reinterpret_cast<const WORD*>(buffer.data());
            BufferChars = std::max(BufferChars * 16, needed + 2);
            continue;
        }
        return false;
    }
}

} // namespace ui
