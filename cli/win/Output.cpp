/*
 * Sends lines to the standard handles, as wide characters to a console and as UTF-8 bytes to
 * anything else. The kind of each handle is found once, at construction. Out and Err wipe the
 * progress line before they write, so the two do not mix on one screen row.
 */
#include "cli/win/Output.h"

#include <windows.h>

#include "rtl/Utf8.h"

namespace tamroc {

namespace {

bool IsConsole(HANDLE h)
{
    // The call succeeds only for a console handle; for a file or a pipe it fails.
    DWORD mode;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

} // namespace

TStdOutput::TStdOutput()
    : FOut(GetStdHandle(STD_OUTPUT_HANDLE)), FErr(GetStdHandle(STD_ERROR_HANDLE)),
      FOutConsole(IsConsole(FOut)), FErrConsole(IsConsole(FErr))
{
}

void TStdOutput::Write(void* handle, bool console, std::wstring_view text)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (console) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        const std::string bytes = rtl::ToUtf8(text);
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

void TStdOutput::Out(std::wstring_view line)
{
    Progress(L"");
    Write(FOut, FOutConsole, std::wstring(line) + (FOutConsole ? L"\n" : L"\r\n"));
}

void TStdOutput::Err(std::wstring_view line)
{
    Progress(L"");
    Write(FErr, FErrConsole, std::wstring(line) + (FErrConsole ? L"\n" : L"\r\n"));
}

void TStdOutput::Progress(std::wstring_view text)
{
    // Only where someone watches: never into a file or a pipe.
    if (!FErrConsole || (text.empty() && FProgressWidth == 0))
        return;
    // A shorter text must cover the longer one before it: 6 characters after 9 are followed by 3
    // blanks, then written again so that the cursor ends right behind them.
    std::wstring line = L"\r" + std::wstring(text);
    if (text.size() < FProgressWidth)
        line += std::wstring(FProgressWidth - text.size(), L' ') + L"\r" + std::wstring(text);
    FProgressWidth = text.size();
    Write(FErr, true, line);
}

std::wstring TCapture::AllOut() const
{
    std::wstring all;
    for (const std::wstring& l : OutLines)
        all += l + L"\n";
    return all;
}

std::wstring TCapture::AllErr() const
{
    std::wstring all;
    for (const std::wstring& l : ErrLines)
        all += l + L"\n";
    return all;
}

} // namespace tamroc
