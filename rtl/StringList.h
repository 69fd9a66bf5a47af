#pragma once
// A list of texts, kept in insertion order or sorted by a comparison of the owner's choice.

#include <string>
#include <vector>

namespace rtl {

// Negative, zero or positive, as CompareText.
using TStringCompare = int (*)(const std::wstring& a, const std::wstring& b);

class TStringList {
public:
    // `compare` orders a sorted list and decides what counts as equal in every look-up.
    explicit TStringList(TStringCompare compare, bool sorted = false);

    bool Sorted() const { return FSorted; }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    const std::wstring& operator[](int index) const { return FItems[static_cast<std::size_t>(index)]; }
    const std::vector<std::wstring>& Strings() const { return FItems; }

    // Appends, or in a sorted list inserts in place; there an equal text already present is not
    // added again. The index of the text in the list.
    int Add(const std::wstring& s);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // -1 when no equal text is held.
    int IndexOf(const std::wstring& s) const;
    // Clears the list and adds every text of `other`.
    void Assign(const TStringList& other);

private:
    TStringCompare FCompare;
    bool FSorted;
    std::vector<std::wstring> FItems;
};

} // namespace rtl
