#include "engine/scene/content_builder.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/error_location.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

// Deeper than any level design needs; stops a runaway file before the stack does.
constexpr int kMaxDepth = 64;
// Templates placed inside templates: a chain longer than this is a mistake, and would exhaust the stack.
constexpr std::size_t kMaxTemplateNesting = 32;
constexpr int kMaxLayer = 31;

const std::vector<std::string_view> kComponentOwnKeys = {"type", "enabled"};
const std::vector<std::string_view> kComponentTypeKey = {"type"};
const std::vector<std::string_view> kSetOwnKeys = {"enabled"};
const std::vector<std::string_view> kNoKeys = {};

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string JoinPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string Shown(const nlohmann::json& json) {
  std::string text = json.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

void ApplyLayer(GameObject& object, const nlohmann::json& value) {
  if (value.is_string()) {
    const auto layer = layers::FromName(value.get<std::string>());
    if (!layer) throw ContentError("unknown layer " + value.dump());
    object.SetLayer(*layer);
  } else if (value.is_number_integer() && value.get<long long>() >= 0 &&
             value.get<long long>() <= kMaxLayer) {
    object.SetLayer(value.get<int>());
  } else {
    throw ContentError("expected a layer name or a number from 0 to 31, got " + Shown(value));
  }
}

}  // namespace

struct ContentBuilder::Scope {
  std::string file;
  bool isTemplate = false;
  GameObject* root = nullptr;  // a template instance's root
  std::string defaultRootName = "GameObject";
  std::string note;  // added to errors inside a placed template
};

struct ContentBuilder::PendingBind {
  Component* component;
  const TypeInfo* type;
  const nlohmann::json* values;
  const Scope* scope;
  const std::string* path;
  const std::string* fieldPrefix;  // the component's type, or the "set" key
  bool isSet;
};

// Resolves {"ref": ...} while fields are bound: inside a template from the instance's root, in a
// scene (and after a leading '/') from the roots of the active scene, then kept objects.
class ContentBuilder::Resolver final : public BindContext {
 public:
  explicit Resolver(ContentBuilder& builder) : builder_(builder) {}

  const Scope* scope = nullptr;

  GameObject* ResolveObject(const nlohmann::json& reference) override {
    auto path = reference.is_object() ? reference.find("ref") : reference.end();
    if (!reference.is_object() || path == reference.end() || !path->is_string()) {
      throw ContentError("expected a reference {\"ref\": PATH}, got " + Shown(reference));
    }
    for (auto it = reference.begin(); it != reference.end(); ++it) {
      if (it.key() != "ref" && it.key() != "component") {
        throw ContentError("unknown key '" + it.key() + "' in a reference");
      }
    }
    const std::string& text = path->get_ref<const std::string&>();
    if (text.empty() || text == "/") throw ContentError("an empty reference path");
    GameObject* found = nullptr;
    bool fromRoot = false;
    if (text.front() == '/') {
      found = FromSceneRoots(std::string_view(text).substr(1));
    } else if (scope->isTemplate) {
      fromRoot = true;
      if (scope->root != nullptr) found = text == "." ? scope->root : scope->root->FindChild(text);
    } else if (text == ".") {
      throw ContentError("'.' is a template's root; a scene has none");
    } else {
      found = FromSceneRoots(text);
    }
    if (found == nullptr) {
      throw ContentError("no object '" + text + "'" +
                         (fromRoot ? " below the template's root" : " in the scene"));
    }
    return found;
  }

  std::shared_ptr<void> ResolveResource(std::string_view kind, const nlohmann::json& reference,
                                        const std::type_info& type) override {
    try {
      return builder_.resources_.Load(kind, reference, type);
    } catch (const ContentError& e) {
      RethrowForBinding(e, reference);
    }
  }

