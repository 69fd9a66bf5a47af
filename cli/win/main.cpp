// tamroc: the change of time stamps and attributes from the command line.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/win/Tamroc.h"

namespace {

// Ctrl+C and a closed console let the file at hand finish, so the journal ends cleanly.
BOOL WINAPI OnConsoleCtrl(DWORD)
{
    tamroc::RequestStop();
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    SetConsoleCtrlHandler(OnConsoleCtrl, TRUE);
    tamroc::TStdOutput out;
    return tamroc::RunTamroc(args, out, change::TJournalStore());
}
