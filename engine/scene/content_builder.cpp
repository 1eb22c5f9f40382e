/*
 * Builds the objects of a scene or a template from JSON in two passes. The first creates objects
 * and components and queues a pending bind for the fields of each; BindAll then fills the fields
 * in, so a reference can name an object that stands later in the file. A template's first copy is
 * written down as a plan while it is built, and later copies replay that plan where it fits.
 * Errors pass through Report, which throws or collects, and a build that fails destroys its
 * objects. Pending binds borrow pointers to scopes, paths and JSON, which must stay in place until
 * then.
 */
#include "engine/scene/content_builder.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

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

// Keys that Bind keeps from the field binder. Which list applies depends on whether the values
// come from a component entry or a "set", and on whether the type declares its own "enabled".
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

// A reference to the scene's objects ({"ref": "/Path"}) anywhere in `json`: a template whose fields
// hold one refers outside its copies, so no plan can stand for it.
bool RefersToScene(const nlohmann::json& json) {
  // Searches at any depth, lists included, since field values can be nested. A plain {"ref":
  // "Door"} does not count: it is looked up below the copy's own root.
  if (json.is_object()) {
    auto ref = json.find("ref");
    if (ref != json.end() && ref->is_string() && !ref->get_ref<const std::string&>().empty() &&
        ref->get_ref<const std::string&>().front() == '/')
      return true;
    for (const auto& item : json) {
      if (RefersToScene(item)) return true;
    }
  } else if (json.is_array()) {
    for (const auto& item : json) {
      if (RefersToScene(item)) return true;
    }
  }
  return false;
}

std::string Shown(const nlohmann::json& json) {
  std::string text = json.dump();
  // A dump longer than 40 characters is cut to 37 plus three dots, 40 again.
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

void ApplyLayer(GameObject& object, const nlohmann::json& value) {
  if (value.is_string()) {
    const auto layer = layers::FromName(value.get<std::string>());
    if (!layer) throw ContentError("unknown layer " + value.dump());
    object.SetLayer(*layer);
  } else if (value.is_number_integer() && value.get<long long>() >= 0 &&
             value.get<long long>() <= kMaxLayer) {
    // The range was checked on the wide value, so a number such as 4294967297 is refused rather
    // than narrowed to 1.
    object.SetLayer(value.get<int>());
  } else {
    throw ContentError("expected a layer name or a number from 0 to 31, got " + Shown(value));
  }
}

}  // namespace

// Tells where errors point and where references start. For a template the root is filled in once
// its objects exist; queued binds run later and read it through their scope pointer.
struct ContentBuilder::Scope {
  std::string file;
  bool isTemplate = false;
  GameObject* root = nullptr;  // a template instance's root
  std::string defaultRootName = "GameObject";
  std::string note;  // added to errors inside a placed template
};

// One set of fields waiting to be bound. The pointers borrow from the JSON, scopes_, paths_ and
// the type's info, so those must stay alive and unmoved until Bind has run.
struct ContentBuilder::PendingBind {
  Component* component;
  const TypeInfo* type;
  const nlohmann::json* values;
  const Scope* scope;
  const std::string* path;
  const std::string* fieldPrefix;  // the component's type, or the "set" key
  bool isSet;
  // In a template's plan: the first copy writes down what its references resolve to, later copies
  // (`copy` set) follow it.
  TemplatePlan::Bind* planned = nullptr;
  const Recording* recording = nullptr;
  const Copy* copy = nullptr;
};

// A plan being written down while the first copy of its template is built.
struct ContentBuilder::Recording {
  std::shared_ptr<const Template> owner;
  std::unique_ptr<TemplatePlan> plan;
  // Numbers are given in creation order; BuildCopy fills its own lists in the same order, so a
  // number from here indexes them.
  std::unordered_map<const GameObject*, std::int32_t> objects;
  std::unordered_map<const Component*, std::int32_t> components;
  std::size_t firstBind = 0;
  int depth = 0;            // of the template's root
  std::size_t nesting = 0;  // templates being placed, the template itself among them
  bool finished = false;
};

