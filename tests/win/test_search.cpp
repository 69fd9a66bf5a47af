// The search component and its worker on real trees: what is reported, in which order and with
// which folder texts, the name and content tests, stopping, replacing and destroying a search.

#include "FileFixture.h"
#include "UnixLink.h"

#include "rtl/Messages.h"
#include "rtl/StrUtils.h"
#include "search/VelFind.h"

#include <map>
#include <memory>
#include <set>

using namespace testfiles;

namespace {

// One record for all three events, so that a single log keeps their order across kinds. Fields an
// event does not have stay empty: a Dir has no entry, a Done has only its sender.
struct Seen {
    enum Kind { Dir, Found, Done } kind;
    std::wstring dir;
    rtl::TSearchRec entry;
    ui::TObject* sender;
};

// Serves the worker's hand-overs as a message loop would, until `done` holds (10 s at most).
template <class Pred>
bool PumpUntil(Pred done)
{
    // The limit turns a search that hangs into a failed test. It is looked at only after the queue
    // has been emptied, so events already waiting are still delivered.
    const ULONGLONG until = GetTickCount64() + 10000;
    while (!done()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Asked again before waiting, because a message just served may have met the condition.
        if (done())
            break;
        if (GetTickCount64() > until)
            return false;
        // Wakes for any new message, and after 50 ms at the latest: a condition such as the thread
        // having finished can come true without a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

// Serves whatever is still queued, without waiting. The tests call it after the worker has ended,
// so that an event that should not have come lands in the log and is caught by the checks that
// follow.
void Drain()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    rtl::CheckSynchronize();
}

class SearchTest : public TempDirTest {
protected:
    // Every event of `find` goes to `log`.
    void Listen(TVelFind& find, std::vector<Seen>& log)
    {
        // The handlers hold a reference to `log`, so the log must outlive the search. Calling
        // Listen again with another log sends the events of later searches there.
        find.OnChangeDirectory = [&log](ui::TObject* s, std::wstring d) { log.push_back({Seen::Dir, d, {}, s}); };
        find.OnFileFound = [&log](ui::TObject* s, std::wstring d, rtl::TSearchRec e) {
            log.push_back({Seen::Found, d, e, s});
        };
        find.OnCompleted = [&log](ui::TObject* s) { log.push_back({Seen::Done, {}, {}, s}); };
    }
    // Searches below `folder` on its drive, as adding a folder does, and waits for the end.
    std::vector<Seen> Search(TVelFind& find, const std::wstring& folder)
    {
        // The log is local while the handlers refer to it, so the worker must have ended before
        // this method returns. The handlers left in `find` must not be used for another search
        // until Listen has replaced them, as each call here does.
        std::vector<Seen> log;
        Listen(find, log);
        find.SetDrives(folder.substr(0, 1));
        // Cleared first, so that a component used twice searches only the new folder.
        find.Directories().Clear();
        find.Directories().Add(folder);
        find.Start();
        // The ASSERT macros return without a value and cannot stand in a function that returns
        // one, so a timeout is noted here and the log comes back as it is.
        EXPECT_TRUE(PumpUntil([&] { return !log.empty() && log.back().kind == Seen::Done; }));
        find.Thread()->WaitFor();
        // Anything reported after the completion would be appended now, which gives meaning to the
        // later checks that Done is the last event.
        Drain();
        return log;
    }
    // Uses a new component for each search, so no setting carries over from one call to the next.
    std::vector<Seen> Search(const std::wstring& folder, const wchar_t* mask = L"*.*")
    {
        TVelFind find;
        find.FileMask = mask;
        return Search(find, folder);
    }
    // The tree most tests walk.
    void MakeTree()
    {
        // readme.txt lies in two folders, so that a bare name and a full path in the name list
        // give different results. The empty file and the hidden and system entries show that a
        // plain search reports these too.
        MakeFile(Path(L"a.txt"), 10);
        MakeFile(Path(L"empty.txt"), 0);
        MakeDir(Path(L"A"));
        MakeFile(Path(L"A\\readme.txt"), 5);
        MakeDir(Path(L"A\\B"));
        MakeFile(Path(L"A\\B\\readme.txt"), 7);
        MakeFile(Path(L"A\\B\\c.dat"), 3);
        MakeFile(Path(L"hidden.txt"), 1);
        SetFileAttributesW(Path(L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        MakeFile(Path(L"system.txt"), 1);
        SetFileAttributesW(Path(L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
        MakeHiddenAndSystemFolders(dir_, L"inside.txt");
    }
};

// A multiset, so that an entry reported twice makes the comparison fail instead of vanishing.
std::multiset<std::wstring> FoundPaths(const std::vector<Seen>& log)
{
    std::multiset<std::wstring> out;
    for (const Seen& s : log)
        if (s.kind == Seen::Found)
            out.insert(s.dir + L"\\" + s.entry.Name);
    return out;
}

// The folder texts in the order of their events, unsorted, because the order itself is under test.
std::vector<std::wstring> Folders(const std::vector<Seen>& log)
{
    std::vector<std::wstring> out;
    for (const Seen& s : log)
        if (s.kind == Seen::Dir)
            out.push_back(s.dir);
    return out;
}

int Count(const std::vector<Seen>& log, Seen::Kind kind)
{
    int n = 0;
    for (const Seen& s : log)
        n += s.kind == kind;
    return n;
}

// Many folders of many files: a walk long enough to be caught in the middle.
void MakeWideTree(const std::wstring& root, int folders, int files)
{
    for (int d = 0; d < folders; ++d) {
        const std::wstring dir = root + L"\\D" + std::to_wstring(d);
        MakeDir(dir);
        for (int f = 0; f < files; ++f)
            MakeFile(dir + L"\\f" + std::to_wstring(f) + L".txt", 1);
    }
}

// A walk long enough to be caught in the middle, made once for the tests that need one: the
// worker runs ahead of the handlers by a few batches at most, far less than this.
class WideSearchTest : public SearchTest {
protected:
    // Together 4000 files in 40 folders. The walk reports 4040 entries, since each folder is an
    // entry too, and 41 folder events with the root.
    static constexpr int kFolders = 40, kFiles = 100;
    // Runs once for the whole suite, as making thousands of files for each test would be slow. The
    // tests share the tree and must not change it.
    static void SetUpTestSuite()
    {
        wchar_t tmp[MAX_PATH + 1];
        // GetTempPathW fills `tmp` and returns its length before the string is built from both.
        // The path ends in a backslash, so the folder name can follow directly.
        std::wstring base(tmp, GetTempPathW(MAX_PATH + 1, tmp));
        wide = base + L"tamro-wide-" + std::to_wstring(GetCurrentProcessId());
        // Clears away a tree that an earlier process with the same id may have left behind.
        RemoveTree(wide);
        MakeDir(wide);
        MakeWideTree(wide, kFolders, kFiles);
    }
    static void TearDownTestSuite() { RemoveTree(wide); }
    // Sets up everything except the start, so a test can still replace a handler or setting before
    // it calls Start.
    void Begin(TVelFind& find, std::vector<Seen>& log)
    {
        find.FileMask = L"*.*";
        Listen(find, log);
        find.SetDrives(wide.substr(0, 1));
        find.Directories().Add(wide);
    }
    static std::wstring wide;
};

std::wstring WideSearchTest::wide;

} // namespace

TEST(VelFind, ValuesAfterConstructionAndWriters)
{
    TVelFind find;
    EXPECT_FALSE(find.OnFileFound || find.OnCompleted || find.OnChangeDirectory);
    EXPECT_FALSE(find.CaseSensitive);
    EXPECT_EQ(find.ContainingText(), L"");
    EXPECT_TRUE(find.Directories().Empty() && find.Directories().Sorted());
    EXPECT_TRUE(find.Files().Empty() && !find.Files().Sorted());
    EXPECT_EQ(find.Drives(), L"C");
    EXPECT_EQ(find.FileMask, L"*.exe");
    EXPECT_EQ(find.ThreadPriority, rtl::tpNormal);
    EXPECT_EQ(find.Thread(), nullptr);

    // Letters are kept and put in capitals, everything else is dropped: "d: e" becomes "DE".
    find.SetDrives(L"d: e");
    EXPECT_EQ(find.Drives(), L"DE");
    // The second spelling counts as the same folder, and the first one stays.
    find.Directories().Add(L"c:\\work");
    find.Directories().Add(L"C:\\Work");
    EXPECT_EQ(find.Directories().Strings(), std::vector<std::wstring>{L"c:\\work"});
    rtl::TStringList other(rtl::CompareText);
    other.Add(L"B");
    other.Add(L"");
    other.Add(L"a");
    // The same three texts go into both lists. The folder list sorts them and drops the empty one,
    // while the file list keeps their order and the empty text.
    find.SetDirectories(other);
    EXPECT_EQ(find.Directories().Strings(), (std::vector<std::wstring>{L"a", L"B"}));
    find.SetFiles(other);
    EXPECT_EQ(find.Files().Strings(), (std::vector<std::wstring>{L"B", L"", L"a"}));

    // The levels are the values Windows itself uses, from THREAD_PRIORITY_IDLE at -15 to
    // THREAD_PRIORITY_TIME_CRITICAL at 15.
    const std::pair<rtl::TThreadPriority, int> levels[] = {
        {rtl::tpIdle, -15}, {rtl::tpLowest, -2}, {rtl::tpLower, -1},       {rtl::tpNormal, 0},
        {rtl::tpHigher, 1}, {rtl::tpHighest, 2}, {rtl::tpTimeCritical, 15}};
    for (const auto& [priority, level] : levels)
        EXPECT_EQ(rtl::ThreadPriorityLevel(priority), level);
}

TEST_F(SearchTest, NoDriveLetterGivesOnlyTheCompletion)
{
    TVelFind find;
    // A digit is no drive letter, so the default drive is replaced by an empty list.
    find.SetDrives(L"1");
    EXPECT_EQ(find.Drives(), L"");
    std::vector<Seen> log;
    Listen(find, log);
    // No drive at all; then a folder on another drive than the one searched: nothing walked.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            find.SetDrives(L"C");
            find.Directories().Add(L"D:\\Data");
        }
        // The same component starts a second time after its first search has ended, so the log has
        // to begin afresh.
        log.clear();
        find.Start();
        ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }));
        find.Thread()->WaitFor();
        Drain();
        ASSERT_EQ(log.size(), 1u) << pass;
        EXPECT_EQ(log[0].kind, Seen::Done);
        // The sender of an event is the worker thread, not the component.
        EXPECT_EQ(log[0].sender, static_cast<ui::TObject*>(find.Thread()));
    }
}

