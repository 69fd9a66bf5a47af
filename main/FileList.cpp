// The file list: adding rows from paths and drops, removing, clearing, deleting, sorting.
#include "main/Main.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "main/FileRows.h"
#include "rtl/Prefetch.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"
#include "utils/SortKeys.h"
#include "utils/TamroUtils.h"

using ui::TObject;

namespace {

// The hourglass while it lives.
struct TWaitCursor {
    TWaitCursor() { ui::Screen->SetCursor(ui::crHourGlass); }
    ~TWaitCursor() { ui::Screen->SetCursor(ui::crDefault); }
};

std::wstring RowPath(const ui::TListItem* row) {
    return IncludeBackslash(row->SubItems[fsFolder]) + row->Caption();
}

// Column n >= 1 shows sub-item n - 1.
const std::wstring& ColumnText(const ui::TListItem* row, int column) {
    return column == 0 ? row->Caption() : row->SubItems[column - 1];
}

} // namespace

TMainForm::TRowWatch::TRowWatch(TMainForm& form) : FForm(form) {
    FForm.FRowWatches.push_back(this);
}

TMainForm::TRowWatch::~TRowWatch() {
    auto& watches = FForm.FRowWatches;
    watches.erase(std::find(watches.begin(), watches.end(), this));
}

void TMainForm::lvFilesDeletion(TObject*, ui::TListItem* Item) {
    for (TRowWatch* watch : FRowWatches) watch->FGone.insert(Item);
}

void TMainForm::AddFileRow(const TFileRow& row) {
    ui::TListItem* item = lvFiles->Items.Add();
    item->SetImageIndex(row.ImageIndex);
    item->SetCaption(row.Caption);
    for (const std::wstring& text : row.SubItems) item->SubItems.Add(text);
}

std::exception_ptr TMainForm::AddFileRows(const std::vector<std::wstring>& paths) {
    std::exception_ptr error;
    ui::Screen->SetCursor(ui::crHourGlass);
    lvFiles->Items.BeginUpdate();
    try {
        for (const std::wstring& path : paths) AddFileRow(MakeFileRow(path));
    } catch (...) {
        error = std::current_exception();  // the rows made so far stay
    }
    lvFiles->Items.EndUpdate();
    ui::Screen->SetCursor(ui::crDefault);
    return error;
}

void TMainForm::item_AddFileClick(TObject*) {
    if (OpenDlg.Execute(Handle())) AddFileRows(OpenDlg.Files);  // an error while adding is passed over
    WriteObjectCount();
}
void TMainForm::item_RemoveFileClick(TObject*) {
    if (lvFiles->Items.Count() == 0) return;
    ui::TListItem* row = lvFiles->Selected();
    if (!row) return;
    lvFiles->Items.Delete(row->Index());  // the file is not touched
    WriteObjectCount();
}

void TMainForm::item_RemoveFolderClick(TObject*) {
    if (lvFiles->Items.Count() == 0) return;
    const ui::TListItem* row = lvFiles->Selected();
    if (!row) return;
    TWaitCursor wait;
    // The whole folder text: rows of its subfolders stay. A copy, as the selected row goes too.
    const std::wstring folder = row->SubItems[fsFolder];
    lvFiles->Items.DeleteIf(
        [&](const ui::TListItem* item) { return rtl::CompareText(folder, item->SubItems[fsFolder]) == 0; });
    WriteObjectCount();
}

void TMainForm::item_ClearListClick(TObject*) {
    ++FClears;
    lvFiles->Items.Clear();
    WriteObjectCount();
}

void TMainForm::item_DeleteClick(TObject*) {
    if (lvFiles->Items.Count() == 0) return;
    ui::TListItem* row = lvFiles->Selected();
    if (!row) return;
    // A row without a name (a dropped drive root) names no file: its path would be the drive.
    if (row->Caption().empty()) return;
    // The shell's prompt runs a message loop: other handlers may remove this row meanwhile.
    TRowWatch watch(*this);
    // A list of one path ended by two NULs: a ";" or a blank stays part of the name.
    std::wstring from = RowPath(row);
    from.append(2, L'\0');
    SHFILEOPSTRUCTW op{};
    op.hwnd = Handle();
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO;  // the Recycle Bin; the shell asks and reports by itself
    int result = SHFileOperationW(&op);
    if (result == 0 && !op.fAnyOperationsAborted && !watch.Gone(row)) {
        // Only once nothing is left at the path: a refused or failed move keeps the row.
        std::wstring path = RowPath(row);
        if (!rtl::FileExists(path) && !rtl::DirectoryExists(path)) lvFiles->Items.Delete(row->Index());
    }
    WriteObjectCount();
}

void TMainForm::item_ByNameClick(TObject*) { lvFilesColumnClick(lvFiles, 0); }
void TMainForm::item_BySizeClick(TObject*) { lvFilesColumnClick(lvFiles, 1); }
void TMainForm::item_ByTypeClick(TObject*) { lvFilesColumnClick(lvFiles, 2); }
void TMainForm::item_ByCreatedClick(TObject*) { lvFilesColumnClick(lvFiles, 3); }
void TMainForm::item_ByModifiedClick(TObject*) { lvFilesColumnClick(lvFiles, 4); }
void TMainForm::item_ByOpenedClick(TObject*) { lvFilesColumnClick(lvFiles, 5); }
void TMainForm::item_ByAttrClick(TObject*) { lvFilesColumnClick(lvFiles, 6); }
void TMainForm::item_ByFolderClick(TObject*) { lvFilesColumnClick(lvFiles, 7); }

