/*
 * Maps a slot to its own stored mission position and works out the position that follows it;
 * nothing here writes the store except StorePosition.
 */
#include "game/missions/mission_slots.h"

namespace Torvex::mission_slots {

int StoredPosition(int slot) {
  switch (slot) {
    case 0:
      return SaveManager::Mission1();
    case 1:
      return SaveManager::Mission2();
    default:
      return SaveManager::Mission3();
  }
}

void StorePosition(int slot, int position) {
  switch (slot) {
    case 0:
      SaveManager::SetMission1(position);
      break;
    case 1:
      SaveManager::SetMission2(position);
      break;
    default:
      SaveManager::SetMission3(position);
      break;
  }
}

int ValidPosition(int stored, int slot, int count) {
  if (stored >= 0 && stored < count) return stored;
  return slot;
}

int NextPosition(int current, int slot, int count) {
  // Checking before adding keeps a huge stored value from overflowing. With 7 missions, slot 1
  // goes 1, 4, then 7 is past the end, so 1.
  const int next = ValidPosition(current, slot, count) + kSlotCount;
  return next < count ? next : slot;
}

}  // namespace Torvex::mission_slots
