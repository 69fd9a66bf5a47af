/*
 * Makes a numbered folder under the temp path and deletes the whole tree in the destructor. The
 * process id in the name keeps test programs running side by side apart, and the counter does so
 * for folders within one run.
 */
#include "TempDir.h"

#include <shellapi.h>

namespace gui {

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    FPath = std::wstring(base) + L"tamro-gui-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    CreateDirectoryW(FPath.c_str(), nullptr);
}

static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            // Without this the recursion would enter dir again and climb into its parent.
            if (name == L"." || name == L"..") continue;
            std::wstring path = dir + L"\\" + name;
            // DeleteFileW refuses a read-only file.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(h, &fd));
        // Closed before the removal below, because an open search keeps the folder in use.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

TempDir::~TempDir() {
    RemoveTree(FPath);
}

std::wstring TempDir::File(const std::wstring& name, const std::string& contents) {
    std::wstring path = FPath + L"\\" + name;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (!contents.empty()) WriteFile(h, contents.data(), DWORD(contents.size()), &written, nullptr);
    CloseHandle(h);
    return path;
}

} // namespace gui
