// tamroc on real files: every command, its exit codes, the journal and undo.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "FileFixture.h"
#include "change/Change.h"
#include "change/Journal.h"
#include "cli/win/Tamroc.h"
#include "rtl/Utf8.h"

using namespace testfiles;

namespace {

// What one in-process run gives back: the exit code and the captured lines, kept together because
// most tests judge a run by both.
struct Result {
    int exit;
    tamroc::TCapture out;
};

// The state the tests compare: three stamps as counts of 100 ns and the attribute bits. Comparing
// it whole also catches a change to a field the command was not asked to touch.
struct Full {
    std::int64_t created, accessed, written;
    DWORD attr;
    // Memberwise, so a field added here joins the comparisons by itself; the printing operator
    // below has to be extended by hand.
    bool operator==(const Full&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Full. The stream is set back to decimal because std::hex would stick for
// whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Full& f)
{
    return os << "{c " << f.created << ", a " << f.accessed << ", w " << f.written << ", attr 0x"
              << std::hex << f.attr << std::dec << "}";
}

// Reads the file afresh at each call. If the attributes cannot be read, attr holds
// INVALID_FILE_ATTRIBUTES and nothing is reported here. The path goes through Prefixed because the
// recursive test also reads a file past MAX_PATH this way.
Full FullState(const std::wstring& path)
{
    const Stamps s = ReadStamps(path);
    return {Ticks(s.created), Ticks(s.accessed), Ticks(s.written), GetFileAttributesW(Prefixed(path).c_str())};
}

// Odd stamps, to the 100 ns, so that any rounding shows.
const FILETIME C0 = FromTicks(Ticks(Utc(2011, 3, 4, 5, 6, 7)) + 1234567);
// 7654321 ticks are 0.7654321 s, so this is 06:07:08.7654321 UTC. The three stamps lie in
// different years, so one written in another's place shows at once.
const FILETIME A0 = FromTicks(Ticks(Utc(2012, 4, 5, 6, 7, 8)) + 7654321);
// A single tick past the second: even the smallest loss of precision turns it into another value.
const FILETIME W0 = FromTicks(Ticks(Utc(2013, 5, 6, 7, 8, 9)) + 1);

// Gives each test its own journal store below the test's folder, so run numbers start at 1 and
// tests can name a run by number, as in "undo 1".
class Tamroc : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base goes first: the journal folder is placed with Path, inside the folder the base
        // looks after.
        TempDirTest::SetUp();
        MakeDir(Path(L"journal"));
        store_ = std::make_unique<change::TJournalStore>(Path(L"journal"));
    }

    // Calls the command in this process, with the fixture's store handed in. The arguments start
    // with the command word; there is no program name in front.
    Result Run(std::vector<std::wstring> args)
    {
        Result r;
        r.exit = tamroc::RunTamroc(args, r.out, *store_);
        return r;
    }

    // A file with the odd stamps and the given attributes.
    std::wstring File(const std::wstring& name, DWORD attr = FILE_ATTRIBUTE_ARCHIVE)
    {
        const std::wstring path = Path(name);
        // The order matters: writing the content moves the last-write time, so the stamps come
        // after it, and the attributes come last so that a read-only bit is not yet there while
        // content and stamps are written.
        MakeFile(path, 3);
        WriteStamps(path, &C0, &A0, &W0);
        SetFileAttributesW(path.c_str(), attr);
        return path;
    }

