/*
 * Keeps the journals as numbered files in one folder: the store lists and reads them, the writer
 * makes the next one and appends to it. The first Before opens the file, which picks the number,
 * removes the oldest journals and writes the header. After only holds its record in memory until
 * the next Before or Finish sends it along. An open FHandle means the journal can still grow; a
 * failed write closes it and sets FError, which keeps Open from starting another file.
 */
#include "change/RunJournal.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "rtl/SysUtils.h"

namespace change {

namespace {

constexpr const wchar_t* FilePrefix = L"run-";
constexpr const wchar_t* FileExt = L".tjr";

std::uint64_t NowUtc()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// Makes every folder of `path` that is missing.
bool MakeFolders(const std::wstring& path)
{
    if (rtl::DirectoryExists(path))
        return true;
    // The position must be above 2 so that a drive is not taken for a folder: "C:\A\B" leads to
    // "C:\A", whose own cut is at 2, and the recursion ends there.
    const std::size_t cut = path.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 2 && !MakeFolders(path.substr(0, cut)))
        return false;
    // Another run may have made the folder since the check above, which is just as good.
    return CreateDirectoryW(rtl::ApiPath(path).c_str(), nullptr) ||
           GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace

std::wstring DefaultJournalFolder()
{
    std::wstring base;
    wchar_t buf[MAX_PATH + 1];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf, MAX_PATH + 1);
    // When the buffer is too small, the call returns the size it needs, which is above MAX_PATH; 0
    // means no such variable or an empty one.
    if (n > 0 && n <= MAX_PATH) {
        base.assign(buf, n);
    } else {
        PWSTR known = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)))
            base = known;
        CoTaskMemFree(known);
    }
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    // No per-user folder: no journal, rather than one in the current drive's root.
    return base.empty() ? std::wstring() : base + L"\\Tamro\\runs";
}

TJournalStore::TJournalStore(std::wstring folder) : FFolder(std::move(folder)) {}

std::wstring TJournalStore::FileOf(unsigned id) const
{
    std::wstring number = std::to_wstring(id);
    // Padding only fills up: 123 becomes run-000123.tjr, while 1234567 keeps its seven digits.
    if (number.size() < 6)
        number.insert(0, 6 - number.size(), L'0');
    return FFolder + L"\\" + FilePrefix + number + FileExt;
}

