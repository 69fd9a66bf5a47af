#pragma once
// The file search: TVelFind holds a search's settings and starts a TFindThread, which walks the
// drives and folders on its own thread and reports folders, matching entries and its end to the
// main thread. Windows code only (search/win/).
//
// Events reach their handlers on the main thread, each entry once and in the order of the walk,
// with the handler's own copies; none after the search was stopped or replaced, except an
// OnCompleted whose walk had already ended; OnCompleted after the last OnFileFound. The worker
// hands its events over in batches and walks on while the main thread handles them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "rtl/Thread.h"
#include "search/FindRules.h"
#include "ui/Types.h"

// Sender is the search's worker, a TFindThread.
using TMatchEvent = std::function<void(ui::TObject* Sender, std::wstring Directory, rtl::TSearchRec FileInfo)>;
using TChangeDirEvent = std::function<void(ui::TObject* Sender, std::wstring Directory)>;

// Case-insensitive and locale-aware, as the user's locale compares texts.
int AnsiCompareText(const std::wstring& a, const std::wstring& b);

class TFindThread : public ui::TObject, public rtl::TThread {
public:
    // Suspended: the component copies the settings in, then lets it run.
    TFindThread();
    ~TFindThread() override;

    // Main thread: sets the stop mark and returns at once.
    void StopSearch();
    // Main thread: from now on no event at all reaches a handler (the component is going).
    void Silence() { FSilenced = true; }
    // Main thread: true while one of this worker's events is being handed to its handler.
    bool Delivering() const { return FDelivering; }

    // The settings, copied in by TVelFind::Start before the thread runs.
    int FTextLength = 0;
    rtl::TSearchRec FSearchRec;
    bool FCaseSensitive = false;
    TMatchEvent FOnFileFound;
    TChangeDirEvent FOnChangeDirectory;
    ui::TNotifyEvent FOnCompleted;
    std::wstring FContainingText;
    std::wstring FFileMask;
    std::wstring FCurrentDir;
    std::wstring FDrives;
    rtl::TStringList FFiles{AnsiCompareText};
    rtl::TStringList FDirectories{AnsiCompareText};

protected:
    void Execute() override;

private:
    struct TFindEvent;
    struct TFindBatch;

    void SearchDirectory(const std::wstring& dir);
    void SearchFile(const std::wstring& dir, const rtl::TSearchRec& entry);
    bool SearchContents();
    // Worker: an event for the handlers, handed over with the others of its batch.
    void Report(bool folder, const std::wstring& dir, const rtl::TSearchRec* entry);
    void HandOver();
    // Worker: hands the batch over when it has waited long enough, reported to or not.
    void HandOverIfOld();
    // Main thread: the dispatchers.
    void Deliver(TFindBatch& batch);
    void DoChangeDirectory(const std::wstring& dir);
    void DoFileFound(const std::wstring& dir, const rtl::TSearchRec& entry);
    void DoCompleted();

    std::vector<std::wstring> FCleanFiles;
    std::unique_ptr<search::TContentMatcher> FMatcher;
    std::unique_ptr<TFindBatch> FBatch;
    unsigned long long FBatchStart = 0;
    HANDLE FBatchFree = nullptr;   // set while no batch waits for the main thread
    bool FSilenced = false;
    bool FDelivering = false;
};

class TVelFind : public ui::TObject {
public:
    explicit TVelFind(ui::TObject* owner = nullptr);
    ~TVelFind() override;

    // Begins a search with the settings as they are now and returns at once; a search still
    // running is stopped first and waited for.
    void Start();
    // Asks the running search to end; returns at once.
    void Stop();

    TMatchEvent OnFileFound;
    ui::TNotifyEvent OnCompleted;
    TChangeDirEvent OnChangeDirectory;
    bool CaseSensitive = false;
    const std::wstring& ContainingText() const { return FContainingText; }
    void SetContainingText(const std::wstring& value) { FContainingText = value; }
    // The component's own list: sorted, equal texts (case-insensitively) once.
    rtl::TStringList& Directories() { return FDirectories; }
    void SetDirectories(const rtl::TStringList& value);
    // Only the letters A-Z are kept.
    const std::wstring& Drives() const { return FDrives; }
    void SetDrives(const std::wstring& value);
    // The component's own list, in insertion order.
    rtl::TStringList& Files() { return FFiles; }
    void SetFiles(const rtl::TStringList& value);
    std::wstring FileMask = L"*.exe";
    rtl::TThreadPriority ThreadPriority = rtl::tpNormal;

    // The worker of the latest search; null before the first Start.
    TFindThread* Thread() const { return FThread.get(); }

private:
    std::wstring FContainingText;
    rtl::TStringList FDirectories{AnsiCompareText, true};
    std::wstring FDrives = L"C";
    rtl::TStringList FFiles{AnsiCompareText};
    std::unique_ptr<TFindThread> FThread;
    // Workers replaced while one of their own events ran: freed once that event has returned.
    std::vector<std::unique_ptr<TFindThread>> FRetired;
};
