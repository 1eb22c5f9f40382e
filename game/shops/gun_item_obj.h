#pragma once
// One gun, a data asset: its display name, its ID (1–21) and its category.
#include <string>
#include <string_view>

#include "engine/core/reflect.h"
#include "game/shops/gun_type.h"

namespace Torvex {

struct GunItemObj {
  static constexpr std::string_view kResourceKind = "asset";

  std::string itemName;
  int id = 1;
  GunType gunType = GunType::Pistol;

  static void Reflect(engine::TypeBuilder<GunItemObj>& t) {
    t.Field("itemName", &GunItemObj::itemName)
        .Field("id", &GunItemObj::id)
        .Field("gunType", &GunItemObj::gunType);
  }
};

}  // namespace Torvex