 private:
  GameObject* FromSceneRoots(std::string_view path) {
    if (!rootsReady_) {
      // The active scene's roots (this build's among them) first, then the kept ones.
      World& world = builder_.world_;
      const std::vector<GameObject*> all = world.Roots();
      for (GameObject* root : all) {
        if (!root->destroyPending() && root->sceneId() == world.activeSceneId()) roots_.push_back(root);
      }
      for (GameObject* root : all) {
        if (!root->destroyPending() && root->sceneId() == kPersistentScene) roots_.push_back(root);
      }
      rootsReady_ = true;
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  ContentBuilder& builder_;
  std::vector<GameObject*> roots_;
  bool rootsReady_ = false;
};

ContentBuilder::ContentBuilder(World& world, ResourceCache& resources, OnError onError)
    : world_(world), resources_(resources), onError_(onError), resolver_(std::make_unique<Resolver>(*this)) {}

ContentBuilder::~ContentBuilder() = default;

void ContentBuilder::Report(ContentError error) {
  if (onError_ == OnError::Throw) throw error;
  errors_.push_back(std::move(error));
}

void ContentBuilder::DestroyBuilt() {
  std::vector<GameObject*> newestFirst;
  newestFirst.reserve(built_.size());
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
    if (GameObject* object = it->Get()) newestFirst.push_back(object);
  }
  world_.DestroyImmediate(newestFirst);
  built_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Entry points

std::vector<GameObject*> ContentBuilder::BuildScene(const nlohmann::json& scene, const std::string& file,
                                                    std::string_view expectedName) {
  Scope& scope = scopes_.emplace_back();
  scope.file = file;
  try {
    if (!scene.is_object()) {
      Report(ContentError(file, "", "", "expected a scene {\"name\": NAME, \"objects\": [...]}"));
      return {};
    }
    for (auto it = scene.begin(); it != scene.end(); ++it) {
      if (it.key() == "name") {
        if (!it->is_string()) {
          Report(ContentError(file, "", "name", "expected a text, got " + Shown(*it)));
        } else if (!expectedName.empty() && it->get<std::string>() != expectedName) {
          Report(ContentError(file, "", "name",
                              "the scene is named '" + it->get<std::string>() + "' but its file is scene '" +
                                  std::string(expectedName) + "'"));
        }
      } else if (it.key() != "objects") {
        Report(ContentError(file, "", it.key(), "unknown key of a scene"));
      }
    }
    if (auto objects = scene.find("objects"); objects != scene.end()) {
      if (!objects->is_array()) {
        Report(ContentError(file, "", "objects", "expected a list of objects"));
      } else {
        for (std::size_t i = 0; i < objects->size(); ++i) {
          const nlohmann::json& object = (*objects)[i];
          if (!object.is_object()) {
            Report(ContentError(file, "", "objects[" + std::to_string(i) + "]",
                                "expected an object, got " + Shown(object)));
            continue;
          }
          BuildObject(object, nullptr, scope, "", 0);
        }
      }
    }
    BindAll();
  } catch (...) {
    DestroyBuilt();
    throw;
  }
  if (!errors_.empty()) {
    DestroyBuilt();
    return {};
  }
  std::vector<GameObject*> roots;
  for (const auto& ref : built_) roots.push_back(ref.Get());
  return roots;
}

GameObject* ContentBuilder::BuildTemplate(const Template& tmpl, GameObject* parent) {
  GameObject* root = nullptr;
  try {
    placing_.push_back(&tmpl);
    Scope& scope = scopes_.emplace_back();
    scope.file = tmpl.file;
    scope.isTemplate = true;
    scope.defaultRootName = tmpl.DefaultName();
    root = BuildObject(tmpl.root, parent, scope, "", 0);
    scope.root = root;
    placing_.pop_back();
    BindAll();
  } catch (...) {
    DestroyBuilt();
    throw;
  }
  if (!errors_.empty()) {
    DestroyBuilt();
    return nullptr;
  }
  return root;
}

// ---------------------------------------------------------------------------------------------------
// Pass 1: objects and components

GameObject* ContentBuilder::BuildObject(const nlohmann::json& json, GameObject* parent, Scope& scope,
                                        const std::string& parentPath, int depth) {
  if (depth > kMaxDepth) {
    Report(ContentError(scope.file, parentPath, "children", "objects are nested too deep" + scope.note));
    return nullptr;
  }
  if (json.contains("template")) return BuildPlacement(json, parent, scope, parentPath, depth);

  std::string name = parentPath.empty() && scope.isTemplate ? scope.defaultRootName : "GameObject";
  if (auto it = json.find("name"); it != json.end()) {
    if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
      name = it->get<std::string>();
    } else {
      Report(ContentError(scope.file, JoinPath(parentPath, name), "name",
                          "expected a text, got " + Shown(*it) + scope.note));
    }
  }
  const std::string& path = paths_.emplace_back(JoinPath(parentPath, name));

  GameObject& object = world_.CreateObject(std::move(name), parent);
  if (depth == 0) built_.emplace_back(object);
  ApplyObjectKeys(object, json, scope, path, /*placement=*/false);

  if (auto components = json.find("components"); components != json.end()) {
    if (components->is_array()) {
      BuildComponents(object, *components, scope, path);
    } else {
      Report(ContentError(scope.file, path, "components", "expected a list of components" + scope.note));
    }
  }
  if (auto children = json.find("children"); children != json.end()) {
    if (!children->is_array()) {
      Report(ContentError(scope.file, path, "children", "expected a list of objects" + scope.note));
    } else {
      for (std::size_t i = 0; i < children->size(); ++i) {
        const nlohmann::json& child = (*children)[i];
        if (child.is_object()) {
          BuildObject(child, &object, scope, path, depth + 1);
        } else {
          Report(ContentError(scope.file, path, "children[" + std::to_string(i) + "]",
                              "expected an object, got " + Shown(child) + scope.note));
        }
      }
    }
  }
  return &object;
}

void ContentBuilder::ApplyObjectKeys(GameObject& object, const nlohmann::json& json, const Scope& scope,
                                     const std::string& path, bool placement) {
  NullBindContext noReferences;
  // The active flag first: components added to an inactive object wait to wake until it is shown.
  if (auto active = json.find("active"); active != json.end()) {
    if (active->is_boolean()) {
      object.SetActive(active->get<bool>());
    } else {
      Report(ContentError(scope.file, path, "active",
                          "expected true or false, got " + Shown(*active) + scope.note));
    }
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    try {
      if (key == "active") {
        continue;
      } else if (key == "tag") {
        if (!it->is_string()) throw ContentError("expected a text, got " + Shown(*it));
        object.SetTag(it->get<std::string>());
      } else if (key == "layer") {
        ApplyLayer(object, *it);
      } else if (key == "position") {
        Vec3 position;
        FieldCodec<Vec3>::Bind(position, *it, noReferences);
        object.transform().SetLocalPosition(position);
      } else if (key == "rotation") {
        Quat rotation;
        FieldCodec<Quat>::Bind(rotation, *it, noReferences);
        object.transform().SetLocalRotation(rotation);
      } else if (key == "scale") {
        Vec3 scale;
        FieldCodec<Vec3>::Bind(scale, *it, noReferences);
        object.transform().SetLocalScale(scale);
      } else if (placement && key == "name") {
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
          throw ContentError("expected a text, got " + Shown(*it));
        }
        object.SetName(it->get<std::string>());
      } else if (placement ? !IsOneOf(key, {"template", "set", "children"})
                           : !IsOneOf(key, {"name", "components", "children"})) {
        throw ContentError(placement ? "unknown key of a template placement" : "unknown key of an object");
      }
    } catch (const ContentError& e) {
      Report(LocateError(e, scope.file, path, key, scope.note));
    }
  }
}

