#pragma once
// tamroc's command line: the commands, their options and what is wrong with a bad one.
// Portable; the words come in as the system gives them (UTF-16 on Windows).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Stamps.h"

namespace tamroc {

enum class TCommand { Set, Show, Runs, Undo };

struct TOptions {
    TCommand Command = TCommand::Runs;
    std::vector<std::wstring> Paths;
    // set
    std::optional<TCivilTime> Time, Created, Modified, Accessed;
    std::optional<std::wstring> Like;
    std::optional<std::int64_t> Shift;   // ticks
    std::uint32_t AttrSet = 0, AttrClear = 0;
    bool Recursive = false;
    bool DryRun = false;
    bool Verbose = false;
    // undo
    unsigned RunId = 0;   // 0: the newest run
    bool Force = false;
};

struct TParsed {
    // -1: go on with Options; 0: help was asked for (Text holds it); 2: a bad command line
    // (Text holds the one line that says why).
    int Exit = -1;
    std::string Text;
    TOptions Options;
};

// `args` without the program's own name.
TParsed ParseCommandLine(const std::vector<std::wstring>& args);

// The one-line hint printed after an error.
inline constexpr const char* UsageHint = "Usage: tamroc set|show|runs|undo ... (tamroc --help for more)";

} // namespace tamroc