// A copy built from a plan: its objects in creation order, and where its (unlikely) errors point.
struct ContentBuilder::Copy {
  std::vector<GameObject*> objects;
  Scope scope;
  std::string path;
};

// Resolves {"ref": ...} while fields are bound: inside a template from the instance's root, in a
// scene (and after a leading '/') from the roots of the active scene, then kept objects.
class ContentBuilder::Resolver final : public BindContext {
 public:
  explicit Resolver(ContentBuilder& builder) : builder_(builder) {}

  const Scope* scope = nullptr;
  // Set while the first copy of a template binds: what each reference resolves to is written down.
  TemplatePlan::Bind* tape = nullptr;
  const Recording* recording = nullptr;

  // A leading '/' goes to the scene's roots whatever the scope; otherwise a template searches
  // below its own root and a scene starts from its roots. A failed search throws a ContentError
  // without a place, which Bind adds.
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
    // An object of the recording is stored by number. One found below the root that the template
    // did not create, such as a child the placement added, can differ from copy to copy; kAgain
    // makes later copies search again from the same template root.
    if (tape != nullptr) {
      auto index = recording->objects.find(found);
      if (index != recording->objects.end()) {
        tape->resolved.push_back({index->second, TemplatePlan::kOutside, nullptr});
      } else {
        tape->resolved.push_back({TemplatePlan::kAgain, recording->objects.at(scope->root), nullptr});
      }
    }
    return found;
  }

  std::shared_ptr<void> ResolveResource(std::string_view kind, const nlohmann::json& reference,
                                        const std::type_info& type) override {
    std::shared_ptr<void> resource;
    try {
      resource = builder_.resources_.Load(kind, reference, type);
    } catch (const ContentError& e) {
      RethrowForBinding(e, reference);
    }
    if (tape != nullptr) {
      // A reference with a path is the cache's, the same for every copy; one without is built anew.
      auto path = reference.is_object() ? reference.find(kind) : reference.end();
      const bool cached = reference.is_object() && path != reference.end() && path->is_string();
      // A null resource tells CopyResolver to load it again for its own copy. The entry is written
      // even then, to hold the reference's place in the sequence.
      tape->resolved.push_back({TemplatePlan::kOutside, TemplatePlan::kOutside, cached ? resource : nullptr});
    }
    return resource;
  }

 private:
  GameObject* FromSceneRoots(std::string_view path) {
    // The roots are listed once, at the first lookup. That falls in the second pass, when the
    // build's objects exist; a list taken while objects were still being created would miss later
    // roots.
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
    // For "Level/Door/Handle" the first part is "Level" and the rest goes to FindChild; without a
    // slash, substr takes the whole path.
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      // A root of the right name without the child does not end the search: of two roots named
      // "Level", the second can still supply "Door".
      if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  ContentBuilder& builder_;
  std::vector<GameObject*> roots_;
  bool rootsReady_ = false;
};

// Resolves the references of a copy built from a plan as its first copy's resolved, in turn.
class ContentBuilder::CopyResolver final : public BindContext {
 public:
  CopyResolver(ResourceCache& resources, const Copy& copy, const TemplatePlan::Bind& planned)
      : resources_(resources), copy_(copy), planned_(planned) {}

  GameObject* ResolveObject(const nlohmann::json& reference) override {
    const TemplatePlan::Resolved& resolved = Next();
    if (resolved.object == TemplatePlan::kAgain) {
      const std::string& path = reference.at("ref").get_ref<const std::string&>();
      // This is the copy's counterpart of the root the first copy searched from, which for a
      // nested template is that template's root and not the outermost one.
      GameObject* from = copy_.objects[static_cast<std::size_t>(resolved.from)];
      GameObject* found = path == "." ? from : from->FindChild(path);
      if (found == nullptr) throw ContentError("no object '" + path + "' below the template's root");
      return found;
    }
    if (resolved.object == TemplatePlan::kOutside) throw std::logic_error("a template's copy left its plan");
    return copy_.objects[static_cast<std::size_t>(resolved.object)];
  }