void ContentBuilder::BuildComponents(GameObject& object, const nlohmann::json& list, const Scope& scope,
                                     const std::string& path) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& json = list[i];
    const std::string field = "components[" + std::to_string(i) + "]";
    auto type = json.is_object() ? json.find("type") : json.end();
    if (!json.is_object() || type == json.end() || !type->is_string()) {
      Report(ContentError(scope.file, path, field,
                          "expected {\"type\": TYPE, ...}, got " + Shown(json) + scope.note));
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Get().Find(typeName);
    if (info == nullptr || !info->isComponent()) {
      const std::string why = info == nullptr    ? "unknown component type '" + typeName + "'"
                              : info->isRecord() ? "'" + typeName + "' is a data record, not a component"
                                                 : "'" + typeName + "' cannot be created from content";
      Report(ContentError(scope.file, path, field, why + scope.note));
      continue;
    }
    std::unique_ptr<Component> made = info->CreateComponent();
    Component& component = *made;
    object.AddComponent(std::move(made), typeid(component));
    binds_.push_back({&component, info, &json, &scope, &path, &info->name(), false});
  }
}

GameObject* ContentBuilder::BuildPlacement(const nlohmann::json& json, GameObject* parent, Scope& scope,
                                           const std::string& parentPath, int depth) {
  const nlohmann::json& templatePath = json["template"];
  auto nameKey = json.find("name");
  const bool named = nameKey != json.end() && nameKey->is_string();
  std::string shownPath = JoinPath(parentPath, named ? nameKey->get<std::string>() : "(template)");
  if (!templatePath.is_string()) {
    Report(ContentError(scope.file, shownPath, "template",
                        "expected a template path, got " + Shown(templatePath) + scope.note));
    return nullptr;
  }
  std::shared_ptr<const Template> tmpl;
  try {
    tmpl = resources_.Load<Template>(templatePath.get<std::string>());
  } catch (const ContentError& e) {
    Report(LocateError(e, scope.file, shownPath, "template", scope.note));
    return nullptr;
  }
  if (!named) {
    auto rootName = tmpl->root.find("name");
    shownPath = JoinPath(parentPath, rootName != tmpl->root.end() && rootName->is_string()
                                         ? rootName->get<std::string>()
                                         : tmpl->DefaultName());
  }
  if (std::find(placing_.begin(), placing_.end(), tmpl.get()) != placing_.end()) {
    Report(ContentError(scope.file, shownPath, "template",
                        "template '" + tmpl->path + "' places itself" + scope.note));
    return nullptr;
  }

  if (placing_.size() >= kMaxTemplateNesting) {
    Report(ContentError(scope.file, shownPath, "template",
                        "templates are placed inside each other more than " +
                            std::to_string(kMaxTemplateNesting) + " deep" + scope.note));
    return nullptr;
  }

  held_.push_back(tmpl);
  placing_.push_back(tmpl.get());
  Scope& inner = scopes_.emplace_back();
  inner.file = tmpl->file;
  inner.isTemplate = true;
  inner.defaultRootName = tmpl->DefaultName();
  inner.note = " (in the instance placed at '" + shownPath + "' in " + scope.file + ")";
  GameObject* root = BuildObject(tmpl->root, parent, inner, "", depth);
  inner.root = root;
  placing_.pop_back();
  if (root == nullptr) return nullptr;

  ApplyObjectKeys(*root, json, scope, shownPath, /*placement=*/true);
  const std::string& path = paths_.emplace_back(JoinPath(parentPath, root->name()));
  if (auto sets = json.find("set"); sets != json.end()) ApplySets(*root, *sets, scope, path);
  if (auto children = json.find("children"); children != json.end()) {
    if (!children->is_array()) {
      Report(ContentError(scope.file, path, "children", "expected a list of objects" + scope.note));
    } else {
      for (std::size_t i = 0; i < children->size(); ++i) {
        const nlohmann::json& child = (*children)[i];
        if (child.is_object()) {
          BuildObject(child, root, scope, path, depth + 1);
        } else {
          Report(ContentError(scope.file, path, "children[" + std::to_string(i) + "]",
                              "expected an object, got " + Shown(child) + scope.note));
        }
      }
    }
  }
  return root;
}

