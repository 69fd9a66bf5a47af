#pragma once
// Plain text on the clipboard.
#include <string>

#include <windows.h>

namespace ui {

// Replaces the clipboard's contents by the text; false when the clipboard could not be had.
bool SetClipboardText(HWND owner, const std::wstring& text);
// The clipboard's text; empty when it holds none.
std::wstring ClipboardText(HWND owner);

} // namespace ui
