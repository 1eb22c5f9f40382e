#pragma once
// Bullet's memory (internal to physics/). Blocks of up to 1 kB that Bullet lets go are kept on a free
// list per size and handed out again, so the allocations Bullet repeats every step — a broadphase box
// moving from one of its trees to the other frees a node there and takes a new one here, the solver's
// island arrays — stop reaching malloc once a level has run a while. What the lists keep is bounded
// by the most Bullet held at once; larger blocks go straight to malloc and back.
#include <cstddef>

namespace engine::physics::bullet_memory {

// Routes Bullet's allocations here. Done once, before main (physics_scene.cpp), so that no block
// Bullet took from malloc is ever handed back here.
void Install();

// What Install() gives Bullet; blocks are 16-byte aligned.
void* Allocate(std::size_t size);
void Release(void* block);

// The largest block kept on a free list; larger ones go straight to malloc and back.
inline constexpr std::size_t kLargestKept = 1024;

// Blocks waiting on the free lists, for tests.
std::size_t KeptBlocks();

}  // namespace engine::physics::bullet_memory