TEST_F(SearchTest, WalkOrderFolderTextsAndHiddenEntries)
{
    MakeTree();
    MakeFile(Path(L"A\\ega.cpi"), 1);   // a name like any other
    const auto log = Search(dir_);
    EXPECT_EQ(Count(log, Seen::Done), 1);
    EXPECT_EQ(log.back().kind, Seen::Done);

    // Hidden files and hidden or system folders are reported; those folders are not entered.
    EXPECT_EQ(FoundPaths(log),
              (std::multiset<std::wstring>{Path(L"a.txt"), Path(L"empty.txt"), Path(L"A"), Path(L"A\\readme.txt"),
                                           Path(L"A\\ega.cpi"), Path(L"A\\B"), Path(L"A\\B\\readme.txt"), Path(L"A\\B\\c.dat"),
                                           Path(L"hidden.txt"), Path(L"system.txt"), Path(L"Hid"), Path(L"Sys")}));
    // Depth first, each folder's event before its entries: the order of this tree is fixed
    // except within a folder.
    EXPECT_EQ(Folders(log), (std::vector<std::wstring>{dir_, Path(L"A"), Path(L"A\\B")}));
    // Follows the latest folder event: every entry must belong to it, so no entry may come after
    // the walk has moved on. The sender must stay the same throughout.
    std::wstring current;
    for (const Seen& s : log) {
        if (s.kind == Seen::Dir) {
            current = s.dir;
        } else if (s.kind == Seen::Found) {
            EXPECT_EQ(s.dir, current) << testing::PrintToString(s.entry.Name);
        }
        EXPECT_EQ(s.sender, log.front().sender);
    }
    for (const Seen& s : log)
        if (s.kind == Seen::Found && s.entry.Name == L"A") {
            EXPECT_TRUE(s.entry.Attr & rtl::faDirectory);
            EXPECT_EQ(s.entry.Size, 0);
        } else if (s.kind == Seen::Found && s.entry.Name == L"a.txt") {
            EXPECT_EQ(s.entry.Size, 10);
        }
}

