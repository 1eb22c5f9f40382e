/*
 * Puts its own heap functions in front of the C library's so that Note can tally requests. Opening
 * an AllocationCount zeroes a shared total and raises a flag, and Note adds to the total only
 * while the flag is up. Both are process-wide, so requests from other threads count too.
 */
#include "tests/support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made during static initialization can already read it.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void Note() {
  // Must not allocate: inside malloc that would recurse.
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace torvex_test {

AllocationCount::AllocationCount() {
  // Zeroed before the flag rises, so no counted request is wiped.
  g_allocations.store(0, std::memory_order_relaxed);
  g_counting.store(true, std::memory_order_relaxed);
}
AllocationCount::~AllocationCount() { g_counting.store(false, std::memory_order_relaxed); }
std::size_t AllocationCount::count() const { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace torvex_test

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVEX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TORVEX_ADDRESS_SANITIZER 1
#endif

// The sanitizer keeps malloc to itself; there only operator new is counted.
#ifndef TORVEX_ADDRESS_SANITIZER
extern "C" {
// The C library's own entry points; calling malloc from its replacement would never end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
  Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Note();
  return __libc_calloc(count, size);
}
// Counts one per call, even when the block stays in place.
void* realloc(void* p, std::size_t size) noexcept {
  Note();
  return __libc_realloc(p, size);
}
}
// malloc counts the allocation already.
#define TORVEX_NOTE_NEW() static_cast<void>(0)
#else
#define TORVEX_NOTE_NEW() Note()
#endif

void* operator new(std::size_t size) {
  TORVEX_NOTE_NEW();
  // malloc(0) may return null, which would look like failure here, so zero asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  TORVEX_NOTE_NEW();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  TORVEX_NOTE_NEW();
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// free releases blocks from both malloc and aligned_alloc; the total never drops.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