  std::shared_ptr<void> ResolveResource(std::string_view kind, const nlohmann::json& reference,
                                        const std::type_info& type) override {
    const TemplatePlan::Resolved& resolved = Next();
    // An object number where a resource is expected means the fields were visited in another order
    // than in the first copy. That is a broken plan and not bad content, hence a logic_error.
    if (resolved.object != TemplatePlan::kOutside) throw std::logic_error("a template's copy left its plan");
    if (resolved.resource) return resolved.resource;
    try {
      return resources_.Load(kind, reference, type);
    } catch (const ContentError& e) {
      RethrowForBinding(e, reference);
    }
  }

 private:
  const TemplatePlan::Resolved& Next() {
    // The plan holds one entry per reference of the first copy, so binding a copy has to ask for
    // objects and resources in the same order and number.
    if (next_ >= planned_.resolved.size()) throw std::logic_error("a template's copy left its plan");
    return planned_.resolved[next_++];
  }

  ResourceCache& resources_;
  const Copy& copy_;
  const TemplatePlan::Bind& planned_;
  std::size_t next_ = 0;
};

ContentBuilder::ContentBuilder(World& world, ResourceCache& resources, OnError onError)
    : world_(world), resources_(resources), onError_(onError), resolver_(std::make_unique<Resolver>(*this)) {}

// Defined where Resolver, Recording and the other nested types are complete, which the members
// that own them need for their destruction.
ContentBuilder::~ContentBuilder() = default;

// In Throw mode this does not return. When errors are collected it does, so callers must skip the
// bad part themselves afterwards.
void ContentBuilder::Report(ContentError error) {
  if (onError_ == OnError::Throw) throw error;
  errors_.push_back(std::move(error));
}

void ContentBuilder::DestroyBuilt() {
  std::vector<GameObject*> newestFirst;
  newestFirst.reserve(built_.size());
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
    // Yields null for an object that is already gone, which is then left out. built_ lists the
    // tops of the built trees, not the objects below them.
    if (GameObject* object = it->Get()) newestFirst.push_back(object);
  }
  world_.DestroyImmediate(newestFirst);
  built_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Entry points

std::vector<GameObject*> ContentBuilder::BuildScene(const nlohmann::json& scene, const std::string& file,
                                                    std::string_view expectedName) {
  // Held in scopes_ rather than on the stack because pending binds keep its address. Mistakes in
  // the file's shape go through Report, so a collecting build still checks the remaining keys and
  // objects.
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
    // Also reached by exceptions other than content errors, so a component that throws while being
    // built does not leave the scene's objects behind.
    DestroyBuilt();
    throw;
  }
  // A collecting build gets here with errors. Its objects are dropped since some may lack fields
  // or parts. A scene without objects returns the same empty list, so the result alone does not
  // tell the two apart.
  if (!errors_.empty()) {
    DestroyBuilt();
    return {};
  }
  // Comes after BindAll, because a plan's resolved references are written down during binding.
  KeepPlans();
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
    // weak_from_this gives null for a template that no shared_ptr owns. BuildTemplateRoot then
    // makes no plan, as nothing would keep the JSON that the plan points into alive.
    root = BuildTemplateRoot(tmpl.weak_from_this().lock(), tmpl, parent, scope, 0);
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
  KeepPlans();
  return root;
}

// ---------------------------------------------------------------------------------------------------
// Pass 1: objects and components

