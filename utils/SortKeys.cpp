#include "utils/SortKeys.h"

#include "rtl/Format.h"
#include "rtl/Prefetch.h"
#include "rtl/StableSort.h"
#include "rtl/StrUtils.h"

namespace {

using TTextKey = TSortKeys::TTextKey;
using TNumberKey = TSortKeys::TNumberKey;

// Units per prefix word: four of 16 bits on Windows, two of 32 bits where wchar_t is wider.
constexpr int kUnitBits = sizeof(wchar_t) == 2 ? 16 : 32;
constexpr int kUnitsPerWord = 64 / kUnitBits;

std::uint64_t Folded(wchar_t c)
{
    const std::uint64_t u = static_cast<std::uint64_t>(c);
    return (c >= L'a' && c <= L'z') ? u - 32 : u;
}

// As rtl::CompareText gives it. Where the prefixes differ, the first differing unit lies in
// them (a missing unit packs as 0, below every unit, so the shorter text comes first as well).
int Compare(const TTextKey& a, const TTextKey& b, const wchar_t* units)
{
    for (int w = 0; w < 2; ++w)
        if (a.Prefix[w] != b.Prefix[w])
            return a.Prefix[w] < b.Prefix[w] ? -1 : 1;
    return rtl::CompareText(units + a.Offset, a.Size, units + b.Offset, b.Size);
}

// Compared, never subtracted: sizes and days far apart cannot overflow into a wrong sign.
int Compare(const TNumberKey& a, const TNumberKey& b)
{
    if (!a.Valid || !b.Valid)
        return 0;
    return (a.Value > b.Value) - (a.Value < b.Value);
}

// The rows of the keys once sorted by `before`.
template <class Key, class Before>
std::vector<int> SortedRows(std::vector<Key>& keys, Before before)
{
    rtl::StableSort(keys, before);
    std::vector<int> rows(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        rows[i] = keys[i].Row;
    return rows;
}

} // namespace

TSortNumberReader::TSortNumberReader(int column, const rtl::TFormatSettings& fs, int currentYear)
    : FColumn(column), FThousandSeparator(fs.ThousandSeparator), FDates(fs, currentYear)
{
}

bool TSortNumberReader::Read(std::wstring_view text, std::int64_t& value) const
{
    value = 0;
    if (FColumn == 1) {
        long long number = 0;
        const bool valid = rtl::TryStrToInt64Separated(text, FThousandSeparator, number);
        value = number;
        return valid;
    }
    if (FColumn != 5) {
        // A date, two blanks and the time of day.
        const std::size_t blanks = text.find(L"  ");
        if (blanks != std::wstring_view::npos)
            text = text.substr(0, blanks);
    }
    rtl::TDateTime date = 0;
    const bool valid = FDates.Read(text, date);
    value = static_cast<std::int64_t>(date);  // a whole day
    return valid;
}

TSortKeys::TSortKeys(int column, bool withFolderName, const rtl::TFormatSettings& fs, int currentYear)
    : FKind(TSortNumberReader::ReadsNumbers(column) ? TKind::Number : TKind::Text),
      FColumn(column),
      FWithFolderName(withFolderName),
      FNumberReader(column, fs, currentYear)
{
}

void TSortKeys::Reserve(std::size_t more)
{
    if (FKind == TKind::Text)
        FTexts.reserve(FTexts.size() + more);
    else
        FNumbers.reserve(FNumbers.size() + more);
}

void TSortKeys::AddNumber(bool valid, std::int64_t value)
{
    TNumberKey key;
    key.Row = static_cast<int>(FNumbers.size());
    key.Valid = valid;
    key.Value = value;
    FNumbers.push_back(key);
}

// The key of the texts given, read as one.
void TSortKeys::AddText(std::wstring_view first, std::wstring_view second, std::wstring_view third)
{
    TTextKey key;
    key.Offset = FUnits.size();
    key.Row = static_cast<int>(FTexts.size());
    FUnits.append(first).append(second).append(third);
    key.Size = FUnits.size() - key.Offset;
    const wchar_t* units = FUnits.data() + key.Offset;
    const std::size_t n = std::min<std::size_t>(key.Size, 2 * kUnitsPerWord);
    for (std::size_t i = 0; i < n; ++i)
        key.Prefix[i / kUnitsPerWord] |= Folded(units[i]) << (kUnitBits * (kUnitsPerWord - 1 - i % kUnitsPerWord));
    FTexts.push_back(key);
}

void TSortKeys::Add(const TRowTexts& row)
{
    switch (FKind) {
    case TKind::Text:
        if (FColumn != 0) {
            AddText(row.Column);
        } else if (FWithFolderName) {
            // The folder text unchanged: a drive root written "C:\" gives two backslashes.
            AddText(row.Folder, L"\\", row.Caption);
        } else {
            AddText(row.Caption);
        }
        break;
    case TKind::Number: {
        std::int64_t value = 0;
        const bool valid = FNumberReader.Read(row.Column, value);
        AddNumber(valid, value);
        break;
    }
    }
}

void TSortKeys::Add(const std::vector<TRowTexts>& rows)
{
    Reserve(rows.size());
    if (FKind == TKind::Text)
        FUnits.reserve(FUnits.size() + rows.size() * 24);
    // The texts lie scattered in memory: those of a few rows ahead are asked for early, so that
    // their reads overlap instead of queueing one behind the other.
    constexpr std::size_t kAhead = 16;
    const std::size_t n = rows.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const TRowTexts& next = rows[i + kAhead];
            if (FColumn != 0) {
                rtl::Prefetch(next.Column.data());
            } else {
                rtl::Prefetch(next.Caption.data());
                if (FWithFolderName)
                    rtl::Prefetch(next.Folder.data());
            }
        }
        Add(rows[i]);
    }
}

int TSortKeys::Compare(std::size_t a, std::size_t b) const
{
    if (FKind == TKind::Text) {
        const TTextKey& x = FTexts[a];
        const TTextKey& y = FTexts[b];
        return rtl::CompareText(FUnits.data() + x.Offset, x.Size, FUnits.data() + y.Offset, y.Size);
    }
    return ::Compare(FNumbers[a], FNumbers[b]);
}

std::vector<int> TSortKeys::Order(bool ascending)
{
    // Descending: b before a exactly when a would go after b, so equal rows keep their order.
    if (FKind == TKind::Text) {
        const wchar_t* units = FUnits.data();
        if (ascending)
            return SortedRows(FTexts, [units](const TTextKey& a, const TTextKey& b) { return ::Compare(a, b, units) < 0; });
        return SortedRows(FTexts, [units](const TTextKey& a, const TTextKey& b) { return ::Compare(a, b, units) > 0; });
    }
    if (ascending)
        return SortedRows(FNumbers, [](const TNumberKey& a, const TNumberKey& b) {
            return a.Valid && b.Valid && a.Value < b.Value;
        });
    return SortedRows(FNumbers, [](const TNumberKey& a, const TNumberKey& b) {
        return a.Valid && b.Valid && b.Value < a.Value;
    });
}
