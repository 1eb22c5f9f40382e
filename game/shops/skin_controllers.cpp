/*
 * Makes each look slot show the variant whose ID is stored. The base class decides when to
 * refresh, and each subclass supplies the ID through StoredId. SetSkin reads the store afresh each
 * time, so a change must be stored before the update event is raised.
 */
#include "game/shops/skin_controllers.h"

#include <cstddef>

#include "game/progress/save_manager.h"
#include "game/shops/skin_identifier.h"
#include "game/shops/skin_manager.h"

namespace Torvex {

// Switches every direct child, so one without a SkinIdentifier is hidden too. A null type skips
// the kind check; pass one where variants of several kinds share a parent, as IDs repeat between
// kinds.
void ShowMatchingVariant(engine::GameObject& parent, int id, const ShopListItemObj::ShopListItemType* type) {
  for (engine::GameObject* child : parent.children()) {
    const SkinIdentifier* tag = child->GetComponent<SkinIdentifier>();
    const bool match = tag != nullptr && tag->id == id && (type == nullptr || tag->itemType == *type);
    child->SetActive(match);
  }
}

void SkinController::Start() {
  // Without a hub the slot still shows what is stored; it only cannot follow changes.
  if (FollowsUpdates() && SkinManager::instance)
    update_ = SkinManager::instance->onSkinUpdate.Attach([this] { SetSkin(); });
  SetSkin();
}

void SkinController::OnDestroy() { update_.Disconnect(); }

void SkinController::SetSkin() {
  if (engine::GameObject* parent = skinParent.Get()) ShowMatchingVariant(*parent, StoredId());
}

void GunSkinController::SetSkin() {
  engine::GameObject* parent = skinParent.Get();
  if (parent == nullptr) return;
  const int gunId = StoredId();
  const auto& variants = parent->children();
  // Gun 3 shows the child at index 2, so the order of the children matters. An ID of 0 or beyond
  // the last child hides them all.
  for (std::size_t i = 0; i < variants.size(); ++i) variants[i]->SetActive(gunId == static_cast<int>(i) + 1);
}

int BulletSkinController::StoredId() const { return SaveManager::CurrentBulletID(); }
int HatSkinController::StoredId() const { return SaveManager::CurrentHatID(); }
int GlassesSkinController::StoredId() const { return SaveManager::CurrentGlassesID(); }
int TopSkinController::StoredId() const { return SaveManager::CurrentTopID(); }
int BottomSkinController::StoredId() const { return SaveManager::CurrentBottomID(); }
int GunSkinController::StoredId() const { return SaveManager::CurrentGunID(); }
int TrailSkinController::StoredId() const { return SaveManager::CurrentTrailID(); }

}  // namespace Torvex
