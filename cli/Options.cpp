/*
 * Turns the command line into options, or into an exit code with a text to show. The words become
 * UTF-8, options are joined with their values, and CLI11 sorts the result into local strings and
 * flags. Then the strings of the command given are checked and converted into the options. A
 * refusal by CLI11 or by the checks here ends in the catch blocks as exit code 2 with one line of
 * text, a call for help as 0. The paths are not looked up on the disk.
 */
#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "rtl/Utf8.h"

namespace tamroc {

namespace {

// Why a value was refused, as one line naming the option.
struct TBadValue {
    std::string Text;
};

// Throws TBadValue on a bad text, so it has to be called inside the try block below. `option`
// serves the message only.
TCivilTime TimeOf(const std::string& option, const std::string& text)
{
    TCivilTime t;
    if (!ParseTime(text, t))
        throw TBadValue{option + ": not a valid date and time: \"" + text +
                        "\" (expected YYYY-MM-DD HH:MM[:SS], a trailing Z for UTC)"};
    return t;
}

std::wstring Wide(const std::string& s)
{
    return rtl::FromUtf8(s);
}

} // namespace

TParsed ParseCommandLine(const std::vector<std::wstring>& args)
{
    TParsed result;
    // CLI11 writes the flags straight into the result, so after a refusal the options may be
    // partly filled: Exit has to be looked at first.
    TOptions& o = result.Options;

    CLI::App app{"tamroc: time stamps and attributes of many files, with a journal of every run "
                 "that can be undone.", "tamroc"};
    app.require_subcommand(1);
    app.set_help_flag("-h,--help", "Show this help");

    // CLI11 keeps references to these strings and fills them during the parse, so they must live
    // until then. They are plain text so that a bad value gets this program's own message.
    std::string time, created, modified, accessed, like, shift, attrib;
    std::vector<std::string> setPaths, showPaths;
    CLI::App* set = app.add_subcommand("set", "Change time stamps and attributes");
    CLI::Option* oTime = set->add_option("--time", time, "All three stamps: \"YYYY-MM-DD HH:MM[:SS]\" local, Z for UTC")->type_name("TIME");
    set->add_option("--created", created, "The creation time")->type_name("TIME");
    set->add_option("--modified", modified, "The last-write time")->type_name("TIME");
    set->add_option("--accessed", accessed, "The last-access time")->type_name("TIME");
    CLI::Option* oLike = set->add_option("--like", like, "Copy the three stamps of the file REF")->type_name("REF");
    set->add_option("--shift", shift, "Move each file's own stamps: \u00B1[Nd][Nh][Nm][Ns]")->type_name("SHIFT");
    set->add_option("--attrib", attrib, "Attributes as attrib writes them: +R -H +S -A")->type_name("+R-H...");
    set->add_flag("-r,--recursive", o.Recursive,
                 "Every file below the folders given, empty ones too (hidden and system folders are not entered)");
    set->add_flag("-n,--dry-run", o.DryRun, "Show what would be written; change nothing");
    set->add_flag("-v,--verbose", o.Verbose, "List every file changed");
    set->add_option("PATH", setPaths, "Files, and folders with -r")->required();
    // Only these two exclude each other; a single stamp such as --created may go with either.
    oTime->excludes(oLike);

    CLI::App* show = app.add_subcommand("show", "Show each file's stamps and attributes");
    show->add_option("PATH", showPaths, "Files")->required();

    CLI::App* runs = app.add_subcommand("runs", "List the recorded runs, newest first");

    CLI::App* undo = app.add_subcommand("undo", "Put the files of a run back as they were");
    // Taken as text, not as a number, so that a word like "abc" is refused with the message about
    // run numbers.
    std::string runId;
    undo->add_option("ID", runId, "The run (default: the newest)");
    undo->add_flag("--force", o.Force, "Also files changed again since the run");
    undo->add_flag("-v,--verbose", o.Verbose, "List every file put back");

    std::vector<std::string> words;
    words.reserve(args.size());
    for (const std::wstring& a : args)
        words.push_back(rtl::ToUtf8(a));
    // A value may look like a flag ("--attrib -r", "--shift -1h"): it is bound to its option here,
    // so that CLI11 cannot take it for one.
    static const char* const valued[] = {"--time", "--created", "--modified", "--accessed",
                                         "--like", "--shift", "--attrib"};
    std::vector<std::string> bound;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only the bare option name matches; a word such as "--shift=-1h" is whole already and
        // passes as it is.
        const bool takesValue = std::find(std::begin(valued), std::end(valued), words[i]) != std::end(valued);
        // "set --attrib -r a.txt" becomes "set", "--attrib=-r", "a.txt". An option that is the
        // last word has no value to join and is left for CLI11 to judge.
        if (takesValue && i + 1 < words.size()) {
            bound.push_back(words[i] + "=" + words[i + 1]);
            ++i;
        } else {
            bound.push_back(words[i]);
        }
    }
    std::vector<std::string> reversed(bound.rbegin(), bound.rend());   // CLI11 pops from the back

