/*
 * Checks the ordering of list rows by column and the stable sort beneath it. TSortKeys is built
 * for one column, receives the texts of the rows through Add, and then either compares two rows by
 * index or returns their order as a list of indexes. The table test compares pairs of rows in both
 * directions, and the order tests compare whole lists with expected ones, partly computed by
 * std::stable_sort. Random input comes from generators with fixed seeds, so a failure can be
 * repeated.
 */
#include "utils/SortKeys.h"
#include "rtl/StableSort.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct Row {
    // Text and folder may be left out, so rows for the name column need only a caption. The
    // constructor must stay implicit for the braces in the table to work.
    Row(const wchar_t* c, const wchar_t* t = L"", const wchar_t* f = L"") : caption(c), text(t), folder(f) {}
    std::wstring caption, text, folder;
};

rtl::TFormatSettings Formats(const wchar_t* date, const wchar_t* thousands = L"\u00A0")
{
    rtl::TFormatSettings fs;
    fs.ShortDateFormat = date;
    fs.ThousandSeparator = thousands;
    return fs;
}

const rtl::TFormatSettings ruRU = Formats(L"dd.MM.yyyy");
// A fixed year keeps two-digit years independent of the day the tests run. With 2025, "74" is read
// as 2074, 49 years ahead, while "76" is read as 1976, since 2076 would be 51 years ahead.
constexpr int RefYear = 2025;

// Rows get their indexes in the order of the Add calls, so a is row 0 and b is row 1.
int Compare(int column, bool withFolder, const rtl::TFormatSettings& fs, const Row& a, const Row& b)
{
    TSortKeys keys(column, withFolder, fs, RefYear);
    keys.Add({a.caption, a.text, a.folder});
    keys.Add({b.caption, b.text, b.folder});
    return keys.Compare(0, 1);
}

int SignOf(int v) { return (v > 0) - (v < 0); }

} // namespace

