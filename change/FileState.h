#pragma once
// What one change of a file is about: its three time stamps and its attributes, and the state a
// request asks the file to end in. Portable.

#include <cstdint>
#include <optional>

namespace change {

// Time stamps as the file system keeps them: 100-ns ticks since 1 January 1601, UTC.
struct TFileState {
    std::uint64_t Created = 0;
    std::uint64_t Accessed = 0;
    std::uint64_t Written = 0;
    std::uint32_t Attr = 0;
    friend bool operator==(const TFileState&, const TFileState&) = default;
};

// The attribute bits a program can set on a file; the others (directory, compressed, the
// "normal" marker a file with none reports) are the system's own.
inline constexpr std::uint32_t SettableAttr = 0x01 | 0x02 | 0x04 | 0x20 | 0x100 | 0x1000 | 0x2000;

// The largest stamp the system takes; above it a FILETIME is negative.
inline constexpr std::uint64_t MaxStamp = 0x7FFFFFFFFFFFFFFFull;

// What a command asks of every file: stamps given outright, a shift of the file's own stamps,
// attribute bits to set and to clear.
struct TRequest {
    std::optional<std::uint64_t> Created, Accessed, Written;
    std::optional<std::int64_t> Shift;
    std::uint32_t AttrSet = 0;
    std::uint32_t AttrClear = 0;

    bool ChangesTimes() const { return Created || Accessed || Written || Shift; }
    bool ChangesAttr() const { return (AttrSet | AttrClear) != 0; }
};

// The state `now` is to end in. False when a shifted stamp would leave the system's range.
bool PlanTarget(const TRequest& request, const TFileState& now, TFileState& target);

// Whether what the file holds after a change is what was asked: the stamps exactly, the
// attributes as far as a program can set them.
bool Stored(const TFileState& target, const TFileState& after);

} // namespace change
