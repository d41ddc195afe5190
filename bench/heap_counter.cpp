// Heap counting for the benchmarks: the replacement operator new and delete below track the
// bytes in use (malloc_usable_size), so that a benchmark can report the most heap it held.

#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both counters are constant-initialised, so allocations made by other files' static initialisers
// are already counted.
std::atomic<std::size_t> gHeapInUse{0};
std::atomic<std::size_t> gHeapPeak{0};

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure here, so an empty request takes one
  // byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  // Counts the block's usable size, not the size asked for, because Release can read that same
  // figure back.
  const std::size_t now = gHeapInUse += malloc_usable_size(block);
  std::size_t peak = gHeapPeak.load();
  // A failed exchange reloads peak. With now 300 and peak 200, another thread storing 350 ends the
  // loop and 350 stays.
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  // The size must be read before free, while the block is still valid.
  gHeapInUse -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}

std::size_t StartHeapPeak() {
  const std::size_t now = gHeapInUse.load();
  gHeapPeak = now;
  return now;
}

std::size_t HeapPeak() {
  return gHeapPeak.load();
}
