#pragma once
// Counts every heap allocation of the benchmark program (the global operator new is replaced in
// allocation_counter.cpp), so a benchmark can show that a steady frame allocates nothing.
#include <cstddef>

namespace bench {

std::size_t AllocationCount();

}  // namespace bench
