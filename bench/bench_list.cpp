// The file list with a hundred thousand rows, beside the floor of the work that feeds it:
// the directory walk that finds the files, per entry.
//   bench_list [rows] [files] [refresh interval in ms]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"
#include "main/FileRows.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"

namespace {

double Us(double seconds, int n) { return n > 0 ? seconds * 1e6 / n : 0; }

std::wstring TempFolder(int files) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    return std::wstring(tmp) + L"tamro_bench_" + std::to_wstring(files);
}

// Empty files in a folder of their own; kept between runs, made again when incomplete.
void MakeFolder(const std::wstring& dir, int files) {
    CreateDirectoryW(dir.c_str(), nullptr);
    for (int i = 0; i < files; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"\\file%06d.txt", i);
        std::wstring path = dir + name;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
}

// The floor: a bare FindFirstFileW/FindNextFileW walk over the folder, per entry, best of runs.
double WalkPerEntry(const std::wstring& dir, int runs, int& entries) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        double t0 = Now();
        int n = 0;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do ++n;
            while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        double t = Now() - t0;
        entries = n;
        best = std::min(best, Us(t, n));
    }
    return best;
}

struct Row {
    std::wstring texts[8];
};

std::vector<Row> MakeRows(int n) {
    std::vector<Row> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& r = rows[size_t(i)];
        wchar_t b[64];
        swprintf(b, 64, L"file%06d.txt", (i * 7919) % n);
        r.texts[0] = b;
        r.texts[1] = std::to_wstring(1 + (i * 31) % 99999);
        r.texts[2] = L"Текстовый документ";
        r.texts[3] = L"12.03.2021  10:15";
        r.texts[4] = L"14.05.2022  18:40";
        r.texts[5] = L"01.06.2023";
        r.texts[6] = L"A";
        swprintf(b, 64, L"C:\\Data\\Folder%03d", i / 1000);
        r.texts[7] = b;
    }
    return rows;
}

void Fill(ui::TListItem* item, const Row& r) {
    item->SetCaption(r.texts[0]);
    item->SetImageIndex(0);
    for (int c = 1; c < 8; ++c) item->SubItems.Add(r.texts[c]);
}

// The main window's share: a visible form, the list in report view with the program's eight
// columns, and a status bar whose first panel the change handler rewrites with the row count.
struct Window {
    ui::TForm* form;
    ui::TListView* list;
    HWND status;
    Window() {
        form = ui::Application->CreateForm<ui::TForm>(900, 700);
        status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                 form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        list = form->Make<ui::TListView>();
        list->SetAlign(ui::TAlign::alClient);
        static const struct { const wchar_t* caption; int width; bool right; } cols[] = {
            {L"Имя", 200, false},    {L"Размер", 55, true}, {L"Тип", 51, false},    {L"Создан", 102, false},
            {L"Изменен", 102, false}, {L"Открыт", 69, false}, {L"Атрибуты", 45, true}, {L"Папка", 200, false}};
        for (auto& c : cols)
            list->Columns.Add(c.caption, c.width,
                              c.right ? ui::TAlignment::taRightJustify : ui::TAlignment::taLeftJustify);
        list->OnChange = [this](ui::TObject*, ui::TListItem*, ui::TItemChange) {
            std::wstring text = L"Объектов: " + std::to_wstring(list->Items.Count());
            SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
        };
        form->Show();
        RECT rc;
        GetClientRect(form->Handle(), &rc);
        SendMessageW(status, WM_SIZE, 0, 0);
        RECT sr;
        GetWindowRect(status, &sr);
        form->Realign();
        list->SetBounds(0, 0, rc.right, rc.bottom - (sr.bottom - sr.top));
        UpdateWindow(form->Handle());
        ui::Application->ProcessMessages();
    }
    ~Window() { form->Release(); }
};

