/*
 * Serves each request from a freed block of the same size class if there is one, and otherwise
 * from the C library. A header in front of every block records its class, which is how Release,
 * given only the pointer, finds the right list. The lists and their count are shared by all
 * threads and touched only under one spin lock.
 */
#include "engine/physics/bullet_memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine::physics::bullet_memory {
namespace {

constexpr std::size_t kClassSizes[] = {32, 64, 128, 256, 512, kLargestKept};
constexpr int kClasses = sizeof(kClassSizes) / sizeof(kClassSizes[0]);
constexpr std::uint32_t kLarge = 0xffffffffu;

// In front of every block: its size class, padded so the block stays 16-byte aligned.
struct alignas(16) Header {
  std::uint32_t sizeClass;
  Header* next;  // while on a free list
};
// Allocate steps over the header and Release steps back by the same 16 bytes, which keeps the
// block's alignment.
static_assert(sizeof(Header) == 16);

// Trivially destructible on purpose: Bullet objects owned by statics may be freed after main.
struct Lists {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  Header* heads[kClasses] = {};
  std::size_t kept = 0;
};

Lists& lists() {
  static Lists state;
  return state;
}

class Lock {
 public:
  explicit Lock(Lists& l) : l_(l) {
    while (l_.busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { l_.busy.clear(std::memory_order_release); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  Lists& l_;
};

// A size of 100 gives class 2 (128 bytes), and zero gives class 0; -1 means too large to keep.
int ClassFor(std::size_t size) {
  for (int i = 0; i < kClasses; ++i) {
    if (size <= kClassSizes[i]) return i;
  }
  return -1;
}

}  // namespace

void* Allocate(std::size_t size) {
  const int sizeClass = ClassFor(size);
  if (sizeClass >= 0) {
    Lists& l = lists();
    // The lock ends with this block, so aligned_alloc below runs without it.
    Lock lock(l);
    if (Header* h = l.heads[sizeClass]) {
      l.heads[sizeClass] = h->next;
      --l.kept;
      return h + 1;
    }
  }
  const std::size_t bytes = sizeof(Header) + (sizeClass >= 0 ? kClassSizes[sizeClass] : size);
  // The size must be a multiple of the alignment: 1500 bytes and the header make 1516, rounded up
  // to 1520.
  auto* h = static_cast<Header*>(std::aligned_alloc(alignof(Header), (bytes + 15) / 16 * 16));
  if (h == nullptr) throw std::bad_alloc();
  h->sizeClass = sizeClass >= 0 ? std::uint32_t(sizeClass) : kLarge;
  h->next = nullptr;
  return h + 1;
}

void Release(void* block) {
  if (block == nullptr) return;
  Header* h = static_cast<Header*>(block) - 1;
  if (h->sizeClass == kLarge) {
    std::free(h);
    return;
  }
  Lists& l = lists();
  Lock lock(l);
  // The header keeps its sizeClass while listed, so Allocate need not set it again.
  h->next = l.heads[h->sizeClass];
  l.heads[h->sizeClass] = h;
  ++l.kept;
}

std::size_t KeptBlocks() {
  Lists& l = lists();
  Lock lock(l);
  return l.kept;
}

void Install() { btAlignedAllocSetCustom(&Allocate, &Release); }

}  // namespace engine::physics::bullet_memory
