#include "engine/core/trackable_storage.h"

#include <cstdint>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVEX_TRACKABLES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TORVEX_TRACKABLES_FROM_HEAP 1
#endif

namespace engine::trackable_storage {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::size_t kAlign = 16;

// A block's first bytes: what lives in it, and how far it is used. Blocks are aligned to their size,
// so a piece finds its block from its address.
struct Block {
  std::size_t live = 0;
  std::size_t used = 0;
  Block* nextEmpty = nullptr;
  bool current = false;
};

constexpr std::size_t kHeaderBytes = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

struct ThreadBlocks {
  Block* current = nullptr;
  Block* empty = nullptr;  // emptied blocks, taken again before a new one is made
};
thread_local ThreadBlocks t_blocks;

Block* BlockOf(void* piece) {
  return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(piece) & ~(kBlockBytes - 1));
}

Block* NextBlock() {
  ThreadBlocks& blocks = t_blocks;
  Block* block = blocks.empty;
  if (block != nullptr) {
    blocks.empty = block->nextEmpty;
  } else {
    block = new (::operator new(kBlockBytes, std::align_val_t(kBlockBytes))) Block;
  }
  block->used = kHeaderBytes;
  block->nextEmpty = nullptr;
  block->current = true;
  return block;
}

}  // namespace

void* Take(std::size_t size) {
#ifndef TORVEX_TRACKABLES_FROM_HEAP
  if (size <= kLargest) {
    const std::size_t bytes = (size + kAlign - 1) / kAlign * kAlign;
    ThreadBlocks& blocks = t_blocks;
    Block* block = blocks.current;
    if (block == nullptr || block->used + bytes > kBlockBytes) {
      if (block != nullptr) {
        block->current = false;
        if (block->live == 0) {
          block->nextEmpty = blocks.empty;
          blocks.empty = block;
        }
      }
      block = blocks.current = NextBlock();
    }
    void* piece = reinterpret_cast<char*>(block) + block->used;
    block->used += bytes;
    ++block->live;
    return piece;
  }
#endif
  return ::operator new(size);
}

void GiveBack(void* piece, std::size_t size) noexcept {
#ifndef TORVEX_TRACKABLES_FROM_HEAP
  if (size <= kLargest) {
    Block* block = BlockOf(piece);
    if (--block->live == 0) {
      ThreadBlocks& blocks = t_blocks;
      if (block->current) {
        block->used = kHeaderBytes;  // the thread's block in use starts again from its beginning
      } else {
        block->nextEmpty = blocks.empty;
        blocks.empty = block;
      }
    }
    return;
  }
#endif
  static_cast<void>(size);
  ::operator delete(piece);
}

}  // namespace engine::trackable_storage
