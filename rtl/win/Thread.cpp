#include "rtl/Thread.h"

#include "rtl/Messages.h"

#include <deque>
#include <mutex>
#include <stdexcept>

namespace rtl {

namespace {

// Posted to our own message-only window, so every message loop of the main thread serves it.
constexpr UINT kSynchronizeMessage = rtl::WM_TAMRO_SYNCHRONIZE;

struct TSyncItem {
    const TThread* Owner;
    std::function<void()> Owned;              // Queue: the call itself
    const std::function<void()>* Borrowed;    // Synchronize: the waiting caller's call
    std::exception_ptr* Error;                // Synchronize: where what it throws goes
    HANDLE Done;                              // Synchronize: set once it has run
};

std::once_flag initOnce;
std::mutex queueLock;
std::deque<TSyncItem> queue;
bool posted = false;
HANDLE pending = nullptr;   // set while the queue holds anything
HWND syncWindow = nullptr;
DWORD mainThread = 0;

constexpr UINT_PTR kResumeTimer = 1;

bool RunQueue(bool yield);

LRESULT CALLBACK SyncWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kSynchronizeMessage) {
        RunQueue(true);
        return 0;
    }
    if (msg == WM_TIMER && wp == kResumeTimer) {
        KillTimer(hwnd, kResumeTimer);
        RunQueue(true);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void InitSynchronize()
{
    std::call_once(initOnce, [] {
        mainThread = GetCurrentThreadId();
        pending = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = SyncWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TamroThreadSync";
        RegisterClassW(&wc);
        syncWindow = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     wc.hInstance, nullptr);
    });
}

void Push(TSyncItem item)
{
    bool post = false;
    {
        std::lock_guard lock(queueLock);
        queue.push_back(std::move(item));
        SetEvent(pending);
        post = !posted;
        posted = true;
    }
    if (post)
        PostMessageW(syncWindow, kSynchronizeMessage, 0, 0);
}

void RemoveQueued(const TThread* owner)
{
    std::lock_guard lock(queueLock);
    std::erase_if(queue, [owner](const TSyncItem& item) { return item.Owner == owner && !item.Done; });
}

} // namespace

int ThreadPriorityLevel(TThreadPriority priority)
{
    static constexpr int levels[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                     THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                     THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                     THREAD_PRIORITY_TIME_CRITICAL};
    return levels[priority];
}

bool IsMainThread()
{
    InitSynchronize();
    return GetCurrentThreadId() == mainThread;
}

namespace {

// Runs the calls handed over, one at a time: a call that pumps messages serves the next ones in
// order. With `yield`, a call that leaves input, painting or a timer waiting ends the turn: posted
// messages come before those, so a busy worker would otherwise starve them. A timer, which comes
// after them, resumes the queue.
bool RunQueue(bool yield)
{
    bool ran = false;
    for (;;) {
        TSyncItem item;
        {
            std::lock_guard lock(queueLock);
            if (queue.empty()) {
                ResetEvent(pending);
                posted = false;
                return ran;
            }
            item = std::move(queue.front());
            queue.pop_front();
        }
        try {
            if (item.Borrowed)
                (*item.Borrowed)();
            else
                item.Owned();
        } catch (...) {
            if (item.Error)
                *item.Error = std::current_exception();
        }
        if (item.Done)
            SetEvent(item.Done);
        ran = true;
        if (yield && HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER)) != 0) {
            // `posted` stays set: the timer, not a new post, takes the rest.
            SetTimer(syncWindow, kResumeTimer, USER_TIMER_MINIMUM, nullptr);
            return ran;
        }
    }
}

} // namespace

bool CheckSynchronize()
{
    return RunQueue(false);
}

TThread::TThread(bool createSuspended)
{
    InitSynchronize();
    FSyncDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    FHandle = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (!FHandle || !FSyncDone)
        throw std::runtime_error("cannot create a thread");
    if (!createSuspended)
        Start();
}

TThread::~TThread()
{
    EndThread();
    RemoveQueued(this);
    CloseHandle(FHandle);
    CloseHandle(FSyncDone);
}

DWORD WINAPI TThread::ThreadProc(void* self)
{
    auto* thread = static_cast<TThread*>(self);
    if (!thread->FCancelled) {
        try {
            thread->Execute();
        } catch (...) {
            thread->FFatalException = std::current_exception();
        }
    }
    thread->FFinished.store(true);
    return 0;
}

void TThread::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    ResumeThread(FHandle);
}

void TThread::SetPriority(TThreadPriority priority)
{
    FPriority = priority;
    SetThreadPriority(FHandle, ThreadPriorityLevel(priority));
}

DWORD TThread::WaitFor()
{
    if (IsMainThread()) {
        const HANDLE handles[] = {FHandle, pending};
        for (;;) {
            const DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r == WAIT_OBJECT_0 + 1) {
                CheckSynchronize();
            } else if (r == WAIT_OBJECT_0 + 2) {
                // Messages sent from other threads are delivered inside PeekMessage.
                MSG msg;
                PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            } else {
                break;
            }
        }
    } else {
        WaitForSingleObject(FHandle, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeThread(FHandle, &code);
    return code;
}

void TThread::EndThread()
{
    if (!FStarted) {
        FCancelled = true;
        Start();
    }
    if (!Finished())
        Terminate();
    WaitFor();
}

void TThread::Synchronize(const std::function<void()>& method)
{
    if (IsMainThread()) {
        method();
        return;
    }
    std::exception_ptr error;
    Push({this, {}, &method, &error, FSyncDone});
    WaitForSingleObject(FSyncDone, INFINITE);
    if (error)
        std::rethrow_exception(error);
}

void TThread::Queue(std::function<void()> method)
{
    if (IsMainThread()) {
        method();
        return;
    }
    Push({this, std::move(method), nullptr, nullptr, nullptr});
}

} // namespace rtl
