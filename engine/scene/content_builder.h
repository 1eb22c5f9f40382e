#pragma once
// Builds scene objects from content JSON (docs/content-format.md), in two passes:
//   1. every object and component is created — objects, children, template instances with their
//      overrides — with its name, tag, layer, active flag and pose;
//   2. every component's fields are bound, in the order written (a template's own values first,
//      then the "set" overrides of its placement), so a reference may point at any object of the
//      build, before or after it.
// Awake/OnEnable wait for the World::Batch the caller holds, so they run after both passes.
//
// A template's later copies follow the plan its first copy wrote down (template_plan.h) instead of
// reading its JSON again; validation (OnError::Collect) always reads the JSON.
//
// All or nothing: when anything is wrong, every object the builder created is removed again before
// the error leaves (nothing of it has woken, so no hook runs) — or, for validation, every error is
// collected and the build is removed the same way.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/scene/template_plan.h"

namespace engine {

class Component;
class GameObject;
class ResourceCache;
class TypeInfo;
class World;
struct Template;

class ContentBuilder {
 public:
  enum class OnError {
    Throw,    // stop at the first error and throw it
    Collect,  // carry on, collect every error (validation)
  };

  ContentBuilder(World& world, ResourceCache& resources, OnError onError = OnError::Throw);
  ~ContentBuilder();
  ContentBuilder(const ContentBuilder&) = delete;
  ContentBuilder& operator=(const ContentBuilder&) = delete;

  // The objects of a scene ({"name": NAME, "objects": [...]}) as roots of the world's active scene.
  // `expectedName`, when given, must match the scene's "name" if it has one.
  std::vector<GameObject*> BuildScene(const nlohmann::json& scene, const std::string& file,
                                      std::string_view expectedName = {});
  // One instance of `tmpl` under `parent` (nullptr: a root of the active scene). nullptr when the
  // build failed and errors are collected.
  GameObject* BuildTemplate(const Template& tmpl, GameObject* parent);

  const std::vector<ContentError>& errors() const { return errors_; }
  // Removes every object this builder created (a validation build, or a build that failed).
  void DestroyBuilt();

 private:
  struct Scope;
  struct PendingBind;
  struct Recording;
  struct Copy;
  class Resolver;
  class CopyResolver;

  void Report(ContentError error);
  void Fail();

  GameObject* BuildObject(const nlohmann::json& json, GameObject* parent, Scope& scope,
                          const std::string& parentPath, int depth);
  GameObject* BuildPlacement(const nlohmann::json& json, GameObject* parent, Scope& scope,
                             const std::string& parentPath, int depth);
  GameObject* BuildInstance(std::shared_ptr<const Template> tmpl, GameObject* parent, const std::string& note,
                            int depth);
  void ApplyObjectKeys(GameObject& object, const nlohmann::json& json, const Scope& scope,
                       const std::string& path, bool placement);
  void BuildComponents(GameObject& object, const nlohmann::json& list, const Scope& scope,
                       const std::string& path);
  void ApplySets(GameObject& root, const nlohmann::json& sets, const Scope& scope, const std::string& path);
  // The objects of a template's root (placing_ holds it already): from its plan when it has one,
  // else from its JSON, writing the plan down when this is its first copy.
  GameObject* BuildTemplateRoot(const std::shared_ptr<const Template>& owner, const Template& tmpl,
                                GameObject* parent, Scope& scope, int depth);
  TemplatePlan* PlanFor(const std::shared_ptr<const Template>& owner);
  bool Fits(const TemplatePlan& plan, int depth) const;
  GameObject* BuildCopy(TemplatePlan& plan, const Template& tmpl, GameObject* parent, int depth);
  void FinishRecording();
  void KeepPlans();
  static void CompletePlan(TemplatePlan& plan);
  // What the plan being written down hears of each call that changes an object.
  TemplatePlan::Action& Note(TemplatePlan::Step step, const GameObject& object);
  void BindAll();
  void Bind(const PendingBind& pending);

  World& world_;
  ResourceCache& resources_;
  OnError onError_;
  std::vector<Ref<GameObject>> built_;  // top objects created, in order
  std::deque<Scope> scopes_;
  std::deque<std::string> paths_;  // object paths for error messages, referred to by pending binds
  std::vector<PendingBind> binds_;
  std::vector<const Template*> placing_;  // templates being placed, outermost first
  std::vector<std::shared_ptr<const Template>> held_;
  std::vector<ContentError> errors_;
  std::unique_ptr<Resolver> resolver_;
  // Plans written down by this build, handed to the resource cache once the whole build succeeded;
  // the last one is being written while `recording_` is set.
  std::deque<Recording> recordings_;
  Recording* recording_ = nullptr;
  std::deque<Copy> copies_;
};

}  // namespace engine
