#pragma once
// A hint to the processor to start fetching the memory at p, for loops over rows that lie
// scattered in memory: reads of a few rows ahead then overlap instead of queueing.

namespace rtl {

inline void Prefetch(const void* p)
{
#if defined(__i386__) || defined(__x86_64__)
    // Written out: on 32-bit x86 the compiler's builtin gives nothing unless the whole function is
    // built for SSE.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

} // namespace rtl
