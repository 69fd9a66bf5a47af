// The change run over a hundred thousand files, journal on, beside a floor that makes the same
// Win32 calls per file in a plain loop: the existence test, setting the times, setting the
// attributes and one re-read of the entry for what the row shows. The run's fixed costs (the
// progress bar repaints once per pixel it grows, a few milliseconds each under Wine) weigh on a
// small run's figure far more than on a large one's.
//   bench_run [files]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "change/Change.h"
#include "main/FileRows.h"
#include "main/Main.h"
#include "rtl/SysUtils.h"
#include "Clock.h"
#include "Startup.h"
#include "ui/Application.h"
#include "utils/TamroUtils.h"

namespace {

std::vector<std::wstring> MakeFiles(int count) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring dir = std::wstring(tmp) + L"tamro_bench_run_" + std::to_wstring(count);
    CreateDirectoryW(dir.c_str(), nullptr);
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        // A thousand files a folder: under Wine a name not yet in a folder is looked for in the
        // whole folder, so making files in one huge folder takes time by the square of their number.
        wchar_t name[64];
        swprintf(name, 64, L"\\d%03d", i / 1000);
        if (i % 1000 == 0) CreateDirectoryW((dir + name).c_str(), nullptr);
        swprintf(name, 64, L"\\d%03d\\file%06d.txt", i / 1000, i);
        std::wstring path = dir + name;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            DWORD n;
            if (h != INVALID_HANDLE_VALUE) {
                WriteFile(h, "x", 1, &n, nullptr);
                CloseHandle(h);
            }
        }
        paths.push_back(path);
    }
    return paths;
}

std::wstring DateText(const SYSTEMTIME& st, bool withTime) {
    wchar_t d[64], t[64];
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, d, 64, nullptr);
    if (!withTime) return d;
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, t, 64);
    return std::wstring(d) + L"  " + t;
}

std::wstring StampText(const FILETIME& ft, bool withTime) {
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&ft, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return DateText(local, withTime);
}

// The floor: the bare calls of one file's change, in a plain loop.
double Floor(const std::vector<std::wstring>& paths, std::uint32_t attr) {
    SYSTEMTIME picked{2021, 7, 4, 15, 10, 20, 30, 0}, utcPicked;
    TzSpecificLocalTimeToSystemTime(nullptr, &picked, &utcPicked);
    FILETIME stamp;
    SystemTimeToFileTime(&utcPicked, &stamp);
    size_t sink = 0;
    double t0 = Now();
    for (const std::wstring& path : paths) {
        DWORD a = GetFileAttributesW(path.c_str());
        if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) continue;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            SetFileTime(h, &stamp, &stamp, &stamp);
            CloseHandle(h);
        }
        SetFileAttributesW(path.c_str(), attr);
        // The row's texts from one re-read of the entry.
        WIN32_FILE_ATTRIBUTE_DATA d;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) continue;
        sink += StampText(d.ftCreationTime, true).size() + StampText(d.ftLastWriteTime, true).size() +
                StampText(d.ftLastAccessTime, false).size();
        sink += AttrLetters(std::uint16_t(d.dwFileAttributes)).size();
    }
    double t = Now() - t0;
    if (sink == 1) std::printf(" ");
    return t;
}

} // namespace

