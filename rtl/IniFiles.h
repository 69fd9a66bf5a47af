#pragma once
// The settings file: sections of "key=value" lines. TCustomIniFile reads and writes numbers and
// Booleans over the strings a store keeps; TIniFile (rtl/win/IniFiles.cpp, Windows only) is that
// store over the system's profile functions, which match names without case, replace a value in
// place or add the key and its section, and keep every other line of the file.

#include <stdexcept>
#include <string>

namespace rtl {

// A write the system refused; the text names the file ("Unable to write to C:\...\Tamro.ini").
// what() carries it in UTF-8.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::wstring fileName) : FFileName(std::move(fileName)) {}
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;
    virtual ~TCustomIniFile() = default;

    const std::wstring& FileName() const { return FFileName; }

    // The stored text, or `def` when the key is absent.
    virtual std::wstring ReadString(const std::wstring& section, const std::wstring& ident,
                                    const std::wstring& def) = 0;
    // Throws EIniFileException when the value cannot be stored.
    virtual void WriteString(const std::wstring& section, const std::wstring& ident,
                             const std::wstring& value) = 0;

    // "0x1F", "$1F" or a decimal (TryIniStrToInt); anything else, an empty value included,
    // gives `def`.
    int ReadInteger(const std::wstring& section, const std::wstring& ident, int def);
    // An integer that is not 0; `def` when the value is no number.
    bool ReadBool(const std::wstring& section, const std::wstring& ident, bool def);
    // A plain decimal; "1" or "0".
    void WriteInteger(const std::wstring& section, const std::wstring& ident, int value);
    void WriteBool(const std::wstring& section, const std::wstring& ident, bool value);

private:
    std::wstring FFileName;
};

class TIniFile : public TCustomIniFile {
public:
    // A full path; the file is made by the first write.
    explicit TIniFile(std::wstring fileName) : TCustomIniFile(std::move(fileName)) {}
    std::wstring ReadString(const std::wstring& section, const std::wstring& ident,
                            const std::wstring& def) override;
    void WriteString(const std::wstring& section, const std::wstring& ident,
                     const std::wstring& value) override;
};

} // namespace rtl
