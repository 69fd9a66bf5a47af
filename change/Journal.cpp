/*
 * Turns a run's records into lines of text and reads them back. The encoders build a body, and
 * Line puts its CRC-32 in front and a line break behind. DecodeJournal takes the lines in order,
 * checks the CRC before it parses a body, and fills one TRunJournal. The header has to come first,
 * B records carry rising indexes, and an A record refers to a B already read. Reading stops at the
 * first line that fails, and the records before it are kept.
 */
#include "change/Journal.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "rtl/Utf8.h"

namespace change {

namespace {

constexpr std::string_view Magic = "TAMRO-RUN 1 ";

std::string Line(const std::string& body)
{
    // Eight zero-padded hex digits, a blank and the closing NUL fill the ten bytes exactly.
    // DecodeJournal relies on this width: it expects the blank at offset 8 and the body from
    // offset 9.
    char crc[10];
    std::snprintf(crc, sizeof crc, "%08x ", static_cast<unsigned>(Crc32(body)));
    return crc + body + "\n";
}

std::string Escaped(std::wstring_view path)
{
    std::string out;
    for (const char c : rtl::ToUtf8(path)) {
        const auto b = static_cast<unsigned char>(c);
        // A line break in a path would end the record early, and a bare percent sign would read as
        // an escape, so both are escaped: "100%" becomes "100%25". Bytes from 0x80 up stay as
        // plain UTF-8.
        if (b < 0x20 || b == 0x7F || b == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Both writers record full paths: a drive's "X:\..." or one that starts with "\\" (a share, or
// the "\\?\" forms). Anything else would be taken from the folder undo happens to run in.
bool FullPath(std::wstring_view path)
{
    if (path.starts_with(L"\\\\"))
        return true;
    return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

bool Unescaped(std::string_view text, std::wstring& path)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The writer escapes every control character, so a bare one is damage.
        if (static_cast<unsigned char>(text[i]) < 0x20)
            return false;
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        unsigned value = 0;
        // Both hex digits have to be there: a text ending in "%4" is refused.
        if (i + 2 >= text.size())
            return false;
        const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // A NUL would cut the path short where the system reads it: another file than named.
        if (r.ptr != text.data() + i + 3 || value == 0)
            return false;
        bytes += static_cast<char>(value);
        // Skips the two digits; the loop's own step skips the percent sign.
        i += 2;
    }
    path = rtl::FromUtf8(bytes);
    return FullPath(path);
}

std::string StateFields(std::size_t index, const TFileState& s)
{
    char attr[16];
    const auto r = std::to_chars(attr, attr + sizeof attr, s.Attr, 16);
    return std::to_string(index) + ' ' + std::to_string(s.Created) + ' ' +
           std::to_string(s.Accessed) + ' ' + std::to_string(s.Written) + ' ' +
           std::string(attr, r.ptr);
}

// Reads the next blank-separated number of `text` from `pos`.
template <class T>
bool Number(std::string_view text, std::size_t& pos, T& value, int base = 10)
{
    if (pos >= text.size())
        return false;
    const auto r = std::from_chars(text.data() + pos, text.data() + text.size(), value, base);
    if (r.ec != std::errc() || r.ptr == text.data() + pos)
        return false;
    // The blank after the number is consumed too, so the next call starts on a digit: in "12 34"
    // the first call leaves pos at 3, the second at 5, the end of the text.
    pos = static_cast<std::size_t>(r.ptr - text.data());
    if (pos < text.size()) {
        if (text[pos] != ' ')
            return false;
        ++pos;
    }
    return true;
}

bool State(std::string_view text, std::size_t& pos, std::size_t& index, TFileState& s)
{
    return Number(text, pos, index) && Number(text, pos, s.Created) &&
           Number(text, pos, s.Accessed) && Number(text, pos, s.Written) &&
           Number(text, pos, s.Attr, 16);
}

bool Header(std::string_view body, TRunHeader& h)
{
    if (!body.starts_with(Magic))
        return false;
    body.remove_prefix(Magic.size());
    if (body.starts_with("window "))
        h.Source = TRunSource::Window;
    else if (body.starts_with("cli "))
        h.Source = TRunSource::CommandLine;
    else
        return false;
    // Just past the blank after the source word, which is 4 for "cli ".
    std::size_t pos = body.find(' ') + 1;
    if (!Number(body, pos, h.StartUtc))
        return false;
    // A header that ends here belongs to a run that is no undo, and UndoOf keeps its default.
    if (pos == body.size())
        return true;
    if (body.substr(pos, 5) != "undo ")
        return false;
    pos += 5;
    return Number(body, pos, h.UndoOf) && pos == body.size();
}

} // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    // Built once, on the first call. This is the common reflected CRC-32, which gives cbf43926 for
    // "123456789".
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeHeader(const TRunHeader& header)
{
    std::string body(Magic);
    body += header.Source == TRunSource::Window ? "window " : "cli ";
    body += std::to_string(header.StartUtc);
    if (header.UndoOf != 0)
        body += " undo " + std::to_string(header.UndoOf);
    return Line(body);
}

std::string EncodeBefore(std::size_t index, std::wstring_view path, const TFileState& state)
{
    // The path goes last because it may hold blanks: the reader takes all that follows the numbers
    // as the path.
    return Line("B " + StateFields(index, state) + " " + Escaped(path));
}

std::string EncodeAfter(std::size_t index, const TFileState& state)
{
    return Line("A " + StateFields(index, state));
}

std::string EncodeEnd(std::size_t files)
{
    return Line("E " + std::to_string(files));
}

// False only when no valid header was read. Damage further on still returns true, with Finished
// left unset unless the E record was reached.
bool DecodeJournal(std::string_view bytes, TRunJournal& out)
{
    out = TRunJournal{};
    bool header = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos)
            break;   // torn: the line was never finished
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        std::uint32_t crc = 0;
        // The pointer check demands that all eight characters are hex digits, since from_chars
        // would stop quietly at the first other one.
        if (line.size() < 9 || line[8] != ' ' ||
            std::from_chars(line.data(), line.data() + 8, crc, 16).ptr != line.data() + 8)
            break;
        const std::string_view body = line.substr(9);
        if (Crc32(body) != crc)
            break;
        if (!header) {
            if (!Header(body, out.Header))
                return false;
            header = true;
            continue;
        }
        // Nothing may follow the E record, so one more line ends the reading.
        if (out.Finished || body.size() < 2 || body[1] != ' ')
            break;
        std::size_t pos = 2;
        std::size_t index = 0;
        TFileState state;
        if (body[0] == 'B') {
            // The index has to equal the number of files read so far: 0 for the first B record, 1
            // for the second. A lost or repeated record shows up here.
            if (!State(body, pos, index, state) || index != out.Files.size() || pos >= body.size())
                break;
            TRunFile file;
            if (!Unescaped(body.substr(pos), file.Path))
                break;
            file.Before = state;
            out.Files.push_back(std::move(file));
        } else if (body[0] == 'A') {
            // An after state needs its B record first and is taken once per file; the A records
            // may otherwise come in a different order than the files.
            if (!State(body, pos, index, state) || pos != body.size() ||
                index >= out.Files.size() || out.Files[index].HasAfter)
                break;
            out.Files[index].After = state;
            out.Files[index].HasAfter = true;
        } else if (body[0] == 'E') {
            std::size_t files = 0;
            if (!Number(body, pos, files) || pos != body.size())
                break;
            out.Finished = true;
        } else {
            break;
        }
    }
    return header;
}

} // namespace change
