#pragma once
// The change of one file, shared by the window's run and tamroc: the former state recorded in
// the run's journal first, the times written, then the attributes, and what the file holds
// afterwards read back and recorded. Windows code only (change/win/Change.cpp).

#include <cstdint>
#include <functional>
#include <string>

#include "change/FileState.h"
#include "change/Journal.h"
#include "change/RunJournal.h"
#include "rtl/DateUtils.h"

namespace change {

// One read of the entry. False for a missing file or a folder (error: the system's code, or
// ERROR_DIRECTORY for a folder).
bool ReadState(const std::wstring& path, TFileState& state, std::uint32_t* error = nullptr);

// The system's text for an error code, without the closing line break.
std::wstring SystemReason(std::uint32_t error);

// Writes the three stamps of `target` exactly (when `times`), then its attributes (when
// `attrs`), to a file whose present state is `now`. The times go through an open for attribute
// writing only, which a read-only file allows; where the system still refuses, the read-only bit
// is cleared for the write and set again unless the attributes are written next anyway.
// 0 or the system's code of the first failure.
std::uint32_t WriteState(const std::wstring& path, const TFileState& now, const TFileState& target,
                         bool times, bool attrs);

enum class TOutcome {
    Changed,     // the file now holds what was asked
    Unchanged,   // it held that already; nothing was written
    Differs,     // written, but what the file holds is not what was asked
    Failed,      // missing, refused, or the journal could not take the record
};

struct TFileResult {
    TOutcome Outcome = TOutcome::Failed;
    std::uint32_t Error = 0;     // Failed: the system's code
    bool JournalFailed = false;  // Failed because the journal refused the record
    TFileState Before, After;    // After: as read back (Changed, Differs)
};

// Brings `path`, now in state `before`, to `target`: recorded, written, read back, recorded.
TFileResult ChangeFile(TJournalWriter& journal, const std::wstring& path, const TFileState& before,
                       const TFileState& target, bool times, bool attrs);

// One file of the window's run, done as the window does it: the times by SetFileDateTime (the
// picked local moment, to the even second) when `setTimes`, then the attributes replaced by
// `attr` when `setAttr`. The journal's failures are silent. False, with nothing done, when `path`
// is no existing file; else `now` is what the file holds afterwards and `read` says whether it
// could be read.
struct TWindowStep {
    bool SetTimes = false;
    rtl::TDateTime Date = 0, Time = 0;
    bool SetAttr = false;
    std::uint32_t Attr = 0;
};
bool ChangeWindowFile(TJournalWriter* journal, const std::wstring& path, const TWindowStep& step,
                      TFileState& now, bool& read);

// Undo of one run: every file put back to its former state, the last file first.
enum class TUndoOutcome {
    Restored,       // back as it was
    Unchanged,      // it was as recorded already
    Gone,           // the file is no longer there
    ChangedSince,   // it holds something else than the run left; left alone (no force)
    Differs,        // written, but what it holds is not the former state
    Failed,         // refused, or the journal could not take the record
};

struct TUndoResult {
    const TRunFile* File = nullptr;
    TUndoOutcome Outcome = TUndoOutcome::Failed;
    std::uint32_t Error = 0;
    bool JournalFailed = false;
    TFileState Now;   // what the file held before this undo touched it
};

// The callback's false ends the undo there. A file whose journal has no after record (the run
// was cut short) counts as left by the run in whatever state it is in.
void UndoRun(const TRunJournal& run, bool force, TJournalWriter& journal,
             const std::function<bool(const TUndoResult&)>& each);

} // namespace change
