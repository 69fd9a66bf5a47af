// Sorting, removing a folder's rows and clearing, on the main window's list of a hundred thousand
// rows, each beside a floor measured in the same run:
// - a sort by a column: the same keys already taken into a plain array, sorted by the same
//   comparison with the same stable merge sort;
// - removing one folder's rows (a tenth of the list, spread over all of it): one pass of
//   std::erase_if over a plain array of the same rows' texts with the same folder comparison;
// - clearing: freeing the same rows' texts held in a plain array.
//   bench_sort [rows]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Clock.h"
#include "Startup.h"
#include "main/FileRows.h"
#include "main/Main.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/StableSort.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"

namespace {

constexpr int kFolders = 10;

std::vector<TFileRow> MakeRows(int n) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const wchar_t* types[] = {L"Текстовый документ", L"Документ Microsoft Word", L"Рисунок JPEG", L"Архив ZIP",
                              L"Приложение", L"Файл \"DAT\"", L"Веб-страница", L"Точечный рисунок"};
    const wchar_t* attrs[] = {L"A", L"RA", L"HA", L"", L"RHSA", L"AC", L"AT"};
    std::mt19937 random(2026);
    std::vector<TFileRow> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        TFileRow& r = rows[size_t(i)];
        wchar_t b[96];
        swprintf(b, 96, i % 3 ? L"file%06u.txt" : L"Photo_%06u.JPG", unsigned(random() % 1000000));
        r.Caption = b;
        auto stamp = [&](bool withTime) {
            rtl::TDateTime d = 36526 + double(random() % 9000) + double(random() % 1440) / 1440;
            std::wstring text = rtl::FormatDateTime(fs.ShortDateFormat, d, fs);
            return withTime ? text + L"  " + rtl::FormatDateTime(fs.ShortTimeFormat, d, fs) : text;
        };
        swprintf(b, 96, L"C:\\Data\\Folder%02d", i % kFolders);  // each folder spread over the list
        r.SubItems = {FileSizeText(std::int64_t(random() % 2000000000u)), types[random() % 8], stamp(true),
                      stamp(true), stamp(false), attrs[random() % 7], b};
    }
    return rows;
}

struct TNumber {
    std::int64_t Value = 0;
    bool Valid = false;
};

// The floor of a sort by `column`: the keys as they are after extraction, in the list's order now.
double SortFloor(TMainForm* form, int column, bool withFolder) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const ui::TListItems& items = form->lvFiles->Items;
    const int n = items.Count();
    auto text = [&](int i) -> const std::wstring& {
        const ui::TListItem* row = items[i];
        return column == 0 ? row->Caption() : row->SubItems[column - 1];
    };
    double t0 = 0, t = 0;
    if (column == 1 || (column >= 3 && column <= 5)) {
        rtl::TDateReader dates(fs, rtl::CurrentYear());
        std::vector<TNumber> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            TNumber& k = keys[size_t(i)];
            long long v = 0;
            if (column == 1) {
                k.Valid = rtl::TryStrToInt64Separated(text(i), fs.ThousandSeparator, v);
            } else {
                rtl::TDateTime d = 0;
                k.Valid = dates.Read(std::wstring_view(text(i)).substr(0, text(i).find(L"  ")), d);
                v = std::int64_t(d);
            }
            k.Value = v;
        }
        t0 = Now();
        rtl::StableSort(keys, [](const TNumber& a, const TNumber& b) { return a.Valid && b.Valid && a.Value < b.Value; });
        t = Now() - t0;
    } else {
        std::vector<std::wstring> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const ui::TListItem* row = items[i];
            keys[size_t(i)] = column == 0 && withFolder ? row->SubItems[fsFolder] + L'\\' + row->Caption() : text(i);
        }
        t0 = Now();
        rtl::StableSort(keys, [](const std::wstring& a, const std::wstring& b) { return rtl::CompareText(a, b) < 0; });
        t = Now() - t0;
    }
    return t;
}