GameObject* ContentBuilder::BuildObject(const nlohmann::json& json, GameObject* parent, Scope& scope,
                                        const std::string& parentPath, int depth) {
  // Depth 64 is still built and 65 is refused; the top object of the build counts as 0.
  if (depth > kMaxDepth) {
    Report(ContentError(scope.file, parentPath, "children", "objects are nested too deep" + scope.note));
    return nullptr;
  }
  if (json.contains("template")) return BuildPlacement(json, parent, scope, parentPath, depth);

  // The fallback to the template's default name is for its root; nameless objects below it, or in
  // a scene, are called "GameObject".
  std::string name = parentPath.empty() && scope.isTemplate ? scope.defaultRootName : "GameObject";
  if (auto it = json.find("name"); it != json.end()) {
    if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
      name = it->get<std::string>();
    } else {
      Report(ContentError(scope.file, JoinPath(parentPath, name), "name",
                          "expected a text, got " + Shown(*it) + scope.note));
    }
  }
  // Joined before the name is moved into CreateObject, and stored in paths_ because pending binds
  // keep the string's address.
  const std::string& path = paths_.emplace_back(JoinPath(parentPath, name));

  GameObject& object = world_.CreateObject(std::move(name), parent);
  // Depth 0 marks the tops of the trees, which BuildScene returns as the scene's roots and
  // DestroyBuilt takes down.
  if (depth == 0) built_.emplace_back(object);
  if (recording_ != nullptr) {
    TemplatePlan& plan = *recording_->plan;
    auto under = parent == nullptr ? recording_->objects.end() : recording_->objects.find(parent);
    TemplatePlan::Action& created = Note(TemplatePlan::Step::Create, object);
    // A parent outside the recording, or none, is stored as kOutside; BuildCopy puts the parent it
    // was given in its place.
    created.parent = under == recording_->objects.end() ? TemplatePlan::kOutside : under->second;
    created.text = object.name();
    created.object = plan.objects;
    recording_->objects.emplace(&object, plan.objects++);
    // Stored relative to the template's root: a root at depth 3 whose deepest object lies at 5
    // gives 2.
    plan.depth = std::max(plan.depth, depth - recording_->depth);
  }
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

// For a placement these keys are applied on top of what the template set, so the placement's
// values win. An error in one key is reported and the loop goes on, so a collecting build can find
// mistakes in several keys.
void ContentBuilder::ApplyObjectKeys(GameObject& object, const nlohmann::json& json, const Scope& scope,
                                     const std::string& path, bool placement) {
  NullBindContext noReferences;
  // The active flag first: components added to an inactive object wait to wake until it is shown.
  if (auto active = json.find("active"); active != json.end()) {
    if (active->is_boolean()) {
      object.SetActive(active->get<bool>());
      if (recording_ != nullptr) Note(TemplatePlan::Step::SetActive, object).flag = active->get<bool>();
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
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetTag, object).text = object.tag();
      } else if (key == "layer") {
        ApplyLayer(object, *it);
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetLayer, object).layer = object.layer();
      } else if (key == "position") {
        Vec3 position;
        FieldCodec<Vec3>::Bind(position, *it, noReferences);
        object.transform().SetLocalPosition(position);
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetPosition, object).vector = position;
      } else if (key == "rotation") {
        Quat rotation;
        FieldCodec<Quat>::Bind(rotation, *it, noReferences);
        object.transform().SetLocalRotation(rotation);
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetRotation, object).rotation = rotation;
      } else if (key == "scale") {
        Vec3 scale;
        FieldCodec<Vec3>::Bind(scale, *it, noReferences);
        object.transform().SetLocalScale(scale);
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetScale, object).vector = scale;
      } else if (placement && key == "name") {
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
          throw ContentError("expected a text, got " + Shown(*it));
        }
        object.SetName(it->get<std::string>());
        if (recording_ != nullptr) Note(TemplatePlan::Step::SetName, object).text = object.name();
      } else if (placement ? !IsOneOf(key, {"template", "set", "children"})
                           : !IsOneOf(key, {"name", "components", "children"})) {
        // Keys the caller handles have passed by now. "components" on a placement ends up here, as
        // a placement changes the template's components through "set".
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
    Component& component = object.AddComponent(std::move(made), *info);
    if (recording_ != nullptr) {
      Note(TemplatePlan::Step::AddComponent, object).type = info;
      recording_->components.emplace(&component, recording_->plan->components++);
    }
    // The component stands with its default values until this bind runs. The false marks it as a
    // component entry and not a "set", which decides the keys skipped and the wording of errors.
    binds_.push_back({&component, info, &json, &scope, &path, &info->name(), false});
  }
}

