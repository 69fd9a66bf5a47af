#pragma once
// The order of the file list by one column, from the texts the rows show.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "rtl/DateUtils.h"

// The keys of the rows for one sort by one column (0 name ... 7 folder), each taken once from
// the row's texts:
// - the name, or with `withFolderName` the folder text, a backslash and the name as one text;
// - the size text read as a 64-bit number once every thousands separator is removed;
// - the created and modified texts up to their first two blanks, the opened text whole, read as
//   dates in the short date format: only the day counts, not the time of day;
// - the type, attribute and folder texts as they stand.
// Texts compare by rtl::CompareText. A size or date that cannot be read, an empty one included,
// compares equal to every row.
class TSortKeys {
public:
    TSortKeys(int column, bool withFolderName, const rtl::TFormatSettings& fs, int currentYear);

    // Adds the key of the next row: its caption, the text of the sorted column (column n >= 1
    // shows sub-item n - 1; ignored for the name column) and its folder text. Text keys refer
    // to the texts given, which must stay while the keys are used.
    void Add(const std::wstring& caption, const std::wstring& columnText, const std::wstring& folder);
    std::size_t Count() const { return FCount; }

    // Rows a and b, numbered in the order they were added: negative when a comes first in
    // ascending order, zero when they compare equal, positive when b comes first.
    int Compare(std::size_t a, std::size_t b) const;
    // The row numbers in sorted order. Rows that compare equal keep the order they were added in.
    std::vector<int> Order(bool ascending) const;

private:
    enum class TKind { Text, Number, Day };
    struct TNumber {
        std::int64_t Value = 0;
        bool Valid = false;
    };
    TKind FKind;
    int FColumn;
    bool FWithFolderName;
    std::wstring FThousandSeparator;
    rtl::TDateReader FDates;
    std::size_t FCount = 0;
    std::vector<const std::wstring*> FTexts;
    std::deque<std::wstring> FJoined;  // folder and name keys; a deque keeps them in place
    std::vector<TNumber> FNumbers;
};
