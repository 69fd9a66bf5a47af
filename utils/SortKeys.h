#pragma once
// The order of the file list by one column, from the texts the rows show.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
// Reads the size text (column 1) or a date text (columns 3, 4, 5) of a row as the number its key
// is: the size, or the day of the date. False for a text that gives none, an empty one included.
class TSortNumberReader {
public:
    TSortNumberReader(int column, const rtl::TFormatSettings& fs, int currentYear);
    bool Read(std::wstring_view text, std::int64_t& value) const;
    // Whether sorting by this column compares such numbers.
    static bool ReadsNumbers(int column) { return column == 1 || (column >= 3 && column <= 5); }

private:
    int FColumn;
    std::wstring FThousandSeparator;
    rtl::TDateReader FDates;
};

class TSortKeys {
public:
    TSortKeys(int column, bool withFolderName, const rtl::TFormatSettings& fs, int currentYear);

    // The texts of a row that its key is made of: the caption, the text of the sorted column
    // (column n >= 1 shows sub-item n - 1; not read for the name column) and the folder text.
    struct TRowTexts {
        std::wstring_view Caption, Column, Folder;
    };
    // Adds the key of the next row.
    void Add(const TRowTexts& row);
    // Adds the keys of these rows, in order.
    void Add(const std::vector<TRowTexts>& rows);
    // Adds the key of the next row of a size or date column as TSortNumberReader read it.
    void AddNumber(bool valid, std::int64_t value);
    // Room for this many more keys.
    void Reserve(std::size_t more);
    bool ReadsNumbers() const { return FKind != TKind::Text; }
    std::size_t Count() const { return FKind == TKind::Text ? FTexts.size() : FNumbers.size(); }

    // Rows a and b, numbered in the order they were added: negative when a comes first in
    // ascending order, zero when they compare equal, positive when b comes first.
    int Compare(std::size_t a, std::size_t b) const;
    // The row numbers in sorted order. Rows that compare equal keep the order they were added in.
    // The keys are sorted in place: the last use of them.
    std::vector<int> Order(bool ascending);

    // A text's key: its first units folded and packed, most significant first, so that most
    // pairs are told apart by two integer comparisons without reading the text; the text itself
    // is copied into one block, where the rest of the comparisons find it close together.
    struct TTextKey {
        std::uint64_t Prefix[2] = {0, 0};
        std::size_t Offset = 0;
        std::size_t Size = 0;
        int Row = 0;
    };
    struct TNumberKey {
        std::int64_t Value = 0;
        int Row = 0;
        bool Valid = false;
    };

private:
    enum class TKind { Text, Number };
    void AddText(std::wstring_view first, std::wstring_view second = {}, std::wstring_view third = {});
    TKind FKind;
    int FColumn;
    bool FWithFolderName;
    TSortNumberReader FNumberReader;
    std::vector<TTextKey> FTexts;
    std::vector<TNumberKey> FNumbers;
    std::wstring FUnits;  // the texts of the text keys, one after the other
};
