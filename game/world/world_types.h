#pragma once
// Registers the level world's live components and records (walking, enemies, civilians, enemy shots,
// the hazard that kills civilians) with the engine's reflection. The kill-cam twins register through
// RegisterKillCamTypes (kill_cam_types.h). Idempotent.
namespace Torvex {

void RegisterWorldTypes();

}  // namespace Torvex
