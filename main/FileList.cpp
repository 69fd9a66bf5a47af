// The file list: adding rows from paths and drops, removing, clearing, deleting, sorting.
#include "main/Main.h"

#include <shellapi.h>

#include "main/FileRows.h"
#include "rtl/SysUtils.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"
#include "utils/TamroUtils.h"

using ui::TObject;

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
void TMainForm::item_RemoveFileClick(TObject*) {}
void TMainForm::item_RemoveFolderClick(TObject*) {}
void TMainForm::item_ClearListClick(TObject*) {
    ++FClears;
    lvFiles->Items.Clear();
    WriteObjectCount();
}
void TMainForm::item_DeleteClick(TObject*) {}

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

void TMainForm::lvFilesColumnClick(TObject*, int) {}
void TMainForm::lvFilesCompare(TObject*, ui::TListItem*, ui::TListItem*, int, int& Compare) { Compare = 0; }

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

