// The settings file on disk: what the profile functions keep, add and refuse.
#include <windows.h>

#include <gtest/gtest.h>

#include "FileFixture.h"
#include "rtl/IniFiles.h"

using namespace testfiles;

namespace {

// Returns the raw bytes, so the tests compare line ends and key order exactly as they lie on disk.
// One ReadFile call takes at most 65536 bytes, ample for these files. A file that cannot be opened
// gives "(no file)", which matches no expected text and names the cause in the failure message.
std::string ReadAll(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "(no file)";
    std::string s(1 << 16, '\0');
    DWORD n = 0;
    ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
    CloseHandle(h);
    s.resize(n);
    return s;
}

// One UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 bytes for its two
// units), so a buffer of three times the length holds the result in one call. The returned byte
// count then cuts it to size.
std::string Utf8(const std::wstring& w)
{
    std::string s(w.size() * 3, '\0');
    s.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()),
                                                          s.data(), static_cast<int>(s.size()), nullptr, nullptr)));
    return s;
}

// CREATE_ALWAYS replaces what was there, and the share mode 0 keeps others out until CloseHandle.
// The assertion leaves only this helper, so the calling test runs on after a failure.
void WriteAll(const std::wstring& path, const std::string& text)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(h);
}

class IniFileTest : public TempDirTest {};

TEST_F(IniFileTest, FirstWriteMakesTheFile)
{
    const std::wstring path = Path(L"Tamro.ini");
    rtl::TIniFile ini(path);
    // A read from a missing file gives the default, and the next check shows that it did not
    // create the file.
    EXPECT_EQ(ini.ReadInteger(L"Window", L"Left", 7), 7);
    EXPECT_FALSE(rtl::FileExists(path));
    ini.WriteBool(L"Window", L"Maximized", false);
    ini.WriteInteger(L"Window", L"Left", -20);
    ini.WriteInteger(L"ListView", L"ViewStyle", 3);
    // Keys stand in the order they were written, a new section goes to the end, and false is
    // stored as 0.
    EXPECT_EQ(ReadAll(path), "[Window]\r\nMaximized=0\r\nLeft=-20\r\n[ListView]\r\nViewStyle=3\r\n");
}

TEST_F(IniFileTest, WritesReplaceInPlaceAndKeepEveryOtherLine)
{
    const std::wstring path = Path(L"Tamro.ini");
    // The section and key are spelled in another case than in the calls below: names match without
    // regard to case, and the file's own spelling must survive the write.
    WriteAll(path,
             "; written by hand\r\n"
             "[window]\r\n"
             "LEFT=1\r\n"
             "Colour=blue\r\n"
             "Top=2\r\n"
             "[Other]\r\n"
             "Key=value\r\n");
    rtl::TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(L"WINDOW", L"left", 0), 1);
    ini.WriteInteger(L"Window", L"Left", 100);
    // No such key yet: it joins its section after Top, ahead of [Other]. The new section Settings
    // goes to the end of the file.
    ini.WriteInteger(L"Window", L"Height", 300);
    ini.WriteBool(L"Settings", L"SortWithFolderName", true);
    EXPECT_EQ(ReadAll(path),
              "; written by hand\r\n"
              "[window]\r\n"
              "LEFT=100\r\n"
              "Colour=blue\r\n"
              "Top=2\r\n"
              "Height=300\r\n"
              "[Other]\r\n"
              "Key=value\r\n"
              "[Settings]\r\n"
              "SortWithFolderName=1\r\n");
    EXPECT_EQ(ini.ReadInteger(L"window", L"HEIGHT", 0), 300);
    EXPECT_TRUE(ini.ReadBool(L"settings", L"sortwithfoldername", false));
}

TEST_F(IniFileTest, BlankLinesStay)
{
    if (UnderWine())
        GTEST_SKIP() << "Wine's profile functions rewrite the file without its blank lines";
    const std::wstring path = Path(L"Tamro.ini");
    WriteAll(path, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    rtl::TIniFile(path).WriteInteger(L"A", L"x", 5);
    EXPECT_EQ(ReadAll(path), "[A]\r\nx=5\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniFileTest, RefusedWriteNamesTheFile)
{
    const std::wstring readOnly = Path(L"ro.ini");
    WriteAll(readOnly, "[Window]\r\nLeft=5\r\n");
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::wstring noFolder = Path(L"missing\\Tamro.ini");
    // Two ways to be refused: the file exists but is read-only, or its folder does not exist.
    for (const std::wstring& path : {readOnly, noFolder}) {
        rtl::TIniFile ini(path);
        try {
            ini.WriteInteger(L"Window", L"Left", 6);
            ADD_FAILURE() << "no error for " << testing::PrintToString(path);
        } catch (const rtl::EIniFileException& e) {
            // The message is narrow text, so the path is converted to UTF-8 before the two are
            // compared.
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + Utf8(path));
        }
    }
    // Reading is unaffected, and the refused value did not reach the file.
    EXPECT_EQ(rtl::TIniFile(readOnly).ReadInteger(L"Window", L"Left", 0), 5);
    EXPECT_EQ(ReadAll(readOnly), "[Window]\r\nLeft=5\r\n");
}

} // namespace