void ContentBuilder::ApplySets(GameObject& root, const nlohmann::json& sets, const Scope& scope,
                               const std::string& path) {
  if (!sets.is_object()) {
    Report(ContentError(scope.file, path, "set",
                        "expected an object {\"Type\": {...}, \"child/path:Type\": {...}}" + scope.note));
    return;
  }
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    const std::string& key = it.key();
    const std::size_t colon = key.rfind(':');
    const std::string childPath = colon == std::string::npos ? std::string() : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = childPath.empty() ? &root : root.FindChild(childPath);
    if (target == nullptr) {
      Report(ContentError(scope.file, path, "set." + key,
                          "the instance has no object '" + childPath + "'" + scope.note));
      continue;
    }
    Component* component = nullptr;
    for (const auto& c : target->components()) {
      if (detail::ComponentIsNamed(*c, typeName)) {
        component = c.get();
        break;
      }
    }
    if (component == nullptr) {
      const std::string where = childPath.empty() ? "the instance's root" : "'" + childPath + "'";
      Report(ContentError(scope.file, path, "set." + key,
                          where + " has no component '" + typeName + "'" + scope.note));
      continue;
    }
    if (!it->is_object()) {
      Report(ContentError(scope.file, path, "set." + key,
                          "expected an object of fields, got " + Shown(*it) + scope.note));
      continue;
    }
    binds_.push_back({component, component->type(), &*it, &scope, &path, &key, true});
  }
}

