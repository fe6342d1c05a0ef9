#pragma once
// Counts heap allocations made by this process (the benchmark binary replaces operator new), so
// that a benchmark can show that a steady frame allocates nothing.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
// While on, each allocation writes its call stack to stderr (to find the one that slipped in).
void TraceAllocations(bool on);

}  // namespace bench
