#include "engine/core/ref.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::life_slots {
namespace {

constexpr std::size_t kBlockSlots = 1024;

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

thread_local Slot* t_free = nullptr;

}  // namespace

Slot* Take() {
  if (t_free == nullptr) {
    Blocks& all = AllBlocks();
    const std::lock_guard lock(all.mutex);
    Slot* block = all.blocks.emplace_back(std::make_unique<Slot[]>(kBlockSlots)).get();
    // Handed out in address order: objects made one after another read neighbouring slots.
    for (std::size_t i = kBlockSlots; i-- > 0;) {
      block[i].nextFree = t_free;
      t_free = &block[i];
    }
  }
  Slot* slot = t_free;
  t_free = slot->nextFree;
  return slot;
}

void GiveBack(Slot* slot) noexcept {
  slot->generation.store(slot->generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  slot->nextFree = t_free;
  t_free = slot;
}

}  // namespace engine::life_slots