TEST_F(SearchTest, DriveRootAndFoldersBelowIt)
{
    // The whole drive: its root reads "X:", the folders below "X:\Name". Stopped at the first
    // folder below the root.
    TVelFind find;
    find.FileMask = L"*.*";
    find.SetDrives(dir_.substr(0, 1));
    std::vector<Seen> log;
    bool stopped = false;
    // The first event is the root itself, when the log has one item. The next folder event finds
    // more than one, so it is the first folder below the root, and the search is stopped from
    // inside it. Without that the test would walk the whole drive.
    find.OnChangeDirectory = [&](ui::TObject*, std::wstring d) {
        log.push_back({Seen::Dir, d, {}, nullptr});
        if (log.size() > 1 && !stopped) {
            stopped = true;
            find.Stop();
        }
    };
    find.OnFileFound = [&](ui::TObject*, std::wstring d, rtl::TSearchRec e) { log.push_back({Seen::Found, d, e, nullptr}); };
    find.Start();
    // A stopped search sends no completion, so the test waits for the thread to finish instead.
    ASSERT_TRUE(PumpUntil([&] { return find.Thread()->Finished(); }));
    find.Thread()->WaitFor();
    Drain();
    const std::wstring drive = dir_.substr(0, 2);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].dir, drive);
    const std::vector<std::wstring> folders = Folders(log);
    // Exactly the root and one folder: no folder event may follow the Stop.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1].substr(0, 3), drive + L"\\");
    // No further backslash after "X:\", so the folder lies directly in the root.
    EXPECT_EQ(folders[1].find(L'\\', 3), std::wstring::npos);

    // A folder entry without a drive is taken from the root of the drive searched.
    MakeFile(Path(L"x.txt"), 1);
    // From "C:\Temp\t" these would be "\Temp\t" and "Temp\t": with and without the leading
    // backslash, both must lead to the same folder.
    for (const std::wstring& entry : {dir_.substr(2), dir_.substr(3)}) {
        TVelFind relative;
        relative.FileMask = L"*.*";
        std::vector<Seen> found;
        Listen(relative, found);
        relative.SetDrives(dir_.substr(0, 1));
        relative.Directories().Add(entry);
        relative.Start();
        ASSERT_TRUE(PumpUntil([&] { return Count(found, Seen::Done) == 1; }));
        EXPECT_EQ(FoundPaths(found), std::multiset<std::wstring>{Path(L"x.txt")});
    }
}

