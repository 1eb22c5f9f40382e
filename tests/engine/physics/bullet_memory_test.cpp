#include "engine/physics/bullet_memory.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace engine::physics {
namespace {

TEST(BulletMemory, ABlockLetGoIsHandedOutAgainForTheSameSize) {
  void* first = bullet_memory::Allocate(40);
  std::memset(first, 0xab, 40);
  bullet_memory::Release(first);
  const std::size_t kept = bullet_memory::KeptBlocks();
  EXPECT_GE(kept, 1u);
  // 40 and 60 bytes share a size class: the same block comes back, and the list shrinks by one.
  void* second = bullet_memory::Allocate(60);
  EXPECT_EQ(second, first);
  EXPECT_EQ(bullet_memory::KeptBlocks(), kept - 1);
  bullet_memory::Release(second);
}

TEST(BulletMemory, BlocksOfEverySizeAreAlignedAndOnlySmallOnesAreKept) {
  struct Case {
    std::size_t size;
    bool kept;
  };
  // The limit is the library's: the table follows it when it is raised.
  constexpr std::size_t kLimit = bullet_memory::kLargestKept;
  const Case cases[] = {{1, true},   {16, true},     {32, true},          {33, true},
                        {500, true}, {kLimit, true}, {kLimit + 1, false}, {kLimit * 70, false}};
  for (const Case& c : cases) {
    void* block = bullet_memory::Allocate(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << c.size;
    std::memset(block, 0x5a, c.size);  // the whole size is usable
    const std::size_t before = bullet_memory::KeptBlocks();
    bullet_memory::Release(block);
    EXPECT_EQ(bullet_memory::KeptBlocks(), before + (c.kept ? 1 : 0)) << c.size;
  }
  bullet_memory::Release(nullptr);
}

// Installed before main by the physics scene: nothing here installs it.
TEST(BulletMemory, BulletsOwnAllocationsComeFromTheLists) {
  void* block = btAlignedAlloc(48, 16);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
  const std::size_t kept = bullet_memory::KeptBlocks();
  btAlignedFree(block);
  EXPECT_EQ(bullet_memory::KeptBlocks(), kept + 1);
}

// A death links a ragdoll's joints: Bullet's constraints for them are small enough to be recycled.
TEST(BulletMemory, TheJointsOfARagdollComeFromTheLists) {
  btRigidBody& fixed = btTypedConstraint::getFixedBody();
  const btTransform frame = btTransform::getIdentity();
  std::unique_ptr<btTypedConstraint> joints[] = {std::make_unique<btConeTwistConstraint>(fixed, frame),
                                                 std::make_unique<btHingeConstraint>(fixed, frame)};
  for (auto& joint : joints) {
    const std::size_t kept = bullet_memory::KeptBlocks();
    joint.reset();
    EXPECT_EQ(bullet_memory::KeptBlocks(), kept + 1);
  }
}

}  // namespace
}  // namespace engine::physics
