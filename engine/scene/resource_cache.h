#pragma once
// Loaded resources of one content folder, by kind, path and type: the second reference to
// {"asset": "data/guns/pistol"} gets the same object as the first. A reference without a path (an
// inline {"color": [...]} material) goes to its loader each time.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/scene/content_root.h"
#include "engine/scene/template_plan.h"

namespace engine {

class ResourceCache;
class World;

// What a loader is given: the reference's path, the content folder, and the cache for the resources
// this one refers to.
class ResourceContext {
 public:
  ResourceContext(ResourceCache& cache, std::string_view kind, const nlohmann::json& reference,
                  const std::string* path)
      : cache_(cache), kind_(kind), reference_(reference), path_(path) {}

  std::string_view kind() const { return kind_; }
  const nlohmann::json& reference() const { return reference_; }
  bool hasPath() const { return path_ != nullptr; }
  // The reference's path ({"clip": "audio/x.wav"} → "audio/x.wav"); a ContentError when it has none.
  const std::string& path() const;
  const ContentRoot& content() const;
  ResourceCache& cache() { return cache_; }

 private:
  ResourceCache& cache_;
  std::string_view kind_;
  const nlohmann::json& reference_;
  const std::string* path_;
};

class ResourceCache {
 public:
  explicit ResourceCache(const std::filesystem::path& contentDir) : content_(contentDir) {}
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  const ContentRoot& content() const { return content_; }

  // The resource `reference` names, loaded by the loader of `kind` as `type`. Throws ContentError for
  // an unknown kind, a resource that refers back to itself, and whatever its loader refuses.
  std::shared_ptr<void> Load(std::string_view kind, const nlohmann::json& reference,
                             const std::type_info& type);

  // A resource type's object by path: Load<Template>("screens/WinCanvas").
  template <typename T>
  requires Resource<T> std::shared_ptr<T> Load(std::string_view path) {
    nlohmann::json reference = nlohmann::json::object();
    reference[std::string(T::kResourceKind)] = std::string(path);
    return std::static_pointer_cast<T>(Load(T::kResourceKind, reference, typeid(T)));
  }

  std::size_t size() const { return loaded_.size(); }
  // Drops the resources, and the templates' plans that refer to them.
  void Clear() {
    loaded_.clear();
    plans_.clear();
  }

  // The plan for building copies of `tmpl` (template_plan.h), kept with the resources it refers to;
  // nullptr before a first copy has been built, or when plans are switched off.
  TemplatePlan* PlanOf(const std::shared_ptr<const Template>& tmpl);
  void KeepPlan(const std::shared_ptr<const Template>& tmpl, std::unique_ptr<TemplatePlan> plan);
  // On by default; off, every copy is built from its template's JSON (to compare the two).
  void SetTemplatePlans(bool on);
  bool templatePlans() const { return templatePlans_; }

 private:
  struct KeptPlan {
    std::weak_ptr<const Template> owner;  // a template freed since leaves its plan unused
    std::unique_ptr<TemplatePlan> plan;
  };

  using Key = std::pair<std::string, std::type_index>;  // "kind\npath", requested type

  ContentRoot content_;
  std::map<Key, std::shared_ptr<void>> loaded_;
  std::set<Key> loading_;
  std::unordered_map<const Template*, KeptPlan> plans_;
  bool templatePlans_ = true;
};

// The resources game code and templates use in `world`: its SceneManager's, else one cache shared by
// worlds without a scene manager, on ContentDir().
ResourceCache& ResourcesOf(World& world);
// ResourcesOf(*World::Current()), or the shared cache when no world exists.
ResourceCache& CurrentResources();

// A resource by path for code: LoadResource<AudioClip>("audio/slowmo_fire.wav").
template <typename T>
requires Resource<T> std::shared_ptr<T> LoadResource(std::string_view path) {
  return CurrentResources().Load<T>(path);
}

}  // namespace engine
