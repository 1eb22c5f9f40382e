/*
 * Looks up fields and operations by name along a chain of type descriptions, from the most derived
 * type to its bases, and applies them to objects held as untyped pointers. The registry owns the
 * descriptions and finds them by name or C++ type. Content binding goes from a JSON key to a
 * FieldBinding, then through a pointer conversion to the field's own bind function. The free
 * functions at the end start from a live component and its type.
 */
#include "engine/core/reflect.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    // Identity is by address, which works because registering a C++ type again returns its
    // existing TypeInfo.
    if (t == &other) return true;
  }
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name == name) return &f;
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const OperationInfo& op : t->operations_) {
      if (op.name == name) return &op;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      // Derived types are walked first, so a base field whose name is already listed is hidden and
      // left out.
      if (std::none_of(out.begin(), out.end(), [&](const FieldInfo* o) { return o->name == f.name; })) {
        out.push_back(&f);
      }
    }
  }
  return out;
}

// Steps the pointer up one base at a time, because a base part may sit at another address than the
// whole object, and a base's field function given the unconverted pointer would then read the
// wrong memory. When `declaring` is this type, the pointer comes back unchanged.
void* TypeInfo::ToBase(void* object, const TypeInfo& declaring) const {
  void* p = object;
  for (const TypeInfo* t = this; t != nullptr && t != &declaring; t = t->base_) {
    if (!t->toBase_) break;
    p = t->toBase_(p);
  }
  return p;
}

// Finds and binds key by key, so an error at a later key leaves the earlier fields already set on
// the object. FindBindings followed by the other Bind checks the names of all keys before it
// touches an object.
void TypeInfo::Bind(void* object, const nlohmann::json& values, BindContext& context,
                    const std::vector<std::string_view>& ignoredKeys) const {
  if (!values.is_object()) throw ContentError("expected an object of fields");
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), it.key()) != ignoredKeys.end()) continue;
    const FieldBinding binding = FindBinding(it.key(), it.value());
    BindOne(object, binding, context);
  }
}

FieldBinding TypeInfo::FindBinding(const std::string& key, const nlohmann::json& value) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name != key) continue;
      // The search stops at the first declaration: a read-only field in a derived type also blocks
      // a writable base field of the same name.
      if (f.readOnly || !f.bind) throw ContentError("", "", key, "is run-time state and cannot be set");
      // The binding keeps the address of the value, so the JSON must outlive it and stay in place.
      return {&f, t, &value};
    }
  }
  throw ContentError("", "", key, "unknown field of " + name_);
}

void TypeInfo::BindOne(void* object, const FieldBinding& binding, BindContext& context) const {
  try {
    binding.field->bind(ToBase(object, *binding.declaring), *binding.value, context);
  } catch (const ContentError& e) {
    const std::string& key = binding.field->name;
    // Each level of nesting puts its key in front: a failure at x inside a record field size is
    // reported as size.x. File, object and message pass through.
    throw ContentError(e.file(), e.object(), e.field().empty() ? key : key + "." + e.field(), e.message());
  }
}

std::vector<FieldBinding> TypeInfo::FindBindings(const nlohmann::json& values,
                                                 const std::vector<std::string_view>& ignoredKeys) const {
  if (!values.is_object()) throw ContentError("expected an object of fields");
  std::vector<FieldBinding> bindings;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), it.key()) != ignoredKeys.end()) continue;
    bindings.push_back(FindBinding(it.key(), it.value()));
  }
  return bindings;
}

void TypeInfo::Bind(void* object, const std::vector<FieldBinding>& bindings, BindContext& context) const {
  for (const FieldBinding& binding : bindings) BindOne(object, binding, context);
}

nlohmann::json TypeInfo::Inspect(const void* object, std::string_view field) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name == field) return f.inspect(ToBase(const_cast<void*>(object), *t));
    }
  }
  throw ContentError("", "", std::string(field), "no such field on " + name_);
}

std::vector<const void*> TypeInfo::References(const void* object, std::string_view field) const {
  std::vector<const void*> out;
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name != field) continue;
      // A field without targets still ends the search, giving an empty list rather than a base
      // field of the same name.
      if (f.targets) f.targets(ToBase(const_cast<void*>(object), *t), out);
      return out;
    }
  }
  return out;
}

void TypeInfo::Invoke(void* object, std::string_view operation, const nlohmann::json& argument) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    for (const OperationInfo& op : t->operations_) {
      if (op.name == operation) {
        op.invoke(ToBase(object, *t), argument);
        return;
      }
    }
  }
  throw ContentError("", "", std::string(operation), "no such operation on " + name_);
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>(name, type);
  TypeInfo& ref = *info;
  ref.index_ = static_cast<std::uint32_t>(types_.size());
  // The vector owns each TypeInfo through a unique_ptr, so growth moves only the pointers and the
  // raw addresses in both maps stay valid.
  types_.push_back(std::move(info));
  byName_[name] = &ref;
  byType_[type] = &ref;
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

void TypeRegistry::RegisterStatic(std::string owner, std::string name, std::function<nlohmann::json()> read) {
  // Owner and name join into one key, such as SaveManager.HighestLevel, and registering the same
  // pair again replaces the reader.
  statics_[owner + "." + name] = StaticProperty{std::move(read)};
}

const StaticProperty* TypeRegistry::FindStatic(std::string_view owner, std::string_view name) const {
  auto it = statics_.find(std::string(owner) + "." + std::string(name));
  return it == statics_.end() ? nullptr : &it->second;
}

void TypeRegistry::RegisterStaticOperation(std::string owner, std::string name, std::function<void()> call) {
  staticOperations_[owner + "." + name] = std::move(call);
}

const std::function<void()>* TypeRegistry::FindStaticOperation(std::string_view owner,
                                                               std::string_view name) const {
  auto it = staticOperations_.find(std::string(owner) + "." + std::string(name));
  return it == staticOperations_.end() ? nullptr : &it->second;
}

const TypeInfo* FindTypeInfo(const std::type_info& type) {
  return TypeRegistry::Get().Find(std::type_index(type));
}

nlohmann::json InspectComponent(const Component& component, std::string_view field) {
  const TypeInfo* info = component.type();
  if (!info) throw ContentError("", "", std::string(field), "component type is not registered");
  // FromComponent yields a pointer to the registered type, which Inspect expects in place of a
  // Component pointer.
  return info->Inspect(info->FromComponent(component), field);
}

void InvokeOperation(Component& component, std::string_view operation, const nlohmann::json& argument) {
  const TypeInfo* info = component.type();
  if (!info) throw ContentError("", "", std::string(operation), "component type is not registered");
  info->Invoke(info->FromComponent(component), operation, argument);
}

bool HasOperation(const Component& component, std::string_view operation) {
  // An unregistered type answers false here, while InvokeOperation throws for it.
  return component.type() != nullptr && component.type()->FindOperation(operation) != nullptr;
}

}  // namespace engine
