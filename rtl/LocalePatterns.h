#pragma once
// Locale pattern helpers that need no system call.

#include <string>

namespace rtl {

// A Windows time pattern without its seconds: the "s" field goes, with the literal text between
// it and the field before it (and the literal after it when it opens or ends the pattern), so
// "h:mm:ss tt" gives "h:mm tt" and "HH:mm:ss" gives "HH:mm". Quoted literals stay quoted.
std::wstring TimePatternWithoutSeconds(const std::wstring& pattern);

} // namespace rtl
