#pragma once
// The texts of one file list row, made from a full path or from a search's directory entry.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"

// Positions in TFileRow::SubItems; column n of the list shows sub-item n - 1.
enum TFileSubItem : int {
    fsSize,
    fsType,
    fsCreated,
    fsModified,
    fsOpened,
    fsAttributes,
    fsFolder,
    fsCount
};

struct TFileRow {
    int ImageIndex = 0;
    std::wstring Caption;                 // the name without its folder
    std::vector<std::wstring> SubItems;   // fsCount texts
};

// "#,##0" with the user's thousands separator; -1 (no entry) shows as "-1".
std::wstring FileSizeText(std::int64_t size);

// A row for a path from the open dialog or a drop: every text read from the file anew. A missing
// file still gets a row (size -1, no times, no letters); the folder text is the folder part, a
// drive root keeping its backslash.
TFileRow MakeFileRow(const std::wstring& fullPath);

// A row for a search report: size and attributes come from `entry`, the folder text is `folder`
// exactly as given. False, and `row` left alone, for an entry of size 0 (folders, empty files).
bool MakeSearchRow(const std::wstring& folder, const rtl::TSearchRec& entry, TFileRow& row);

// The file a row describes, whichever way it was made.
std::wstring FileRowPath(const TFileRow& row);
