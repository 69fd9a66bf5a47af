#include "rtl/LocalePatterns.h"

#include <vector>

namespace rtl {

namespace {

struct Piece {
    std::wstring text;   // as written in the pattern, quotes included
    wchar_t field = 0;   // 0 for a literal
};

bool IsTimeField(wchar_t c) { return c == L'h' || c == L'H' || c == L'm' || c == L's' || c == L't'; }

std::vector<Piece> Split(const std::wstring& pattern)
{
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size();) {
        const wchar_t c = pattern[i];
        Piece p;
        if (IsTimeField(c)) {
            p.field = c;
            while (i < pattern.size() && pattern[i] == c)
                p.text += pattern[i++];
        } else if (c == L'\'') {
            // Up to the closing quote; '' inside stands for one quote.
            p.text += pattern[i++];
            while (i < pattern.size()) {
                p.text += pattern[i];
                if (pattern[i++] == L'\'') {
                    if (i < pattern.size() && pattern[i] == L'\'')
                        p.text += pattern[i++];
                    else
                        break;
                }
            }
        } else {
            p.text += pattern[i++];
        }
        if (!pieces.empty() && p.field == 0 && pieces.back().field == 0)
            pieces.back().text += p.text;
        else
            pieces.push_back(std::move(p));
    }
    return pieces;
}

} // namespace

std::wstring TimePatternWithoutSeconds(const std::wstring& pattern)
{
    const std::vector<Piece> pieces = Split(pattern);
    std::vector<const Piece*> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].field != L's') {
            kept.push_back(&pieces[i]);
            continue;
        }
        // The separator before the seconds belongs to them; at either end of the pattern, the
        // literal on the open side does.
        const bool first = kept.empty();
        if (!kept.empty() && kept.back()->field == 0)
            kept.pop_back();
        if ((first || i + 2 == pieces.size()) && i + 1 < pieces.size() && pieces[i + 1].field == 0)
            ++i;
    }
    std::wstring out;
    for (const Piece* p : kept)
        out += p->text;
    return out;
}

} // namespace rtl
