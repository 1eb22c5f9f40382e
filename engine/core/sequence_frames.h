#pragma once
// Storage for sequences' coroutine frames, kept for reuse when a sequence ends: starting a sequence
// in the middle of play (the win, the kill-cam's wait) takes a frame a finished one gave back
// instead of allocating. Frames are kept per size class of 128 bytes up to 4 kB (larger ones come
// from the heap as usual), per thread. Address-sanitizer builds take every frame from the heap, so
// that a frame used after its end is still caught.
#include <cstddef>

namespace engine::sequence_frames {

void* Take(std::size_t size);
void GiveBack(void* frame, std::size_t size) noexcept;

}  // namespace engine::sequence_frames