TEST_F(SearchTest, MaskAndNameList)
{
    MakeTree();
    EXPECT_EQ(FoundPaths(Search(dir_, L"*.DAT")), std::multiset<std::wstring>{Path(L"A\\B\\c.dat")});

    // Cuts the three characters of "X:\", which leaves a path relative to the drive's root.
    const std::wstring belowRoot = Path(L"A\\B\\readme.txt").substr(3);
    // A bare name matches in every folder and without regard to case. A text with folders in it
    // matches one file only, whether it is a full path, lacks the drive or begins with extra
    // backslashes. A lone backslash matches nothing, and it does not switch the name test off.
    const struct {
        std::vector<std::wstring> files;
        std::multiset<std::wstring> found;
    } cases[] = {
        {{L"README.TXT"}, {Path(L"A\\readme.txt"), Path(L"A\\B\\readme.txt")}},
        {{Path(L"A\\readme.txt")}, {Path(L"A\\readme.txt")}},
        {{belowRoot}, {Path(L"A\\B\\readme.txt")}},
        {{L"\\\\" + belowRoot}, {Path(L"A\\B\\readme.txt")}},
        {{L"\\", L"nothing.txt"}, {}},
    };
    for (const auto& c : cases) {
        TVelFind find;
        find.FileMask = L"*.*";
        for (const std::wstring& f : c.files)
            find.Files().Add(f);
        EXPECT_EQ(FoundPaths(Search(find, dir_)), c.found) << testing::PrintToString(c.files);
    }
}

