#pragma once
// A stable merge sort that stays inside the array whatever the comparison answers. The file
// list's comparison is no strict weak order (a date that cannot be read equals every row), and
// with such a comparison some sort algorithms step past the ends of the array.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace rtl {

// Orders `items` by `less`; items that compare equal keep their order. With a `less` that is no
// strict weak order the result is still a permutation of the items, reached in n log n steps.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    // Short runs by insertion, then neighbouring runs merged, bottom up. Every index is bounded
    // by the run's own limits, never by what the comparison said before.
    constexpr std::size_t kRun = 16;
    for (std::size_t start = 0; start < n; start += kRun) {
        const std::size_t end = std::min(start + kRun, n);
        for (std::size_t i = start + 1; i < end; ++i) {
            if (!less(items[i], items[i - 1]))
                continue;
            T value = std::move(items[i]);
            std::size_t j = i;
            do {
                items[j] = std::move(items[j - 1]);
                --j;
            } while (j > start && less(value, items[j - 1]));
            items[j] = std::move(value);
        }
    }
    if (n <= kRun)
        return;
    std::vector<T> buffer(n);
    std::vector<T>* from = &items;
    std::vector<T>* to = &buffer;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            T* src = from->data();
            T* dst = to->data();
            std::size_t a = lo, b = mid, k = lo;
            // Already in order (common after an earlier sort): the runs are taken as they are.
            if (mid < hi && less(src[mid], src[mid - 1])) {
                while (a < mid && b < hi)
                    dst[k++] = less(src[b], src[a]) ? std::move(src[b++]) : std::move(src[a++]);
            }
            while (a < mid)
                dst[k++] = std::move(src[a++]);
            while (b < hi)
                dst[k++] = std::move(src[b++]);
        }
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(buffer);
}

} // namespace rtl
