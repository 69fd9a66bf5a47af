/*
 * Checks how TCustomIniFile turns stored texts into integers and booleans and back. MemoryIni
 * replaces the two string methods, so ReadInteger, ReadBool, WriteInteger and WriteBool of the
 * base class work on a map that the tests can fill and inspect directly. One test puts raw texts
 * into the map and reads them; the other writes values, looks at the texts, then reads them back.
 */
#include "rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>

using namespace rtl;

namespace {

// The store is the system's job; here it is a map, so only the value rules are under test.
class MemoryIni : public TCustomIniFile {
public:
    MemoryIni() : TCustomIniFile(L"mem.ini") {}
    std::map<std::wstring, std::wstring> values;
    std::wstring ReadString(const std::wstring& section, const std::wstring& ident,
                            const std::wstring& def) override
    {
        // Section and name are joined with a slash, as in "Window/Left". The tests use the same
        // form when they touch the map themselves, so the two must change together.
        auto it = values.find(section + L"/" + ident);
        return it == values.end() ? def : it->second;
    }
    void WriteString(const std::wstring& section, const std::wstring& ident,
                     const std::wstring& value) override
    {
        values[section + L"/" + ident] = value;
    }
};

} // namespace

TEST(IniFile, IntegersAndBooleansAsStored)
{
    // An empty optional stands for a missing entry, which is a different case from a stored empty
    // text.
    const std::optional<const wchar_t*> absent;
    const struct {
        std::optional<const wchar_t*> stored;
        // Hexadecimal text may fill all 32 bits, so 0xFFFFFFFF gives -1, while decimal 2147483648
        // is one past INT_MAX and gives the default.
        int integer;        // ReadInteger with the default 99
        // Reading with both defaults shows where a result came from: "yes" gives true and then
        // false, so it was not read as a number, while "2" gives true both times.
        bool boolDefTrue;   // ReadBool with the default true
        bool boolDefFalse;  // ReadBool with the default false
    } cases[] = {
        {absent, 99, true, false},
        {L"", 99, true, false},
        {L"0x20", 32, true, true},
        {L"$20", 32, true, true},
        {L"0x", 99, true, false},   // two characters: no number
        {L" -5", -5, true, true},
        {L"+7", 7, true, true},
        {L"0", 0, false, false},
        {L"1", 1, true, true},
        {L"2", 2, true, true},      // any value but 0 is true
        {L"-1", -1, true, true},
        {L"2147483647", INT_MAX, true, true},
        {L"2147483648", 99, true, false},
        {L"-2147483649", 99, true, false},
        {L"0xFFFFFFFF", -1, true, true},
        {L"yes", 99, true, false},
        {L"true", 99, true, false},
        {L"1.5", 99, true, false},
    };
    for (const auto& c : cases) {
        MemoryIni ini;
        if (c.stored)
            ini.values[L"Window/Left"] = *c.stored;
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.stored.value_or(L"(absent)"))));
        EXPECT_EQ(ini.ReadInteger(L"Window", L"Left", 99), c.integer);
        EXPECT_EQ(ini.ReadBool(L"Window", L"Left", true), c.boolDefTrue);
        EXPECT_EQ(ini.ReadBool(L"Window", L"Left", false), c.boolDefFalse);
    }
}

TEST(IniFile, WritesPlainDecimalsAndOneOrZero)
{
    MemoryIni ini;
    ini.WriteInteger(L"Window", L"Left", -12);
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would fail
    // here.
    ini.WriteInteger(L"Window", L"Top", INT_MIN);
    ini.WriteBool(L"Window", L"Maximized", true);
    ini.WriteBool(L"Settings", L"SortWithFolderName", false);
    EXPECT_EQ(ini.values[L"Window/Left"], L"-12");
    EXPECT_EQ(ini.values[L"Window/Top"], L"-2147483648");
    EXPECT_EQ(ini.values[L"Window/Maximized"], L"1");
    EXPECT_EQ(ini.values[L"Settings/SortWithFolderName"], L"0");
    // What is written reads back the same.
    EXPECT_EQ(ini.ReadInteger(L"Window", L"Top", 0), INT_MIN);
    // The default is the opposite of the stored value, so falling back to it would fail the check.
    EXPECT_TRUE(ini.ReadBool(L"Window", L"Maximized", false));
}
