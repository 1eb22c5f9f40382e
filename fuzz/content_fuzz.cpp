// Content files of every kind, built as `torvex validate` builds them (nothing wakes): the first byte
// picks the kind, the rest is the file. Bad content is a content error, never a crash or a hang.
#include <cstdint>
#include <fstream>

#include "engine/core/content_error.h"
#include "engine/core/printable_text.h"
#include "engine/core/world.h"
#include "engine/media/animator_controller.h"
#include "engine/media/material.h"
#include "engine/scene/build_list.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/content_root.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"
#include "fuzz/fuzz_support.h"

namespace {

// kKinds is the count that the first byte is reduced by, not a kind: a byte of 8 gives 8 % 6 = 2,
// kDataAsset. Reordering the names changes what a saved input exercises.
enum Kind : std::uint8_t { kScene, kTemplate, kDataAsset, kMaterial, kAnimation, kBuildList, kKinds };

// Builds a scene or a template in a world made for this one input, so no objects carry over to the
// next.
void BuildObjects(const nlohmann::json& json, Kind kind) {
  engine::World world;
  world.SetActiveScene(world.NewSceneId());
  engine::ResourceCache cache(torvex_fuzz::ContentCopy());
  engine::World::Batch batch(world);
  engine::ContentBuilder builder(world, cache, engine::ContentBuilder::OnError::Collect);
  if (kind == kScene) {
    // The type is checked first because get<std::string>() on a non-string throws the JSON
    // library's own exception, not a ContentError.
    const bool named = json.is_object() && json.contains("name") && json["name"].is_string();
    builder.BuildScene(json, "scenes/Fuzz.json", named ? json["name"].get<std::string>() : "Fuzz");
  } else {
    engine::Template tmpl;
    tmpl.path = "fuzz";
    tmpl.file = "templates/fuzz.json";
    tmpl.root = json.is_object() ? json : nlohmann::json::object();
    builder.BuildTemplate(tmpl, nullptr);
  }
  // Collected errors are not thrown, so their messages are checked here; thrown ones are checked
  // in the entry point's catch.
  for (const engine::ContentError& e : builder.errors()) {
    if (!engine::IsValidUtf8(e.what())) __builtin_trap();
  }
  builder.DestroyBuilt();
}

void ReadAsset(std::string_view text) {
  const std::filesystem::path file = torvex_fuzz::ContentCopy() / "data" / "fuzz.json";
  // The stream is a temporary, closed at the end of this statement, so the bytes are on file
  // before the read below. Truncating drops the tail of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  // A new cache for each input, since the path stays the same while the contents change.
  engine::ResourceCache cache(torvex_fuzz::ContentCopy());
  engine::ReadDataAsset(cache, "data/fuzz", nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  torvex_fuzz::PrepareGame();
  const Kind kind = static_cast<Kind>(data[0] % kKinds);
  const std::string_view text = torvex_fuzz::AsText(data + 1, size - 1);
  try {
    if (kind == kDataAsset) {
      // Passes the raw text, before the parse below, so malformed JSON also goes through the data
      // asset reader.
      ReadAsset(text);
      return 0;
    }
    const nlohmann::json json = engine::ParseContentJson(text, "fuzz.json");
    switch (kind) {
      case kScene:
      case kTemplate:
        BuildObjects(json, kind);
        break;
      case kMaterial:
        engine::ParseMaterial(json, "materials/fuzz.json", "fuzz");
        break;
      case kAnimation:
        engine::ParseAnimatorController(json, "animation/fuzz.json", "fuzz");
        break;
      case kBuildList:
        engine::BuildList::FromJson(json, "build.json");
        break;
      default:
        break;
    }
  } catch (const engine::ContentError& e) {
    // The trap turns a badly encoded message into a crash the fuzzer reports.
    if (!engine::IsValidUtf8(e.what())) __builtin_trap();
  }
  return 0;
}
