#pragma once
// A fresh folder of real files for one test, removed with everything in it afterwards.
#include <windows.h>

#include <string>

namespace gui {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::wstring& Path() const { return FPath; }
    // Makes a file with the given contents; returns its full path.
    std::wstring File(const std::wstring& name, const std::string& contents = "x");
private:
    std::wstring FPath;
};

} // namespace gui