GameObject* ContentBuilder::BuildPlacement(const nlohmann::json& json, GameObject* parent, Scope& scope,
                                           const std::string& parentPath, int depth) {
  const nlohmann::json& templatePath = json["template"];
  auto nameKey = json.find("name");
  const bool named = nameKey != json.end() && nameKey->is_string();
  // "(template)" stands in for a missing name until the template is loaded; after that the root's
  // own name is used, or else the template's default.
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
  // placing_ holds the templates whose roots are being built right now. Two copies side by side
  // pass, because the first was popped before the second; A inside B inside A is refused.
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

  if (recording_ != nullptr) {
    TemplatePlan& plan = *recording_->plan;
    // Counts how deep placements go below the recorded template: when it alone is open and places
    // B, 1 - 1 gives 0; C placed inside B gives 2 - 1 = 1. Fits adds this to the number of
    // templates open at a later copy.
    plan.nesting = std::max(plan.nesting, placing_.size() - recording_->nesting);
    if (std::find(plan.placed.begin(), plan.placed.end(), tmpl.get()) == plan.placed.end()) {
      plan.placed.push_back(tmpl.get());
      // Fits compares the placed templates by address. Holding them keeps an address from passing
      // to another template, and keeps the JSON that the plan's nested binds read.
      plan.held.push_back(tmpl);
    }
  }

  // The local pointer ends with this call, while queued binds read the template's JSON in the
  // second pass.
  held_.push_back(tmpl);
  placing_.push_back(tmpl.get());
  Scope& inner = scopes_.emplace_back();
  inner.file = tmpl->file;
  inner.isTemplate = true;
  inner.defaultRootName = tmpl->DefaultName();
  inner.note = " (in the instance placed at '" + shownPath + "' in " + scope.file + ")";
  GameObject* root = BuildTemplateRoot(tmpl, *tmpl, parent, inner, depth);
  inner.root = root;
  placing_.pop_back();
  if (root == nullptr) return nullptr;

  ApplyObjectKeys(*root, json, scope, shownPath, /*placement=*/true);
  // Joined anew, since the placement's keys may have renamed the root.
  const std::string& path = paths_.emplace_back(JoinPath(parentPath, root->name()));
  // Sets and added children use the outer scope, so their references start where the placement is
  // written and not inside the template. Sets are looked up before the children are added, so they
  // reach the template's own objects.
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
    // The last colon divides: "Body/Arm:Health" names the child "Body/Arm" and the component
    // "Health", and in "a:b:Health" the child is "a:b". Without a colon the root is meant.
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
    // Queued behind the binds of the template's own components, so these values overwrite the
    // template's.
    binds_.push_back({component, component->type(), &*it, &scope, &path, &key, true});
  }
}

// ---------------------------------------------------------------------------------------------------
// Pass 2: fields