// Drains until the list has shown its last rows (the refresh tick after the rows stopped).
void Settle(ui::TListView* list) {
    double until = Now() + 2.0 * list->RefreshInterval / 1000.0 + 0.05;
    while (Now() < until) {
        ui::Application->ProcessMessages();
        Sleep(1);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int rows = argc > 1 ? _wtoi(argv[1]) : 100000;
    int files = argc > 2 ? _wtoi(argv[2]) : 20000;
    int interval = argc > 3 ? _wtoi(argv[3]) : 0;  // the list's refresh interval, ms
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&icc);
    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro bench");

    std::wstring dir = TempFolder(files);
    MakeFolder(dir, files);
    int entries = 0;
    double floor = WalkPerEntry(dir, 5, entries);
    std::printf("floor: FindFirstFileW/FindNextFileW walk, %d entries: %.2f us per entry (best of 5)\n", entries,
                floor);

    // A row from a path (a file from the dialog or a drop) beside one single-name lookup of it.
    {
        std::vector<std::wstring> paths;
        for (int i = 0; i < files; ++i) {
            wchar_t name[64];
            swprintf(name, 64, L"\\file%06d.txt", i);
            paths.push_back(dir + name);
        }
        double lookup = 1e9, made = 1e9;
        for (int r = 0; r < 3; ++r) {
            double t0 = Now();
            for (const std::wstring& p : paths) {
                WIN32_FIND_DATAW fd;
                HANDLE h = FindFirstFileW(p.c_str(), &fd);
                if (h != INVALID_HANDLE_VALUE) FindClose(h);
            }
            lookup = std::min(lookup, Us(Now() - t0, files));
            t0 = Now();
            for (const std::wstring& p : paths) MakeFileRow(p);
            made = std::min(made, Us(Now() - t0, files));
        }
        std::printf("row from a path: %.2f us; one single-name lookup: %.2f us; ratio %.2f (target 1.5)\n", made,
                    lookup, made / lookup);
    }

    std::vector<Row> data = MakeRows(rows);

    {
        Window w;
        ui::TListItems& items = w.list->Items;
        if (interval > 0) w.list->RefreshInterval = UINT(interval);

        // Pumping alone, as the loop below does it once per row, with the window shown.
        double t0 = Now();
        for (int i = 0; i < rows; ++i) ui::Application->ProcessMessages();
        double pump = Us(Now() - t0, rows);
        std::printf("message pump alone (ProcessMessages, nothing queued): %.2f us per call\n", pump);

        // A folder search: rows one at a time, no bracket, the loop pumped after each row.
        t0 = Now();
        for (int i = 0; i < rows; ++i) {
            Fill(items.Add(), data[size_t(i)]);
            ui::Application->ProcessMessages();
        }
        w.list->Flush();
        double added = Us(Now() - t0, rows);
        int shown = int(SendMessageW(w.list->Handle(), LVM_GETITEMCOUNT, 0, 0));
        std::printf("list: %d rows added one by one, pumped after each: %.2f us per row (shown %d)\n", rows, added,
                    shown);
        std::printf("ratio list/floor: %.2f (with the pump taken out: %.2f)\n", added / floor,
                    (added - pump) / floor);
        Settle(w.list);
        items.Clear();

        // The same with the loop pumped after every 16th row: less of the pump, the same list.
        t0 = Now();
        for (int i = 0; i < rows; ++i) {
            Fill(items.Add(), data[size_t(i)]);
            if (i % 16 == 15) ui::Application->ProcessMessages();
        }
        w.list->Flush();
        double added16 = Us(Now() - t0, rows);
        std::printf("list: %d rows added one by one, pumped after every 16th: %.2f us per row, ratio list/floor %.2f\n",
                    rows, added16, added16 / floor);
        Settle(w.list);

        // A change run: four texts of every row refreshed, pumped before each row.
        t0 = Now();
        for (int i = 0; i < rows; ++i) {
            ui::Application->ProcessMessages();
            ui::TListItem* item = items[i];
            for (int c = 2; c < 6; ++c) item->SubItems.Set(c, data[size_t((i + 1) % rows)].texts[c + 1]);
        }
        w.list->Flush();
        std::printf("list: four texts of each row refreshed, pumped before each: %.2f us per row\n",
                    Us(Now() - t0, rows));
        Settle(w.list);

        // One sort of all rows by caption through the compare event.
        w.list->OnCompare = [](ui::TObject*, ui::TListItem* a, ui::TListItem* b, int, int& c) {
            c = a->Caption().compare(b->Caption());
        };
        t0 = Now();
        w.list->Sort();
        UpdateWindow(w.list->Handle());
        std::printf("list: one sort of %d rows: %.1f ms\n", rows, (Now() - t0) * 1e3);
        Settle(w.list);

        // Removing the rows of one folder, last to first, as the remove-folder command does.
        int removeCount = std::min(rows, 20000);
        t0 = Now();
        for (int i = items.Count() - 1, removed = 0; i >= 0 && removed < removeCount; --i, ++removed) items.Delete(i);
        ui::Application->ProcessMessages();
        UpdateWindow(w.list->Handle());
        std::printf("list: %d rows removed one by one from the end: %.2f us per row\n", removeCount,
                    Us(Now() - t0, removeCount));
        Settle(w.list);

        int left = items.Count();
        t0 = Now();
        items.Clear();
        UpdateWindow(w.list->Handle());
        std::printf("list: clearing %d rows: %.1f ms\n", left, (Now() - t0) * 1e3);

        // The same rows inside one update bracket.
        t0 = Now();
        items.BeginUpdate();
        for (int i = 0; i < rows; ++i) Fill(items.Add(), data[size_t(i)]);
        items.EndUpdate();
        UpdateWindow(w.list->Handle());
        std::printf("list: %d rows added in one update bracket: %.2f us per row\n", rows, Us(Now() - t0, rows));
        items.Clear();
        Settle(w.list);

        // For scale: the control told of every row at once (what the coalescing saves).
        int naive = std::min(rows, 300);
        t0 = Now();
        for (int i = 0; i < naive; ++i) {
            Fill(items.Add(), data[size_t(i)]);
            w.list->Flush();
            ui::Application->ProcessMessages();
        }
        std::printf("for scale, the control told of every row (%d rows): %.1f us per row\n", naive,
                    Us(Now() - t0, naive));
        items.Clear();
    }
    ui::Application->ProcessMessages();
    return 0;
}
