// The search's worker: the walk, the name and content tests, and the hand-over of its events.
#include "search/VelFind.h"

#include "rtl/FolderWalk.h"
#include "ui/Application.h"

namespace {

// A batch goes over when it is this big or this old, whichever comes first: big enough that the
// hand-over costs little beside the rows, small and young enough that rows show as they come.
constexpr std::size_t kBatchEvents = 1024;
constexpr unsigned long long kBatchMilliseconds = 30;
// A content test of a file this big takes longer than that.
constexpr std::int64_t kBigFile = 4 << 20;

// The text's bytes as files in the system's code page hold them; a text that code page cannot
// hold is looked for in UTF-8.
std::string TextBytes(const std::wstring& text)
{
    if (text.empty())
        return {};
    for (const UINT codePage : {static_cast<UINT>(CP_ACP), static_cast<UINT>(CP_UTF8)}) {
        BOOL usedDefault = FALSE;
        const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL* check = codePage == CP_UTF8 ? nullptr : &usedDefault;
        const int size = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, check);
        if (size <= 0 || usedDefault)
            continue;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                            nullptr, nullptr);
        return bytes;
    }
    return {};
}

class TFileReader : public search::TContentReader {
public:
    explicit TFileReader(const std::wstring& path)
        : FHandle(CreateFileW(rtl::ApiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
    {
    }
    ~TFileReader() override
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count) override
    {
        LARGE_INTEGER at;
        at.QuadPart = offset;
        if (offset != FPosition && !SetFilePointerEx(FHandle, at, nullptr, FILE_BEGIN))
            return 0;
        DWORD got = 0;
        if (!ReadFile(FHandle, buffer, static_cast<DWORD>(count), &got, nullptr))
            got = 0;
        FPosition = offset + got;
        return got;
    }

private:
    HANDLE FHandle;
    std::int64_t FPosition = 0;
};

} // namespace

int AnsiCompareText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

struct TFindThread::TFindEvent {
    bool Folder;
    std::size_t Dir;         // into the batch's folder texts
    rtl::TSearchRec Entry;   // entries only
};

struct TFindThread::TFindBatch {
    std::vector<std::wstring> Dirs;
    std::vector<TFindEvent> Events;
};

TFindThread::TFindThread()
    : rtl::TThread(true), FBatch(std::make_unique<TFindBatch>()),
      FBatchFree(CreateEventW(nullptr, FALSE, TRUE, nullptr))
{
}

TFindThread::~TFindThread()
{
    // The walk uses the members below: it must have ended before they go.
    EndThread();
    CloseHandle(FBatchFree);
}

void TFindThread::StopSearch()
{
    Terminate();
    while (!Terminated()) {
    }
}

void TFindThread::Execute()
{
    const std::string text = TextBytes(FContainingText);
    FTextLength = static_cast<int>(text.size());
    if (FTextLength > 0)
        FMatcher = std::make_unique<search::TContentMatcher>(text, FCaseSensitive);
    FCleanFiles = FFiles.Strings();
    // A stop mark does not break these loops: the remaining passes do nothing.
    for (const wchar_t drive : FDrives)
        for (const std::wstring& root : search::SearchRoots(drive, FDirectories.Strings()))
            if (!Terminated())
                SearchDirectory(root);
    HandOver();
    // The last batch must be through before the completion and before this thread ends.
    WaitForSingleObject(FBatchFree, INFINITE);
    if (!Terminated())
        Synchronize([this] { DoCompleted(); });
}

void TFindThread::SearchDirectory(const std::wstring& dir)
{
    rtl::TWalkOptions options;
    options.Mask = FFileMask;
    options.EntryAttr = rtl::faAnyFile;
    // Hidden and system folders are reported as entries but never entered.
    options.EnterHiddenFolders = false;
    rtl::WalkFolder(dir, options, [this](const rtl::TWalkEvent& e) {
        switch (e.Step) {
        case rtl::TWalkStep::Folder:
            HandOverIfOld();
            Report(true, e.Dir, nullptr);
            // The stop mark is tested as each folder begins, never inside a folder's entries.
            return Terminated() ? rtl::TWalkAnswer::Stop : rtl::TWalkAnswer::Continue;
        case rtl::TWalkStep::Entry:
            SearchFile(e.Dir, *e.Entry);
            return rtl::TWalkAnswer::Continue;
        case rtl::TWalkStep::Error:
            break;   // a folder that cannot be listed is passed over
        }
        return rtl::TWalkAnswer::Continue;
    });
}

