#include "rtl/FolderWalk.h"

#include <memory>
#include <vector>

namespace rtl {

namespace {

// A folder's volume and file index, asked of the system only when a folder's index from its
// parent's listing equals an ancestor's (indexes of different volumes may coincide), or when the
// folder is a junction or link.
struct TFullId {
    bool Known = false;
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;

    bool SameAs(const TFullId& other) const
    {
        return Known && other.Known && Volume == other.Volume && IndexHigh == other.IndexHigh &&
               IndexLow == other.IndexLow;
    }
};

// "C:" alone names the drive's current folder, not its root.
std::wstring OpenPath(const std::wstring& dir)
{
    return ApiPath(!dir.empty() && dir.back() == L':' ? dir + L"\\" : dir);
}

// Opening follows junctions and links, so a folder reached through one shows its target.
HANDLE OpenFolder(const std::wstring& dir, DWORD access)
{
    return CreateFileW(OpenPath(dir).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

TFullId FullIdOf(HANDLE h)
{
    TFullId id;
    BY_HANDLE_FILE_INFORMATION info;
    // Some file systems give every file the index 0: such a folder is no way back up.
    if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) &&
        (info.nFileIndexHigh | info.nFileIndexLow) != 0) {
        id.Known = true;
        id.Volume = info.dwVolumeSerialNumber;
        id.IndexHigh = info.nFileIndexHigh;
        id.IndexLow = info.nFileIndexLow;
    }
    return id;
}

TFullId FullIdOf(const std::wstring& dir)
{
    const HANDLE h = OpenFolder(dir, FILE_READ_ATTRIBUTES);
    const TFullId id = FullIdOf(h);
    if (h != INVALID_HANDLE_VALUE)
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

FILETIME FileTimeOf(const LARGE_INTEGER& t)
{
    FILETIME ft;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = static_cast<DWORD>(t.HighPart);
    return ft;
}

// The entries of one open folder with their file indexes, as the system lists them: one open
// gives both, where a lookup per folder would cost an open more.
class TFolderListing {
public:
    explicit TFolderListing(HANDLE folder) : FFolder(folder) {}

    // The next entry, or false at the end; `Error` then tells whether the listing failed.
    bool Next(TSearchRec& rec, LONGLONG& index)
    {
        if (!FEntry && !Fetch())
            return false;
        const auto* e = FEntry;
        FEntry = e->NextEntryOffset ? reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(
                                          reinterpret_cast<const char*>(e) + e->NextEntryOffset)
                                    : nullptr;
        rec.Name.assign(e->FileName, e->FileNameLength / sizeof(wchar_t));
        rec.Size = e->EndOfFile.QuadPart;
        rec.Attr = e->FileAttributes;
        rec.CreationTime = FileTimeOf(e->CreationTime);
        rec.LastAccessTime = FileTimeOf(e->LastAccessTime);
        rec.LastWriteTime = FileTimeOf(e->LastWriteTime);
        index = e->FileId.QuadPart;
        return true;
    }
    int Error() const { return FError; }

private:
    bool Fetch()
    {
        if (FDone)
            return false;
        if (!GetFileInformationByHandleEx(FFolder, FileIdBothDirectoryInfo, FBuffer, sizeof FBuffer)) {
            const int code = static_cast<int>(GetLastError());
            FError = NothingFound(code) ? 0 : code;
            FDone = true;
            return false;
        }
        FEntry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(FBuffer);
        return true;
    }

    HANDLE FFolder;
    alignas(8) char FBuffer[64 * 1024];
    const FILE_ID_BOTH_DIR_INFO* FEntry = nullptr;
    bool FDone = false;
    int FError = 0;
};

struct TSubfolder {
    std::wstring Name;
    LONGLONG Index;
    bool Link;   // a junction or symbolic link: its listing shows its own index, not its target's
};

struct TFrame {
    std::wstring Dir;
    LONGLONG Index = 0;
    TFullId Full;   // asked for when needed
    std::vector<TSubfolder> Subfolders;
    std::size_t Next = 0;
};

class TWalker {
public:
    TWalker(const TWalkOptions& options, const TWalkCallback& callback)
        : FOptions(options), FCallback(callback),
          FEntryExclude(~options.EntryAttr & (faHidden | faSysFile | faVolumeID | faDirectory)),
          FFolderExclude(options.EnterHiddenFolders ? faVolumeID : faHidden | faSysFile | faVolumeID),
          FOneListing(MatchesEverything(options.Mask))
    {
    }

    bool Run(const std::wstring& root)
    {
        if (!Enter(root, 0, false, true))
            return false;
        while (!FStack.empty()) {
            TFrame& top = FStack.back();
            if (top.Next == top.Subfolders.size()) {
                FStack.pop_back();
                continue;
            }
            // Enter may grow the stack, so the subfolder is taken first.
            const TSubfolder& sub = top.Subfolders[top.Next++];
            const LONGLONG index = sub.Index;
            const bool link = sub.Link;
            std::wstring dir = top.Dir + L"\\" + sub.Name;
            if (!Enter(std::move(dir), index, link, false))
                return false;
        }
        return true;
    }

private:
    bool IsSubfolder(const TSearchRec& rec) const
    {
        return (rec.Attr & faDirectory) && !(rec.Attr & FFolderExclude) && !IsDots(rec.Name);
    }

    // True when `dir` is a folder already on the current path, reached again through a link.
    bool OnPath(const std::wstring& dir, LONGLONG index)
    {
        TFullId full;
        for (TFrame& f : FStack) {
            if (f.Index != index)
                continue;
            if (!full.Known)
                full = FullIdOf(dir);
            if (!f.Full.Known)
                f.Full = FullIdOf(f.Dir);
            if (full.SameAs(f.Full))
                return true;
        }
        return false;
    }

    // A junction or link is known by its target's volume and index, compared with every folder
    // on the path. Links are few, so the opens this takes are too.
    bool LinkOnPath(const std::wstring& dir, TFullId& full)
    {
        full = FullIdOf(dir);
        if (!full.Known)
            return false;
        for (TFrame& f : FStack) {
            if (!f.Full.Known)
                f.Full = FullIdOf(f.Dir);
            if (full.SameAs(f.Full))
                return true;
        }
        return false;
    }

    // Reports `dir` and its entries and pushes its subfolders; false when an answer said stop.
    bool Enter(std::wstring dir, LONGLONG index, bool link, bool root)
    {
        TFrame frame;
        if (link) {
            if (LinkOnPath(dir, frame.Full))
                return true;   // a way back up the tree: walked already
            // Below it, plain entries are compared with the target's index.
            if (frame.Full.Known)
                index = static_cast<LONGLONG>(static_cast<ULONGLONG>(frame.Full.IndexHigh) << 32 | frame.Full.IndexLow);
        } else if (!root && OnPath(dir, index)) {
            return true;   // a way back up the tree: walked already
        }
        frame.Dir = std::move(dir);
        frame.Index = index;
        if (Ask({TWalkStep::Folder, frame.Dir, nullptr, 0}))
            return false;

        const HANDLE folder = OpenFolder(frame.Dir, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES);
        if (folder == INVALID_HANDLE_VALUE)
            return !Ask({TWalkStep::Error, frame.Dir, nullptr, static_cast<int>(GetLastError())});
        struct TCloser {
            HANDLE h;
            ~TCloser() { CloseHandle(h); }
        } closer{folder};
        if (root) {
            frame.Full = FullIdOf(folder);
            frame.Index = static_cast<LONGLONG>(static_cast<ULONGLONG>(frame.Full.IndexHigh) << 32 | frame.Full.IndexLow);
        }

        if (!FOneListing && !ReportMatching(frame.Dir))
            return false;
        auto listing = std::make_unique<TFolderListing>(folder);
        TSearchRec rec;
        LONGLONG childIndex = 0;
        while (listing->Next(rec, childIndex)) {
            if (IsDots(rec.Name))
                continue;
            if (IsSubfolder(rec))
                frame.Subfolders.push_back({rec.Name, childIndex, (rec.Attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
            if (!FOneListing || (rec.Attr & FEntryExclude))
                continue;
            if (Ask({TWalkStep::Entry, frame.Dir, &rec, 0}))
                return false;
        }
        if (listing->Error() != 0)
            return !Ask({TWalkStep::Error, frame.Dir, nullptr, listing->Error()});
        FStack.push_back(std::move(frame));
        return true;
    }

    // The entries matching a mask other than "everything", by the system's wildcard rules.
    bool ReportMatching(const std::wstring& dir)
    {
        TSearchRec rec;
        int code = FindFirst(dir + L"\\" + FOptions.Mask, faAnyFile, rec);
        for (; code == 0; code = FindNext(rec)) {
            if (IsDots(rec.Name) || (rec.Attr & FEntryExclude))
                continue;
            if (Ask({TWalkStep::Entry, dir, &rec, 0})) {
                FindClose(rec);
                return false;
            }
        }
        FindClose(rec);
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
    const bool FOneListing;
    std::vector<TFrame> FStack;
};

} // namespace

bool WalkFolder(const std::wstring& root, const TWalkOptions& options, const TWalkCallback& callback)
{
    return TWalker(options, callback).Run(root);
}

} // namespace rtl
