// The search component: its settings and the start and stop of its worker.
#include "search/VelFind.h"

#include <algorithm>

TVelFind::TVelFind(ui::TObject*) {}

TVelFind::~TVelFind()
{
    // No event may reach the owner once the component is gone: the worker is silenced, stopped
    // and waited for (its pending hand-overs served meanwhile) before it is freed.
    if (FThread)
        FRetired.push_back(std::move(FThread));
    for (auto& thread : FRetired) {
        thread->Silence();
        thread->StopSearch();
    }
    FRetired.clear();
}

void TVelFind::SetDrives(const std::wstring& value)
{
    FDrives = search::CleanDrives(value);
}

void TVelFind::SetDirectories(const rtl::TStringList& value)
{
    search::AssignDirectories(FDirectories, value);
}

void TVelFind::SetFiles(const rtl::TStringList& value)
{
    FFiles.Assign(value);
}

void TVelFind::Start()
{
    // Workers parked earlier are freed once none of their events is running.
    std::erase_if(FRetired, [](const std::unique_ptr<TFindThread>& t) { return !t->Delivering(); });
    if (FThread) {
        FThread->StopSearch();
        if (FThread->Delivering()) {
            // Called from inside one of its own events: waiting here would wait for ourselves.
            FRetired.push_back(std::move(FThread));
        } else {
            // Waits for the old worker, serving its hand-overs, which do nothing now.
            FThread.reset();
        }
    }
    auto thread = std::make_unique<TFindThread>();
    thread->FOnCompleted = OnCompleted;
    thread->FOnChangeDirectory = OnChangeDirectory;
    thread->FOnFileFound = OnFileFound;
    thread->FFileMask = FileMask;
    for (const std::wstring& dir : FDirectories.Strings())
        thread->FDirectories.Add(dir);
    thread->FDrives = FDrives;
    for (const std::wstring& name : search::CleanFiles(FFiles))
        thread->FFiles.Add(name);
    thread->FContainingText = FContainingText;
    thread->FCaseSensitive = CaseSensitive;
    thread->SetPriority(ThreadPriority);
    // A handler run while the old worker was waited for may have started a search itself.
    if (FThread) {
        FThread->StopSearch();
        FThread.reset();
    }
    FThread = std::move(thread);
    FThread->Start();
}

void TVelFind::Stop()
{
    if (FThread)
        FThread->StopSearch();
}
