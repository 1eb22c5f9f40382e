#pragma once
// Storage of scene objects and components (Trackable's operator new and delete).
//
// They are cut one after another from blocks of 256 kB, in the order they are made, and a block is
// taken again from its beginning once everything in it has gone: a level's objects take the room
// the last level's left, without the heap's work, and lie side by side in the order the level made
// them, as every pass over them (binding, waking, starting, the first frame) walks them. Blocks are
// kept for the whole run. Larger ones (over 2 kB) come from the heap, and so do all in
// address-sanitizer builds, so that one used after its removal is still caught.
#include <cstddef>

namespace engine::trackable_storage {

inline constexpr std::size_t kLargest = 2048;

void* Take(std::size_t size);
void GiveBack(void* piece, std::size_t size) noexcept;

}  // namespace engine::trackable_storage