TEST_F(SearchTest, ContainingText)
{
    const auto write = [&](const wchar_t* name, const std::string& bytes) {
        const HANDLE h = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(h);
    };
    write(L"lower.txt", "xx needle xx");
    // The match lies behind 40000 other bytes, so reading only the start of the file would miss
    // it.
    write(L"upper.txt", std::string(40000, '.') + "NEEDLE");
    write(L"none.txt", "nothing here");
    // Shorter than the text sought and equal to its beginning: running out of bytes must not count
    // as a match.
    write(L"short.txt", "need");
    MakeDir(Path(L"needle"));   // folders are never content-tested

    for (const bool caseSensitive : {false, true}) {
        TVelFind find;
        find.FileMask = L"*.*";
        find.SetContainingText(L"needle");
        find.CaseSensitive = caseSensitive;
        // The folder called needle fits the mask but is missing from both results: with a text to
        // look for, only files are reported.
        const auto found = FoundPaths(Search(find, dir_));
        if (caseSensitive)
            EXPECT_EQ(found, std::multiset<std::wstring>{Path(L"lower.txt")});
        else
            EXPECT_EQ(found, (std::multiset<std::wstring>{Path(L"lower.txt"), Path(L"upper.txt")}));
    }
}

TEST_F(SearchTest, LinkBackUpTheTreeEnds)
{
    MakeDir(Path(L"A"));
    MakeFile(Path(L"A\\f.txt"), 1);
    TUnixLinks links;
    ASSERT_TRUE(links.Make(Path(L"A"), L"..", L"up"));
    const auto log = Search(dir_);
    EXPECT_EQ(Count(log, Seen::Done), 1);
    EXPECT_EQ(FoundPaths(log), (std::multiset<std::wstring>{Path(L"A"), Path(L"A\\f.txt"), Path(L"A\\up")}));
}

TEST_F(WideSearchTest, StopEndsTheEventsWithoutCompletion)
{
    TVelFind find;
    std::vector<Seen> log;
    Begin(find, log);
    // A copy of the logging handler, taken before it is replaced, so that the new one can log the
    // entry first and then stop.
    const auto found = find.OnFileFound;
    std::size_t atStop = 0;
    find.OnFileFound = [&](ui::TObject* s, std::wstring d, rtl::TSearchRec e) {
        found(s, d, e);
        // Zero means not stopped yet. The count taken after Stop is never zero, because the
        // current entry is already logged.
        if (!atStop) {
            find.Stop();
            atStop = log.size();
        }
    };
    find.Start();
    ASSERT_TRUE(PumpUntil([&] { return find.Thread()->Finished(); }));
    find.Thread()->WaitFor();
    Drain();
    // Entries the worker had already collected when Stop was called must not be delivered either.
    EXPECT_EQ(log.size(), atStop);
    EXPECT_EQ(Count(log, Seen::Done), 0);
}

TEST_F(WideSearchTest, StartWhileRunningSilencesTheFirstSearch)
{
    TVelFind find;
    std::vector<Seen> first, next;
    Begin(find, first);
    find.Start();
    // Waits until the first search is surely under way; with 4040 entries to report it is far from
    // its end.
    ASSERT_TRUE(PumpUntil([&] { return Count(first, Seen::Found) > 0; }));
    // No messages are served between this count and the second Start, so any later growth of
    // `first` would come from the replaced search.
    const std::size_t before = first.size();
    // The handlers and settings of the running search are its own copies.
    Listen(find, next);
    find.Directories().Clear();
    // D7 holds 100 files and no folders, so the second search must find exactly kFiles entries.
    // More would mean that events of the first had got into the new log.
    find.Directories().Add(wide + L"\\D7");
    find.Start();
    ASSERT_TRUE(PumpUntil([&] { return Count(next, Seen::Done) == 1; }));
    find.Thread()->WaitFor();
    Drain();
    EXPECT_EQ(first.size(), before);
    EXPECT_EQ(Count(next, Seen::Found), kFiles);
    EXPECT_EQ(Count(next, Seen::Done), 1);
    EXPECT_EQ(next.back().kind, Seen::Done);
}

