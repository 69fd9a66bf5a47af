// Adding a folder: a generated tree of files added through the real main window, its search
// component and its handler, from Start to OnCompleted, beside the bare walk of the same tree;
// the memory each row takes; and the content search beside a plain read of the same file.
//   bench_search [folders] [files per folder] [content file size in MB]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Startup.h"
#include "main/FileRows.h"
#include "main/Main.h"
#include "rtl/FolderWalk.h"
#include "search/FindRules.h"
#include "ui/Application.h"

namespace {

std::wstring TempFolder(const std::wstring& name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW ends its path with a backslash, so the name follows directly.
    return std::wstring(tmp) + name;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Files of one byte (so each becomes a row) in folders of their own; kept between runs.
void MakeTree(const std::wstring& root, int folders, int files) {
    // The marker is written after the last file, so an interrupted run leaves none and the tree is
    // made again. It lies beside the root, not in it, so the walks do not count it.
    const std::wstring done = root + L".complete";
    if (Exists(done)) return;
    std::printf("making %d files in %d folders (once)...\n", folders * files, folders);
    CreateDirectoryW(root.c_str(), nullptr);
    for (int d = 0; d < folders; ++d) {
        const std::wstring dir = root + L"\\folder" + std::to_wstring(d);
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int f = 0; f < files; ++f) {
            const std::wstring path = dir + L"\\file" + std::to_wstring(f) + L".txt";
            // CREATE_ALWAYS lets a repeated attempt overwrite what an interrupted one left behind.
            HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            WriteFile(h, "x", 1, &written, nullptr);
            CloseHandle(h);
        }
    }
    CloseHandle(CreateFileW(done.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// The floor: FindFirstFileW/FindNextFileW over every folder of the tree; the entries seen.
int BareWalk(const std::wstring& dir) {
    // Counts files and folders alike, but not the root itself: 1000 folders of 100 files give 1000
    // + 100000 = 101000. During the recursion one search handle stays open per level.
    int n = 0;
    WIN32_FIND_DATAW fd;
    // Leaving out the short names and fetching in large blocks keeps the floor low, so the ratio
    // is measured against a fast walk.
    HANDLE h = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
        // Skips "." and "..", which would make the recursion endless; a name such as ".git"
        // passes. In a do-while loop, continue jumps to the condition, so the next entry is still
        // fetched.
        if (fd.cFileName[0] == L'.' && (!fd.cFileName[1] || (fd.cFileName[1] == L'.' && !fd.cFileName[2]))) continue;
        ++n;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) n += BareWalk(dir + L"\\" + fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return n;
}

// Committed private memory of the process, region by region (the system's own counter is not
// kept under Wine).
SIZE_T PrivateBytes() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION mbi;
    // Starts at address zero and steps from region to region until VirtualQuery fails beyond the
    // process's address range.
    for (const char* p = nullptr; VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi;
         p = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize) {
        // Heaps and stacks count here; mapped files and program images are of other types and stay
        // out.
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
        // A sum below p means that the address has wrapped round; without this stop the walk would
        // start again from the bottom.
        if (static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize < p) break;
    }
    return total;
}

// One search through the window's own component, served by the message loop until its end.
double SearchSeconds(TMainForm* form, const std::wstring& folder, const std::wstring& text = L"") {
    bool done = false;
    double end = 0;
    form->VelFind1->OnCompleted = [&](ui::TObject* s) {
        // The clock is read before the form's own handler runs, so the work done there is not in
        // the figure. That handler has to be called by hand, because this function takes its
        // place.
        end = Now();
        form->VelFind1Completed(s);
        done = true;
    };
    form->VelFind1->SetContainingText(text);
    form->VelFind1->Directories().Clear();
    // Passes the drive letter alone: "C" for a folder on C:.
    form->VelFind1->SetDrives(folder.substr(0, 1));
    form->VelFind1->Directories().Add(folder);
    ui::Screen->SetCursor(ui::crHourGlass);
    // The clip is started before the clock, so starting it is not timed, though playing it during
    // the search is.
    form->Animate1->SetVisible(true);
    form->Animate1->SetActive(true);
    const double start = Now();
    form->VelFind1->Start();
    while (!done) ui::Application->HandleMessage(true);
    return end - start;
}

void MakeBigFile(const std::wstring& path, int megabytes) {
    // The cast comes before the shift, since 2048 MB and more would overflow an int.
    const LONGLONG size = LONGLONG(megabytes) << 20;
    WIN32_FILE_ATTRIBUTE_DATA d{};
    // A file of exactly the wanted size is kept, 209715200 bytes for 200 MB; one cut short or made
    // for another size is written anew.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d) &&
        (LONGLONG(d.nFileSizeHigh) << 32 | d.nFileSizeLow) == size)
        return;
    std::printf("making a file of %d MB (once)...\n", megabytes);
    std::string block;
    const char* words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor. ";
    while (block.size() < (1u << 20)) block += words;
    // The loop overshoots: 13108 repeats of the 80 characters make 1048640 bytes. Cutting off the
    // last 64 makes each block exactly 1 MB, which the size test above relies on.
    block.resize(1u << 20);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (int i = 0; i < megabytes; ++i) {
        DWORD written = 0;
        WriteFile(h, block.data(), DWORD(block.size()), &written, nullptr);
    }
    CloseHandle(h);
}

// The floor of the content search: the file read once in chunks of the search's size.
double PlainRead(const std::wstring& path) {
    static char buffer[32768];
    const double t0 = Now();
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so the count has to be tested as well
    // as the result.
    while (ReadFile(h, buffer, 32767, &got, nullptr) && got > 0) {
    }
    CloseHandle(h);
    return Now() - t0;
}

// The content test's scan alone: chunks already in memory, so no read is in it.
void ContentScan(int megabytes) {
    struct Memory : search::TContentReader {
        // Reports each request as filled without touching the buffer, so not even the cost of a
        // copy enters the time.
        std::size_t ReadAt(std::int64_t, char*, std::size_t count) override { return count; }
    } memory;
    search::TContentMatcher matcher(std::string("Tamro needle"), false);
    const double t0 = Now();
    matcher.Search(memory, std::int64_t(megabytes) << 20);
    std::printf("parts: the content test's scan alone, over chunks already in memory: %.0f ms\n", (Now() - t0) * 1e3);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int folders = argc > 1 ? _wtoi(argv[1]) : 1000;
    const int files = argc > 2 ? _wtoi(argv[2]) : 100;
    const int megabytes = argc > 3 ? _wtoi(argv[3]) : 200;
    StartControlsAndOle();
    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro");

    const std::wstring root = TempFolder(L"tamro_bench_tree_" + std::to_wstring(folders) + L"x" + std::to_wstring(files));
    MakeTree(root, folders, files);

    double floor = 1e9;
    int entries = 0;
    // The first turn also warms the system's file cache; taking the best keeps that cost out of
    // the floor.
    for (int r = 0; r < 3; ++r) {
        const double t0 = Now();
        entries = BareWalk(root);
        floor = std::min(floor, Now() - t0);
    }
    std::printf("floor: bare FindFirstFileW/FindNextFileW walk of %d entries: %.0f ms, %.2f us per entry (best of 3)\n",
                entries, floor * 1e3, floor * 1e6 / entries);

    TMainForm* form = MainForm = ui::Application->CreateForm<TMainForm>();
    form->Show();
    ui::Application->ProcessMessages();

    // Memory first, while the heap holds nothing freed that the rows could reuse.
    const SIZE_T before = PrivateBytes();
    SearchSeconds(form, root);
    // Paints what is still pending, so that memory taken by drawing the rows is in the second
    // reading.
    UpdateWindow(form->Handle());
    const SIZE_T after = PrivateBytes();
    const int firstRows = form->lvFiles->Items.Count();

    form->item_ClearListClick(form);
    ui::Application->ProcessMessages();

    // The parts, each alone: the worker's walk, the rows' texts, the rows into the list.
    double t0 = Now();
    // The callback does nothing here; the next walk also copies each entry, so the difference
    // between the two is the price of the copies.
    rtl::WalkFolder(root, {}, [&](const rtl::TWalkEvent&) { return rtl::TWalkAnswer::Continue; });
    const double bareUnit = Now() - t0;
    std::vector<std::pair<std::wstring, rtl::TSearchRec>> found;
    t0 = Now();
    rtl::WalkFolder(root, {}, [&](const rtl::TWalkEvent& e) {
        if (e.Step == rtl::TWalkStep::Entry) found.emplace_back(e.Dir, *e.Entry);
        return rtl::TWalkAnswer::Continue;
    });
    const double walk = Now() - t0;
    // Sized ahead of the clock, so that allocating the vector itself is not counted as making
    // texts.
    std::vector<TFileRow> made(found.size());
    t0 = Now();
    for (std::size_t i = 0; i < found.size(); ++i) MakeSearchRow(found[i].first, found[i].second, made[i]);
    const double texts = Now() - t0;
    t0 = Now();
    // An entry for which MakeSearchRow filled in no SubItems gets no row.
    for (const TFileRow& row : made)
        if (!row.SubItems.empty()) form->AddFileRow(row);
    // Belongs inside the timed part, since rows just added may not have reached the control yet.
    form->lvFiles->Flush();
    const double list = Now() - t0;
    std::printf("parts: the walk unit alone %.2f us per entry\n", bareUnit * 1e6 / entries);
    std::printf("parts: walk with copies %.2f, row texts %.2f, rows into the list %.2f us per entry\n",
                walk * 1e6 / entries, texts * 1e6 / entries, list * 1e6 / entries);
    found.clear();
    made.clear();
    double best = 1e9;
    int rows = 0;
    for (int r = 0; r < 3; ++r) {
        // Emptied before the clock starts, so each turn fills an empty list and clearing is not
        // timed.
        form->item_ClearListClick(form);
        ui::Application->ProcessMessages();
        best = std::min(best, SearchSeconds(form, root));
        rows = form->lvFiles->Items.Count();
        UpdateWindow(form->Handle());
    }
    // The time is divided by the entries walked, not by the rows, to match the floor: 505 ms over
    // 101000 entries is 5.00 us.
    std::printf("add folder: %d rows through VelFind1 and VelFind1FileFound, list shown in report view: %.0f ms, "
                "%.2f us per entry (best of 3)\n",
                rows, best * 1e3, best * 1e6 / entries);
    std::printf("ratio add folder / bare walk: %.2f (target 3)\n", best / floor);
    // The sizes are unsigned, so a shrunken total would wrap to a huge number without the
    // comparison; the max avoids dividing by zero when no row came in.
    std::printf("private memory after the first add: %.0f bytes per row (target 1024)\n",
                double(after > before ? after - before : 0) / std::max(firstRows, 1));

    // A folder of its own, so that the search reads the big file and not the tree's small ones.
    const std::wstring big = TempFolder(L"tamro_bench_content");
    CreateDirectoryW(big.c_str(), nullptr);
    MakeBigFile(big + L"\\big.txt", megabytes);
    double readBest = 1e9, searchBest = 1e9, sensitiveBest = 1e9;
    // Reading and both searches take turns within one round, so a passing slowdown of the machine
    // does not fall on one of them alone.
    for (int r = 0; r < 3; ++r) {
        readBest = std::min(readBest, PlainRead(big + L"\\big.txt"));
        form->VelFind1->CaseSensitive = false;
        // The filler text does not contain these words, so no early hit can cut the scan short.
        searchBest = std::min(searchBest, SearchSeconds(form, big, L"Tamro needle"));
        form->VelFind1->CaseSensitive = true;
        sensitiveBest = std::min(sensitiveBest, SearchSeconds(form, big, L"Tamro needle"));
    }
    form->VelFind1->CaseSensitive = false;
    const double mb = double(megabytes);
    ContentScan(megabytes);
    std::printf("floor: plain read of %d MB in 32 KB chunks: %.0f ms, %.0f MB/s\n", megabytes, readBest * 1e3,
                mb / readBest);
    std::printf("content search, not case-sensitive: %.0f ms, %.0f MB/s, ratio %.2f (target 1.5)\n", searchBest * 1e3,
                mb / searchBest, searchBest / readBest);
    std::printf("content search, case-sensitive: %.0f ms, %.0f MB/s, ratio %.2f\n", sensitiveBest * 1e3,
                mb / sensitiveBest, sensitiveBest / readBest);

    // The forms go while OLE is still running, and MainForm is cleared because it would point to a
    // destroyed form.
    ui::Application->DestroyForms();
    MainForm = nullptr;
    OleUninitialize();
    return 0;
}
