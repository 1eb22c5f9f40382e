#pragma once
// The three slots' lasting state as the missions read it: which position of the mission list each
// slot shows (SaveManager::Mission1–3), and how a slot moves on.
#include "game/progress/save_manager.h"

namespace Torvex::mission_slots {

inline constexpr int kSlotCount = SaveManager::missionSlotCount;

// The stored position of `slot` (0–2).
int StoredPosition(int slot);
void StorePosition(int slot, int position);

// A stored position outside a list of `count` missions (a damaged store, a shorter list shipped
// since) reads as the slot's first mission, `slot`.
int ValidPosition(int stored, int slot, int count);

// Where `slot` goes after `current`: current + 3 while that is in the list, else back to `slot`.
int NextPosition(int current, int slot, int count);

}  // namespace Torvex::mission_slots
