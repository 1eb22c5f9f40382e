/*
 * Turns JSON into live game objects without the scene loader, in two passes. Create walks the
 * tree, making objects and bare components and noting which JSON each component is to be filled
 * from. BuildFromJson then binds those fields, resolving object references from the root through
 * PathContext. A batch spans both passes, so components wake with their fields in place.
 * BuildRagdoll feeds the shipped template through this and gathers the parts that the tests
 * handle.
 */
#include <fstream>

#include "engine/core/field_codec.h"
#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/media/media_types.h"
#include "engine/replay/replay_object.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

// Paths start at the root of the tree being built, and "." means that root itself. A path that
// leads nowhere throws, so a mistyped reference stops the build instead of leaving a null.
class PathContext final : public engine::BindContext {
 public:
  explicit PathContext(GameObject& root) : root_(root) {}
  GameObject* ResolveObject(const nlohmann::json& reference) override {
    const std::string path = reference.at("ref").get<std::string>();
    GameObject* found = path == "." ? &root_ : root_.FindChild(path);
    if (found == nullptr) throw engine::ContentError("no object '" + path + "'");
    return found;
  }
  // Physics draws nothing: the face's materials read as none.
  std::shared_ptr<void> ResolveResource(std::string_view, const nlohmann::json&,
                                        const std::type_info&) override {
    return nullptr;
  }

 private:
  GameObject& root_;
};

// Holds plain pointers: the object owns the component and the caller's JSON owns the fields, so
// both must outlive the second pass.
struct PendingBind {
  engine::Component* component;
  const nlohmann::json* fields;
};

// Expects an array of at least three numbers.
Vec3 ReadVec3(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

GameObject& Create(World& world, const nlohmann::json& json, GameObject* parent,
                   std::vector<PendingBind>& binds) {
  GameObject& object = world.CreateObject(json.value("name", "GameObject"), parent);
  if (json.contains("tag")) object.SetTag(json["tag"].get<std::string>());
  if (json.contains("layer"))
    object.SetLayer(engine::layers::FromName(json["layer"].get<std::string>()).value());
  if (json.contains("position")) object.transform().SetLocalPosition(ReadVec3(json["position"]));
  if (json.contains("rotation")) object.transform().SetLocalEulerAngles(ReadVec3(json["rotation"]));
  if (json.contains("scale")) object.transform().SetLocalScale(ReadVec3(json["scale"]));
  // Both sides of the conditionals below are const lvalues, so the loops walk the caller's JSON
  // itself. With a temporary here they would walk a copy, and the field pointers kept in binds
  // would dangle.
  static const nlohmann::json kNone = nlohmann::json::array();
  for (const auto& c : json.contains("components") ? json["components"] : kNone) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(c.at("type").get<std::string>());
    if (info == nullptr || !info->isComponent()) throw engine::ContentError("unknown component type");
    std::unique_ptr<engine::Component> component = info->CreateComponent();
    // Taken before ownership moves to the object. It also lets typeid give the component's actual
    // class instead of the base.
    engine::Component& ref = *component;
    object.AddComponent(std::move(component), typeid(ref));
    binds.push_back({&ref, &c});
  }
  for (const auto& child : json.contains("children") ? json["children"] : kNone)
    Create(world, child, &object, binds);
  if (json.contains("active")) object.SetActive(json["active"].get<bool>());
  return object;
}

}  // namespace

GameObject& BuildFromJson(World& world, const nlohmann::json& json, GameObject* parent) {
  World::Batch batch(world);
  std::vector<PendingBind> binds;
  GameObject& root = Create(world, json, parent, binds);
  PathContext context(root);
  // Runs once the whole tree exists, so a joint may name a limb that comes later in the JSON.
  // "type" is passed along because it sits among the fields but has already been used to choose
  // the class.
  for (const PendingBind& bind : binds) {
    const engine::TypeInfo* info = bind.component->type();
    info->Bind(info->FromComponent(*bind.component), *bind.fields, context, {"type"});
  }
  return root;
}

Ragdoll BuildRagdoll(World& world, Vec3 position, const std::string& name) {
  engine::RegisterPhysicsTypes();
  engine::RegisterMediaTypes();   // the limbs' meshes
  engine::RegisterReplayTypes();  // and their kill-cam markers
  std::ifstream file(std::string(TORVEX_SOURCE_DIR) + "/content/templates/characters/ragdoll.json");
  // If the file cannot be opened there is nothing to parse, and this throws.
  nlohmann::json json = nlohmann::json::parse(file);
  // Name and position are replaced in the parsed copy before building; the limbs' positions are
  // local, so they move along with the root.
  json["name"] = name;
  json["position"] = {position.x, position.y, position.z};
  Ragdoll ragdoll;
  ragdoll.root = &BuildFromJson(world, json);
  ragdoll.mainBody = ragdoll.root->GetComponent<Rigidbody>();
  ragdoll.mainCollider = ragdoll.root->GetComponent<Collider>();
  // Takes only the root's direct children. Both lists are filled in step, so the same index gives
  // one limb's body and collider.
  for (GameObject* limb : ragdoll.root->children()) {
    ragdoll.limbBodies.push_back(limb->GetComponent<Rigidbody>());
    ragdoll.limbColliders.push_back(limb->GetComponent<Collider>());
  }
  return ragdoll;
}

}  // namespace physics_test