TEST(SortKeys, EachColumnComparesAsItsTextsMean)
{
    const rtl::TFormatSettings enUS = Formats(L"M/d/yyyy", L","), iso = Formats(L"yyyy-MM-dd", L""),
                               deDE2 = Formats(L"d.M.yy", L".");
    const struct {
        int column;
        bool withFolder;
        // A pointer lets each row pick a format without copying it; the formats it points to
        // outlive the table.
        const rtl::TFormatSettings* fs;
        Row a, b;
        // Only the sign is checked, since the size of a comparison result carries no meaning here.
        int sign;
    } cases[] = {
        // Names: only Latin letters fold; Cyrillic compares by code, after Latin letters and digits.
        {0, false, &ruRU, {L"Readme.TXT"}, {L"README.txt"}, 0},
        {0, false, &ruRU, {L"привет.txt"}, {L"ПРИВЕТ.txt"}, 1},
        {0, false, &ruRU, {L"ящик"}, {L"zoo"}, 1},
        {0, false, &ruRU, {L"ящик"}, {L"9.txt"}, 1},
        {0, false, &ruRU, {L"ab"}, {L"abc"}, -1},
        {0, false, &ruRU, {L"abcdefgh1"}, {L"ABCDEFGH2"}, -1},
        {0, false, &ruRU, {L"abcdefghij"}, {L"ABCDEFGHIJ"}, 0},
        // The folder option: folder, backslash, name; a drive root "C:\" gives two backslashes.
        {0, false, &ruRU, {L"a", L"", L"C:\\"}, {L"b", L"", L"C:"}, -1},
        {0, true, &ruRU, {L"a", L"", L"C:\\"}, {L"b", L"", L"C:"}, 1},
        {0, true, &ruRU, {L"z", L"", L"C:\\Data"}, {L"a", L"", L"C:\\Data\\Sub"}, 1},
        {0, true, &ruRU, {L"b", L"", L"c:\\data"}, {L"a", L"", L"C:\\Data"}, 1},
        // Sizes as numbers: separators removed, -1 first, beyond 32 bits without overflow.
        {1, false, &ruRU, {L"", L"9"}, {L"", L"1\u00A0024"}, -1},
        {1, false, &ruRU, {L"", L"-1"}, {L"", L"0"}, -1},
        {1, false, &ruRU, {L"", L"-1"}, {L"", L"4\u00A0294\u00A0967\u00A0296"}, -1},
        {1, false, &ruRU, {L"", L"9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0807"}, {L"", L"-1"}, 1},
        {1, false, &enUS, {L"", L"65,536"}, {L"", L"65,535"}, 1},
        {1, false, &iso, {L"", L"1000"}, {L"", L"999"}, 1},
        {1, false, &ruRU, {L"", L"12"}, {L"", L"12"}, 0},
        {1, false, &ruRU, {L"", L""}, {L"", L"12"}, 0},
        {1, false, &ruRU, {L"", L"1,5"}, {L"", L"12"}, 0},
        // Dates: the day only, the time of day not compared.
        {3, false, &ruRU, {L"", L"01.02.2003  10:00"}, {L"", L"01.02.2003  23:59"}, 0},
        {4, false, &ruRU, {L"", L"01.02.2003  23:59"}, {L"", L"02.02.2003  00:00"}, -1},
        {4, false, &ruRU, {L"", L"31.12.2003  00:00"}, {L"", L"01.01.2003  00:00"}, 1},
        {5, false, &ruRU, {L"", L"01.02.2003"}, {L"", L"31.01.2003"}, 1},
        // Far apart (more than 21474 days): still in order.
        {3, false, &ruRU, {L"", L"01.01.1900  00:00"}, {L"", L"31.12.2099  00:00"}, -1},
        {5, false, &ruRU, {L"", L"01.01.1601"}, {L"", L"01.01.2090"}, -1},
        {5, false, &enUS, {L"", L"12/31/2020"}, {L"", L"1/1/2021"}, -1},
        {4, false, &iso, {L"", L"2021-03-04  9:05"}, {L"", L"2021-03-03  23:00"}, 1},
        {5, false, &deDE2, {L"", L"1.1.74"}, {L"", L"1.1.76"}, 1},  // 2074 after 1976
        // Empty, unreadable or in another format: equal to everything.
        {3, false, &ruRU, {L"", L""}, {L"", L"01.02.2003  10:00"}, 0},
        {5, false, &ruRU, {L"", L"01.02.2003"}, {L"", L""}, 0},
        {5, false, &ruRU, {L"", L"2003-02-01"}, {L"", L"01.01.2000"}, 0},
        {5, false, &ruRU, {L"", L"31.02.2003"}, {L"", L"01.01.2000"}, 0},
        // The other columns: their texts.
        {2, false, &ruRU, {L"", L"Текстовый документ"}, {L"", L"Документ"}, 1},
        {6, false, &ruRU, {L"", L"RA"}, {L"", L"A"}, 1},
        {6, false, &ruRU, {L"", L""}, {L"", L"A"}, -1},
        {7, false, &ruRU, {L"", L"C:\\data"}, {L"", L"C:\\DATA"}, 0},
        {7, false, &ruRU, {L"", L"C:"}, {L"", L"C:\\"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ": "
                                        << testing::PrintToString(c.a.caption + c.a.text + c.a.folder) << " vs "
                                        << testing::PrintToString(c.b.caption + c.b.text + c.b.folder));
        EXPECT_EQ(SignOf(Compare(c.column, c.withFolder, *c.fs, c.a, c.b)), c.sign);
        // Swapping the rows must turn the sign round, and pairs that compare equal must stay
        // equal. This catches rules that look at only one side, such as an empty text treated as
        // smaller.
        EXPECT_EQ(SignOf(Compare(c.column, c.withFolder, *c.fs, c.b, c.a)), -c.sign);
    }
}

TEST(SortKeys, OrderIsStableBothWays)
{
    // Sizes with equal pairs: equal rows keep their order in both directions.
    const std::vector<std::wstring> sizes = {L"30", L"10", L"20", L"10", L"5", L"-1"};
    auto bySize = [&](bool ascending) {
        TSortKeys keys(1, false, ruRU, RefYear);
        for (const auto& s : sizes) keys.Add({L"", s, L""});
        return keys.Order(ascending);
    };
    // Going up, the sizes are -1, 5, 10, 10, 20, 30, found at rows 5, 4, 1, 3, 2, 0.
    EXPECT_EQ(bySize(true), (std::vector<int>{5, 4, 1, 3, 2, 0}));
    // The two rows of size 10 stay as 1, 3 going down too. Reversing the ascending list would give
    // 3, 1, so the descending order has to be sorted in its own right.
    EXPECT_EQ(bySize(false), (std::vector<int>{0, 2, 1, 3, 4, 5}));

    TSortKeys none(0, false, ruRU, RefYear);
    EXPECT_TRUE(none.Order(true).empty());
    TSortKeys one(0, true, ruRU, RefYear);
    one.Add({L"a", L"", L"C:\\"});
    EXPECT_EQ(one.Order(false), (std::vector<int>{0}));
}

TEST(SortKeys, OrderOfManyTextsIsThatOfCompareText)
{
    // Short and long texts over a few units that fold or not, a NUL among them.
    const std::wstring units(L"aAbBz\u042F\u044F_", 8);
    // The NUL is appended as a character because the one that ends a literal is not part of the
    // string. Comparisons that stop at a NUL would then give a different order.
    const std::wstring units0 = units + L'\0';
    std::mt19937 random(5);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 3000; ++i) {
        std::wstring t;
        // The length is drawn once, from 0 to 12. About one text in thirteen is empty, which gives
        // plenty of equal rows to test stability.
        for (int k = int(random() % 13); k > 0; --k) t += units0[random() % units0.size()];
        texts.push_back(t);
    }
    for (bool ascending : {true, false}) {
        TSortKeys keys(7, false, ruRU, RefYear);
        std::vector<TSortKeys::TRowTexts> rows;
        for (const auto& t : texts) rows.push_back({L"", t, L""});
        // All rows are handed over in one call here, while the other tests add them one by one;
        // indexes again follow the order of the rows.
        keys.Add(rows);
        std::vector<int> expected(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) expected[i] = int(i);
        // The reference sorts row numbers by the texts they stand for. For the descending order it
        // turns the test to c > 0 instead of reversing the result, so equal texts keep their
        // rising row numbers.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            int c = rtl::CompareText(texts[size_t(a)], texts[size_t(b)]);
            return ascending ? c < 0 : c > 0;
        });
        EXPECT_EQ(keys.Order(ascending), expected);
    }
}

