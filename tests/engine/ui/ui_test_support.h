#pragma once
// A small UI world for the UI tests: a registered recorder component with bindable operations, a
// reference resolver for content bindings, and builders for canvases and placed rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine::ui_test {

// Logs every operation called on it, in order.
class Recorder : public Component {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Take(int n) { calls.push_back("Take " + std::to_string(n)); }
  void TakeValue(float v) { calls.push_back("TakeValue " + std::to_string(v)); }
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Operation("Ping", &Recorder::Ping)
        .Operation("Take", &Recorder::Take)
        .Operation("TakeValue", &Recorder::TakeValue);
  }
};

class OtherRecorder : public Recorder {};

// Resolves {"ref": "Path"} among the world's objects, inactive ones included.
class WorldRefs final : public BindContext {
 public:
  explicit WorldRefs(World& world) : world_(world) {}
  GameObject* ResolveObject(const nlohmann::json& reference) override {
    const std::string path = reference.at("ref").get<std::string>();
    GameObject* found = world_.FindObject(path, true);
    if (found == nullptr) throw ContentError("no object '" + path + "'");
    return found;
  }
  std::shared_ptr<void> ResolveResource(std::string_view, const nlohmann::json&,
                                        const std::type_info&) override {
    return nullptr;
  }

 private:
  World& world_;
};

class UiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterUiTypes();
    TypeRegistry::Get().RegisterComponent<Recorder>("UiTestRecorder");
    TypeRegistry::Get().RegisterComponent<OtherRecorder, Recorder>("UiTestOtherRecorder");
  }

  // A screen-space canvas covering the reference screen.
  GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& o = world.CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<RectTransform>();
    return o;
  }
  // A child placed at `min` (relative to the parent rectangle's bottom-left corner) with `size`.
  GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 min, Vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = min;
    r.sizeDelta = size;
    return o;
  }
  // The pointer modules, in the order they must be added.
  void AddPointer() {
    input = &world.AddModule(std::make_unique<Input>());
    events = &world.AddModule(std::make_unique<EventSystem>());
  }
  void Bind(Component& c, const char* json) {
    c.type()->Bind(c.type()->FromComponent(c), nlohmann::json::parse(json), refs);
  }
  void Frame() { world.Step(1.0 / 60.0); }
  void Down(Vec2 p) {
    input->FeedPointerDown(p);
    Frame();
  }
  void MoveTo(Vec2 p) {
    input->FeedPointerMove(p);
    Frame();
  }
  void Up(Vec2 p) {
    input->FeedPointerUp(p);
    Frame();
  }

  World world;
  WorldRefs refs{world};
  Input* input = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace engine::ui_test