    std::unique_ptr<change::TJournalStore> store_;
};

// One unit of a FILETIME, 100 ns; a fraction of seven digits is therefore a plain count of ticks.
constexpr std::int64_t Tick = 1;

TEST_F(Tamroc, SetsEachFormOfStamp)
{
    const std::wstring ref = File(L"ref.txt");
    const FILETIME rc = Utc(2001, 1, 1, 1, 1, 1, 100), ra = Utc(2002, 2, 2, 2, 2, 2), rw = Utc(2003, 3, 3, 3, 3, 3);
    // Replaces the odd stamps File has just given, so that the model differs from the target in
    // all three and --like has something to change.
    WriteStamps(ref, &rc, &ra, &rw);
    const std::int64_t c0 = Ticks(C0), a0 = Ticks(A0), w0 = Ticks(W0);
    // A time without Z is local time, so the expected value is worked out in the current zone. One
    // date in July and one in January give different offsets in a zone with summer time.
    const std::int64_t summer = Ticks(UtcOfLocal(2021, 7, 15, 10, 20, 30));
    const std::int64_t winter = Ticks(UtcOfLocal(2021, 1, 15, 10, 20, 0));
    // The trailing Z means UTC, and the fraction .1234567 is 1234567 ticks on top of the whole
    // second.
    const std::int64_t utc = Ticks(Utc(2021, 7, 15, 10, 20, 30)) + 1234567 * Tick;
    // The shifts below are built from this: -1d2h is 24 + 2 = 26 hours back, the sign covering
    // both parts, and +30m15s is half an hour plus 15 seconds.
    const std::int64_t hour = 3600 * TicksPerSecond;
    // Wine cannot set the creation time: it reads back as the last-write time. There a run that
    // asks for another creation time than last-write time is caught by the read-back.
    const struct {
        std::vector<std::wstring> options;
        // The stamps expected afterwards, in the order created, accessed, written. A stamp the
        // options do not name keeps its odd value, such as w0 when just --created and --accessed
        // are given.
        std::int64_t c, a, w;
        // True where the creation time asked for differs from the last-write time asked for or
        // kept. --like and --shift stay false: they start from stamps read from a file, and under
        // Wine the creation time read there already equals the last-write time.
        bool wineDiffers;
    } cases[] = {
        {{L"--time", L"2021-07-15 10:20:30"}, summer, summer, summer, false},
        {{L"--time", L"2021-01-15T10:20"}, winter, winter, winter, false},   // the zone's rule on that date
        {{L"--time", L"2021-07-15 10:20:30.1234567Z"}, utc, utc, utc, false},
        {{L"--modified", L"2021-07-15 10:20:30.1234567Z"}, c0, a0, utc, true},
        {{L"--created", L"2021-07-15 10:20:30", L"--accessed", L"2021-01-15 10:20"}, summer, winter, w0, true},
        {{L"--time", L"2021-07-15 10:20:30", L"--accessed", L"2021-01-15 10:20"}, summer, winter, summer, false},
        {{L"--like", ref}, Ticks(rc), Ticks(ra), Ticks(rw), false},   // as read from the file
        {{L"--shift", L"-1d2h"}, c0 - 26 * hour, a0 - 26 * hour, w0 - 26 * hour, false},
        {{L"--shift", L"+30m15s"}, c0 + hour / 2 + 15 * TicksPerSecond, a0 + hour / 2 + 15 * TicksPerSecond,
         w0 + hour / 2 + 15 * TicksPerSecond, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        // Made anew in each round, which puts the odd stamps back; the expected values of --shift
        // and of the stamps left alone are counted from them.
        const std::wstring f = File(L"f.txt");
        std::vector<std::wstring> args{L"set"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(f);
        const Result r = Run(args);
        // A stamp stored differently makes the exit code 1, yet the file is counted neither as
        // changed nor as failed.
        const bool differs = UnderWine() && c.wineDiffers;
        EXPECT_EQ(r.exit, differs ? 1 : 0) << testing::PrintToString(r.out.AllErr());
        EXPECT_EQ(r.out.OutLines.back(), differs ? L"0 changed, 0 unchanged, 0 failed, 1 stored differently"
                                                 : L"1 changed, 0 unchanged, 0 failed, 0 stored differently");
        // Under Wine the creation time is expected to follow the last-write time, whatever the
        // case asked for.
        EXPECT_EQ(FullState(f), (Full{UnderWine() ? c.w : c.c, c.a, c.w, FILE_ATTRIBUTE_ARCHIVE}));
        if (differs)
            std::printf("[   WINE   ] creation time not settable: reported as stored differently\n");
    }
}

TEST_F(Tamroc, ShowsWhatSetWrote)
{
    const std::wstring f = File(L"\u0444\u043E\u0442\u043E 1.jpg");
    // Half a second is given with one digit and has to come back from show as .5000000. +R is
    // added to the archive bit File sets, hence RA in the listing.
    ASSERT_EQ(Run({L"set", L"--time", L"2021-07-15 10:20:30.5", L"--attrib", L"+R", f}).exit, 0);
    const Result r = Run({L"show", f});
    EXPECT_EQ(r.exit, 0);
    // The expected text covers two zones: 10:20:30 local is 04:50:30 UTC at +05:30 and 08:20:30
    // UTC at +02:00.
    const std::wstring offset = CurrentZone() == Zone::Kolkata ? L"+05:30" : L"+02:00";
    const std::wstring utc = CurrentZone() == Zone::Kolkata ? L"04:50:30.5000000" : L"08:20:30.5000000";
    const std::vector<std::wstring> expected = {
        f,
        L"  created   2021-07-15 10:20:30.5000000 " + offset + L"  2021-07-15 " + utc + L" UTC",
        L"  modified  2021-07-15 10:20:30.5000000 " + offset + L"  2021-07-15 " + utc + L" UTC",
        L"  accessed  2021-07-15 10:20:30.5000000 " + offset + L"  2021-07-15 " + utc + L" UTC",
        L"  attributes RA",
    };
    EXPECT_EQ(r.out.OutLines, expected);
    // The missing path stands first to prove that show goes on: the five lines for the other file
    // still come, while the exit code turns to 1.
    const Result missing = Run({L"show", Path(L"none.txt"), f});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_EQ(missing.out.OutLines.size(), 5u);
    ASSERT_EQ(missing.out.ErrLines.size(), 1u);
    EXPECT_TRUE(missing.out.ErrLines[0].starts_with(Path(L"none.txt") + L": "));
}

TEST_F(Tamroc, DryRunChangesNothing)
{
    // Hidden at the start, so that +R-H has one bit to set and one to clear.
    const std::wstring f = File(L"a.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    const Full before = FullState(f);
    const Result r = Run({L"set", L"-n", L"--time", L"2021-07-15 10:20", L"--attrib", L"+R-H", f});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(FullState(f), before);
    EXPECT_TRUE(store_->Ids().empty()) << "a dry run keeps no journal";
    // The path, three stamps, the attributes and the summary.
    ASSERT_EQ(r.out.OutLines.size(), 6u) << testing::PrintToString(r.out.AllOut());
    EXPECT_EQ(r.out.OutLines[0], f);
    // Index 2 is the modified line, in the same order as show prints. The search ends at the plus
    // sign because the offset after it depends on the zone.
    EXPECT_NE(r.out.OutLines[2].find(L" -> 2021-07-15 10:20:00.0000000 +"), std::wstring::npos) << r.out.OutLines[2];
    EXPECT_EQ(r.out.OutLines[4], L"  attributes HA -> RA");
    EXPECT_EQ(r.out.OutLines[5], L"dry run: 1 to change, 0 unchanged, 0 failed; nothing was changed");
}

TEST_F(Tamroc, UndoRestoresEveryStampAndAttributeExactly)
{
    // The two files start with different attributes but get the same option, so an undo that put
    // one file's state on both would fail.
    const std::wstring a = File(L"a.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    const std::wstring b = File(L"b.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM);
    const Full a0 = FullState(a), b0 = FullState(b);
    const Result set = Run({L"set", L"--time", L"2021-07-15 10:20", L"--attrib", L"+R-H-S", a, b});
    ASSERT_EQ(set.exit, 0) << testing::PrintToString(set.out.AllErr());
    const Full a1 = FullState(a), b1 = FullState(b);
    // Guards the checks below: had the set done nothing, a useless undo would pass them too.
    ASSERT_NE(a1, a0);
    EXPECT_EQ(a1.attr, DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));

    // Without a number, undo takes the newest run. This undo is itself recorded as run 2.
    Result r = Run({L"undo", L"-v"});
    EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
    EXPECT_EQ(FullState(a), a0);
    EXPECT_EQ(FullState(b), b0);
    // The last file first.
    EXPECT_EQ(r.out.OutLines, (std::vector<std::wstring>{L"restored " + b, L"restored " + a,
                                                         L"2 changed, 0 unchanged, 0 failed, 0 stored differently"}));

    // The undo is a run too, and can be undone.
    r = Run({L"undo"});
    EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
    EXPECT_EQ(FullState(a), a1);
    EXPECT_EQ(FullState(b), b1);
    // Run 3 has just brought the files back to what run 1 left, so run 1 can be undone a second
    // time without --force. This becomes run 4.
    r = Run({L"undo", L"1"});
    EXPECT_EQ(FullState(a), a0);

    r = Run({L"runs"});
    // Two lines come before the runs, then runs 4, 3, 2 and 1, so index 2 is the undo just made
    // and index 5 the first set.
    ASSERT_EQ(r.out.OutLines.size(), 6u) << testing::PrintToString(r.out.AllOut());
    EXPECT_EQ(r.out.OutLines[0], L"Journals: " + Path(L"journal"));
    EXPECT_TRUE(r.out.OutLines[2].starts_with(L"     4  ")) << r.out.OutLines[2];   // newest first
    EXPECT_NE(r.out.OutLines[2].find(L"command line      2  yes       (undo of 1)"), std::wstring::npos)
        << r.out.OutLines[2];
    EXPECT_TRUE(r.out.OutLines[5].starts_with(L"     1  ")) << r.out.OutLines[5];

    // A run number that does not exist gives 1, not the 2 of a bad command line.
    EXPECT_EQ(Run({L"undo", L"9"}).exit, 1);
}

TEST_F(Tamroc, UndoLeavesAFileChangedSinceUnlessForced)
{
    const std::wstring a = File(L"a.txt"), b = File(L"b.txt");
    const Full a0 = FullState(a), b0 = FullState(b);
    ASSERT_EQ(Run({L"set", L"--time", L"2021-07-15 10:20", a, b}).exit, 0);
    const FILETIME later = Utc(2022, 2, 2, 2, 2, 2);
    // The null pointers leave the other two stamps alone: one stamp moved after the run is enough
    // to make undo hold back.
    WriteStamps(b, nullptr, nullptr, &later);
    const Full b2 = FullState(b);

    // A file held back does not stop the others: a is restored, b counts as failed, and the exit
    // code is 1.
    Result r = Run({L"undo", L"1"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(FullState(a), a0);
    EXPECT_EQ(FullState(b), b2);
    ASSERT_EQ(r.out.ErrLines.size(), 1u);
    EXPECT_EQ(r.out.ErrLines[0], b + L": changed since run 1, left alone (--force puts it back anyway)");
    EXPECT_EQ(r.out.OutLines.back(), L"1 changed, 0 unchanged, 1 failed, 0 stored differently");

    // The run is named because the newest one is now the partial undo. The file a is already back
    // in its old state, hence 1 unchanged, and b alone is written.
    r = Run({L"undo", L"1", L"--force"});
    EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
    EXPECT_EQ(FullState(b), b0);
    EXPECT_EQ(r.out.OutLines.back(), L"1 changed, 1 unchanged, 0 failed, 0 stored differently");

    DeleteFileW(a.c_str());
    // A new run that holds just b, so the undo below meets one missing file and gives one error
    // line.
    ASSERT_EQ(Run({L"set", L"--time", L"2021-07-15 10:20", b}).exit, 0);
    DeleteFileW(b.c_str());
    r = Run({L"undo"});
    EXPECT_EQ(r.exit, 1);
    ASSERT_EQ(r.out.ErrLines.size(), 1u);
    EXPECT_TRUE(r.out.ErrLines[0].starts_with(b + L": gone: ")) << r.out.ErrLines[0];
}

// Windows lets attribute writing through on a read-only file; Wine does not, and there the
// read-only bit is lifted for the write.
TEST_F(Tamroc, ReadOnlyFileGetsItsTimes)
{
    const std::int64_t want = Ticks(UtcOfLocal(2021, 7, 15, 10, 20, 0));
    const struct {
        std::vector<std::wstring> extra;
        // The attributes expected at the end. In the first case no attribute option is given, so
        // read-only must still be there after the times are written, even where it was lifted for
        // the write.
        DWORD attr;
    } cases[] = {
        {{}, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {{L"--attrib", L"-R"}, FILE_ATTRIBUTE_ARCHIVE},
        {{L"--attrib", L"+H"}, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {{L"--attrib", L"-R+S"}, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.extra));
        const std::wstring f = File(L"ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        std::vector<std::wstring> args{L"set", L"--time", L"2021-07-15 10:20"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(f);
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
        EXPECT_EQ(FullState(f), (Full{want, want, want, c.attr}));
        // The next round makes the same file again, and a read-only bit left on it would be in the
        // way of writing its content.
        SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(Tamroc, MissingPathAmongOthers)
{
    const std::wstring a = File(L"a.txt"), b = File(L"b.txt");
    MakeDir(Path(L"dir"));
    // The two bad paths stand between the good ones: b is reached only if the run goes on after
    // both.
    const Result r = Run({L"set", L"-v", L"--time", L"2021-07-15 10:20", a, Path(L"none.txt"), Path(L"dir"), b});
    EXPECT_EQ(r.exit, 1);
    const std::int64_t want = Ticks(UtcOfLocal(2021, 7, 15, 10, 20, 0));
    EXPECT_EQ(FullState(a).written, want);
    EXPECT_EQ(FullState(b).written, want);
    ASSERT_EQ(r.out.ErrLines.size(), 2u);
    EXPECT_TRUE(r.out.ErrLines[0].starts_with(Path(L"none.txt") + L": ")) << r.out.ErrLines[0];
    // The reason comes from the system, so its wording is not compared; there just has to be some
    // text after the path and the ": ".
    EXPECT_GT(r.out.ErrLines[0].size(), Path(L"none.txt").size() + 2) << "the system's reason";
    EXPECT_EQ(r.out.ErrLines[1], Path(L"dir") + L": is a folder (use -r for the files below it)");
    EXPECT_EQ(r.out.OutLines, (std::vector<std::wstring>{L"changed " + a, L"changed " + b,
                                                         L"2 changed, 0 unchanged, 2 failed, 0 stored differently"}));
}

TEST_F(Tamroc, BadCommandLineTouchesNothing)
{
    const std::wstring f = File(L"a.txt");
    const Full before = FullState(f);
    // Each line has one part that cannot be read: a day February does not have, the unit x, the
    // attribute letter Q. The parts before it are valid and must still have no effect.
    for (const std::vector<std::wstring>& args :
         {std::vector<std::wstring>{L"set", L"--time", L"2021-02-30 10:00", f},
          {L"set", L"--time", L"2021-07-15 10:00", L"--shift", L"+1x", f},
          {L"set", L"--attrib", L"+R+Q", f}}) {
        const Result r = Run(args);
        // 2 stands for a command line not understood, as against 1 for a run that met trouble with
        // files or the journal.
        EXPECT_EQ(r.exit, 2);
        ASSERT_EQ(r.out.ErrLines.size(), 2u);
        EXPECT_TRUE(r.out.ErrLines[0].starts_with(L"tamroc: ")) << r.out.ErrLines[0];
        EXPECT_TRUE(r.out.ErrLines[1].starts_with(L"Usage: tamroc")) << r.out.ErrLines[1];
        EXPECT_TRUE(r.out.OutLines.empty());
    }
    EXPECT_EQ(FullState(f), before);
    EXPECT_TRUE(store_->Ids().empty());
}

// Without its record a change could not be undone: no file is touched then.
TEST_F(Tamroc, JournalRefusedTouchesNothing)
{
    const std::wstring a = File(L"a.txt"), b = File(L"b.txt");
    const Full a0 = FullState(a);
    // A plain file stands where the journal's parent folder would have to be, so the folder cannot
    // be made, whatever rights the test runs with.
    MakeFile(Path(L"blocked"));
    const change::TJournalStore blocked(Path(L"blocked\\runs"));
    tamroc::TCapture out;
    // Called directly because Run would hand in the fixture's working store.
    EXPECT_EQ(tamroc::RunTamroc({L"set", L"--time", L"2021-07-15 10:20", a, b}, out, blocked), 1);
    EXPECT_EQ(FullState(a), a0);
    // Comparing b with a0 is meant: File gives both files the same stamps and attributes.
    EXPECT_EQ(FullState(b), a0);
    ASSERT_EQ(out.ErrLines.size(), 1u);
    EXPECT_TRUE(out.ErrLines[0].starts_with(L"tamroc: cannot write the journal in " + Path(L"blocked\\runs") + L": "))
        << out.ErrLines[0];
    // Two files were named but one failure is counted, with one error line: the run ends at the
    // journal instead of going on to b.
    EXPECT_EQ(out.OutLines.back(), L"0 changed, 0 unchanged, 1 failed, 0 stored differently");
}

// Every file below, empty ones too; the folders themselves are left alone.
TEST_F(Tamroc, RecursiveSetWalksTheTree)
{
    MakeDir(Path(L"t"));
    MakeDir(Path(L"t\\sub"));
    MakeDir(Path(L"t\\sub\\deeper"));
    MakeFile(Path(L"t\\empty.txt"), 0);
    MakeFile(Path(L"t\\sub\\a.txt"), 1);
    MakeFile(Path(L"t\\sub\\deeper\\b.txt"), 2);
    // Each name alone is within the 255 characters a file system allows for one; the folder's 200
    // and the file's 154 together pass the 260 of MAX_PATH.
    const std::wstring longDir = L"t\\" + std::wstring(200, L'd');
    MakeDir(Path(longDir));
    const std::wstring longFile = Path(longDir + L"\\" + std::wstring(150, L'f') + L".txt");   // past MAX_PATH
    MakeFile(longFile, 1);
    const Full longBefore = FullState(longFile);
    const Full folder = FullState(Path(L"t\\sub"));
    // The Z makes the wanted stamp the same in each zone, so it is worked out with Utc below.
    const Result r = Run({L"set", L"-r", L"--time", L"2021-07-15 10:20Z", L"--attrib", L"+R", Path(L"t")});
    EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
    EXPECT_EQ(r.out.OutLines.back(), L"4 changed, 0 unchanged, 0 failed, 0 stored differently");
    const std::int64_t want = Ticks(Utc(2021, 7, 15, 10, 20, 0));
    for (const std::wstring& name : {std::wstring(L"t\\empty.txt"), std::wstring(L"t\\sub\\a.txt"),
                                    std::wstring(L"t\\sub\\deeper\\b.txt"), longDir + L"\\" + std::wstring(150, L'f') + L".txt"})
        EXPECT_EQ(FullState(Path(name)), (Full{want, want, want, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE}))
            << testing::PrintToString(name);
    EXPECT_EQ(FullState(Path(L"t\\sub")).attr, folder.attr);

    // Setting it again changes nothing, and leaves a journal of nothing.
    const std::size_t runs = store_->Ids().size();
    const Result again = Run({L"set", L"-r", L"--time", L"2021-07-15 10:20Z", L"--attrib", L"+R", Path(L"t")});
    EXPECT_EQ(again.out.OutLines.back(), L"0 changed, 4 unchanged, 0 failed, 0 stored differently");
    // The run without changes must not appear as the newest, or the plain undo below would pick it
    // and leave the files as they are.
    EXPECT_EQ(store_->Ids().size(), runs);
    EXPECT_EQ(Run({L"undo"}).exit, 0);
    EXPECT_EQ(FullState(longFile), longBefore);
}

// What the system accepts but does not keep is caught by the read-back.
TEST_F(Tamroc, StoredDifferentlyIsReportedNotCounted)
{
    const std::wstring f = File(L"a.txt");
    // A zero stamp means "leave it" to the system.
    Result r = Run({L"set", L"--modified", L"1601-01-01 00:00Z", f});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out.OutLines.back(), L"0 changed, 0 unchanged, 0 failed, 1 stored differently");
    ASSERT_EQ(r.out.ErrLines.size(), 1u);
    EXPECT_TRUE(r.out.ErrLines[0].starts_with(f + L": stored differently: modified asked 1601-01-01"))
        << r.out.ErrLines[0];
    // The system took the call but left the old last-write time, down to its single odd tick.
    EXPECT_EQ(FullState(f).written, Ticks(W0));
    if (UnderWine()) {
        // Wine cannot clear the archive bit of a file.
        r = Run({L"set", L"--attrib", L"-A", f});
        EXPECT_EQ(r.out.OutLines.back(), L"0 changed, 0 unchanged, 0 failed, 1 stored differently");
    }
}

// A run cut short by a crash: no end mark, the last record torn. Its complete records undo.
TEST_F(Tamroc, CrashedRunIsUndone)
{
    const std::wstring a = File(L"a.txt"), b = File(L"b.txt");
    const Full a0 = FullState(a);
    const change::TFileState s0{static_cast<std::uint64_t>(a0.created), static_cast<std::uint64_t>(a0.accessed),
                                static_cast<std::uint64_t>(a0.written), a0.attr};
    // A real set first, so that the file truly holds the state which the hand-made journal records
    // as its after state; otherwise undo would take it for changed since.
    ASSERT_EQ(Run({L"set", L"--time", L"2021-07-15 10:20", a}).exit, 0);
    const Full a1 = FullState(a);
    const change::TFileState s1{static_cast<std::uint64_t>(a1.created), static_cast<std::uint64_t>(a1.accessed),
                                static_cast<std::uint64_t>(a1.written), a1.attr};
    // The header, then the pair of before and after for file 0, then a before for file 1 with no
    // after. The number at the front ties a pair together.
    std::string bytes = change::EncodeHeader({change::TRunSource::Window, 133000000000000000ull, 0}) +
                        change::EncodeBefore(0, a, s0) + change::EncodeAfter(0, s1) +
                        change::EncodeBefore(1, b, s0);
    // Five bytes off the end tear the last record, the one for b; the pair for a stays whole.
    bytes.resize(bytes.size() - 5);
    DeleteFileW(store_->FileOf(1).c_str());
    // The real journal is gone and this one takes number 7, leaving a gap, so that numbering by
    // count and numbering from the newest give different results.
    std::ofstream(store_->FileOf(7).c_str(), std::ios::binary) << bytes;

    Result r = Run({L"runs"});
    ASSERT_EQ(r.out.OutLines.size(), 3u) << testing::PrintToString(r.out.AllOut());
    EXPECT_TRUE(r.out.OutLines[2].starts_with(L"     7  ")) << r.out.OutLines[2];
    // One file is listed, since the torn record does not count, and "no" marks the run as not
    // ended.
    EXPECT_TRUE(r.out.OutLines[2].ends_with(L"window            1  no")) << r.out.OutLines[2];
    r = Run({L"undo"});
    EXPECT_EQ(r.exit, 0) << testing::PrintToString(r.out.AllErr());
    EXPECT_EQ(FullState(a), a0);
    // The undo gets the newest number plus one, 7 + 1 = 8, although just one journal was there.
    EXPECT_EQ(store_->Ids().back(), 8u);
}

// Ctrl+C lets the file at hand finish; the rest is left, and the exit code says so.
TEST_F(Tamroc, StopLeavesTheRestAndSaysSo)
{
    // Asks for the stop from inside the output call, when a file has just been reported done, so
    // the stop falls at the same point each time. The summary starts with a number and does not
    // set it off.
    struct StopAtFirst : tamroc::TCapture {
        void Out(std::wstring_view line) override
        {
            TCapture::Out(line);
            if (line.starts_with(L"changed ") || line.starts_with(L"restored "))
                tamroc::RequestStop();
        }
    };
    const std::wstring stopped = L"tamroc: stopped; the files after the last one done were not touched";
    const std::wstring a = File(L"a.txt"), b = File(L"b.txt");
    const Full b0 = FullState(b);
    StopAtFirst set;
    // The -v is needed: the stop hangs on the "changed" and "restored" lines.
    EXPECT_EQ(tamroc::RunTamroc({L"set", L"-v", L"--time", L"2021-07-15 10:20", a, b}, set, *store_), 1);
    EXPECT_EQ(FullState(b), b0);
    EXPECT_EQ(set.ErrLines, std::vector<std::wstring>{stopped});
    EXPECT_EQ(set.OutLines.back(), L"1 changed, 0 unchanged, 0 failed, 0 stored differently");

    // Both files must go through here, so a stop asked for in one run must not carry over into the
    // next.
    ASSERT_EQ(Run({L"set", L"--time", L"2022-01-01 00:00", a, b}).exit, 0);
    const Full a2 = FullState(a);
    StopAtFirst undo;
    // Undo works from the last file back, so b is restored before the stop and a keeps its newer
    // state. The stopped run had not reached b, which is why it returns to b0.
    EXPECT_EQ(tamroc::RunTamroc({L"undo", L"-v"}, undo, *store_), 1);
    EXPECT_EQ(FullState(b), b0);
    EXPECT_EQ(FullState(a), a2);
    EXPECT_EQ(undo.ErrLines, std::vector<std::wstring>{stopped});
}

TEST_F(Tamroc, KeepsTheNewestFiftyRuns)
{
    const std::wstring f = File(L"a.txt");
    // Each shift moves the stamps by a second, so no run is without changes and each leaves a
    // journal. Of 52 runs the two oldest are dropped, which leaves 3 to 52; numbers are not given
    // again.
    for (int i = 0; i < 52; ++i)
        ASSERT_EQ(Run({L"set", L"--shift", L"+1s", f}).exit, 0);
    const std::vector<unsigned> ids = store_->Ids();
    ASSERT_EQ(ids.size(), 50u);
    EXPECT_EQ(ids.front(), 3u);
    EXPECT_EQ(ids.back(), 52u);
}

// The program as its own process: redirected output is UTF-8, and the exit code is the answer.
TEST_F(Tamroc, AsAProcessWithRedirectedOutput)
{
    const std::wstring f = File(L"\u0444\u0430\u0439\u043B.txt");
    wchar_t self[MAX_PATH];
    // The test program starts itself; --as-tamroc in the command line below makes the child act as
    // the command.
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t saved[MAX_PATH + 1] = {};
    // A return of 0 means the variable was not set; the last line of the test then removes it
    // again instead of leaving it empty.
    const bool had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH + 1) > 0;
    // The child inherits this environment, so its journals land in the test's folder and not among
    // the user's own.
    SetEnvironmentVariableW(L"LOCALAPPDATA", Path(L"appdata").c_str());
    const auto run = [&](const std::wstring& args, std::string& output) {
        // TRUE makes the file handle inheritable; together with the inherit flag of CreateProcessW
        // it lets the child write to it.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        static int n = 0;
        const std::wstring outFile = Path(L"out" + std::to_wstring(++n) + L".txt");
        const HANDLE h = CreateFileW(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = h;
        PROCESS_INFORMATION pi{};
        // Kept in a string of its own because CreateProcessW may write into the command line it is
        // given. The program path is quoted in case it holds spaces.
        std::wstring cmd = L"\"" + std::wstring(self) + L"\" --as-tamroc " + args;
        EXPECT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                   nullptr, &si, &pi));
        // The child has its own inherited copy by now, so this one can go before the wait.
        CloseHandle(h);
        WaitForSingleObject(pi.hProcess, 60000);
        // None of the exit codes expected below, so a failed query cannot pass for an answer. A
        // child still running after the 60 seconds gives STILL_ACTIVE, which fits none of them
        // either.
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        // Binary, so that the line ends arrive as the child wrote them; the comparison below
        // expects \r\n.
        std::ifstream in(outFile.c_str(), std::ios::binary);
        output.assign(std::istreambuf_iterator<char>(in), {});
        return code;
    };
    std::string output;
    EXPECT_EQ(run(L"set -v --time \"2021-07-15 10:20\" \"" + f + L"\"", output), 0u);
    EXPECT_EQ(output, rtl::ToUtf8(L"changed " + f + L"\r\n1 changed, 0 unchanged, 0 failed, 0 stored differently\r\n"));
    EXPECT_EQ(run(L"runs", output), 0u) << output;
    EXPECT_NE(output.find(rtl::ToUtf8(Path(L"appdata\\Tamro\\runs"))), std::string::npos) << output;
    EXPECT_EQ(run(L"set --time 2021-02-30 x", output), 2u);
    EXPECT_EQ(run(L"show \"" + Path(L"none") + L"\"", output), 1u);
    SetEnvironmentVariableW(L"LOCALAPPDATA", had ? saved : nullptr);
}

} // namespace
