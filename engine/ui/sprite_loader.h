#pragma once
// The loader of {"sprite": "textures/coin.png"} references: registered with the scene layer's
// resource registry by RegisterUiTypes.
namespace engine {

void RegisterSpriteLoader();

}  // namespace engine
