// The Linux-side helper of the link tests: starting a Unix program leaves this process's own
// handles alone.

#include "FileFixture.h"
#include "UnixLink.h"

using namespace testfiles;

namespace {

DWORD WINAPI DoNothing(void*)
{
    return 0;
}

// Leaves `value` in the stack below the caller, where the calls that follow keep their locals.
__attribute__((noinline)) void FillStackWith(HANDLE value)
{
    volatile HANDLE slots[16384];
    for (auto& slot : slots)
        slot = value;
}

class UnixLinkTest : public TempDirTest {};

TEST_F(UnixLinkTest, StartingAUnixProgramLeavesOurHandlesAlone)
{
    MakeFile(Path(L"f.txt"), 1);
    // A suspended thread: its handle closed or the thread resumed would both show.
    const HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    FillStackWith(thread);
    const bool made = MakeUnixLink(dir_, L"f.txt", L"link");
    DWORD flags = 0;
    const bool open = GetHandleInformation(thread, &flags);
    const DWORD suspended = open ? ResumeThread(thread) : 0;
    EXPECT_TRUE(made);
    EXPECT_TRUE(open) << "the thread's handle was closed";
    EXPECT_EQ(suspended, 1u) << "the thread was resumed";
    if (open) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EXPECT_TRUE(RemoveUnixLink(dir_, L"link"));
}

} // namespace
