#pragma once
// The journals on disk: one file per run in a per-user folder, the newest 50 kept. Windows code
// only (change/win/RunJournal.cpp); the records themselves are change/Journal.h's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "change/Journal.h"

namespace change {

// %LOCALAPPDATA%\Tamro\runs.
std::wstring DefaultJournalFolder();

// The folder of the journals and what lies in it.
class TJournalStore {
public:
    static constexpr std::size_t Kept = 50;

    explicit TJournalStore(std::wstring folder = DefaultJournalFolder());
    const std::wstring& Folder() const { return FFolder; }
    std::wstring FileOf(unsigned id) const;
    // The ids of the journals in the folder, oldest first.
    std::vector<unsigned> Ids() const;
    // 0, or the system's error code (ERROR_INVALID_DATA for a file that is no journal).
    std::uint32_t Read(unsigned id, TRunJournal& out) const;

private:
    std::wstring FFolder;
};

// One run's journal as it is written. The file is made at the first record, so a run that
// touched no file leaves none. A file's record is handed to the system before the file is
// touched; what the file holds afterwards goes with the next file's record (or the end mark), one
// write a file, so a crash loses at most that last after record, and its file then counts as left
// by the run. A journal that cannot be written (disk full, folder refused) stays failed: every
// later call returns false at once.
class TJournalWriter {
public:
    TJournalWriter(const TJournalStore& store, TRunSource source, unsigned undoOf = 0);
    ~TJournalWriter();   // writes the end mark
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // Recorded before `path` is touched; its after record refers to it.
    bool Before(const std::wstring& path, const TFileState& state);
    // What the file of the last Before holds now; written with the next record.
    bool After(const TFileState& state);
    // The end mark, flushed to the disk. Nothing is written afterwards.
    bool Finish();

    unsigned Id() const { return FId; }   // 0 until the file is made
    std::size_t Files() const { return FFiles; }
    std::uint32_t Error() const { return FError; }   // the system's code of the failure

private:
    bool Open();
    bool Write(const std::string& bytes);

    const TJournalStore FStore;
    TRunHeader FHeader;
    void* FHandle;
    unsigned FId = 0;
    std::size_t FFiles = 0;
    std::string FPendingAfter;   // the last file's after record, not written yet
    std::uint32_t FError = 0;
    bool FFinished = false;
};

} // namespace change
