/*
 * Loads resources through the loader registered for their kind and shares the results between
 * references. A loader may call back into the cache for what its own file refers to, so Load can
 * be nested, and the keys in progress are tracked to stop circles. The cache also keeps template
 * plans, each tied to the template object it was made from. Worlds with a SceneManager use its
 * cache; the rest share one that follows the content folder.
 */
#include "engine/scene/resource_cache.h"

#include <exception>

#include "engine/core/content_error.h"
#include "engine/core/world.h"
#include "engine/scene/resource_registry.h"
#include "engine/scene/scene_manager.h"

namespace engine {

const std::string& ResourceContext::path() const {
  if (path_ == nullptr) {
    throw ContentError("expected {\"" + std::string(kind_) + "\": PATH}, got " + reference_.dump());
  }
  return *path_;
}

const ContentRoot& ResourceContext::content() const { return cache_.content(); }

std::shared_ptr<void> ResourceCache::Load(std::string_view kind, const nlohmann::json& reference,
                                          const std::type_info& type) {
  const ResourceLoader* loader = ResourceRegistry::Find(kind);
  if (loader == nullptr) throw ContentError("no loader for '" + std::string(kind) + "' resources");

  const std::string* path = nullptr;
  if (reference.is_object()) {
    auto it = reference.find(kind);
    if (it != reference.end() && it->is_string()) path = &it->get_ref<const std::string&>();
  }
  // Without a string path there is nothing to use as a key, so the result is not cached. The
  // loader may handle such a reference itself, or call context.path(), which throws.
  if (path == nullptr) {
    ResourceContext context(*this, kind, reference, nullptr);
    try {
      return (*loader)(reference, type, context);
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError("the " + std::string(kind) + " could not be loaded: " + e.what());
    }
  }

  CheckContentPath(*path);
  // Checked here, not only by the loader, so a second reference that hits the cache is checked too.
  for (auto it = reference.begin(); it != reference.end(); ++it) {
    if (it.key() != kind) {
      const bool vowel = std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
      throw ContentError("unknown key '" + it.key() + "' in " + (vowel ? "an " : "a ") + std::string(kind) +
                         " reference");
    }
  }
  // The requested type is part of the key, so a resource is never handed out as a type it was not
  // loaded for. The newline keeps kind and path apart.
  Key key{std::string(kind) + "\n" + *path, std::type_index(type)};
  if (auto hit = loaded_.find(key); hit != loaded_.end()) return hit->second;
  // If a refers to b and b to a, the second request for a finds its key still in the set and fails
  // here instead of recursing forever. Finished resources were already returned above, so repeated
  // use is no circle.
  if (!loading_.insert(key).second) throw ContentError("'" + *path + "' refers back to itself");
  std::shared_ptr<void> resource;
  try {
    ResourceContext context(*this, kind, reference, path);
    resource = (*loader)(reference, type, context);
  } catch (const ContentError&) {
    // Each way out must erase the key, or a later attempt would be mistaken for a circle.
    loading_.erase(key);
    throw;
  } catch (const std::exception& e) {
    // A decoder's or the file system's own failure is still a problem of this content.
    loading_.erase(key);
    throw ContentError("'" + *path + "' could not be loaded: " + e.what());
  } catch (...) {
    loading_.erase(key);
    throw;
  }
  loading_.erase(key);
  // A null result is not stored, so the next reference runs the loader again.
  if (!resource) throw ContentError("'" + *path + "' could not be loaded as a " + std::string(kind));
  loaded_.emplace(std::move(key), resource);
  return resource;
}

TemplatePlan* ResourceCache::PlanOf(const std::shared_ptr<const Template>& tmpl) {
  if (!templatePlans_ || !tmpl) return nullptr;
  auto it = plans_.find(tmpl.get());
  if (it == plans_.end()) return nullptr;
  // The map is keyed by address, and a new template may be given the address of one that was
  // freed. The owner is held weakly, so for a freed template lock() gives null, the comparison
  // fails and the stale plan is dropped.
  if (it->second.owner.lock() != tmpl) {
    plans_.erase(it);
    return nullptr;
  }
  return it->second.plan.get();
}

void ResourceCache::KeepPlan(const std::shared_ptr<const Template>& tmpl,
                             std::unique_ptr<TemplatePlan> plan) {
  if (!templatePlans_ || !tmpl || !plan) return;
  // Replaces an earlier plan for this template, which ends the life of pointers PlanOf gave out
  // for it.
  plans_[tmpl.get()] = KeptPlan{tmpl, std::move(plan)};
}

void ResourceCache::SetTemplatePlans(bool on) {
  templatePlans_ = on;
  if (!on) plans_.clear();
}

namespace {
// The returned reference lasts only until a call finds another content folder set, because the old
// cache is destroyed then; don't store it.
ResourceCache& SharedCache() {
  // Rebuilt when the content folder changes (tests and tools point the game at other folders).
  static std::unique_ptr<ResourceCache> cache;
  static std::filesystem::path cachedFor;
  const std::filesystem::path wanted = ContentDir();
  if (!cache || wanted != cachedFor) {
    cache = std::make_unique<ResourceCache>(wanted);
    cachedFor = wanted;
  }
  return *cache;
}
}  // namespace

ResourceCache& ResourcesOf(World& world) {
  if (SceneManager* scenes = world.GetModule<SceneManager>()) return scenes->resources();
  return SharedCache();
}

ResourceCache& CurrentResources() {
  World* world = World::Current();
  return world ? ResourcesOf(*world) : SharedCache();
}

}  // namespace engine