// ---------------------------------------------------------------------------------------------------
// Pass 2: fields

void ContentBuilder::BindAll() {
  for (const PendingBind& pending : binds_) Bind(pending);
}

void ContentBuilder::Bind(const PendingBind& pending) {
  resolver_->scope = pending.scope;
  const Scope& scope = *pending.scope;
  auto fail = [&](const ContentError& e, const std::string& key) {
    const std::string prefix = pending.isSet ? "set." + *pending.fieldPrefix : *pending.fieldPrefix;
    Report(LocateError(e, scope.file, *pending.path, JoinField(prefix, key), scope.note));
  };
  if (pending.type == nullptr) {
    fail(ContentError("the component's type is not registered"), "");
    return;
  }
  // Every component takes "enabled", unless its type declares a field of that name.
  auto enabled = pending.values->find("enabled");
  const bool ownEnabled = enabled == pending.values->end() || pending.type->FindField("enabled") == nullptr;
  if (ownEnabled && enabled != pending.values->end()) {
    if (enabled->is_boolean()) {
      pending.component->SetEnabled(enabled->get<bool>());
    } else {
      fail(ContentError("expected true or false, got " + Shown(*enabled)), "enabled");
    }
  }
  const std::vector<std::string_view>& skipped = pending.isSet
                                                     ? (ownEnabled ? kSetOwnKeys : kNoKeys)
                                                     : (ownEnabled ? kComponentOwnKeys : kComponentTypeKey);
  void* target = pending.type->FromComponent(*pending.component);

  if (onError_ == OnError::Throw) {
    try {
      pending.type->Bind(target, *pending.values, *resolver_, skipped);
    } catch (const ContentError& e) {
      fail(e, e.field());
    } catch (const ReferencedFileError& e) {
      fail(e.error, KeyHolding(*pending.values, e.reference));
    }
    return;
  }
  // Collecting: one field at a time, so one bad value does not hide the next.
  for (auto it = pending.values->begin(); it != pending.values->end(); ++it) {
    if (std::find(skipped.begin(), skipped.end(), it.key()) != skipped.end()) continue;
    nlohmann::json single = nlohmann::json::object();
    single[it.key()] = *it;
    try {
      pending.type->Bind(target, single, *resolver_);
    } catch (const ContentError& e) {
      fail(e, e.field());
    } catch (const ReferencedFileError& e) {
      fail(e.error, it.key());
    }
  }
}

}  // namespace engine
