/*
 * Runs one command line from its words to an exit code. RunTamroc parses the words and hands the
 * options to one of four commands: set and undo change files through a journal and keep a tally,
 * while show and runs only read and print. Times are ticks in UTC throughout; they become local
 * text just for display, and typed local times become UTC before any file is looked at. A stop
 * request is a shared flag that set and undo look at between files. The exit code is 0 for full
 * success, 1 when something failed or was left undone, and 2 for a bad command line.
 */
#include "cli/win/Tamroc.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "change/Change.h"
#include "cli/Options.h"
#include "rtl/FolderWalk.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "utils/TamroUtils.h"

namespace tamroc {

namespace {

using change::TFileState;

// Set by RequestStop, cleared at the start of RunTamroc and read between files. It is atomic so
// that another thread may set it while a command runs.
std::atomic<bool> stopAsked{false};

// A stop asked for leaves files undone, which a script must not take for success.
constexpr const wchar_t* StoppedText = L"tamroc: stopped; the files after the last one done were not touched";

std::wstring W(const std::string& s)
{
    return rtl::FromUtf8(s);
}

std::uint64_t Ticks(const FILETIME& ft)
{
    return static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// Local time runs ahead of UTC by this much at `utc`, by the zone's rules on that date.
bool LocalOffset(std::uint64_t utc, std::int64_t& offset)
{
    // SYSTEMTIME holds whole milliseconds, so the moment is first cut to a multiple of 10,000
    // ticks. Otherwise the lost remainder would show up in the difference below.
    const std::uint64_t ms = utc - utc % 10'000;
    const FILETIME ft{static_cast<DWORD>(ms), static_cast<DWORD>(ms >> 32)};
    SYSTEMTIME st, local;
    FILETIME lf;
    if (!FileTimeToSystemTime(&ft, &st) || !SystemTimeToTzSpecificLocalTime(nullptr, &st, &local) ||
        !SystemTimeToFileTime(&local, &lf))
        return false;
    // Both sides are whole milliseconds, so the difference is the bare offset: 72,000,000,000
    // ticks for two hours ahead, negative west of UTC.
    offset = static_cast<std::int64_t>(Ticks(lf) - ms);
    return true;
}

// "2021-07-15 10:20:30.1234567 +02:00", local time by the rules of that date.
std::wstring LocalText(std::uint64_t utc)
{
    std::int64_t offset = 0;
    // Falls back to UTC when the system cannot convert the moment, or when a negative offset would
    // take it below tick 0, where the unsigned sum would wrap to a huge value.
    if (!LocalOffset(utc, offset) || (offset < 0 && static_cast<std::uint64_t>(-offset) > utc))
        return W(FormatCivil(TicksToCivil(utc))) + L" UTC";
    const std::int64_t minutes = offset / (60 * TicksPerSecond);
    char zone[16];
    // The sign is split off first: -210 minutes must print as "-03:30", while dividing the
    // negative number would put a minus on both parts.
    std::snprintf(zone, sizeof zone, " %c%02d:%02d", minutes < 0 ? '-' : '+',
                  static_cast<int>((minutes < 0 ? -minutes : minutes) / 60),
                  static_cast<int>((minutes < 0 ? -minutes : minutes) % 60));
    // A negative offset becomes a large unsigned number, and the sum wraps round to the right
    // difference. The digits below a millisecond come through unchanged from `utc`.
    return W(FormatCivil(TicksToCivil(utc + static_cast<std::uint64_t>(offset))) + zone);
}

std::wstring UtcText(std::uint64_t utc)
{
    return W(FormatCivil(TicksToCivil(utc))) + L" UTC";
}

// The UTC moment of a time from the command line: local wall-clock time by the rules of its
// date, or UTC as written.
bool ToUtc(const TCivilTime& t, std::uint64_t& utc)
{
    if (t.Utc) {
        utc = CivilToTicks(t);
        return true;
    }
    // The 0 in third place is the day of the week, which the conversion does not use. The null
    // zone below means the system's current one.
    const SYSTEMTIME local{static_cast<WORD>(t.Year),   static_cast<WORD>(t.Month), 0,
                           static_cast<WORD>(t.Day),    static_cast<WORD>(t.Hour),
                           static_cast<WORD>(t.Minute), static_cast<WORD>(t.Second),
                           static_cast<WORD>(t.Fraction / 10'000)};
    SYSTEMTIME st;
    FILETIME ft;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &st) || !SystemTimeToFileTime(&st, &ft))
        return false;
    // SYSTEMTIME carried only the milliseconds, so the rest is added back: a fraction of 1234567
    // goes in as 123 ms, and 4567 ticks are added here.
    utc = Ticks(ft) + static_cast<std::uint64_t>(t.Fraction % 10'000);
    return true;
}

std::wstring Letters(std::uint32_t attr)
{
    // No letters at all would leave a hole in the printed line, so "-" stands for none.
    const std::wstring l = AttrLetters(static_cast<std::uint16_t>(attr));
    return l.empty() ? L"-" : l;
}

std::wstring Reason(const std::wstring& path, std::uint32_t error)
{
    return path + L": " + change::SystemReason(error);
}

// Without its record a change could not be undone: the command stops there.
std::wstring JournalRefused(const change::TJournalStore& store, std::uint32_t error)
{
    return L"tamroc: cannot write the journal in " + store.Folder() + L": " + change::SystemReason(error) +
           L"; no further file was touched";
}

std::wstring Count(std::size_t n)
{
    return std::to_wstring(n);
}

std::wstring Padded(std::wstring text, std::size_t width, bool right)
{
    // Text already as wide as the column is returned whole, not cut, so a long value pushes its
    // row out of line but loses nothing.
    if (text.size() < width)
        text.insert(right ? 0 : text.size(), width - text.size(), L' ');
    return text;
}

// The progress line: shown once a command has run for a second, then five times a second.
class TProgress {
public:
    TProgress(TOutput& out, std::wstring what) : FOut(out), FWhat(std::move(what)), FStart(GetTickCount64()) {}
    // Wipes the line however the command ends, early returns included.
    ~TProgress() { FOut.Progress(L""); }
    void Step()
    {
        ++FDone;
        const ULONGLONG now = GetTickCount64();
        // FLast starts at 0, so the first line waits only for the full second; after that the 200
        // ms gap decides. Files are counted whether or not a line is shown.
        if (now - FStart >= 1000 && now - FLast >= 200) {
            FLast = now;
            FOut.Progress(FWhat + L": " + Count(FDone) + L" files");
        }
    }

private:
    TOutput& FOut;
    std::wstring FWhat;
    ULONGLONG FStart, FLast = 0;
    std::size_t FDone = 0;
};

// Counts for set and undo alike. Undo also counts files that are gone or were changed since as
// failed.
struct TTally {
    std::size_t Changed = 0, Unchanged = 0, Failed = 0, Differs = 0;
    std::wstring Line() const
    {
        return Count(Changed) + L" changed, " + Count(Unchanged) + L" unchanged, " + Count(Failed) +
               L" failed, " + Count(Differs) + L" stored differently";
    }
    // A file that was written but holds something other than what was asked also makes the exit
    // code 1.
    int Exit() const { return Failed == 0 && Differs == 0 ? 0 : 1; }
};

// What differs between what was asked and what the file holds, field by field.
std::wstring Differences(const TFileState& asked, const TFileState& got)
{
    std::wstring text;
    const struct {
        const wchar_t* name;
        std::uint64_t a, g;
    } stamps[] = {{L"created", asked.Created, got.Created},
                  {L"modified", asked.Written, got.Written},
                  {L"accessed", asked.Accessed, got.Accessed}};
    for (const auto& s : stamps) {
        if (s.a != s.g)
            text += std::wstring(text.empty() ? L"" : L"; ") + s.name + L" asked " + LocalText(s.a) +
                    L", stored " + LocalText(s.g);
    }
    // Only the settable attribute bits are compared; a difference in other bits is not reported.
    if ((asked.Attr & change::SettableAttr) != (got.Attr & change::SettableAttr))
        text += std::wstring(text.empty() ? L"" : L"; ") + L"attributes asked " + Letters(asked.Attr) +
                L", stored " + Letters(got.Attr);
    return text;
}

void DryRunLines(TOutput& out, const std::wstring& path, const TFileState& now, const TFileState& target)
{
    out.Out(path);
    const struct {
        const wchar_t* name;
        std::uint64_t n, t;
    } stamps[] = {{L"  created   ", now.Created, target.Created},
                  {L"  modified  ", now.Written, target.Written},
                  {L"  accessed  ", now.Accessed, target.Accessed}};
    for (const auto& s : stamps)
    {
        // One zone shown when both moments have the same offset, so that a line fits 80 columns.
        const std::wstring n = LocalText(s.n), t = LocalText(s.t);
        // A zone such as " +02:00" takes seven characters. If both texts end in the same zone, it
        // is cut from the first and shown once, after the second; across a change to summer time
        // both keep theirs.
        const bool oneZone = n.size() > 7 && t.size() > 7 && n.substr(n.size() - 7) == t.substr(t.size() - 7);
        out.Out(s.name + (s.n == s.t ? n + L"  (kept)" : (oneZone ? n.substr(0, n.size() - 7) : n) + L" -> " + t));
    }
    const bool same = (now.Attr & change::SettableAttr) == (target.Attr & change::SettableAttr);
    out.Out(L"  attributes " + Letters(now.Attr) + (same ? L"  (kept)" : L" -> " + Letters(target.Attr)));
}

// ---- set --------------------------------------------------------------------------------------

class TSetCommand {
public:
    // Keeps references to the options, the output and the store, so all three must outlive the
    // command.
    TSetCommand(const TOptions& o, TOutput& out, const change::TJournalStore& store)
        : FOpt(o), FOut(out), FStore(store), FJournal(store, change::TRunSource::CommandLine),
          FProgress(out, L"set")
    {
    }

    int Run()
    {
        // Comes before any file is touched: a time that cannot be converted or an unreadable
        // --like file ends the command with nothing changed.
        if (!MakeRequest())
            return FExit;
        for (const std::wstring& given : FOpt.Paths) {
            if (FStopped)
                break;
            const std::wstring path = rtl::ExpandFileName(given);
            std::uint32_t error = 0;
            TFileState now;
            // ReadState gives ERROR_DIRECTORY for a folder, which is how folders are told from
            // files here. With -r the folder is walked; without it, it counts as one failed path.
            // A path that could not be expanded is reported as an invalid name.
            if (!path.empty() && change::ReadState(path, now, &error)) {
                File(path, now);
            } else if (!path.empty() && error == ERROR_DIRECTORY && FOpt.Recursive) {
                Walk(path);
            } else if (error == ERROR_DIRECTORY) {
                FOut.Err(given + L": is a folder (use -r for the files below it)");
                ++FTally.Failed;
            } else {
                FOut.Err(Reason(given, path.empty() ? ERROR_INVALID_NAME : error));
                ++FTally.Failed;
            }
        }
        // If a file already reported the journal failure, it is not reported a second time.
        if (!FJournal.Finish() && !FJournalReported)
            JournalFailed();
        // Set only when a file was reached after the stop. A stop that comes after the last file
        // left nothing undone and is not mentioned.
        if (FInterrupted)
            FOut.Err(StoppedText);
        if (FOpt.DryRun)
            FOut.Out(L"dry run: " + Count(FTally.Changed) + L" to change, " + Count(FTally.Unchanged) +
                     L" unchanged, " + Count(FTally.Failed) + L" failed; nothing was changed");
        else
            FOut.Out(FTally.Line());
        // A failed journal or a stop gives 1 even if the tally holds no failure.
        return FJournalReported || FInterrupted ? 1 : FTally.Exit();
    }

private:
    // The stamps given outright, in UTC. A bad one is a bad command line.
    bool MakeRequest()
    {
        const struct {
            const std::optional<TCivilTime>& given;
            const wchar_t* option;
        } times[] = {{FOpt.Time, L"--time"}, {FOpt.Created, L"--created"},
                     {FOpt.Modified, L"--modified"}, {FOpt.Accessed, L"--accessed"}};
        // The places match the table above: 0 is --time, 1 --created, 2 --modified, 3 --accessed.
        // All are converted before the request is filled.
        std::uint64_t utc[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (times[i].given && !ToUtc(*times[i].given, utc[i])) {
                FOut.Err(std::wstring(L"tamroc: ") + times[i].option + L": " +
                         W(FormatCivil(*times[i].given)) + L" is not a moment the system can store");
                FOut.Err(W(UsageHint));
                FExit = 2;
                return false;
            }
        }
        // The sources are laid over each other, the later one winning: --time fills all three
        // stamps, --like replaces all three, and the single options replace one each. With --like
        // and --modified, the created and accessed stamps come from the other file.
        if (FOpt.Time)
            FRequest.Created = FRequest.Accessed = FRequest.Written = utc[0];
        if (FOpt.Like) {
            TFileState ref;
            std::uint32_t error = 0;
            if (!change::ReadState(*FOpt.Like, ref, &error)) {
                FOut.Err(L"--like " + Reason(*FOpt.Like, error));
                // Every path given counts as failed, since none was tried: three paths print "0
                // changed, 0 unchanged, 3 failed, 0 stored differently".
                FOut.Out(TTally{0, 0, FOpt.Paths.size(), 0}.Line());
                FExit = 1;
                return false;
            }
            FRequest.Created = ref.Created;
            FRequest.Accessed = ref.Accessed;
            FRequest.Written = ref.Written;
        }
        if (FOpt.Created)
            FRequest.Created = utc[1];
        if (FOpt.Modified)
            FRequest.Written = utc[2];
        if (FOpt.Accessed)
            FRequest.Accessed = utc[3];
        FRequest.Shift = FOpt.Shift;
        FRequest.AttrSet = FOpt.AttrSet;
        FRequest.AttrClear = FOpt.AttrClear;
        return true;
    }

    void Walk(const std::wstring& root)
    {
        // An error in one folder is printed and counted, and the walk goes on. Folders themselves
        // are passed over; only the files in them are changed.
        rtl::WalkFolder(root, rtl::TWalkOptions{}, [&](const rtl::TWalkEvent& e) {
            if (e.Step == rtl::TWalkStep::Error) {
                FOut.Err(Reason(e.Dir, static_cast<std::uint32_t>(e.ErrorCode)));
                ++FTally.Failed;
            } else if (e.Step == rtl::TWalkStep::Entry && !(e.Entry->Attr & FILE_ATTRIBUTE_DIRECTORY)) {
                // The listing holds what the file holds now: no second read.
                const TFileState now{Ticks(e.Entry->CreationTime), Ticks(e.Entry->LastAccessTime),
                                     Ticks(e.Entry->LastWriteTime), e.Entry->Attr};
                // A folder such as "C:\" already ends in a backslash and must not get a second
                // one.
                File(e.Dir + (e.Dir.ends_with(L'\\') ? L"" : L"\\") + e.Entry->Name, now);
            }
            // Asked after each event, so FStopped set within File ends the walk there; the loop in
            // Run then skips the remaining paths.
            return FStopped ? rtl::TWalkAnswer::Stop : rtl::TWalkAnswer::Continue;
        });
    }

    // Takes one file from its present state to its tally entry, both for paths given directly and
    // for files found by Walk. `now` is the state the target is worked out from, so it should be
    // freshly read.
    void File(const std::wstring& path, const TFileState& now)
    {
        FProgress.Step();
        // Looked at before anything is done to the file, so a stop leaves this one untouched and
        // lets the one before it finish. The file is in no count of the tally.
        if (stopAsked) {
            FStopped = FInterrupted = true;
            return;
        }
        TFileState target;
        // Fails for this file alone when the shift leads out of range; the following files are
        // still tried.
        if (!change::PlanTarget(FRequest, now, target)) {
            FOut.Err(path + L": the shifted stamps would leave the range the system can store");
            ++FTally.Failed;
            return;
        }
        // Returns before ChangeFile, so a dry run changes no file. Its "changed" count means files
        // that would change, which is how Run words the last line.
        if (FOpt.DryRun) {
            if (change::Stored(target, now)) {
                ++FTally.Unchanged;
                return;
            }
            DryRunLines(FOut, path, now, target);
            ++FTally.Changed;
            return;
        }
        const change::TFileResult r = change::ChangeFile(FJournal, path, now, target,
                                                         FRequest.ChangesTimes(), FRequest.ChangesAttr());
        switch (r.Outcome) {
        case change::TOutcome::Changed:
            ++FTally.Changed;
            if (FOpt.Verbose)
                FOut.Out(L"changed " + path);
            break;
        case change::TOutcome::Unchanged:
            ++FTally.Unchanged;
            break;
        case change::TOutcome::Differs:
            ++FTally.Differs;
            FOut.Err(path + L": stored differently: " + Differences(target, r.After));
            break;
        case change::TOutcome::Failed:
            ++FTally.Failed;
            // Ends the whole command, unlike other failures, which cost only this file.
            // FInterrupted stays false, so the text about a stop is not printed on top of the
            // journal message.
            if (r.JournalFailed) {
                JournalFailed();
                FStopped = true;
            } else {
                FOut.Err(Reason(path, r.Error));
            }
            break;
        }
    }

    void JournalFailed()
    {
        FJournalReported = true;
        FOut.Err(JournalRefused(FStore, FJournal.Error()));
    }

    const TOptions& FOpt;
    TOutput& FOut;
    const change::TJournalStore& FStore;
    change::TRequest FRequest;
    change::TJournalWriter FJournal;
    TProgress FProgress;
    TTally FTally;
    // Used only when MakeRequest returns false; otherwise the code comes from the tally and the
    // two flags below.
    int FExit = 0;
    // Ends the loop over the paths and the walk, whether the user or the journal was the cause.
    bool FStopped = false;
    bool FJournalReported = false;
    bool FInterrupted = false;   // a file was reached after a stop was asked for
};

// ---- show -------------------------------------------------------------------------------------

int Show(const TOptions& o, TOutput& out)
{
    // One bad path makes the exit code 1, but the remaining paths are still shown.
    int exit = 0;
    for (const std::wstring& given : o.Paths) {
        const std::wstring path = rtl::ExpandFileName(given);
        WIN32_FILE_ATTRIBUTE_DATA d;
        // An empty path never reaches the system call, so GetLastError is asked only when that
        // call has failed. The call accepts folders too, which are marked in the attribute line.
        if (path.empty() ||
            !GetFileAttributesExW(rtl::ApiPath(path).c_str(), GetFileExInfoStandard, &d)) {
            out.Err(Reason(given, path.empty() ? ERROR_INVALID_NAME : GetLastError()));
            exit = 1;
            continue;
        }
        out.Out(path);
        const struct {
            const wchar_t* name;
            const FILETIME& ft;
        } stamps[] = {{L"  created   ", d.ftCreationTime},
                      {L"  modified  ", d.ftLastWriteTime},
                      {L"  accessed  ", d.ftLastAccessTime}};
        for (const auto& s : stamps)
            out.Out(s.name + LocalText(Ticks(s.ft)) + L"  " + UtcText(Ticks(s.ft)));
        out.Out(L"  attributes " + Letters(d.dwFileAttributes) +
                (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? L" (folder)" : L""));
    }
    return exit;
}

// ---- runs -------------------------------------------------------------------------------------

int Runs(TOutput& out, const change::TJournalStore& store)
{
    out.Out(L"Journals: " + store.Folder());
    const std::vector<unsigned> ids = store.Ids();
    if (ids.empty()) {
        out.Out(L"no runs recorded");
        return 0;
    }
    out.Out(L"    ID  started              where       changed  finished");
    // Goes backwards to list the newest run first. Like the default of undo, this counts on the
    // ids coming in ascending order.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        change::TRunJournal run;
        const std::wstring head = Padded(std::to_wstring(*it), 6, true) + L"  ";
        // An unreadable journal gets a line of its own and does not end the list or change the
        // exit code.
        if (const std::uint32_t error = store.Read(*it, run); error != 0) {
            out.Out(head + L"unreadable: " + change::SystemReason(error));
            continue;
        }
        // Files changed: every file is recorded before its turn, also one the run left as it was;
        // a file without its after-state may have been changed and counts.
        const std::size_t changed = std::size_t(std::count_if(run.Files.begin(), run.Files.end(), [](const change::TRunFile& f) {
            return !f.HasAfter || !(f.After == f.Before);
        }));
        // The first 19 characters are "2021-07-15 10:20:30", without fraction and zone. The widths
        // 6, 19, 12 and 6 and the blanks between them must match the heading printed above.
        std::wstring text =
            head + Padded(LocalText(run.Header.StartUtc).substr(0, 19), 19, false) + L"  " +
            Padded(run.Header.Source == change::TRunSource::Window ? L"window" : L"command line", 12, false) +
            L" " + Padded(Count(changed), 6, true) + L"  " + (run.Finished ? L"yes" : L"no");
        // An UndoOf of 0 marks a run that was not an undo.
        if (run.Header.UndoOf != 0)
            text += L"       (undo of " + std::to_wstring(run.Header.UndoOf) + L")";
        out.Out(text);
    }
    return 0;
}

// ---- undo -------------------------------------------------------------------------------------

int Undo(const TOptions& o, TOutput& out, const change::TJournalStore& store)
{
    const std::vector<unsigned> ids = store.Ids();
    if (ids.empty()) {
        out.Err(L"tamroc: no runs recorded in " + store.Folder());
        return 1;
    }
    // The ids were read before this undo's own journal is made below, so the newest run cannot be
    // the undo itself.
    const unsigned id = o.RunId != 0 ? o.RunId : ids.back();
    change::TRunJournal run;
    if (const std::uint32_t error = store.Read(id, run); error != 0) {
        out.Err(L"tamroc: run " + std::to_wstring(id) + L": " +
                (error == ERROR_FILE_NOT_FOUND ? std::wstring(L"no such run (see tamroc runs)")
                                               : change::SystemReason(error)));
        return 1;
    }
    // The undo keeps a journal of its own, made with the id of the run it takes back.
    change::TJournalWriter journal(store, change::TRunSource::CommandLine, id);
    TProgress progress(out, L"undo");
    TTally tally;
    bool journalFailed = false;
    std::size_t visited = 0;
    // The function is called with the outcome for a file and answers whether to go on: false ends
    // the undo.
    change::UndoRun(run, o.Force, journal, [&](const change::TUndoResult& r) {
        progress.Step();
        ++visited;
        const std::wstring& path = r.File->Path;
        switch (r.Outcome) {
        case change::TUndoOutcome::Restored:
            ++tally.Changed;
            if (o.Verbose)
                out.Out(L"restored " + path);
            break;
        case change::TUndoOutcome::Unchanged:
            ++tally.Unchanged;
            break;
        case change::TUndoOutcome::Gone:
            ++tally.Failed;
            out.Err(path + L": gone: " + change::SystemReason(r.Error));
            break;
        // Counts as failed, so the exit code becomes 1 although the file was left alone on
        // purpose.
        case change::TUndoOutcome::ChangedSince:
            ++tally.Failed;
            out.Err(path + L": changed since run " + std::to_wstring(id) +
                    L", left alone (--force puts it back anyway)");
            break;
        case change::TUndoOutcome::Differs: {
            ++tally.Differs;
            TFileState now;
            // Read again to show what the file holds beside the recorded state that was to be put
            // back.
            change::ReadState(path, now);
            out.Err(path + L": stored differently: " + Differences(r.File->Before, now));
            break;
        }
        case change::TUndoOutcome::Failed:
            ++tally.Failed;
            if (r.JournalFailed) {
                out.Err(JournalRefused(store, journal.Error()));
                journalFailed = true;
                // Ends the undo at once; the flag keeps the message about a stop from following
                // this one.
                return false;
            }
            out.Err(Reason(path, r.Error));
            break;
        }
        // The file just reported is already dealt with, so a stop takes effect before the next
        // one.
        return !stopAsked.load();
    });
    journal.Finish();
    // A stop during the last file leaves nothing undone. Of 5 files, a stop at the third gives 3 <
    // 5 and is reported with exit code 1; at the fifth, the tally alone decides.
    const bool interrupted = !journalFailed && stopAsked && visited < run.Files.size();
    if (interrupted)
        out.Err(StoppedText);
    out.Out(tally.Line());
    return journalFailed || interrupted ? 1 : tally.Exit();
}

} // namespace

// Only sets the flag and returns at once; the running command notices it at its next check. A
// request made before RunTamroc starts is lost, as the flag is cleared there.
void RequestStop()
{
    stopAsked = true;
}

int RunTamroc(const std::vector<std::wstring>& args, TOutput& out, const change::TJournalStore& store)
{
    // Clears a stop left from an earlier call, which would otherwise end this command at its first
    // file.
    stopAsked = false;
    const TParsed parsed = ParseCommandLine(args);
    if (parsed.Exit == 0) {
        // The help, line by line.
        const std::wstring text = W(parsed.Text);
        // Out ends each line itself, so the text is cut at the line feeds and these are dropped. A
        // final line feed adds no empty line: "a\nb\n" gives two lines.
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t end = text.find(L'\n', from);
            out.Out(text.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from));
            if (end == std::wstring::npos)
                break;
            from = end + 1;
        }
        return 0;
    }
    if (parsed.Exit == 2) {
        out.Err(L"tamroc: " + W(parsed.Text));
        out.Err(W(UsageHint));
        return 2;
    }
    const TOptions& o = parsed.Options;
    switch (o.Command) {
    case TCommand::Set:
        return TSetCommand(o, out, store).Run();
    case TCommand::Show:
        return Show(o, out);
    case TCommand::Runs:
        return Runs(out, store);
    case TCommand::Undo:
        return Undo(o, out, store);
    }
    // Reached only if Command holds none of the four values; treated like a bad command line.
    return 2;
}

} // namespace tamroc
