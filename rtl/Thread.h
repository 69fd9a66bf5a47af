#pragma once
// Worker threads that hand calls over to the main (GUI) thread. Windows code only
// (rtl/win/Thread.cpp).
//
// The main thread is the one that makes the first TThread. Calls handed over run there in the
// order they were handed over: from any message loop of that thread (modal dialogs included),
// and from WaitFor, which serves them while it waits, so a worker blocked in Synchronize and the
// main thread waiting for that worker never deadlock.

#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>

namespace rtl {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The system's priority level for each value: -15, -2, -1, 0, 1, 2, 15.
int ThreadPriorityLevel(TThreadPriority priority);

class TThread {
public:
    // The system thread is made at once, suspended when asked; Start lets it run.
    explicit TThread(bool createSuspended);
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    // Ends the thread as EndThread does. A derived class whose Execute uses its own members
    // calls EndThread in its destructor, before those members go.
    virtual ~TThread();

    void Start();
    // Sets the stop mark that Execute polls.
    void Terminate() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    // Waits until Execute has returned. On the main thread the calls handed over meanwhile are
    // served. Returns the thread's exit code.
    DWORD WaitFor();

    void SetPriority(TThreadPriority priority);
    TThreadPriority Priority() const { return FPriority; }
    HANDLE Handle() const { return FHandle; }
    // What escaped Execute, if anything.
    std::exception_ptr FatalException() const { return FFatalException; }

protected:
    virtual void Execute() = 0;
    // Runs `method` on the main thread and waits until it has run there; what it throws is
    // thrown here. On the main thread itself it simply runs.
    void Synchronize(const std::function<void()>& method);
    // Hands `method` to the main thread without waiting. What it throws is lost; it is dropped
    // unrun if this thread object goes first.
    void Queue(std::function<void()> method);
    // Marks the thread terminated unless it has ended, lets a never-started thread end without
    // running Execute, and waits for it (serving hand-overs on the main thread).
    void EndThread();

private:
    static DWORD WINAPI ThreadProc(void* self);

    HANDLE FHandle = nullptr;
    HANDLE FSyncDone = nullptr;   // set when this thread's Synchronize call has run
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FStarted = false;
    bool FCancelled = false;   // ended before it was started: Execute never runs
    TThreadPriority FPriority = tpNormal;
    std::exception_ptr FFatalException;
};

// Runs every call handed over so far; main thread only. True when it ran any.
bool CheckSynchronize();
bool IsMainThread();

} // namespace rtl
