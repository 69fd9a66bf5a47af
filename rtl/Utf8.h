#pragma once
// UTF-8 for texts that leave the program (journal files, redirected output, the command line
// parser). A lone surrogate, which Windows allows in file names, is written as its own three
// bytes and read back as the same unit, so every name comes back exactly as it went out.

#include <string>
#include <string_view>

namespace rtl {

std::string ToUtf8(std::wstring_view text);
// Bytes that are no UTF-8 become U+FFFD each.
std::wstring FromUtf8(std::string_view bytes);

} // namespace rtl
