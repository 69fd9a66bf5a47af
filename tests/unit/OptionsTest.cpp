/*
 * Checks the path from command line text to the state planned for a file. The first tests take the
 * value parsers one at a time: times, shifts and attribute strings, and the conversion between
 * civil time and ticks. The next ones run whole command lines through ParseCommandLine and look at
 * the exit code, the options and the message. The last applies a change request to a known file
 * state and compares states. Most tests are tables in which a refused input has only its refusal
 * checked, not the output value.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>

#include "change/FileState.h"

using namespace tamroc;

namespace {

// The list starts with the subcommand; no program name comes before it.
TParsed Parse(std::vector<std::wstring> args)
{
    return ParseCommandLine(args);
}

// The fraction f counts ticks of 100 nanoseconds, so ".5" in a text corresponds to 5000000. The
// flag utc corresponds to a trailing Z.
TCivilTime T(int y, int mo, int d, int h, int mi, int s, int f = 0, bool utc = false)
{
    return {y, mo, d, h, mi, s, f, utc};
}

} // namespace

// The accepted form is strict: two-digit months, a single blank or a T before the time, one to
// seven fraction digits and nothing after an optional Z. Dates must exist, so 29 February passes
// for 2024 and fails for 2023, and years before 1601 are refused.
TEST(Stamps, Times)
{
    const struct {
        const char* text;
        bool ok;
        TCivilTime t;
    } cases[] = {
        {"2021-07-15 10:20", true, T(2021, 7, 15, 10, 20, 0)},
        {"2021-07-15T10:20:30", true, T(2021, 7, 15, 10, 20, 30)},
        {"2021-07-15 10:20:30Z", true, T(2021, 7, 15, 10, 20, 30, 0, true)},
        {"2021-07-15 10:20:30.1234567Z", true, T(2021, 7, 15, 10, 20, 30, 1234567, true)},
        {"2021-07-15 10:20:30.5", true, T(2021, 7, 15, 10, 20, 30, 5000000)},
        {"2024-02-29 00:00", true, T(2024, 2, 29, 0, 0, 0)},
        {"1601-01-01 00:00Z", true, T(1601, 1, 1, 0, 0, 0, 0, true)},
        {"9999-12-31 23:59:59", true, T(9999, 12, 31, 23, 59, 59)},
        {"2021-02-30 10:00", false, {}},
        {"2023-02-29 10:00", false, {}},
        {"2021-13-01 10:00", false, {}},
        {"2021-00-10 10:00", false, {}},
        {"2021-07-15 24:00", false, {}},
        {"2021-07-15 10:60", false, {}},
        {"2021-07-15 10:20:60", false, {}},
        {"1600-12-31 10:00", false, {}},
        {"2021-07-15", false, {}},
        {"2021-7-15 10:20", false, {}},
        {"2021-07-15  10:20", false, {}},
        {"2021-07-15 10:20:30.", false, {}},
        {"2021-07-15 10:20:30.12345678", false, {}},
        {"2021-07-15 10:20 ", false, {}},
        {"2021-07-15 10:20ZZ", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        TCivilTime t;
        EXPECT_EQ(ParseTime(c.text, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t, c.t) << c.text;
        }
    }
}

// Units must go from larger to smaller, each at most once, so "+1d2h" passes while "+1h1d" and
// "+1h2h" do not. The sign may be left out, but a number without a unit is refused.
TEST(Stamps, Shifts)
{
    // There are 10000000 ticks in a second, so a signed 64-bit count holds at most 922337203685
    // whole seconds. The row -10675199d2h48m5s reaches the same amount: 922337193600 seconds of
    // days plus 10085 for the rest.
    constexpr std::int64_t s = TicksPerSecond;
    const struct {
        const char* text;
        bool ok;
        std::int64_t ticks;
    } cases[] = {
        {"+1d", true, 86400 * s},     {"-2h", true, -7200 * s},
        {"+1d2h3m4s", true, (86400 + 7200 + 180 + 4) * s},
        {"90s", true, 90 * s},        {"-0s", true, 0},
        {"+1D2H", true, (86400 + 7200) * s},
        {"", false, 0},               {"+", false, 0},    {"+5", false, 0},
        {"+1h1d", false, 0},          {"+1h2h", false, 0}, {"+1x", false, 0},
        {"+h", false, 0},             {"1 h", false, 0},  {"++1h", false, 0},
        {"+99999999999999999999d", false, 0},
        // The longest shift the range of stamps holds, and one past it whose ticks would overflow.
        {"+922337203685s", true, 922337203685 * s},
        {"-10675199d2h48m5s", true, -922337203685 * s},
        {"+1000000000000s", false, 0},         {"+11000000d", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row expects -1, so a parser that reports success without storing a result is
        // caught.
        std::int64_t ticks = -1;
        EXPECT_EQ(ParseShift(c.text, ticks), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ticks, c.ticks) << c.text;
        }
    }
}

TEST(Stamps, AttribStrings)
{
    const struct {
        const char* text;
        bool ok;
        // The masks use the Windows attribute bits: R is 0x01, H 0x02, S 0x04 and A 0x20. So
        // "+R-H+S-A" sets 0x01 + 0x04 = 0x05 and clears 0x02 + 0x20 = 0x22. Naming a letter twice
        // is refused, whether the signs agree or not.
        std::uint32_t set, clear;
    } cases[] = {
        {"+R-H+S-A", true, 0x05, 0x22}, {"+a", true, 0x20, 0},   {"-r +h", true, 0x02, 0x01},
        {"", false, 0, 0},              {"R", false, 0, 0},       {"+X", false, 0, 0},
        {"+R-R", false, 0, 0},          {"+R+R", false, 0, 0},    {"+", false, 0, 0},
        {"+C", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both masks start at a value no accepted row expects. A letter string that only sets must
        // therefore still write 0 to the clear mask.
        std::uint32_t set = 9, clear = 9;
        EXPECT_EQ(ParseAttrib(c.text, set, clear), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(set, c.set) << c.text;
            EXPECT_EQ(clear, c.clear) << c.text;
        }
    }
}

TEST(Stamps, TicksAndTextsAgree)
{
    // 1 January 1970 is 11644473600 seconds after 1601.
    EXPECT_EQ(CivilToTicks(T(1970, 1, 1, 0, 0, 0)), 116444736000000000ull);
    // The round trip covers the first second of the range, its last one and the end of a leap day,
    // with fractions of 9999999 and 1 so that the loss of a single tick shows.
    for (const TCivilTime& t : {T(1601, 1, 1, 0, 0, 0), T(2024, 2, 29, 23, 59, 59, 9999999),
                                T(9999, 12, 31, 23, 59, 59, 1)})
        EXPECT_EQ(TicksToCivil(CivilToTicks(t)), t) << FormatCivil(t);
    // The fraction is padded to seven digits: 120 ticks are .0000120 of a second, not .120.
    EXPECT_EQ(FormatCivil(T(2021, 7, 5, 9, 8, 7, 120)), "2021-07-05 09:08:07.0000120");
}

TEST(Options, Commands)
{
    TParsed p = Parse({L"set", L"--time", L"2021-07-15 10:20", L"--attrib", L"+R-A", L"-r", L"-n",
                       L"-v", L"C:\\\u0444\u043E\u0442\u043E", L"D:\\b c.txt"});
    // Exit is -1 when the command is to be carried out, 0 after a request for help and 2 after a
    // bad command line. The assertion ends the test and prints the message, as checks of the
    // options would say little after a failed parse.
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Command, TCommand::Set);
    EXPECT_EQ(p.Options.Time, T(2021, 7, 15, 10, 20, 0));
    EXPECT_EQ(p.Options.AttrSet, 0x01u);
    EXPECT_EQ(p.Options.AttrClear, 0x20u);
    EXPECT_TRUE(p.Options.Recursive && p.Options.DryRun && p.Options.Verbose);
    EXPECT_EQ(p.Options.Paths, (std::vector<std::wstring>{L"C:\\\u0444\u043E\u0442\u043E", L"D:\\b c.txt"}));

    p = Parse({L"set", L"--created", L"2020-01-01 00:00Z", L"--accessed", L"2020-01-02T00:00",
               L"--recursive", L"--dry-run", L"x"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Created, T(2020, 1, 1, 0, 0, 0, 0, true));
    EXPECT_EQ(p.Options.Accessed, T(2020, 1, 2, 0, 0, 0));
    // Options that were not given leave their fields empty, so a caller can tell "leave this stamp
    // alone" from a given time.
    EXPECT_FALSE(p.Options.Modified || p.Options.Time || p.Options.Verbose);
    EXPECT_TRUE(p.Options.Recursive && p.Options.DryRun);

    // A reference file may be joined with a single stamp, whereas --time together with --like is
    // refused in the table of bad command lines.
    p = Parse({L"set", L"--like", L"C:\\ref.txt", L"--modified", L"2020-01-01 00:00", L"a"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Like, std::wstring(L"C:\\ref.txt"));
    EXPECT_TRUE(p.Options.Modified.has_value());

    p = Parse({L"set", L"--shift", L"-1d", L"a"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    // The shift is kept in ticks with its sign, not in seconds or days.
    EXPECT_EQ(p.Options.Shift, -86400 * TicksPerSecond);

    // Values that look like the flags -r, -h and -v.
    p = Parse({L"set", L"--attrib", L"-r", L"--attrib=+R", L"a"});
    EXPECT_EQ(p.Exit, 2) << "one --attrib only";
    // Here -h and -v stand where a value is due, so they are taken as values: the first clears the
    // hidden bit, the second is the reference path. Only -r, which stands on its own, acts as a
    // flag.
    p = Parse({L"set", L"--attrib", L"-h", L"-r", L"--like", L"-v", L"a"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.AttrClear, 0x02u);
    EXPECT_TRUE(p.Options.Recursive);
    EXPECT_FALSE(p.Options.Verbose);
    EXPECT_EQ(p.Options.Like, std::wstring(L"-v"));

    p = Parse({L"show", L"a", L"b"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Command, TCommand::Show);
    EXPECT_EQ(p.Options.Paths.size(), 2u);

    p = Parse({L"runs"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Command, TCommand::Runs);

    p = Parse({L"undo"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.Command, TCommand::Undo);
    // Zero means that no run was named. An explicit "undo 0" is refused, so the two cannot be
    // confused.
    EXPECT_EQ(p.Options.RunId, 0u);
    EXPECT_FALSE(p.Options.Force);
    p = Parse({L"undo", L"12", L"--force"});
    ASSERT_EQ(p.Exit, -1) << p.Text;
    EXPECT_EQ(p.Options.RunId, 12u);
    EXPECT_TRUE(p.Options.Force);

    p = Parse({L"--help"});
    EXPECT_EQ(p.Exit, 0);
    EXPECT_NE(p.Text.find("undo"), std::string::npos);
    // Help after a subcommand describes that subcommand's own options and also ends with 0,
    // although no path or change was given.
    p = Parse({L"set", L"--help"});
    EXPECT_EQ(p.Exit, 0);
    EXPECT_NE(p.Text.find("--dry-run"), std::string::npos);
}

// Each bad command line gives one line that names what is wrong.
TEST(Options, BadCommandLines)
{
    const struct {
        std::vector<std::wstring> args;
        // A part of the expected message, mostly the option or word at fault, so the rest of the
        // wording can change without touching the table.
        const char* mentions;
    } cases[] = {
        {{}, "A subcommand is required"},
        {{L"frob"}, "frob"},
        {{L"set", L"--time", L"2021-02-30 10:00", L"a"}, "--time"},
        {{L"set", L"--modified", L"yesterday", L"a"}, "--modified"},
        {{L"set", L"--shift", L"+1h1d", L"a"}, "--shift"},
        {{L"set", L"--shift", L"+1h", L"--time", L"2021-01-01 00:00", L"a"}, "combined"},
        {{L"set", L"--time", L"2021-01-01 00:00", L"--like", L"r", L"a"}, "excludes"},
        {{L"set", L"--attrib", L"+Q", L"a"}, "--attrib"},
        {{L"set", L"--attrib", L"+R-R", L"a"}, "--attrib"},
        {{L"set", L"a"}, "nothing to change"},
        {{L"set", L"--time", L"2021-01-01 00:00"}, "PATH"},
        {{L"set", L"--time"}, "--time"},
        {{L"set", L"--bogus", L"a"}, "--bogus"},
        {{L"show"}, "PATH"},
        {{L"undo", L"x"}, "ID"},
        {{L"undo", L"0"}, "ID"},
        {{L"runs", L"extra"}, "extra"},
    };
    for (const auto& c : cases) {
        const TParsed p = Parse(c.args);
        EXPECT_EQ(p.Exit, 2) << c.mentions;
        EXPECT_NE(p.Text.find(c.mentions), std::string::npos) << p.Text;
        // Not even a line break at the end is allowed in the message.
        EXPECT_EQ(p.Text.find('\n'), std::string::npos) << p.Text;
    }
}

TEST(Plan, Targets)
{
    using change::TFileState;
    // Small stamps make the results easy to follow, and attributes 0x21 are read-only plus
    // archive.
    const TFileState now{1000, 2000, 3000, 0x21};
    const struct {
        const char* what;
        // The fields are three optional stamps, an optional shift, then the attribute bits to set
        // and to clear. An empty stamp keeps the present one, so a lone 7 in third place gives
        // 1000, 2000, 7. Setting 0x06 and clearing 0x21 turns 0x21 into 0x06.
        change::TRequest request;
        bool ok;
        TFileState target;
    } cases[] = {
        {"all three", {5, 5, 5, {}, 0, 0}, true, {5, 5, 5, 0x21}},
        {"one stamp", {{}, {}, 7, {}, 0, 0}, true, {1000, 2000, 7, 0x21}},
        {"shift back", {{}, {}, {}, -500, 0, 0}, true, {500, 1500, 2500, 0x21}},
        {"shift below 1601", {{}, {}, {}, -1500, 0, 0}, false, {}},
        {"shift past the range", {{}, {}, {}, std::int64_t(change::MaxStamp), 0, 0}, false, {}},
        {"attributes", {{}, {}, {}, {}, 0x06, 0x21}, true, {1000, 2000, 3000, 0x06}},
    };
    for (const auto& c : cases) {
        TFileState target;
        // A shift is refused as a whole if a stamp leaves the range: -1500 would take the first
        // stamp from 1000 to -500, though the other two would stay valid. Adding MaxStamp to 1000
        // passes the upper end.
        EXPECT_EQ(change::PlanTarget(c.request, now, target), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(target, c.target) << c.what;
        }
    }
    // The "normal" marker and other bits the system keeps do not make a difference.
    EXPECT_TRUE(change::Stored({1, 2, 3, 0x00}, {1, 2, 3, 0x80}));
    // The archive bit does count as a difference, and so does a single tick in one stamp.
    EXPECT_FALSE(change::Stored({1, 2, 3, 0x00}, {1, 2, 3, 0x20}));
    EXPECT_FALSE(change::Stored({1, 2, 3, 0x20}, {1, 2, 4, 0x20}));
}
