// The tamroc tests' entry. Started with --as-tamroc it is tamroc itself (the same entry as
// tamroc.exe), so a test can run it as a separate process with its output redirected.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/win/Tamroc.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"--as-tamroc") {
        tamroc::TStdOutput out;
        return tamroc::RunTamroc(std::vector<std::wstring>(argv + 2, argv + argc), out,
                                 change::TJournalStore());
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
