#pragma once
// The journal of one run: which files it touched, what each held before and after. Portable:
// the records are made and read here, the Windows side only writes and reads the bytes.
//
// One record per line: eight hex digits of the CRC-32 of the rest, a blank, the record, "\n".
// A line without its "\n" or with a wrong check is torn (a crash while writing it): reading
// stops there, and every record before it still counts.
//   TAMRO-RUN 1 <window|cli> <start, ticks UTC> [undo <id>]   first line
//   B <n> <created> <accessed> <written> <attr, hex> <path>   file n, before it is touched
//   A <n> <created> <accessed> <written> <attr, hex>          file n, as re-read afterwards
//   E <files>                                                 the run ended
// Paths are UTF-8 with "%", control characters and DEL written as %XX. A path that is not full
// or holds a NUL is no path either writer records: its record counts as damaged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "change/FileState.h"

namespace change {

enum class TRunSource { Window, CommandLine };

struct TRunHeader {
    TRunSource Source = TRunSource::CommandLine;
    std::uint64_t StartUtc = 0;   // 100-ns ticks since 1601
    unsigned UndoOf = 0;          // the run this one undoes; 0 for none
};

struct TRunFile {
    std::wstring Path;
    TFileState Before;
    bool HasAfter = false;   // false: the run ended before the file was read back
    TFileState After;
};

struct TRunJournal {
    TRunHeader Header;
    std::vector<TRunFile> Files;
    bool Finished = false;   // the end mark was reached
};

std::string EncodeHeader(const TRunHeader& header);
std::string EncodeBefore(std::size_t index, std::wstring_view path, const TFileState& state);
std::string EncodeAfter(std::size_t index, const TFileState& state);
std::string EncodeEnd(std::size_t files);

// Every complete record up to the first torn or damaged one. False when not even the first line
// is a whole header (no journal of ours).
bool DecodeJournal(std::string_view bytes, TRunJournal& out);

std::uint32_t Crc32(std::string_view bytes);

} // namespace change