// Unreadable sizes and dates compare equal to values that differ among themselves, which is not a
// strict weak order. The standard sorts have undefined behaviour with such a comparison, so
// rtl::StableSort is also tried with one that follows no order.
TEST(StableSort, MatchesTheStandardStableSortAndSurvivesAnyComparison)
{
    std::mt19937 random(9);
    for (int n : {0, 1, 15, 16, 17, 100, 1000, 5000}) {
        SCOPED_TRACE(n);
        // Keys with many duplicates, tagged with their first position.
        std::vector<std::pair<int, int>> items;
        // With 50 possible keys, 5000 items give about 100 per key. The comparison ignores the
        // second member, but the final equality check does not, so two equal keys that changed
        // places are noticed.
        for (int i = 0; i < n; ++i) items.push_back({int(random() % 50), i});
        auto expected = items;
        auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        rtl::StableSort(items, byKey);
        EXPECT_EQ(items, expected);

        // A comparison that answers at random is no order at all: the items are only permuted.
        std::vector<int> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) values[size_t(i)] = i;
        rtl::StableSort(values, [&](int, int) { return random() % 2 == 0; });
        // Once sorted, the values must be exactly 0 to n - 1, which shows that no item was lost or
        // duplicated.
        std::sort(values.begin(), values.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(values[size_t(i)], i);
    }
}