TEST_F(WideSearchTest, CompletionComesOnceAfterEveryEntry)
{
    TVelFind find;
    std::vector<Seen> log;
    Begin(find, log);
    find.Start();
    ASSERT_TRUE(PumpUntil([&] { return Count(log, Seen::Done) > 0; }));
    find.Thread()->WaitFor();
    Drain();
    EXPECT_EQ(Count(log, Seen::Done), 1);
    EXPECT_EQ(log.back().kind, Seen::Done);
    // Each folder counts for its 100 files and for itself as an entry of the root: 40 * 101 =
    // 4040.
    EXPECT_EQ(Count(log, Seen::Found), kFolders * (kFiles + 1));
    EXPECT_EQ(Count(log, Seen::Dir), kFolders + 1);
    // Each entry once, and each right after its own folder's event.
    const auto paths = FoundPaths(log);
    // A set drops repeats, so equal sizes prove that no path came twice.
    EXPECT_EQ(paths.size(), std::set<std::wstring>(paths.begin(), paths.end()).size());
    std::wstring current;
    for (const Seen& s : log) {
        if (s.kind == Seen::Dir) {
            current = s.dir;
        } else if (s.kind == Seen::Found) {
            ASSERT_EQ(s.dir, current);
        }
    }
}

TEST_F(WideSearchTest, DestroyedDuringASearchReportsNothingMore)
{
    // Declared outside the block, because the handlers still refer to it while the component is
    // being destroyed.
    std::vector<Seen> log;
    std::size_t atEnd = 0;   // nothing more, also while the component is being destroyed
    {
        auto find = std::make_unique<TVelFind>();
        Begin(*find, log);
        // Has to be set before Start, and the check below reads the level back from the running
        // thread.
        find->ThreadPriority = rtl::tpHigher;
        find->Start();
        EXPECT_EQ(GetThreadPriority(find->Thread()->Handle()), THREAD_PRIORITY_ABOVE_NORMAL);
        ASSERT_TRUE(PumpUntil([&] { return Count(log, Seen::Found) > 0; }));
        atEnd = log.size();
    }
    Drain();
    // Gives a worker that had wrongly survived time to post something, which the second Drain
    // would then deliver.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    Drain();
    EXPECT_EQ(log.size(), atEnd);
    EXPECT_EQ(Count(log, Seen::Done), 0);
}

TEST_F(SearchTest, DestroyedWithItsCompletionWaitingReportsNothing)
{
    MakeFile(Path(L"a.txt"), 1);
    // Empties the queue first, so that a message left by an earlier test is not taken for this
    // search's completion.
    Drain();
    int completed = 0;
    {
        TVelFind find;
        find.FileMask = L"*.*";
        find.SetDrives(dir_.substr(0, 1));
        find.Directories().Add(dir_);
        find.OnCompleted = [&](ui::TObject*) { ++completed; };
        find.Start();
        // With no other handler the worker's first hand-over is its completion: once that is
        // posted, the worker waits in it, past its last look at the stop mark.
        MSG msg;
        const ULONGLONG until = GetTickCount64() + 10000;
        // PM_NOREMOVE only looks: the message stays in the queue and the worker goes on waiting
        // for an answer. Leaving the block then destroys the component in just that state, so its
        // destructor must release the worker without running the handler, or both threads would
        // wait for each other.
        while (!PeekMessageW(&msg, nullptr, rtl::WM_TAMRO_SYNCHRONIZE, rtl::WM_TAMRO_SYNCHRONIZE, PM_NOREMOVE)) {
            ASSERT_LT(GetTickCount64(), until);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_POSTMESSAGE);
        }
    }
    // The posted message may still be in the queue. Serving it now must not reach the handler of
    // the destroyed component.
    Drain();
    EXPECT_EQ(completed, 0);
}

TEST_F(SearchTest, StartFromInsideAnEventDoesNotHang)
{
    // Not how the component is meant to be used, but it must neither hang nor lose the search.
    MakeFile(Path(L"a.txt"), 1);
    TVelFind find;
    find.FileMask = L"*.*";
    find.SetDrives(dir_.substr(0, 1));
    find.Directories().Add(dir_);
    int found = 0, completed = 0;
    // The first search finds a.txt and is replaced, so it never completes. The second finds it
    // again, completes and starts the third from there. The third finds it once more and
    // completes: three finds, two completions.
    find.OnFileFound = [&](ui::TObject*, std::wstring, rtl::TSearchRec) {
        if (++found == 1)
            find.Start();   // the first search is replaced from inside its own event
    };
    find.OnCompleted = [&](ui::TObject*) {
        if (++completed == 1)
            find.Start();   // and the second from inside its completion
    };
    find.Start();
    ASSERT_TRUE(PumpUntil([&] { return completed == 2; }));
    find.Thread()->WaitFor();
    Drain();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(found, 3);
}