// A fixed shuffle of the list's rows, so that every sort starts from the same kind of disorder.
void Shuffle(TMainForm* form) {
    std::vector<int> order(size_t(form->lvFiles->Items.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    form->lvFiles->Reorder(order);
    ui::Application->ProcessMessages();
}

void Fill(TMainForm* form, const std::vector<TFileRow>& rows) {
    form->lvFiles->Items.BeginUpdate();
    for (const TFileRow& r : rows) form->AddFileRow(r);
    form->lvFiles->Items.EndUpdate();
    ui::Application->ProcessMessages();
}

} // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    StartControlsAndOle();
    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro");
    MainForm = ui::Application->CreateForm<TMainForm>();
    TMainForm* form = MainForm;
    ShowWindow(form->Handle(), SW_SHOWNORMAL);

    const std::vector<TFileRow> rows = MakeRows(n);
    Fill(form, rows);

    // Rows in the order they were added lie in memory in that order; after a sort by another
    // column they lie scattered, and reading them costs more.
    double worst = 0;
    const char* names[] = {"name", "size", "type", "created", "modified", "opened", "attributes", "folder"};
    for (bool fresh : {true, false}) {
        std::printf("sorting %d rows %s, best of 3 (floor: the same keys in a plain array, the same sort)\n", n,
                    fresh ? "as they were added" : "after a sort by another column");
        for (int k = 0; k < 9; ++k) {
            const int column = k < 8 ? k : 0;
            const bool withFolder = k == 8;
            form->cbSortWithFolderName->SetChecked(withFolder);
            double sort = 1e9, floor = 1e9;
            for (int turn = 0; turn < 3; ++turn) {
                if (fresh) {
                    form->lvFiles->Items.Clear();
                    Fill(form, rows);
                } else {
                    Shuffle(form);
                }
                floor = std::min(floor, SortFloor(form, column, withFolder));
                form->FSortColumn = (column + 1) % 8;  // the click then sorts ascending
                double t0 = Now();
                form->lvFilesColumnClick(form->lvFiles, column);
                sort = std::min(sort, Now() - t0);
                ui::Application->ProcessMessages();
            }
            double ratio = sort / floor;
            worst = std::max(worst, ratio);
            std::printf("  %-18s %8.1f ms   floor %8.1f ms   ratio %.2f\n",
                        withFolder ? "name with folder" : names[column], sort * 1e3, floor * 1e3, ratio);
        }
    }
    std::printf("worst sort ratio: %.2f (target: at most 2)\n", worst);

    // Removing the rows of one folder: a tenth of the list, spread all over it.
    double remove = 1e9, removeFloor = 1e9, clear = 1e9, clearFloor = 1e9;
    int removed = 0;
    for (int turn = 0; turn < 3; ++turn) {
        std::vector<TFileRow> plain = rows;
        const std::wstring folder = rows[3].SubItems[fsFolder];
        double t0 = Now();
        size_t gone = std::erase_if(plain, [&](const TFileRow& r) { return rtl::CompareText(folder, r.SubItems[fsFolder]) == 0; });
        removeFloor = std::min(removeFloor, Now() - t0);

        if (form->lvFiles->Items.Count() != n) {
            form->lvFiles->Items.Clear();
            Fill(form, rows);
        }
        form->lvFiles->SetSelected(form->lvFiles->Items[3]);
        int before = form->lvFiles->Items.Count();
        t0 = Now();
        form->item_RemoveFolderClick(form->lvFiles);
        remove = std::min(remove, Now() - t0);
        removed = before - form->lvFiles->Items.Count();
        if (size_t(removed) != gone) std::printf("  (the list removed %d rows, the floor %zu)\n", removed, gone);
        ui::Application->ProcessMessages();

        // Clearing the whole list.
        form->lvFiles->Items.Clear();
        Fill(form, rows);
        plain = rows;
        t0 = Now();
        plain.clear();
        clearFloor = std::min(clearFloor, Now() - t0);
        t0 = Now();
        form->item_ClearListClick(form->lvFiles);
        clear = std::min(clear, Now() - t0);
        ui::Application->ProcessMessages();
    }
    std::printf("removing one folder's %d of %d rows: %.1f ms   floor (std::erase_if over a plain array of the rows) "
                "%.1f ms   ratio %.2f\n",
                removed, n, remove * 1e3, removeFloor * 1e3, remove / removeFloor);
    std::printf("clearing %d rows: %.1f ms   floor (freeing the same rows in a plain array) %.1f ms   ratio %.2f\n", n,
                clear * 1e3, clearFloor * 1e3, clear / clearFloor);
    std::fflush(stdout);
    ui::Application->DestroyForms();
    OleUninitialize();
    return 0;
}
