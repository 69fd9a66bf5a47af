#include "main/FileRows.h"

#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "utils/TamroUtils.h"

namespace {

std::wstring LettersOf(std::uint32_t attr)
{
    return AttrLetters(static_cast<std::uint16_t>(attr & 0xFFFF));
}

} // namespace

std::wstring FileSizeText(std::int64_t size)
{
    return rtl::FormatThousands(size, rtl::FormatSettings().ThousandSeparator);
}

namespace {

// A row's texts in column order: the three times from `entry` (none without one), the size, the
// attribute letters and the folder from the caller, the icon and type from the name.
TFileRow BuildRow(const std::wstring& path, const std::wstring& caption, const rtl::TSearchRec* entry,
                  std::int64_t size, const std::wstring& letters, const std::wstring& folder)
{
    TFileRow row;
    row.ImageIndex = FileIconIndex(path, 0);
    row.Caption = caption;
    row.SubItems = {FileSizeText(size),
                    FileTypeName(path),
                    entry ? EntryCreatedText(*entry) : std::wstring(),
                    entry ? EntryModifiedText(*entry) : std::wstring(),
                    entry ? EntryOpenedText(*entry) : std::wstring(),
                    letters,
                    folder};
    return row;
}

} // namespace

// One lookup gives every text a lookup of each would give, unless the file changes in between.
TFileRow MakeFileRow(const std::wstring& fullPath)
{
    rtl::TSearchRec entry;
    const bool found = FileEntry(fullPath, entry);
    // A path with no entry of its own (a drive root) may still have attributes.
    const std::uint32_t attr = found ? entry.Attr : rtl::FileGetAttr(fullPath);
    return BuildRow(fullPath, rtl::ExtractFileName(fullPath), found ? &entry : nullptr, found ? entry.Size : -1,
                    attr == INVALID_FILE_ATTRIBUTES ? std::wstring() : LettersOf(attr),
                    rtl::ExtractFileDir(fullPath));
}

// The walk has just listed the entry: its times are what a lookup of the file would read now.
bool MakeSearchRow(const std::wstring& folder, const rtl::TSearchRec& entry, TFileRow& row)
{
    if (entry.Size == 0)
        return false;
    row = BuildRow(IncludeBackslash(folder) + entry.Name, entry.Name, &entry, entry.Size, LettersOf(entry.Attr),
                   folder);
    return true;
}

std::wstring FileRowPath(const TFileRow& row)
{
    const std::wstring folder =
        row.SubItems.size() > fsFolder ? row.SubItems[fsFolder] : std::wstring();
    return IncludeBackslash(folder) + row.Caption;
}
