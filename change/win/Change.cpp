/*
 * Puts time stamps and attributes on files and has a journal note what each held before and after.
 * ChangeFile asks for the before record, writes through WriteState, reads the file back with
 * ReadState and judges the outcome by what is found then. ChangeWindowFile takes the same steps in
 * the same order, with the journal optional. UndoRun walks a recorded run backwards and passes the
 * files to be put back through ChangeFile, so an undo leaves a journal of its own. The order must
 * stay, as an after record belongs to the file of the last before record.
 */
#include "change/Change.h"

#include <windows.h>

#include "rtl/SysUtils.h"
#include "utils/TamroUtils.h"

namespace change {

namespace {

FILETIME Ft(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t Ticks(const FILETIME& ft)
{
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 0x100000002.
    return static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// Returns 0 or the system's code. All three stamps are handed over, so one that should stay must
// be in `target` with its present value.
std::uint32_t WriteTimes(const std::wstring& apiPath, const TFileState& target)
{
    // Attribute writing alone: Windows grants it on a read-only file.
    const HANDLE h = CreateFileW(apiPath.c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    const FILETIME c = Ft(target.Created), a = Ft(target.Accessed), w = Ft(target.Written);
    const std::uint32_t error = SetFileTime(h, &c, &a, &w) ? 0 : GetLastError();
    // Closed only after the error is fetched, since a later system call may overwrite it.
    CloseHandle(h);
    return error;
}

} // namespace

// `state` is filled only on success. A folder counts as a failure here, with ERROR_DIRECTORY.
bool ReadState(const std::wstring& path, TFileState& state, std::uint32_t* error)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (path.empty() || !GetFileAttributesExW(rtl::ApiPath(path).c_str(), GetFileExInfoStandard, &d)) {
        // For an empty path the system was not asked, so GetLastError would give the code of some
        // earlier call.
        if (error)
            *error = path.empty() ? ERROR_INVALID_NAME : GetLastError();
        return false;
    }
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (error)
            *error = ERROR_DIRECTORY;
        return false;
    }
    state.Created = Ticks(d.ftCreationTime);
    state.Accessed = Ticks(d.ftLastAccessTime);
    state.Written = Ticks(d.ftLastWriteTime);
    state.Attr = d.dwFileAttributes;
    return true;
}

std::wstring SystemReason(std::uint32_t error)
{
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = n ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    // The system allocated the text; when it found none the pointer is still null, which LocalFree
    // accepts.
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

// `now` is what the caller read before; it is not read again here. Times go first, because the new
// attributes may make the file read-only.
std::uint32_t WriteState(const std::wstring& path, const TFileState& now, const TFileState& target,
                         bool times, bool attrs)
{
    const std::wstring apiPath = rtl::ApiPath(path);
    if (times) {
        std::uint32_t error = WriteTimes(apiPath, target);
        // Wine refuses even attribute writing on a read-only file: the bit is lifted for it.
        if (error == ERROR_ACCESS_DENIED && (now.Attr & FILE_ATTRIBUTE_READONLY)) {
            if (!SetFileAttributesW(apiPath.c_str(), now.Attr & SettableAttr & ~FILE_ATTRIBUTE_READONLY))
                return error;
            error = WriteTimes(apiPath, target);
            // With `attrs` set, the final attributes are written further down, so the old ones are
            // put back only if the second try fails.
            if (!attrs)
                SetFileAttributesW(apiPath.c_str(), now.Attr & SettableAttr);
            if (error != 0) {
                if (attrs)
                    SetFileAttributesW(apiPath.c_str(), now.Attr & SettableAttr);
                return error;
            }
        } else if (error != 0) {
            return error;
        }
    }
    if (!attrs)
        return 0;
    const std::uint32_t attr = target.Attr & SettableAttr;
    // Wine keeps hidden and system where a read-only file refuses writes: they are written while
    // the file is writable, and the read-only bit after them.
    constexpr std::uint32_t kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // A plain file that is to become hidden and read-only (2 | 1) gets 2 first, then 3.
    if ((attr & FILE_ATTRIBUTE_READONLY) && (attr & kept) != (now.Attr & kept))
        SetFileAttributesW(apiPath.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
    if (!SetFileAttributesW(apiPath.c_str(), attr))
        return GetLastError();
    return 0;
}

TFileResult ChangeFile(TJournalWriter& journal, const std::wstring& path, const TFileState& before,
                       const TFileState& target, bool times, bool attrs)
{
    TFileResult r;
    r.Before = before;
    if (Stored(target, before)) {
        r.Outcome = TOutcome::Unchanged;
        r.After = before;
        return r;
    }
    // No before record, no change: without it the run could not be undone for this file.
    if (!journal.Before(path, before)) {
        r.Error = journal.Error();
        r.JournalFailed = true;
        return r;
    }
    r.Error = WriteState(path, before, target, times, attrs);
    std::uint32_t readError = 0;
    // Read back even after a failed write, as the times may be set although the attributes were
    // refused. The first error is the one kept.
    if (!ReadState(path, r.After, &readError)) {
        if (r.Error == 0)
            r.Error = readError;
        return r;
    }
    journal.After(r.After);
    if (r.Error == 0)
        r.Outcome = Stored(target, r.After) ? TOutcome::Changed : TOutcome::Differs;
    return r;
}

// False means that no file was found and nothing was touched. True does not vouch for the writes:
// `read` tells whether `now` was filled.
bool ChangeWindowFile(TJournalWriter* journal, const std::wstring& path, const TWindowStep& step,
                      TFileState& now, bool& read)
{
    TFileState before;
    if (!ReadState(path, before))
        return false;
    if (journal)
        journal->Before(path, before);
    // The read above has found a file: SetFileDateTime's own lookup is not made again.
    if (step.SetTimes)
        SetExistingFileDateTime(path, step.Date, step.Time);
    if (step.SetAttr)
        rtl::FileSetAttr(path, step.Attr);
    read = ReadState(path, now);
    if (read && journal)
        journal->After(now);
    return true;
}

void UndoRun(const TRunJournal& run, bool force, TJournalWriter& journal,
             const std::function<bool(const TUndoResult&)>& each)
{
    // Last record first: if a run took one file from A to B and then to C, C goes back to B, and B
    // matches the first record's after state. Forwards, the first record would meet C and report
    // ChangedSince.
    for (auto it = run.Files.rbegin(); it != run.Files.rend(); ++it) {
        TUndoResult r;
        r.File = &*it;
        if (!ReadState(it->Path, r.Now, &r.Error)) {
            r.Outcome = r.Error == ERROR_FILE_NOT_FOUND || r.Error == ERROR_PATH_NOT_FOUND
                            ? TUndoOutcome::Gone
                            : TUndoOutcome::Failed;
        } else if (Stored(it->Before, r.Now)) {
            r.Outcome = TUndoOutcome::Unchanged;
        } else if (!force && it->HasAfter && !Stored(it->After, r.Now)) {
            // A record without an after state has nothing to compare with, so that file is
            // restored even without `force`.
            r.Outcome = TUndoOutcome::ChangedSince;
        } else {
            const TFileResult c = ChangeFile(journal, it->Path, r.Now, it->Before, true, true);
            r.Error = c.Error;
            r.JournalFailed = c.JournalFailed;
            r.Outcome = c.Outcome == TOutcome::Changed     ? TUndoOutcome::Restored
                        : c.Outcome == TOutcome::Unchanged ? TUndoOutcome::Unchanged
                        : c.Outcome == TOutcome::Differs   ? TUndoOutcome::Differs
                                                           : TUndoOutcome::Failed;
        }
        if (!each(r))
            return;
    }
}

} // namespace change
