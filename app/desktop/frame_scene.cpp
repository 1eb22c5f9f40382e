/*
 * Keeps a frame's draw lists and the table that gives each loaded mesh a lasting slot in all three
 * mesh lists. Clear empties the lists but leaves slots_ and meshAssets alone, so slot numbers stay
 * valid.
 */
#include "app/desktop/frame_scene.h"

namespace app::desktop {

FrameScene::FrameScene()
    : opaque(kPrimitiveMeshCount), transparent(kPrimitiveMeshCount), overUi(kPrimitiveMeshCount) {}

std::size_t FrameScene::SlotOf(const std::shared_ptr<const engine::MeshAsset>& asset) {
  // The key is a raw pointer; meshAssets keeps the asset alive, so its address cannot pass to
  // another mesh. The first loaded mesh gets 5 + 0 = 5.
  const auto [it, added] = slots_.try_emplace(asset.get(), kPrimitiveMeshCount + meshAssets.size());
  if (added) {
    meshAssets.push_back(asset);
    opaque.emplace_back();
    transparent.emplace_back();
    overUi.emplace_back();
  }
  return it->second;
}

void FrameScene::Clear() {
  for (auto& list : opaque) list.clear();
  for (auto& list : transparent) list.clear();
  for (auto& list : overUi) list.clear();
  effects.clear();
  glowEffects.clear();
  view = ViewSetup{};
  light = LightSetup{};
  environment = EnvironmentSetup{};
  slowMotion = 0;
  culled = 0;
}

std::size_t FrameScene::meshCount() const {
  std::size_t n = 0;
  for (const auto& list : opaque) n += list.size();
  for (const auto& list : transparent) n += list.size();
  for (const auto& list : overUi) n += list.size();
  return n;
}

}  // namespace app::desktop
