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

// A row's texts in column order; the size, the attribute letters and the folder come from the
// caller, the rest is read for `path` anew.
TFileRow BuildRow(const std::wstring& path, const std::wstring& caption, std::int64_t size,
                  const std::wstring& letters, const std::wstring& folder)
{
    TFileRow row;
    row.ImageIndex = FileIconIndex(path, 0);
    row.Caption = caption;
    row.SubItems = {FileSizeText(size),     FileTypeName(path),    FileCreatedText(path),
                    FileModifiedText(path), FileOpenedText(path), letters,
                    folder};
    return row;
}

} // namespace

TFileRow MakeFileRow(const std::wstring& fullPath)
{
    const std::int64_t size = FileSizeOf(fullPath);
    const std::uint32_t attr = rtl::FileGetAttr(fullPath);
    return BuildRow(fullPath, rtl::ExtractFileName(fullPath), size,
                    attr == INVALID_FILE_ATTRIBUTES ? std::wstring() : LettersOf(attr),
                    rtl::ExtractFileDir(fullPath));
}

bool MakeSearchRow(const std::wstring& folder, const rtl::TSearchRec& entry, TFileRow& row)
{
    if (entry.Size == 0)
        return false;
    row = BuildRow(IncludeBackslash(folder) + entry.Name, entry.Name, entry.Size, LettersOf(entry.Attr), folder);
    return true;
}

std::wstring FileRowPath(const TFileRow& row)
{
    const std::wstring folder =
        row.SubItems.size() > fsFolder ? row.SubItems[fsFolder] : std::wstring();
    return IncludeBackslash(folder) + row.Caption;
}