    try {
        // CLI11 would only say that a command is missing.
        if (!words.empty() && !words[0].starts_with("-") && 
            words[0] != "set" && words[0] != "show" && words[0] != "runs" && words[0] != "undo")
            throw TBadValue{"unknown command \"" + words[0] + "\" (commands: set, show, runs, undo)"};
        // Help and errors alike leave this call as exceptions; the code after it runs only for a
        // command line CLI11 accepts.
        app.parse(reversed);
        if (set->parsed()) {
            o.Command = TCommand::Set;
            // Asked of the parser, since the string of an option that was not given is simply
            // empty.
            if (set->count("--time"))
                o.Time = TimeOf("--time", time);
            if (set->count("--created"))
                o.Created = TimeOf("--created", created);
            if (set->count("--modified"))
                o.Modified = TimeOf("--modified", modified);
            if (set->count("--accessed"))
                o.Accessed = TimeOf("--accessed", accessed);
            if (set->count("--like")) {
                if (like.empty())
                    throw TBadValue{"--like: no file given"};
                o.Like = Wide(like);
            }
            if (set->count("--shift")) {
                std::int64_t ticks = 0;
                if (!ParseShift(shift, ticks))
                    throw TBadValue{"--shift: not a valid shift: \"" + shift +
                                    "\" (expected \u00B1[Nd][Nh][Nm][Ns], for example -1d2h)"};
                o.Shift = ticks;
                // This check has to follow the reading of the stamps and --like above, as it goes
                // by what they filled in.
                if (o.Time || o.Like || o.Created || o.Modified || o.Accessed)
                    throw TBadValue{"--shift moves each file's own stamps and cannot be combined "
                                    "with --time, --like, --created, --modified or --accessed"};
            }
            // ParseAttrib is called only when the option was given, and fills one set of bits to
            // set and one to clear.
            if (set->count("--attrib") && !ParseAttrib(attrib, o.AttrSet, o.AttrClear))
                throw TBadValue{"--attrib: not a valid attribute change: \"" + attrib +
                                "\" (expected letters R, H, S, A each after + or -)"};
            // --attrib is tested by its presence, the others by what they left in the options.
            if (!o.Time && !o.Like && !o.Created && !o.Modified && !o.Accessed && !o.Shift &&
                !set->count("--attrib"))
                throw TBadValue{"set: nothing to change (give --time, --created, --modified, "
                                "--accessed, --like, --shift or --attrib)"};
            for (const std::string& p : setPaths)
                o.Paths.push_back(Wide(p));
        } else if (show->parsed()) {
            o.Command = TCommand::Show;
            for (const std::string& p : showPaths)
                o.Paths.push_back(Wide(p));
        } else if (runs->parsed()) {
            o.Command = TCommand::Runs;
        } else {
            // One command is required and the other three are ruled out, so this is undo.
            o.Command = TCommand::Undo;
            // Without an ID, RunId keeps its initial value, and the choice of the newest run is
            // left to the caller.
            if (undo->count("ID")) {
                unsigned long long id = 0;
                // Nine digits at most, so 999999999 is the highest and the cast below loses
                // nothing. The journal file names have the same limit.
                const bool digits = !runId.empty() && runId.size() < 10 &&
                                    runId.find_first_not_of("0123456789") == std::string::npos;
                if (digits)
                    id = std::stoull(runId);
                // 0 covers both refusals: a text that is no number, and the number 0, which no run
                // has. "000123" is accepted as 123.
                if (id == 0)
                    throw TBadValue{"undo: ID must be a run number as tamroc runs lists it, not \"" +
                                    runId + "\""};
                o.RunId = static_cast<unsigned>(id);
            }
        }
    } catch (const CLI::CallForHelp&) {
        // Both help exceptions derive from ParseError, so they must be caught before it, or help
        // would end as an error with code 2.
        result.Exit = 0;
        result.Text = app.help();
    } catch (const CLI::CallForAllHelp&) {
        result.Exit = 0;
        result.Text = app.help("", CLI::AppFormatMode::All);
    } catch (const CLI::ParseError& e) {
        result.Exit = 2;
        result.Text = e.what();
    } catch (const TBadValue& e) {
        result.Exit = 2;
        result.Text = e.Text;
    }
    // Everything but the help is one line.
    if (result.Exit == 2) {
        // A quoted value or a CLI11 message may hold line breaks. Each becomes a blank, and those
        // left at the end are cut off: "a\nb\n" gives "a b".
        for (char& c : result.Text)
            if (c == '\n' || c == '\r')
                c = ' ';
        while (!result.Text.empty() && result.Text.back() == ' ')
            result.Text.pop_back();
    }
    return result;
}

} // namespace tamroc