int main(int argc, char** argv) {
    int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    StartControlsAndOle();

    std::vector<std::wstring> paths = MakeFiles(files);
    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro");
    MainForm = ui::Application->CreateForm<TMainForm>();
    TMainForm* form = MainForm;
    ShowWindow(form->Handle(), SW_SHOWNORMAL);
    form->lvFiles->Items.BeginUpdate();
    for (const std::wstring& p : paths) form->AddFileRow(MakeFileRow(p));
    form->lvFiles->Items.EndUpdate();
    form->dtpDate->SetDateTime(rtl::EncodeDate(2021, 7, 15));
    form->dtpTime->SetDateTime(rtl::EncodeTime(10, 20, 30, 0));
    SendMessageW(form->rbSetAttr->Handle(), BM_CLICK, 0, 0);
    ui::Application->ProcessMessages();

    // The file work alone through the program's functions, with and without the journal.
    const auto fileWork = [&](bool journal) {
        std::unique_ptr<change::TJournalWriter> writer;
        if (journal) writer = std::make_unique<change::TJournalWriter>(change::TJournalStore(), change::TRunSource::Window);
        double t0 = Now();
        for (const std::wstring& path : paths) {
            change::TFileState now;
            bool read = false;
            if (!change::ChangeWindowFile(writer.get(), path,
                                          {true, rtl::EncodeDate(2021, 7, 15), rtl::EncodeTime(10, 20, 30, 0), true,
                                           FILE_ATTRIBUTE_ARCHIVE},
                                          now, read))
                continue;
            size_t n = FileTimeText(now.Created, true).size() + FileTimeText(now.Written, true).size() +
                       FileTimeText(now.Accessed, false).size() + AttrLetters(std::uint16_t(now.Attr)).size();
            if (n == 1) std::printf(" ");
        }
        writer.reset();
        return Now() - t0;
    };
    // Warm the file cache, then take the best of a few turns for each side.
    Floor(paths, FILE_ATTRIBUTE_ARCHIVE);
    double floor = 1e9, run = 1e9, calls = 1e9, journaled = 1e9;
    for (int turn = 0; turn < 3; ++turn) {
        floor = std::min(floor, Floor(paths, FILE_ATTRIBUTE_ARCHIVE));
        double t0 = Now();
        SendMessageW(form->btnStartStop->Handle(), BM_CLICK, 0, 0);
        run = std::min(run, Now() - t0);
        calls = std::min(calls, fileWork(false));
        journaled = std::min(journaled, fileWork(true));
    }
    double t0;
    t0 = Now();
    for (int i = 0; i < files; ++i) ui::Application->ProcessMessages();
    double pump = Now() - t0;
    // The same with the clip playing, as it does during a run.
    form->Animate1->SetVisible(true);
    form->Animate1->SetActive(true);
    t0 = Now();
    for (int i = 0; i < files; ++i) ui::Application->ProcessMessages();
    double pumpPlaying = Now() - t0;
    form->Animate1->SetActive(false);
    form->Animate1->SetVisible(false);
    form->PB->SetMax(files - 1);
    t0 = Now();
    for (int i = 0; i < files; ++i) form->PB->SetPosition(i);
    double bar = Now() - t0;
    form->PB->SetPosition(0);
    t0 = Now();
    for (int i = 0; i < files; ++i) {
        ui::TListItem* row = form->lvFiles->Items[i];
        for (int k = 2; k <= 5; ++k) row->SubItems[k] = L"01.01.2021  10:20";
    }
    double rows = Now() - t0;
    t0 = Now();
    for (int i = 0; i < files; ++i) {
        volatile bool b = form->rbSetSelectedDate->Checked() && form->rbSetAttr->Checked();
        (void)b;
    }
    double checks = Now() - t0;
    t0 = Now();
    for (int i = 0; i < files; ++i) {
        volatile double d = form->dtpDate->Date() + form->dtpTime->Time();
        (void)d;
    }
    double reads = Now() - t0;
    std::printf("  per file: progress bar %.1f us, row texts %.1f us, options %.1f us, pickers %.1f us\n",
                bar * 1e6 / files, rows * 1e6 / files, checks * 1e6 / files, reads * 1e6 / files);
    std::printf("  the program's file work alone (no window): %.1f us per file, with the journal %.1f us\n",
                calls * 1e6 / files, journaled * 1e6 / files);
    std::printf("  message processing alone: %.1f us per file, with the clip playing %.1f us\n", pump * 1e6 / files,
                pumpPlaying * 1e6 / files);
    std::printf("change run over %d files: %.1f us per file\n", files, run * 1e6 / files);
    std::printf("floor (the same Win32 calls in a plain loop, one re-read): %.1f us per file\n", floor * 1e6 / files);
    std::printf("ratio run / floor: %.2f (target: at most 1.2)\n", run / floor);
    std::fflush(stdout);
    ui::Application->DestroyForms();
    OleUninitialize();
    return 0;
}
