#pragma once
// The program's private window messages, numbered here and nowhere else, so that no two of them
// meet on one window. Windows code only.

#include <windows.h>

namespace rtl {

// Posted by the list view to itself after rows were removed: the control catches up before it
// paints.
constexpr UINT WM_TAMRO_LISTSYNC = WM_APP + 0x3C1;
// Posted to the threads' hidden window: calls handed over to the main thread are waiting.
constexpr UINT WM_TAMRO_SYNCHRONIZE = WM_APP + 0x3C2;

} // namespace rtl
