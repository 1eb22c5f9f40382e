#include "engine/core/ref.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::life_slots {
namespace {

constexpr std::size_t kBlockSlots = 4096;

// Blocks are kept for the whole run: a Ref may outlive its target, and the block that outlives
// them all is what it reads.
struct Blocks {
  std::mutex mutex;
  std::vector<std::unique_ptr<Slot[]>> blocks;
};

Blocks& AllBlocks() {
  static auto* blocks = new Blocks;  // never destroyed: objects of static lifetime may go after it
  return *blocks;
}

// The calling thread's free slots, last given back on top. A list apart from the slots: taking one
// reads the top of this list, not the slot itself (a slot given back long ago is out of the caches).
// Its room grows with every block, so giving a slot back never allocates.
struct FreeSlots {
  std::vector<Slot*> slots;
  std::size_t room = 0;
};
thread_local FreeSlots t_free;

}  // namespace

Slot* Take() {
  std::vector<Slot*>& free = t_free.slots;
  if (free.empty()) {
    Slot* block = nullptr;
    {
      Blocks& all = AllBlocks();
      const std::lock_guard lock(all.mutex);
      block = all.blocks.emplace_back(std::make_unique<Slot[]>(kBlockSlots)).get();
    }
    t_free.room += kBlockSlots;
    free.reserve(t_free.room);
    // Taken in address order: objects made one after another read neighbouring slots.
    for (std::size_t i = kBlockSlots; i-- > 0;) free.push_back(&block[i]);
  }
  Slot* slot = free.back();
  free.pop_back();
  return slot;
}

void GiveBack(Slot* slot) noexcept {
  slot->generation.store(slot->generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  // Within the room made for the thread's blocks, unless the slot was taken on another thread.
  t_free.slots.push_back(slot);
}

}  // namespace engine::life_slots
