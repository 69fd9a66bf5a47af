// Adding a folder: the folder dialog, and the rows of the search that walks it.
#include "main/Main.h"

#include <shlobj.h>

#include "main/FileRows.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"

using ui::TObject;

namespace {

// The folder's file-system path, of any length; empty when the item has none.
std::wstring PathOfItem(PCIDLIST_ABSOLUTE pidl) {
    std::wstring path(MAX_PATH + 1, L'\0');
    if (!SHGetPathFromIDListW(pidl, path.data())) {
        // The short call fails for paths that do not fit it as well; the long one then answers.
        path.assign(32768, L'\0');
        if (!SHGetPathFromIDListEx(pidl, path.data(), DWORD(path.size()), GPFIDL_DEFAULT)) return {};
    }
    path.resize(wcslen(path.c_str()));
    return path;
}

}  // namespace

void TMainForm::CreateSearch() {
    VelFind1 = std::make_unique<TVelFind>(this);
    VelFind1->OnFileFound = [this](TObject* sender, std::wstring directory, rtl::TSearchRec fileInfo) {
        VelFind1FileFound(sender, std::move(directory), std::move(fileInfo));
    };
    VelFind1->OnCompleted = on(&TMainForm::VelFind1Completed);
    VelFind1->CaseSensitive = false;
    VelFind1->SetDrives(L"C");
    VelFind1->FileMask = L"*.*";
    VelFind1->ThreadPriority = rtl::tpHigher;
}

void TMainForm::item_AddFolderClick(TObject*) {
    wchar_t displayName[MAX_PATH + 1];  // the dialog writes the item's name here; it is not used
    const std::wstring title = MsgStr::LoadStr(MsgStr::sChooseFolder);
    BROWSEINFOW bi{};
    bi.hwndOwner = Handle();
    bi.pszDisplayName = displayName;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
    if (!pidl) return;  // cancelled: a search already running goes on
    const std::wstring path = PathOfItem(pidl);
    CoTaskMemFree(pidl);
    // An item with no file-system path gives no folder to walk: nothing changes.
    if (path.empty()) return;
    VelFind1->Directories().Clear();
    VelFind1->SetDrives(path.substr(0, 1));
    // A drive root (C:\) adds no folder, so that the whole drive is searched.
    if (path.size() > 3) VelFind1->Directories().Add(path);
    ui::Screen->SetCursor(ui::crHourGlass);
    Animate1->SetVisible(true);
    Animate1->SetActive(true);
    VelFind1->Start();
}

void TMainForm::VelFind1FileFound(TObject*, std::wstring Directory, rtl::TSearchRec FileInfo) {
    // Folders and empty files report a size of 0 and give no row.
    TFileRow row;
    if (MakeSearchRow(Directory, FileInfo, row)) AddFileRow(row);
}

void TMainForm::VelFind1Completed(TObject*) {
    ui::Screen->SetCursor(ui::crDefault);
    Animate1->SetActive(false);
    Animate1->SetVisible(false);
}
