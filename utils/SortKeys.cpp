#include "utils/SortKeys.h"

#include "rtl/Format.h"
#include "rtl/StableSort.h"
#include "rtl/StrUtils.h"

namespace {

int Sign(std::int64_t a, std::int64_t b) { return (a > b) - (a < b); }

} // namespace

TSortKeys::TSortKeys(int column, bool withFolderName, const rtl::TFormatSettings& fs, int currentYear)
    : FKind(column == 1 ? TKind::Number : column >= 3 && column <= 5 ? TKind::Day : TKind::Text),
      FColumn(column),
      FWithFolderName(withFolderName),
      FThousandSeparator(fs.ThousandSeparator),
      FDates(fs, currentYear)
{
}

void TSortKeys::Add(const std::wstring& caption, const std::wstring& columnText, const std::wstring& folder)
{
    ++FCount;
    switch (FKind) {
    case TKind::Text:
        if (FColumn != 0) {
            FTexts.push_back(&columnText);
        } else if (FWithFolderName) {
            // The folder text unchanged: a drive root written "C:\" gives two backslashes.
            FJoined.push_back(folder + L'\\' + caption);
            FTexts.push_back(&FJoined.back());
        } else {
            FTexts.push_back(&caption);
        }
        break;
    case TKind::Number: {
        TNumber n;
        long long value = 0;
        n.Valid = rtl::TryStrToInt64Separated(columnText, FThousandSeparator, value);
        n.Value = value;
        FNumbers.push_back(n);
        break;
    }
    case TKind::Day: {
        std::wstring_view text = columnText;
        if (FColumn != 5) {
            // A date, two blanks and the time of day.
            const std::size_t blanks = text.find(L"  ");
            if (blanks != std::wstring_view::npos)
                text = text.substr(0, blanks);
        }
        TNumber n;
        rtl::TDateTime date = 0;
        n.Valid = FDates.Read(text, date);
        n.Value = static_cast<std::int64_t>(date);  // a whole day
        FNumbers.push_back(n);
        break;
    }
    }
}

int TSortKeys::Compare(std::size_t a, std::size_t b) const
{
    if (FKind == TKind::Text)
        return rtl::CompareText(*FTexts[a], *FTexts[b]);
    // Compared, never subtracted: sizes and days far apart cannot overflow into a wrong sign.
    const TNumber& x = FNumbers[a];
    const TNumber& y = FNumbers[b];
    return x.Valid && y.Valid ? Sign(x.Value, y.Value) : 0;
}

std::vector<int> TSortKeys::Order(bool ascending) const
{
    std::vector<int> order(FCount);
    for (std::size_t i = 0; i < FCount; ++i)
        order[i] = static_cast<int>(i);
    // Descending: b before a exactly when a would go after b, so equal rows still keep their order.
    if (FKind == TKind::Text) {
        const std::wstring* const* t = FTexts.data();
        if (ascending)
            rtl::StableSort(order, [t](int a, int b) { return rtl::CompareText(*t[a], *t[b]) < 0; });
        else
            rtl::StableSort(order, [t](int a, int b) { return rtl::CompareText(*t[a], *t[b]) > 0; });
    } else {
        const TNumber* k = FNumbers.data();
        auto before = [k](int a, int b) { return k[a].Valid && k[b].Valid && k[a].Value < k[b].Value; };
        if (ascending)
            rtl::StableSort(order, before);
        else
            rtl::StableSort(order, [before](int a, int b) { return before(b, a); });
    }
    return order;
}