void TFindThread::SearchFile(const std::wstring& dir, const rtl::TSearchRec& entry)
{
    // Entries that are not reported (the name list, content tests) can take long.
    HandOverIfOld();
    if (!search::FilesAllow(FCleanFiles, dir, entry.Name, AnsiCompareText))
        return;
    if (FTextLength < 1) {
        Report(false, dir, &entry);
        return;
    }
    if ((entry.Attr & rtl::faDirectory) || entry.Size < FTextLength)
        return;
    // The reports so far should not wait for the reading of a big file.
    if (entry.Size >= kBigFile)
        HandOver();
    FSearchRec = entry;
    FCurrentDir = dir;
    if (SearchContents())
        Report(false, dir, &entry);
}

bool TFindThread::SearchContents()
{
    TFileReader reader(FCurrentDir + L"\\" + FSearchRec.Name);
    return reader.IsOpen() && FMatcher->Search(reader, FSearchRec.Size);
}

void TFindThread::Report(bool folder, const std::wstring& dir, const rtl::TSearchRec* entry)
{
    if (folder ? !FOnChangeDirectory : !FOnFileFound)
        return;   // no handler: nothing to hand over
    if (Terminated())
        return;   // it would be suppressed anyway
    TFindBatch& batch = *FBatch;
    if (batch.Events.empty())
        FBatchStart = GetTickCount64();
    if (batch.Dirs.empty() || batch.Dirs.back() != dir)
        batch.Dirs.push_back(dir);
    TFindEvent& event = batch.Events.emplace_back(TFindEvent{folder, batch.Dirs.size() - 1, {}});
    if (entry) {
        event.Entry = *entry;
        event.Entry.FindHandle = INVALID_HANDLE_VALUE;   // the walk's lookup stays the walk's
    }
    if (batch.Events.size() >= kBatchEvents || GetTickCount64() - FBatchStart >= kBatchMilliseconds)
        HandOver();
}

void TFindThread::HandOverIfOld()
{
    if (!FBatch->Events.empty() && GetTickCount64() - FBatchStart >= kBatchMilliseconds)
        HandOver();
}

void TFindThread::HandOver()
{
    if (FBatch->Events.empty())
        return;
    // One batch on its way at a time: the walk runs ahead by at most one batch.
    WaitForSingleObject(FBatchFree, INFINITE);
    std::shared_ptr<TFindBatch> batch(FBatch.release());
    FBatch = std::make_unique<TFindBatch>();
    Queue([this, batch] { Deliver(*batch); });
}

void TFindThread::Deliver(TFindBatch& batch)
{
    FDelivering = true;
    for (const TFindEvent& event : batch.Events) {
        if (event.Folder)
            DoChangeDirectory(batch.Dirs[event.Dir]);
        else
            DoFileFound(batch.Dirs[event.Dir], event.Entry);
    }
    FDelivering = false;
    SetEvent(FBatchFree);
}

void TFindThread::DoChangeDirectory(const std::wstring& dir)
{
    if (Terminated() || FSilenced || !FOnChangeDirectory)
        return;
    ui::Application->Guard([&] { FOnChangeDirectory(this, dir); });
}

void TFindThread::DoFileFound(const std::wstring& dir, const rtl::TSearchRec& entry)
{
    if (Terminated() || FSilenced || !FOnFileFound)
        return;
    ui::Application->Guard([&] { FOnFileFound(this, dir, entry); });
}

void TFindThread::DoCompleted()
{
    if (FSilenced || !FOnCompleted)
        return;
    // The worker waits for this call: a Start from inside it must not wait for the worker.
    FDelivering = true;
    ui::Application->Guard([&] { FOnCompleted(this); });
    FDelivering = false;
}