std::vector<unsigned> TJournalStore::Ids() const
{
    std::vector<unsigned> ids;
    rtl::TSearchRec rec;
    if (rtl::FindFirst(FFolder + L"\\" + FilePrefix + L"*" + FileExt, 0, rec) != 0)
        return ids;
    do {
        // run-000123.tjr; the mask also lets longer extensions through.
        const std::wstring& name = rec.Name;
        // For run-000123.tjr this is 14 - 4 - 4 = 6. A shorter name would wrap around, so the
        // length is tested before the result is used.
        const std::size_t digits = name.size() - std::wcslen(FilePrefix) - std::wcslen(FileExt);
        if (name.size() > std::wcslen(FilePrefix) + std::wcslen(FileExt) && digits <= 9 &&
            name.ends_with(FileExt)) {
            // At most nine digits get here, so the number fits an unsigned.
            const std::wstring number = name.substr(std::wcslen(FilePrefix), digits);
            if (number.find_first_not_of(L"0123456789") == std::wstring::npos) {
                const unsigned id = static_cast<unsigned>(std::stoul(number));
                if (id > 0)
                    ids.push_back(id);
            }
        }
    } while (rtl::FindNext(rec) == 0);
    rtl::FindClose(rec);
    // The search promises no order, and Open takes the last id as the highest.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::uint32_t TJournalStore::Read(unsigned id, TRunJournal& out) const
{
    // Shared for writing: the run may still be going on.
    const HANDLE h = CreateFileW(rtl::ApiPath(FileOf(id)).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    std::uint32_t error = 0;
    for (;;) {
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            error = GetLastError();
            break;
        }
        if (got == 0)
            break;
        bytes.append(buf, got);
    }
    CloseHandle(h);
    // A failed read leaves `out` untouched; half a file is not decoded.
    if (error != 0)
        return error;
    return DecodeJournal(bytes, out) ? 0 : ERROR_INVALID_DATA;
}

// The start time is taken here, although the header reaches the disk only with the first record.
TJournalWriter::TJournalWriter(const TJournalStore& store, TRunSource source, unsigned undoOf)
    : FStore(store), FHeader{source, NowUtc(), undoOf}, FHandle(INVALID_HANDLE_VALUE)
{
}

TJournalWriter::~TJournalWriter()
{
    Finish();
}

bool TJournalWriter::Open()
{
    if (FHandle != INVALID_HANDLE_VALUE)
        return true;
    if (FError != 0 || FFinished)
        return false;
    if (FStore.Folder().empty() || !MakeFolders(FStore.Folder())) {
        FError = FStore.Folder().empty() ? ERROR_PATH_NOT_FOUND : GetLastError();
        return false;
    }
    std::vector<unsigned> ids = FStore.Ids();
    // One above the highest, not the first free number, so that ids follow the order of the runs:
    // 3, 4, 7 gives 8.
    unsigned id = ids.empty() ? 1 : ids.back() + 1;
    // Another run may take the same number at the same moment: the first to make it has it.
    for (int tries = 0; tries < 100; ++tries, ++id) {
        // CREATE_NEW fails if the file exists, which settles the race. Sharing for reading only
        // lets others read the journal but not delete it.
        const HANDLE h = CreateFileW(rtl::ApiPath(FStore.FileOf(id)).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            FHandle = h;
            FId = id;
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            FError = GetLastError();
            return false;
        }
    }
    if (FHandle == INVALID_HANDLE_VALUE) {
        FError = ERROR_FILE_EXISTS;
        return false;
    }
    // The oldest go; a journal still open in another run refuses and stays.
    ids.push_back(FId);
    if (ids.size() > TJournalStore::Kept) {
        // With 50 older journals and the new one there are 51, so only index 0 goes. The new id is
        // last and stays.
        for (std::size_t i = 0; i + TJournalStore::Kept < ids.size(); ++i)
            DeleteFileW(rtl::ApiPath(FStore.FileOf(ids[i])).c_str());
    }
    return Write(EncodeHeader(FHeader));
}

bool TJournalWriter::Write(const std::string& bytes)
{
    DWORD written = 0;
    if (!WriteFile(FHandle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        // A short write may leave no error code. FError must not stay 0 here, or the next Before
        // would open a second journal.
        FError = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
        // What is written so far stays readable; nothing more is added after a failure.
        CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

bool TJournalWriter::Before(const std::wstring& path, const TFileState& state)
{
    if (!Open())
        return false;
    // The file before goes with this one's record: one write a file.
    std::string bytes = std::move(FPendingAfter);
    FPendingAfter.clear();
    bytes += EncodeBefore(FFiles, path, state);
    if (!Write(bytes))
        return false;
    // Counted only once written, so FFiles is the next file's index and FFiles - 1 the last one's.
    ++FFiles;
    return true;
}

bool TJournalWriter::After(const TFileState& state)
{
    // Without an open journal or a recorded file there is nothing for the after record to refer
    // to.
    if (FHandle == INVALID_HANDLE_VALUE || FFiles == 0)
        return false;
    FPendingAfter = EncodeAfter(FFiles - 1, state);
    return true;
}

bool TJournalWriter::Finish()
{
    if (FFinished)
        return FError == 0;
    FFinished = true;
    // No file was made: true for a run that touched nothing, false if opening or writing had
    // failed.
    if (FHandle == INVALID_HANDLE_VALUE)
        return FError == 0;
    bool ok = Write(FPendingAfter + EncodeEnd(FFiles));
    FPendingAfter.clear();
    // A failed Write has closed the handle already.
    if (ok) {
        ok = FlushFileBuffers(FHandle) != FALSE;
        CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
    }
    return ok;
}

} // namespace change
