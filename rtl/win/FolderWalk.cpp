#include "rtl/FolderWalk.h"

#include <vector>

namespace rtl {

namespace {

struct TFolderId {
    bool Known = false;
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;

    bool SameAs(const TFolderId& other) const
    {
        return Known && other.Known && Volume == other.Volume && IndexHigh == other.IndexHigh &&
               IndexLow == other.IndexLow;
    }
};

// Opening follows junctions and links, so a folder reached through one shows its target's id.
TFolderId IdentifyFolder(const std::wstring& dir)
{
    // "C:" alone names the drive's current folder, not its root.
    const std::wstring path = !dir.empty() && dir.back() == L':' ? dir + L"\\" : dir;
    const HANDLE h = CreateFileW(ApiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    TFolderId id;
    if (h == INVALID_HANDLE_VALUE)
        return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        id.Known = true;
        id.Volume = info.dwVolumeSerialNumber;
        id.IndexHigh = info.nFileIndexHigh;
        id.IndexLow = info.nFileIndexLow;
    }
    CloseHandle(h);
    return id;
}

bool IsDots(const std::wstring& name)
{
    return name == L"." || name == L"..";
}

bool MatchesEverything(const std::wstring& mask)
{
    return mask == L"*" || mask == L"*.*";
}

// Not an error: the pattern simply matched nothing.
bool NothingFound(int code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES;
}

struct TFrame {
    std::wstring Dir;
    TFolderId Id;
    std::vector<std::wstring> Subfolders;
    std::size_t Next = 0;
};

class TWalker {
public:
    TWalker(const TWalkOptions& options, const TWalkCallback& callback)
        : FOptions(options), FCallback(callback),
          FEntryExclude(~options.EntryAttr & (faHidden | faSysFile | faVolumeID | faDirectory)),
          FFolderExclude(options.EnterHiddenFolders ? faVolumeID : faHidden | faSysFile | faVolumeID)
    {
    }

    bool Run(const std::wstring& root)
    {
        if (!Enter(root))
            return false;
        while (!FStack.empty()) {
            TFrame& top = FStack.back();
            if (top.Next == top.Subfolders.size()) {
                FStack.pop_back();
                continue;
            }
            // Enter may grow the stack, so the name is taken before.
            std::wstring dir = top.Dir + L"\\" + top.Subfolders[top.Next++];
            if (!Enter(std::move(dir)))
                return false;
        }
        return true;
    }

private:
    bool IsSubfolder(const TSearchRec& rec) const
    {
        return (rec.Attr & faDirectory) && !(rec.Attr & FFolderExclude) && !IsDots(rec.Name);
    }

    // Reports `dir` and its entries and pushes its subfolders; false when an answer said stop.
    bool Enter(std::wstring dir)
    {
        TFrame frame;
        frame.Id = IdentifyFolder(dir);
        for (const TFrame& f : FStack)
            if (frame.Id.SameAs(f.Id))
                return true;   // a way back up the tree: walked already
        frame.Dir = std::move(dir);
        if (Ask({TWalkStep::Folder, frame.Dir, nullptr, 0}))
            return false;

        const bool oneListing = MatchesEverything(FOptions.Mask);
        TSearchRec rec;
        int code = FindFirst(frame.Dir + L"\\" + (oneListing ? L"*" : FOptions.Mask), faAnyFile, rec);
        if (code != 0 && !NothingFound(code))
            return !Ask({TWalkStep::Error, frame.Dir, nullptr, code});
        for (; code == 0; code = FindNext(rec)) {
            if (IsDots(rec.Name))
                continue;
            if (oneListing && IsSubfolder(rec))
                frame.Subfolders.push_back(rec.Name);
            if (rec.Attr & FEntryExclude)
                continue;
            if (Ask({TWalkStep::Entry, frame.Dir, &rec, 0})) {
                FindClose(rec);
                return false;
            }
        }
        FindClose(rec);

        if (!oneListing) {
            code = FindFirst(frame.Dir + L"\\*", faAnyFile, rec);
            if (code != 0 && !NothingFound(code))
                return !Ask({TWalkStep::Error, frame.Dir, nullptr, code});
            for (; code == 0; code = FindNext(rec))
                if (IsSubfolder(rec))
                    frame.Subfolders.push_back(rec.Name);
            FindClose(rec);
        }
        FStack.push_back(std::move(frame));
        return true;
    }

    // True when the answer is to stop.
    bool Ask(const TWalkEvent& event) const
    {
        return FCallback(event) == TWalkAnswer::Stop;
    }

    const TWalkOptions& FOptions;
    const TWalkCallback& FCallback;
    const std::uint32_t FEntryExclude;
    const std::uint32_t FFolderExclude;
    std::vector<TFrame> FStack;
};

} // namespace

bool WalkFolder(const std::wstring& root, const TWalkOptions& options, const TWalkCallback& callback)
{
    return TWalker(options, callback).Run(root);
}

} // namespace rtl
