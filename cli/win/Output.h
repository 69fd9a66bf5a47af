#pragma once
// Where tamroc writes: the console through its wide-character output, anything else (a file, a
// pipe) as UTF-8. Tests catch the lines instead.

#include <string>
#include <string_view>
#include <vector>

namespace tamroc {

class TOutput {
public:
    virtual ~TOutput() = default;
    virtual void Out(std::wstring_view line) = 0;   // one line to standard output
    virtual void Err(std::wstring_view line) = 0;   // one line to standard error
    // A progress line that the next one overwrites; empty clears it. Only a console shows it.
    virtual void Progress(std::wstring_view) {}
};

class TStdOutput : public TOutput {
public:
    TStdOutput();
    void Out(std::wstring_view line) override;
    void Err(std::wstring_view line) override;
    void Progress(std::wstring_view text) override;

private:
    void Write(void* handle, bool console, std::wstring_view text);
    void* FOut;
    void* FErr;
    bool FOutConsole, FErrConsole;
    std::size_t FProgressWidth = 0;
};

// Keeps every line, for tests.
class TCapture : public TOutput {
public:
    void Out(std::wstring_view line) override { OutLines.emplace_back(line); }
    void Err(std::wstring_view line) override { ErrLines.emplace_back(line); }
    std::wstring AllOut() const;
    std::wstring AllErr() const;
    std::vector<std::wstring> OutLines, ErrLines;
};

} // namespace tamroc
