#pragma once
// tamroc's commands over real files. The program's entry only hands the command line over.

#include <string>
#include <vector>

#include "change/RunJournal.h"
#include "cli/win/Output.h"

namespace tamroc {

// `args` without the program's name. Exit code: 0 all done, 1 some file not done (or the
// journal refused), 2 a bad command line (nothing touched).
int RunTamroc(const std::vector<std::wstring>& args, TOutput& out, const change::TJournalStore& store);

// Asks a running command to stop after the file it is at, as Ctrl+C does.
void RequestStop();

} // namespace tamroc
