/*
 * Works out the state a request asks a file to end in, and compares that target with what the file
 * holds afterwards, without touching the file system itself.
 */
#include "change/FileState.h"

namespace change {

namespace {

bool Shifted(std::uint64_t stamp, std::int64_t by, std::uint64_t& out)
{
    if (by >= 0) {
        const auto up = static_cast<std::uint64_t>(by);
        if (up > MaxStamp - stamp)
            return false;
        out = stamp + up;
    } else {
        // Negated as unsigned, so that even the smallest int64 has a magnitude; -5 gives 5.
        const std::uint64_t down = 0 - static_cast<std::uint64_t>(by);
        if (down > stamp)
            return false;
        out = stamp - down;
    }
    return true;
}

} // namespace

bool PlanTarget(const TRequest& request, const TFileState& now, TFileState& target)
{
    target = now;
    if (request.Shift) {
        if (!Shifted(now.Created, *request.Shift, target.Created) ||
            !Shifted(now.Accessed, *request.Shift, target.Accessed) ||
            !Shifted(now.Written, *request.Shift, target.Written))
            return false;
    }
    // A stamp given outright replaces the shifted one.
    if (request.Created)
        target.Created = *request.Created;
    if (request.Accessed)
        target.Accessed = *request.Accessed;
    if (request.Written)
        target.Written = *request.Written;
    // Clearing comes last, so a bit in both masks ends up clear.
    target.Attr = (now.Attr | request.AttrSet) & ~request.AttrClear;
    return true;
}

bool Stored(const TFileState& target, const TFileState& after)
{
    return target.Created == after.Created && target.Accessed == after.Accessed &&
           target.Written == after.Written &&
           (target.Attr & SettableAttr) == (after.Attr & SettableAttr);
}

} // namespace change
