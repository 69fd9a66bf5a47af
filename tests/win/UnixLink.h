#pragma once
// A Linux symbolic link made from the Linux side, for the Windows tests under Wine: Wine starts
// a program that is no Windows executable as a Unix process, in the folder it is given.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace testfiles {

// Runs a Unix program by its Unix path in the folder `dir` and waits until `done` holds.
template <class Done>
bool RunUnix(const std::wstring& program, std::wstring command, const std::wstring& dir, Done done)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // For a Unix program Wine hands back no thread of its own: the thread handle it returns is
    // whatever its stack held, which it resumes unless the process is asked for suspended. That
    // may be a handle of ours (a worker, an event), so it is asked for suspended, and neither
    // handle it returns is used or closed.
    if (!CreateProcessW((L"Z:" + program).c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, dir.c_str(), &si, &pi))
        return false;
    // Nor does the process tell of its end: the result itself is the answer.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

inline bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes `name` in the folder `dir`, linking to `target` (a relative Unix path such as "..").
inline bool MakeUnixLink(const std::wstring& dir, const std::wstring& target, const std::wstring& name)
{
    const std::wstring link = dir + L"\\" + name;
    return RunUnix(L"\\bin\\ln", L"ln -s " + target + L" " + name, dir, [&] { return Exists(link); });
}

// Removes such a link, which the tests' tree removal would follow as a folder.
inline bool RemoveUnixLink(const std::wstring& dir, const std::wstring& name)
{
    const std::wstring link = dir + L"\\" + name;
    return RunUnix(L"\\bin\\rm", L"rm " + name, dir, [&] { return !Exists(link); });
}

// The links made through it go again when it goes.
class TUnixLinks {
public:
    bool Make(const std::wstring& dir, const std::wstring& target, const std::wstring& name)
    {
        FLinks.push_back({dir, name});
        return MakeUnixLink(dir, target, name);
    }
    ~TUnixLinks()
    {
        for (const auto& [dir, name] : FLinks)
            RemoveUnixLink(dir, name);
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> FLinks;
};

} // namespace testfiles
