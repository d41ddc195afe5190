#pragma once
// The heap a benchmark holds, counted by replacement operators new and delete linked in with
// heap_counter.cpp.

#include <cstddef>

// Starts a new peak from the bytes in use now, and returns them.
std::size_t StartHeapPeak();
// The most bytes in use since the last StartHeapPeak.
std::size_t HeapPeak();
