#pragma once
// Moments as tamroc reads and writes them: "YYYY-MM-DD HH:MM[:SS[.fffffff]]" with "T" allowed for
// the blank and a trailing "Z" for UTC; shifts "+1d2h30m"; attribute changes "+R-H". Portable;
// the conversion of local wall-clock time to UTC is the Windows side's.

#include <cstdint>
#include <string>
#include <string_view>

namespace tamroc {

inline constexpr std::int64_t TicksPerSecond = 10'000'000;

struct TCivilTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    int Fraction = 0;   // 100-ns units, 0..9999999
    bool Utc = false;   // written with "Z"
    friend bool operator==(const TCivilTime&, const TCivilTime&) = default;
};

// Years 1601 to 9999; the day must exist (no 30 February) and the clock read 00:00 to 23:59:59.
bool ParseTime(std::string_view text, TCivilTime& out);
// "±[Nd][Nh][Nm][Ns]": at least one part, in this order, each once; no sign means forward.
bool ParseShift(std::string_view text, std::int64_t& ticks);
// Letters R, H, S, A (either case), each after "+" (set) or "-" (clear); blanks between are
// allowed. No letter twice.
bool ParseAttrib(std::string_view text, std::uint32_t& set, std::uint32_t& clear);

// Calendar fields as UTC ticks since 1601, and back (the Utc flag is not looked at).
std::uint64_t CivilToTicks(const TCivilTime& t);
TCivilTime TicksToCivil(std::uint64_t ticks);
// "YYYY-MM-DD HH:MM:SS.fffffff".
std::string FormatCivil(const TCivilTime& t);

} // namespace tamroc
