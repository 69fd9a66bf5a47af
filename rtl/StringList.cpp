/*
 * A string list that either keeps insertion order or, when sorted, stays ordered by its comparison
 * function and holds no two equal items. Add maintains that order, so bulk copying goes through it
 * as well.
 */
#include "rtl/StringList.h"

#include <algorithm>

namespace rtl {

TStringList::TStringList(TStringCompare compare, bool sorted) : FCompare(compare), FSorted(sorted) {}

int TStringList::Add(const std::wstring& s)
{
    if (!FSorted) {
        FItems.push_back(s);
        return Count() - 1;
    }
    const auto at = std::lower_bound(FItems.begin(), FItems.end(), s,
                                     [this](const std::wstring& a, const std::wstring& b) { return FCompare(a, b) < 0; });
    // An equal item is not inserted again: its index is returned and the stored spelling stays.
    if (at != FItems.end() && FCompare(*at, s) == 0)
        return static_cast<int>(at - FItems.begin());
    return static_cast<int>(FItems.insert(at, s) - FItems.begin());
}

// `index` must name an existing item; nothing checks it here.
void TStringList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

int TStringList::IndexOf(const std::wstring& s) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FCompare(FItems[i], s) == 0)
            return static_cast<int>(i);
    return -1;
}

void TStringList::Assign(const TStringList& other)
{
    // Without this test, clearing the list would also empty the source.
    if (&other == this)
        return;
    Clear();
    for (const std::wstring& s : other.FItems)
        Add(s);
}

} // namespace rtl
