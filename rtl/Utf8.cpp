/*
 * Converts between wide text and UTF-8 one code point at a time. ToUtf8 joins surrogate pairs and
 * hands each code point to Put; FromUtf8 checks each multi-byte sequence and hands the result to
 * PutWide, which splits it again where wchar_t has 16 bits. Neither direction reports failure:
 * what cannot be converted becomes U+FFFD and the conversion goes on.
 */
#include "rtl/Utf8.h"

#include <cstdint>

namespace rtl {

namespace {

void Put(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void PutWide(std::wstring& out, std::uint32_t cp)
{
    // wchar_t is UTF-16 on Windows and UTF-32 on Linux.
    if constexpr (sizeof(wchar_t) == 2) {
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 | cp >> 10);
            out += static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(cp);
}

} // namespace

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = static_cast<std::uint32_t>(text[i]);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            const auto low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp > 0x10FFFF)
            cp = 0xFFFD;
        Put(out, cp);
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra;
        std::uint32_t cp;
        if (b < 0x80) {
            out += static_cast<wchar_t>(b);
            ++i;
            // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up only values past
            // U+10FFFF, so they end in the last branch with stray continuation bytes.
            continue;
        } else if (b >= 0xC2 && b < 0xE0) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b < 0xF0) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b < 0xF5) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before anything past it is read.
        bool ok = i + static_cast<std::size_t>(extra) < bytes.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (c & 0x3F);
        }
        // Overlong forms and values past U+10FFFF are no UTF-8.
        static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < least[extra] || cp > 0x10FFFF) {
            out += L'\uFFFD';
            // Only the lead byte is skipped, so a character right after a broken sequence is kept:
            // E2 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        PutWide(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace rtl
