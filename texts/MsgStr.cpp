#include "texts/MsgStr.h"

#include <windows.h>

namespace MsgStr {

std::wstring LoadStr(unsigned id) {
    // With a zero length LoadString hands out the resource's own text, so no buffer cuts it.
    const wchar_t* text = nullptr;
    int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) return {};
    return std::wstring(text, size_t(n));
}

std::wstring ObjectCountText(long long count) {
    std::wstring format = LoadStr(sObjectCount);
    std::wstring number = std::to_wstring(count);
    auto pos = format.find(L"%d");
    if (pos == std::wstring::npos) return format;
    return format.replace(pos, 2, number);
}

} // namespace MsgStr
