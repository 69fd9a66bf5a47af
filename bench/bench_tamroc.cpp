// tamroc set -r --time ... --attrib +A over a generated tree (100,000 files in 1,000 folders),
// journal on, and the undo of that run, each beside a floor of the bare calls the same work
// needs in a plain loop: the walk, one open + SetFileTime + close, one SetFileAttributes and one
// re-read of the entry per file.
//   bench_tamroc [folders [files per folder]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"
#include "cli/win/Tamroc.h"

namespace {

std::wstring TempRoot()
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    return std::wstring(tmp) + L"tamro_bench_tamroc";
}

// Made once and kept: later runs find it in place.
std::wstring MakeTree(int folders, int perFolder)
{
    // Both counts are part of the name, so a tree of another size gets a folder of its own: the
    // defaults give tree_1000x100.
    const std::wstring root = TempRoot() + L"\\tree_" + std::to_wstring(folders) + L"x" + std::to_wstring(perFolder);
    // CreateDirectoryW makes one level at a time, so the parent comes before the tree and the tree
    // before its folders. A folder that exists already makes the call fail, and the result is
    // ignored.
    CreateDirectoryW(TempRoot().c_str(), nullptr);
    CreateDirectoryW(root.c_str(), nullptr);
    for (int d = 0; d < folders; ++d) {
        const std::wstring dir = root + L"\\dir" + std::to_wstring(d);
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int f = 0; f < perFolder; ++f) {
            const std::wstring path = dir + L"\\file" + std::to_wstring(f) + L".dat";
            // CREATE_NEW fails where the file exists, so a repeated run leaves that file as it is
            // and only fills in missing ones.
            const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
        }
    }
    return root;
}

// The floor: the same calls, nothing else.
std::size_t FloorWalk(const std::wstring& dir, const FILETIME& stamp, std::size_t& sink)
{
    std::size_t files = 0;
    WIN32_FIND_DATAW fd;
    const HANDLE f = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                      nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    // Subfolders are gathered first and walked after FindClose, so no search handle stays open
    // across the recursion.
    std::vector<std::wstring> subdirs;
    do {
        const std::wstring name = fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Without this test the walk would enter the folder itself and its parent again and
            // again.
            if (name != L"." && name != L"..")
                subdirs.push_back(dir + L"\\" + name);
            // In a do-while loop this jumps to the condition, so FindNextFileW still moves on to
            // the next entry.
            continue;
        }
        const std::wstring path = dir + L"\\" + name;
        const HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            SetFileTime(h, &stamp, &stamp, &stamp);
            CloseHandle(h);
        }
        // This replaces the whole attribute set by the archive bit alone; nothing is read
        // beforehand.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
        WIN32_FILE_ATTRIBUTE_DATA d;
        // Adding a bit of what was read to the sink makes the result of the re-read used; the
        // value itself has no meaning.
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d))
            sink += d.ftLastWriteTime.dwLowDateTime & 1;
        ++files;
    } while (FindNextFileW(f, &fd));
    FindClose(f);
    for (const std::wstring& s : subdirs)
        files += FloorWalk(s, stamp, sink);
    return files;
}

double Floor(const std::wstring& root, int turn, std::size_t& files)
{
    // The third field is the day of the week, which SystemTimeToFileTime ignores. Turn 0 gives 1
    // March 2020 at 12:00 and turn 3 gives 4 March, so each turn writes stamps that differ from
    // the previous one's.
    SYSTEMTIME st{2020, 3, 0, static_cast<WORD>(1 + turn), 12, 0, 0, 0};
    FILETIME stamp;
    SystemTimeToFileTime(&st, &stamp);
    std::size_t sink = 0;
    const double t0 = Now();
    files = FloorWalk(root, stamp, sink);
    const double t = Now() - t0;
    // Reading the sink after the clock has stopped keeps the re-reads from counting as dead code
    // without adding to the time.
    if (sink == 12345)
        std::printf(" ");
    return t;
}

// Only RunTamroc lies between the two clock readings. The summary is the last line it printed, and
// a run with a nonzero exit code is reported but its time is still returned.
double Tamroc(const std::vector<std::wstring>& args, const change::TJournalStore& store, std::wstring& summary)
{
    tamroc::TCapture out;
    const double t0 = Now();
    const int exit = tamroc::RunTamroc(args, out, store);
    const double t = Now() - t0;
    summary = out.OutLines.empty() ? L"(no output)" : out.OutLines.back();
    if (exit != 0)
        std::printf("  tamroc exit %d: %ls\n", exit, out.AllErr().substr(0, 300).c_str());
    return t;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int folders = argc > 1 ? _wtoi(argv[1]) : 1000;
    const int perFolder = argc > 2 ? _wtoi(argv[2]) : 100;
    const std::wstring root = MakeTree(folders, perFolder);
    // The journal folder lies beside the tree and not inside it, so the walks over the tree never
    // meet the journal's files.
    const change::TJournalStore store(TempRoot() + L"\\journal");

    std::size_t files = 0;
    // The time of this pass is dropped, and the loop below starts at turn 1 with another stamp.
    Floor(root, 0, files);   // warm the caches
    double floor = 1e30, set = 1e30, undo = 1e30;
    std::wstring setSummary, undoSummary;
    for (int turn = 1; turn <= 3; ++turn) {
        // The order within a turn matters: the floor leaves its March 2020 stamps, set moves the
        // files to July 2021, and undo then has that run to take back. The best of three turns is
        // kept for each.
        floor = std::min(floor, Floor(root, turn, files));
        // Another moment each turn, so that every file is changed.
        const std::wstring time = L"2021-07-" + std::to_wstring(10 + turn) + L" 10:20:30";
        set = std::min(set, Tamroc({L"set", L"-r", L"--time", time, L"--attrib", L"+A", root}, store, setSummary));
        undo = std::min(undo, Tamroc({L"undo"}, store, undoSummary));
    }
    std::printf("tree: %zu files in %d folders\n", files, folders);
    std::printf("  set:  %ls\n  undo: %ls\n", setSummary.c_str(), undoSummary.c_str());
    // Now counts in seconds, so 1e6 turns the total into microseconds: 2 s over 100,000 files is
    // 20 us per file.
    std::printf("floor (walk, open + SetFileTime + close, SetFileAttributes, one re-read): %.1f us per file\n",
                floor * 1e6 / files);
    std::printf("tamroc set -r --time --attrib +A, journal on: %.1f us per file\n", set * 1e6 / files);
    std::printf("tamroc undo of that run: %.1f us per file\n", undo * 1e6 / files);
    std::printf("ratio set / floor: %.2f (target: at most 1.2)\n", set / floor);
    std::printf("ratio undo / floor: %.2f (target: at most 1.2)\n", undo / floor);
    std::fflush(stdout);
    return 0;
}