void ContentBuilder::BindAll() {
  // The order matters: sets override earlier binds, and a template's first copy must bind before
  // copies queued in the same build, because it fills in the references they follow.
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
  if (pending.copy != nullptr && pending.planned->fieldsFound) {
    // A later copy: what the first found of "enabled" and of the fields holds for it.
    TemplatePlan::Bind& planned = *pending.planned;
    if (planned.setsEnabled != TemplatePlan::Bind::kLeavesEnabled)
      pending.component->SetEnabled(planned.setsEnabled == TemplatePlan::Bind::kEnables);
    try {
      CopyResolver resolver(resources_, *pending.copy, planned);
      pending.type->Bind(pending.type->FromComponent(*pending.component), planned.fields, resolver);
    } catch (const ContentError& e) {
      fail(e, e.field());
    } catch (const ReferencedFileError& e) {
      fail(e.error, KeyHolding(*pending.values, e.reference));
    }
    return;
  }
  // Every component takes "enabled", unless its type declares a field of that name.
  auto enabled = pending.values->find("enabled");
  // A type with its own "enabled" field gets the key through the binder, and the component's own
  // switch is left alone.
  const bool ownEnabled = enabled == pending.values->end() || pending.type->FindField("enabled") == nullptr;
  if (ownEnabled && enabled != pending.values->end()) {
    if (enabled->is_boolean()) {
      pending.component->SetEnabled(enabled->get<bool>());
    } else {
      fail(ContentError("expected true or false, got " + Shown(*enabled)), "enabled");
    }
  }
  // "type" is skipped for component entries, where it names the component. In a set it has no such
  // role and goes to the binder like other fields.
  const std::vector<std::string_view>& skipped = pending.isSet
                                                     ? (ownEnabled ? kSetOwnKeys : kNoKeys)
                                                     : (ownEnabled ? kComponentOwnKeys : kComponentTypeKey);
  void* target = pending.type->FromComponent(*pending.component);

  if (pending.copy != nullptr) {
    TemplatePlan::Bind& planned = *pending.planned;
    try {
      // The first copy that follows the plan gets here: it matches the values to the type's fields
      // once and stores the result, and copies after it take the short path above. "enabled" has
      // been applied already.
      if (!planned.fieldsFound) {
        planned.fields = pending.type->FindBindings(*pending.values, skipped);
        // The value is a boolean by now: plans are used in Throw mode, where anything else ended
        // the build above.
        planned.setsEnabled = !ownEnabled || enabled == pending.values->end()
                                  ? TemplatePlan::Bind::kLeavesEnabled
                              : enabled->get<bool>() ? TemplatePlan::Bind::kEnables
                                                     : TemplatePlan::Bind::kDisables;
        planned.fieldsFound = true;
      }
      CopyResolver resolver(resources_, *pending.copy, planned);
      pending.type->Bind(target, planned.fields, resolver);
    } catch (const ContentError& e) {
      fail(e, e.field());
    } catch (const ReferencedFileError& e) {
      fail(e.error, KeyHolding(*pending.values, e.reference));
    }
    return;
  }
  if (onError_ == OnError::Throw) {
    // For a template's first copy this points at the planned bind, and resolved references are
    // written there. For other binds it is null, which turns the writing off.
    resolver_->tape = pending.planned;
    resolver_->recording = pending.recording;
    try {
      pending.type->Bind(target, *pending.values, *resolver_, skipped);
      resolver_->tape = nullptr;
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
    // Wrapping one key in an object lets the same binder handle a single field. The key is then
    // known for an error in a referenced file, without a search through the values.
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

// ---------------------------------------------------------------------------------------------------
// Plans: a template's first copy written down, later ones built from it

TemplatePlan::Action& ContentBuilder::Note(TemplatePlan::Step step, const GameObject& object) {
  TemplatePlan::Action& action = recording_->plan->actions.emplace_back();
  action.step = step;
  // A Create action describes an object that has no number yet, so BuildObject fills that in. For
  // other steps the object must already be in the recording, or at() throws.
  if (step != TemplatePlan::Step::Create) action.object = recording_->objects.at(&object);
  return action;
}

TemplatePlan* ContentBuilder::PlanFor(const std::shared_ptr<const Template>& owner) {
  for (Recording& recording : recordings_) {
    // This build's own recordings come before the cache. One still under way counts as no plan;
    // BuildTemplateRoot tells that apart from a template not yet recorded by looking through
    // recordings_ itself.
    if (recording.owner == owner) return recording.finished ? recording.plan.get() : nullptr;
  }
  return resources_.PlanOf(owner);
}

// Whether building from the JSON here would give what the plan gives: its objects no deeper, and its
// templates placed no deeper, than the limits allow, and none of them one being placed already.
bool ContentBuilder::Fits(const TemplatePlan& plan, int depth) const {
  // With a plan reaching 2 below its root, depth 62 fits (64) and 63 does not.
  if (!plan.usable || depth + plan.depth > kMaxDepth) return false;
  if (plan.placed.empty()) return true;
  // placing_ already holds the template itself, as it did during the recording. With plan.nesting
  // 1, 30 open templates fit and 31 do not, the same limit BuildPlacement applies.
  if (placing_.size() + plan.nesting >= kMaxTemplateNesting) return false;
  return std::none_of(plan.placed.begin(), plan.placed.end(), [&](const Template* placed) {
    return std::find(placing_.begin(), placing_.end(), placed) != placing_.end();
  });
}

GameObject* ContentBuilder::BuildTemplateRoot(const std::shared_ptr<const Template>& owner,
                                              const Template& tmpl, GameObject* parent, Scope& scope,
                                              int depth) {
  // Plans need Throw mode because a build that collects errors may leave parts out. A recording
  // under way rules out a second one: nested templates are built from their JSON and become part
  // of the outer plan.
  const bool planned =
      owner != nullptr && onError_ == OnError::Throw && recording_ == nullptr && resources_.templatePlans();
  if (!planned) return BuildObject(tmpl.root, parent, scope, "", depth);
  if (TemplatePlan* plan = PlanFor(owner)) {
    // Where the plan does not fit, the JSON is built instead, and that build reports the excess
    // depth or the cycle at the place it occurs.
    if (Fits(*plan, depth)) return BuildCopy(*plan, tmpl, parent, depth);
    return BuildObject(tmpl.root, parent, scope, "", depth);
  }
  for (const Recording& recording : recordings_) {
    // Its first copy is still being built (it places itself, an error the build reports).
    if (recording.owner == owner) return BuildObject(tmpl.root, parent, scope, "", depth);
  }
  Recording& recording = recordings_.emplace_back();
  recording.owner = owner;
  recording.plan = std::make_unique<TemplatePlan>();
  // Marks where the template's binds begin in binds_; FinishRecording pairs them with the plan
  // from here to the end.
  recording.firstBind = binds_.size();
  recording.depth = depth;
  recording.nesting = placing_.size();
  recording_ = &recording;
  GameObject* root = BuildObject(tmpl.root, parent, scope, "", depth);
  // Ends the recording before BuildPlacement applies the placement's own keys, sets and children,
  // so the plan describes the bare template.
  FinishRecording();
  return root;
}

void ContentBuilder::FinishRecording() {
  Recording& recording = *recording_;
  recording_ = nullptr;
  TemplatePlan& plan = *recording.plan;
  // Sized once, because the pending binds take the addresses of the elements below.
  plan.binds.resize(binds_.size() - recording.firstBind);
  for (std::size_t i = 0; i < plan.binds.size(); ++i) {
    PendingBind& pending = binds_[recording.firstBind + i];
    TemplatePlan::Bind& planned = plan.binds[i];
    auto component = recording.components.find(pending.component);
    if (component == recording.components.end() || pending.type == nullptr) {
      plan.usable = false;
      continue;
    }
    planned.component = component->second;
    planned.type = pending.type;
    planned.values = pending.values;
    planned.isSet = pending.isSet;
    if (RefersToScene(*pending.values)) plan.usable = false;
    pending.planned = &planned;
    pending.recording = &recording;
  }
  if (!plan.usable) {
    // Detached before the elements go; otherwise Bind would write resolved references through
    // dangling pointers.
    for (std::size_t i = recording.firstBind; i < binds_.size(); ++i) binds_[i].planned = nullptr;
    plan.binds.clear();
  }
  // Set for an unusable plan as well: PlanFor then returns it, Fits turns it down, and this build
  // does not record the template again.
  recording.finished = true;
}

GameObject* ContentBuilder::BuildCopy(TemplatePlan& plan, const Template& tmpl, GameObject* parent,
                                      int depth) {
  Copy& copy = copies_.emplace_back();
  copy.scope.file = tmpl.file;
  copy.scope.isTemplate = true;
  copy.path = tmpl.DefaultName();
  copy.objects.reserve(static_cast<std::size_t>(plan.objects));
  std::vector<Component*> components;
  components.reserve(static_cast<std::size_t>(plan.components));
  for (const TemplatePlan::Action& action : plan.actions) {
    if (action.step == TemplatePlan::Step::Create) {
      GameObject* under = action.parent == TemplatePlan::kOutside
                              ? parent
                              : copy.objects[static_cast<std::size_t>(action.parent)];
      GameObject& made = world_.CreateObject(action.text, under);
      // The counts are ready once CompletePlan has run; a copy made in the same build as the first
      // one goes without the reservations.
      if (plan.complete) {
        const auto index = static_cast<std::size_t>(action.object);
        made.ReserveComponents(plan.componentsOf[index]);
        made.ReserveChildren(plan.childrenOf[index]);
      }
      // The position in this list equals the action's object number, since Create actions are
      // replayed in the order they were numbered.
      copy.objects.push_back(&made);
      continue;
    }
    // Replaying keeps the recorded order, with SetActive ahead of AddComponent, so components join
    // an inactive object just as they did in the first copy.
    GameObject& object = *copy.objects[static_cast<std::size_t>(action.object)];
    switch (action.step) {
      case TemplatePlan::Step::Create:
        break;
      case TemplatePlan::Step::SetActive:
        object.SetActive(action.flag);
        break;
      case TemplatePlan::Step::SetTag:
        object.SetTag(action.text);
        break;
      case TemplatePlan::Step::SetLayer:
        object.SetLayer(action.layer);
        break;
      case TemplatePlan::Step::SetPosition:
        object.transform().SetLocalPosition(action.vector);
        break;
      case TemplatePlan::Step::SetRotation:
        object.transform().SetLocalRotation(action.rotation);
        break;
      case TemplatePlan::Step::SetScale:
        object.transform().SetLocalScale(action.vector);
        break;
      case TemplatePlan::Step::SetName:
        object.SetName(action.text);
        break;
      case TemplatePlan::Step::AddComponent: {
        components.push_back(&object.AddComponent(action.type->CreateComponent(), *action.type));
        break;
      }
    }
  }
  GameObject* root = copy.objects.front();
  if (depth == 0) built_.emplace_back(*root);
  copy.scope.root = root;
  for (TemplatePlan::Bind& planned : plan.binds) {
    const PendingBind pending{components[static_cast<std::size_t>(planned.component)],
                              planned.type,
                              planned.values,
                              &copy.scope,
                              &copy.path,
                              &planned.type->name(),
                              planned.isSet,
                              &planned,
                              nullptr,
                              &copy};
    // Bound while the copy is fresh in the caches: a horde's copies bound after all of them were
    // made are each read back from memory.
    if (plan.bindsAtOnce) {
      // Possible when no reference has to be searched for again: the binds then need the objects
      // made above and the resource cache, but nothing that is added later.
      Bind(pending);
    } else {
      // Left for BindAll, since a repeated search must see the children the placement has yet to
      // add. Copies of a plan recorded in this same build also need the first copy to bind ahead
      // of them.
      binds_.push_back(pending);
    }
  }
  return root;
}

void ContentBuilder::KeepPlans() {
  for (Recording& recording : recordings_) {
    if (!recording.finished) continue;
    CompletePlan(*recording.plan);
    // Ownership of the plan passes to the cache, where PlanFor looks in later builds.
    resources_.KeepPlan(recording.owner, std::move(recording.plan));
  }
  recordings_.clear();
}

void ContentBuilder::CompletePlan(TemplatePlan& plan) {
  // Counts are kept per object number: a root with two components and three children gets 2 and 3,
  // which BuildCopy reserves before filling them.
  plan.componentsOf.assign(static_cast<std::size_t>(plan.objects), 0);
  plan.childrenOf.assign(static_cast<std::size_t>(plan.objects), 0);
  for (const TemplatePlan::Action& action : plan.actions) {
    if (action.step == TemplatePlan::Step::AddComponent) {
      ++plan.componentsOf[static_cast<std::size_t>(action.object)];
    } else if (action.step == TemplatePlan::Step::Create && action.parent != TemplatePlan::kOutside) {
      ++plan.childrenOf[static_cast<std::size_t>(action.parent)];
    }
  }
  // One kAgain entry is enough to postpone a copy's binds, since the object it looks for may be
  // added after BuildCopy returns.
  plan.bindsAtOnce = std::none_of(plan.binds.begin(), plan.binds.end(), [](const TemplatePlan::Bind& bind) {
    return std::any_of(
        bind.resolved.begin(), bind.resolved.end(),
        [](const TemplatePlan::Resolved& resolved) { return resolved.object == TemplatePlan::kAgain; });
  });
  plan.complete = true;
}

}  // namespace engine
