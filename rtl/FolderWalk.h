#pragma once
// The walk of a folder tree, without windows: every folder below a root, depth first, reported
// with its entries through one callback whose answer can end the walk. Windows code only
// (rtl/win/FolderWalk.cpp).
//
// Order, for each folder F:
//   1. Folder   F itself (its text: the root as given, below it parent + "\" + name);
//   2. Entry    each entry of F whose name matches the mask and whose attributes the filter
//               lets through, in the order of the listing ("." and ".." never);
//   3. then each subfolder of F with everything below it, in the order of the listing.
// A folder that cannot be listed gives an Error (its Folder event has come already) and no
// entries or subfolders. The walk never enters a folder again that is already on the current
// path (a junction or link leading back up: same volume and file index), and keeps its own
// stack, so no tree is too deep for it. Paths of any length work.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/SysUtils.h"

namespace rtl {

enum class TWalkStep {
    Folder,   // a folder is entered; Entry is null
    Entry,    // an entry of the folder Dir
    Error     // Dir cannot be listed; ErrorCode is the system's code
};

struct TWalkEvent {
    TWalkStep Step;
    const std::wstring& Dir;      // the folder, without a closing backslash (unless the root has one)
    const TSearchRec* Entry;      // Entry only: the live lookup record; copy what you keep
    int ErrorCode;                // Error only
};

enum class TWalkAnswer { Continue, Stop };

using TWalkCallback = std::function<TWalkAnswer(const TWalkEvent&)>;

struct TWalkOptions {
    // Names of reported entries: the system's wildcard rules, no case distinction.
    std::wstring Mask = L"*";
    // As FindFirst's `attr`: entries with hidden, system, volume or directory bits are reported
    // only when this holds the bit; faAnyFile reports everything.
    std::uint32_t EntryAttr = faAnyFile;
    // Whether subfolders marked hidden or system are entered (the root always is).
    bool EnterHiddenFolders = false;
};

// Walks `root` (a folder such as "C:", "C:\Data" or a UNC path). True when the walk went to its
// end, false when an answer stopped it.
bool WalkFolder(const std::wstring& root, const TWalkOptions& options, const TWalkCallback& callback);

} // namespace rtl
