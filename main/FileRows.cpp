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

TFileRow MakeFileRow(const std::wstring& fullPath)
{
    TFileRow row;
    row.ImageIndex = FileIconIndex(fullPath, 0);
    row.Caption = rtl::ExtractFileName(fullPath);
    row.SubItems.reserve(fsCount);
    row.SubItems.push_back(FileSizeText(FileSizeOf(fullPath)));
    row.SubItems.push_back(FileTypeName(fullPath));
    row.SubItems.push_back(FileCreatedText(fullPath));
    row.SubItems.push_back(FileModifiedText(fullPath));
    row.SubItems.push_back(FileOpenedText(fullPath));
    const std::uint32_t attr = rtl::FileGetAttr(fullPath);
    row.SubItems.push_back(attr == INVALID_FILE_ATTRIBUTES ? std::wstring() : LettersOf(attr));
    row.SubItems.push_back(rtl::ExtractFileDir(fullPath));
    return row;
}

bool MakeSearchRow(const std::wstring& folder, const rtl::TSearchRec& entry, TFileRow& row)
{
    if (entry.Size == 0)
        return false;
    const std::wstring path = IncludeBackslash(folder) + entry.Name;
    TFileRow made;
    made.ImageIndex = FileIconIndex(path, 0);
    made.Caption = entry.Name;
    made.SubItems.reserve(fsCount);
    made.SubItems.push_back(FileSizeText(entry.Size));
    made.SubItems.push_back(FileTypeName(path));
    made.SubItems.push_back(FileCreatedText(path));
    made.SubItems.push_back(FileModifiedText(path));
    made.SubItems.push_back(FileOpenedText(path));
    made.SubItems.push_back(LettersOf(entry.Attr));
    made.SubItems.push_back(folder);
    row = std::move(made);
    return true;
}

std::wstring FileRowPath(const TFileRow& row)
{
    const std::wstring folder =
        row.SubItems.size() > fsFolder ? row.SubItems[fsFolder] : std::wstring();
    return IncludeBackslash(folder) + row.Caption;
}
