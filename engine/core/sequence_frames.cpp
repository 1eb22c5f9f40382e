/*
 * Keeps ended coroutine frames in per-thread free lists, one for each size class. The link to the
 * next frame is written into the kept frame itself, so giving one back allocates nothing.
 */
#include "engine/core/sequence_frames.h"

#include <array>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVEX_SEQUENCE_FRAMES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TORVEX_SEQUENCE_FRAMES_FROM_HEAP 1
#endif

namespace engine::sequence_frames {
namespace {

constexpr std::size_t kClassBytes = 128;
constexpr std::size_t kClasses = 32;  // up to 4 kB

// A kept frame's first bytes link it to the next kept frame of its class.
struct Kept {
  Kept* next;
};

// Rounds up: 128 bytes give class 1, 129 give class 2 and 4096 give class 32.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

#ifndef TORVEX_SEQUENCE_FRAMES_FROM_HEAP
thread_local std::array<Kept*, kClasses + 1> t_kept{};
#endif

}  // namespace

void* Take(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
#ifndef TORVEX_SEQUENCE_FRAMES_FROM_HEAP
  if (sizeClass <= kClasses) {
    if (Kept* kept = t_kept[sizeClass]) {
      t_kept[sizeClass] = kept->next;
      return kept;
    }
    // Takes the whole class size, 256 bytes for a request of 200, so that any later frame of the
    // class fits.
    return ::operator new(sizeClass* kClassBytes);
  }
#endif
  return ::operator new(sizeClass <= kClasses ? sizeClass * kClassBytes : size);
}

void GiveBack(void* frame, std::size_t size) noexcept {
#ifndef TORVEX_SEQUENCE_FRAMES_FROM_HEAP
  if (const std::size_t sizeClass = ClassOf(size); sizeClass <= kClasses) {
    t_kept[sizeClass] = new (frame) Kept{t_kept[sizeClass]};
    return;
  }
#endif
  static_cast<void>(size);
  ::operator delete(frame);
}

}  // namespace engine::sequence_frames
