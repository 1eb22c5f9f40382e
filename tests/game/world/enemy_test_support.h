/*
 * Builds a world in which enemies can be shot, can shoot back and can die with their effects, so
 * that a test only states what differs. SetUp makes the player marker and three templates once,
 * and each enemy added later is given those same pointers, so SetUp has to run before an enemy is
 * added. A test then steps frames and looks at the outcome through the root objects, the popup's
 * texts or the enemy shot found in the world.
 */
#pragma once
// An enemy level: the level flow, the coin accountant and enemies built like the enemy templates —
// a body point, a kill popup with its two texts, blood, a shot template with a trigger collider and
// the player's position as the shot's target.
#include <functional>
#include <string>
#include <vector>

#include "engine/media/media_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/world/enemy_bullet_controller.h"
#include "game/world/enemy_controller.h"
#include "tests/game/world/world_test_support.h"

namespace world_test {

class EnemyTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The templates below name their components by string ("Text", "Rigidbody", "SphereCollider"),
    // so the types behind those names are registered first.
    engine::RegisterPhysicsTypes();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    AddLevel();
    player = &Marker("Player", {0, 1.5f, -20});
    // The order of the children matters: TextOf picks a text by index, so 0 is the label and 1 the
    // coins.
    popup = level_test::MakeTemplate("effects/KillPopup",
                                     {{"name", "KillPopup"},
                                      {"children",
                                       {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                                        {{"name", "Coins"}, {"components", {{{"type", "Text"}}}}}}}});
    blood = level_test::MakeTemplate("effects/Blood", {{"name", "Blood"}});
    shot = level_test::MakeTemplate("enemies/EnemyShot",
                                    {{"name", "EnemyShot"},
                                     {"components",
                                      {{{"type", "EnemyBulletController"}},
                                       {{"type", "Rigidbody"}, {"isKinematic", true}},
                                       {{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}}}}});
    Frames(1);  // the level has started (and set the time scale to 1)
  }

  using Configure = std::function<void(Torvex::EnemyController&, Character&)>;

  // The enemy gets its full default wiring first and configure runs last, so a test can replace or
  // clear any of these fields. The default leaves canShoot untouched; AddShooter is the variant
  // that turns it on.
  Torvex::EnemyController& AddEnemy(const std::string& name, engine::Vec3 position,
                                    const Configure& configure = {}) {
    return AddCharacter<Torvex::EnemyController>(
        name, position, [&](Torvex::EnemyController& e, Character& parts) {
          // One point, a unit above the enemy's root, serves as body point, origin of the death
          // effect and muzzle. Moving it for one purpose moves all three; the popup has its own
          // point at 2.2.
          engine::GameObject& bodyPoint = world->CreateObject("BodyPoint", parts.root);
          bodyPoint.transform().SetLocalPosition({0, 1, 0});
          e.bodyPoint = &bodyPoint;
          engine::GameObject& popupPoint = world->CreateObject("PopupPoint", parts.root);
          popupPoint.transform().SetLocalPosition({0, 2.2f, 0});
          e.headshotTextSpawnPoint = &popupPoint;
          e.headshotTextPrefab = popup;
          e.deathFxSpawnPoint = &bodyPoint;
          e.deathFX = blood;
          e.bullet = shot;
          e.target = player;
          e.shootPoint = &bodyPoint;
          if (configure) configure(e, parts);
        });
  }

  // Takes up the configure slot of AddEnemy, so further changes go through the returned reference,
  // before the next frame if they must be there from the start.
  Torvex::EnemyController& AddShooter(const std::string& name, engine::Vec3 position, float delay,
                                      float speed = 5) {
    return AddEnemy(name, position, [&](Torvex::EnemyController& e, Character&) {
      e.canShoot = true;
      e.shootDelay = delay;
      e.shootSpeed = speed;
    });
  }

  // Looks at root objects only and matches the exact name; an effect parented under something else
  // is not counted. The result is empty when nothing matches, so its size can be compared with an
  // expected count.
  std::vector<engine::GameObject*> RootsNamed(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : world->Roots()) {
      // Shown ones: effects prepared with the level wait switched off.
      if (root->name() == name && !root->destroyPending() && root->activeSelf()) out.push_back(root);
    }
    return out;
  }
  // The child must exist and carry a Text, as both children of the popup template do.
  static std::string TextOf(engine::GameObject& object, std::size_t child) {
    return object.Child(child)->GetComponent<engine::Text>()->text;
  }
  Torvex::EnemyBulletController* Shot() const { return world->Find<Torvex::EnemyBulletController>(); }

  engine::GameObject* player = nullptr;
  std::shared_ptr<const engine::Template> popup;
  std::shared_ptr<const engine::Template> blood;
  std::shared_ptr<const engine::Template> shot;
};

}  // namespace world_test