// --- the list ---

void TMainForm::WriteObjectCount() {
    SB->SetPanelText(0, MsgStr::ObjectCountText(lvFiles->Items.Count()));
}

void TMainForm::lvFilesChange(TObject*, ui::TListItem*, ui::TItemChange) {
    WriteObjectCount();
}

void TMainForm::SetSortKeyMakers() {
    FSortKeyYear = rtl::CurrentYear();
    for (int column = 1; column < 8; ++column) {
        if (!TSortNumberReader::ReadsNumbers(column)) continue;
        auto reader = std::make_shared<const TSortNumberReader>(column, rtl::FormatSettings(), FSortKeyYear);
        lvFiles->SetKeyMaker(column - 1, [reader](std::wstring_view text, std::int64_t& key) {
            return reader->Read(text, key);
        });
    }
}

void TMainForm::lvFilesColumnClick(TObject*, int Column) {
    if (Column == FSortColumn) {
        FSortAscending = !FSortAscending;
    } else {
        FSortColumn = Column;
        FSortAscending = true;
    }
    // A row's key depends only on its texts and the folder option, which cannot change during
    // one sort: each is taken once, not at every comparison. The order is that of lvFilesCompare.
    if (FSortKeyYear != rtl::CurrentYear()) SetSortKeyMakers();
    const ui::TListItems& items = lvFiles->Items;
    const int n = items.Count();
    const bool withFolder = FSortColumn == 0 && cbSortWithFolderName->Checked();
    TSortKeys keys(FSortColumn, withFolder, rtl::FormatSettings(), FSortKeyYear);
    // Rows lie scattered in memory: a row is asked for some rows ahead, so that the reads overlap
    // instead of queueing.
    constexpr int kAhead = 8;
    if (keys.ReadsNumbers()) {
        // Sizes and dates: the numbers the rows keep, made when their texts were set.
        const int slot = lvFiles->KeySlot(FSortColumn - 1);
        if (slot < 0) throw std::logic_error("the sorted column keeps no keys");
        keys.Reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                // The keys may reach into the row's next cache line.
                const auto* next = reinterpret_cast<const char*>(&items[i + kAhead]->SubItems);
                rtl::Prefetch(next);
                rtl::Prefetch(next + sizeof(std::int64_t) * ui::kKeySlots);
            }
            std::int64_t value = 0;
            const bool valid = items[i]->SubItems.Key(slot, value);
            keys.AddNumber(valid, value);
        }
    } else {
        // The texts are gathered first, in a loop that does nothing else: a row is asked for
        // some rows ahead and the table of its texts a little later. Only the texts the key is
        // made of are read.
        const int textColumn = FSortColumn == 0 && withFolder ? fsFolder + 1 : FSortColumn;
        std::vector<TSortKeys::TRowTexts> texts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) rtl::Prefetch(items[i + 2 * kAhead]);
            if (i + kAhead < n) rtl::Prefetch(&ColumnText(items[i + kAhead], textColumn));
            const ui::TListItem* row = items[i];
            TSortKeys::TRowTexts& t = texts[size_t(i)];
            if (FSortColumn != 0) {
                t.Column = ColumnText(row, FSortColumn);
            } else {
                t.Caption = row->Caption();
                if (withFolder) t.Folder = row->SubItems[fsFolder];
            }
        }
        keys.Add(texts);
    }
    lvFiles->Reorder(keys.Order(FSortAscending));
}

void TMainForm::lvFilesCompare(TObject*, ui::TListItem* Item1, ui::TListItem* Item2, int, int& Compare) {
    TSortKeys keys(FSortColumn, cbSortWithFolderName->Checked(), rtl::FormatSettings(), rtl::CurrentYear());
    for (const ui::TListItem* row : {Item1, Item2})
        keys.Add({row->Caption(), ColumnText(row, FSortColumn), row->SubItems[fsFolder]});
    const int v = keys.Compare(0, 1);
    Compare = FSortAscending ? v : (v < 0) - (v > 0);
}

void TMainForm::WMDropFiles(HDROP Drop) {
    struct Release {
        HDROP drop;
        ~Release() { DragFinish(drop); }  // exactly once, on every path
    } release{Drop};
    // The names are copied first, each whole however long it is.
    std::vector<std::wstring> names;
    UINT count = DragQueryFileW(Drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(Drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring name(size_t(length) + 1, L'\0');
        UINT got = DragQueryFileW(Drop, i, name.data(), length + 1);
        if (got == 0) continue;
        name.resize(got);
        names.push_back(std::move(name));
    }
    if (names.empty()) return;
    // The rows made before an error stay; the error box shows it after the drop is released.
    if (std::exception_ptr error = AddFileRows(names)) std::rethrow_exception(error);
}

