#pragma once
// Field reflection and bindable operations.
//
// Each component or record type declares its fields once, in a static Reflect function:
//
//   static void Reflect(engine::TypeBuilder<EnemyController>& t) {
//     t.Field("canShoot", &EnemyController::canShoot)      // set by content, read by inspect
//      .State("isDead", &EnemyController::isDead)          // run-time state: read-only
//      .Operation("Die", &EnemyController::DieNow);         // callable from buttons and scenarios
//   }
//
// and its module registers it (RegisterComponent<T, Base>("EnemyController")). That one declaration
// serves content binding, validation, `inspect`/`expect` and UI bindings.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"

namespace engine {

class Component;

namespace detail {
// References to scene objects and components, loaded resources, and lists of them.
template <typename F>
struct HoldsReferences : std::false_type {};
template <typename U>
struct HoldsReferences<Ref<U>> : std::true_type {
  static void Add(const Ref<U>& ref, std::vector<const void*>& out) { out.push_back(ref.Get()); }
};
template <typename U>
struct HoldsReferences<std::shared_ptr<U>> : std::true_type {
  static void Add(const std::shared_ptr<U>& held, std::vector<const void*>& out) {
    out.push_back(held.get());
  }
};
template <typename U>
requires HoldsReferences<U>::value struct HoldsReferences<std::vector<U>> : std::true_type {
  static void Add(const std::vector<U>& list, std::vector<const void*>& out) {
    for (const U& item : list) HoldsReferences<U>::Add(item, out);
  }
};
}  // namespace detail

struct FieldInfo {
  std::string name;
  bool readOnly = false;
  std::function<void(void* object, const nlohmann::json& value, BindContext& context)> bind;
  std::function<nlohmann::json(const void* object)> inspect;
  // What a reference field points at (the objects, components or loaded resources, by address; null
  // for an empty reference), so a check can tell whether two builds refer alike. Unset for fields
  // that hold no references.
  std::function<void(const void* object, std::vector<const void*>& out)> targets;
};

// One field of a component or record and the value content gives it: a binding worked out once
// (the field found by name through the type and its bases) and applied to many objects.
struct FieldBinding {
  const FieldInfo* field = nullptr;
  const TypeInfo* declaring = nullptr;  // the type or base that declares the field
  const nlohmann::json* value = nullptr;
};

struct OperationInfo {
  std::string name;
  bool takesArgument = false;
  std::function<void(void* object, const nlohmann::json& argument)> invoke;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  // Its place in the registry, from 0: tables kept per type index by it.
  std::uint32_t index() const { return index_; }
  const TypeInfo* base() const { return base_; }
  const std::vector<OperationInfo>& operations() const { return operations_; }  // its own, not its base's
  bool IsA(const TypeInfo& other) const;
  bool isComponent() const { return static_cast<bool>(createComponent_); }

  // Own and inherited members; the most derived declaration wins.
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
  std::vector<const FieldInfo*> AllFields() const;
  const std::vector<FieldInfo>& ownFields() const { return fields_; }

  // `object` points at an instance of this type (for components, use the Component overloads).
  // Every key of `values` must name a writable field; keys in `ignoredKeys` are skipped.
  void Bind(void* object, const nlohmann::json& values, BindContext& context,
            const std::vector<std::string_view>& ignoredKeys = {}) const;
  nlohmann::json Inspect(const void* object, std::string_view field) const;  // throws ContentError
  // What a reference field points at (FieldInfo::targets); empty for other fields.
  std::vector<const void*> References(const void* object, std::string_view field) const;
  // Bind in two steps: the fields `values` names, found once (the same checks and errors as Bind),
  // then bound to an object in the order written.
  std::vector<FieldBinding> FindBindings(const nlohmann::json& values,
                                         const std::vector<std::string_view>& ignoredKeys = {}) const;
  void Bind(void* object, const std::vector<FieldBinding>& bindings, BindContext& context) const;
  void Invoke(void* object, std::string_view operation, const nlohmann::json& argument) const;

  std::unique_ptr<Component> CreateComponent() const { return createComponent_(); }
  std::shared_ptr<void> CreateRecord() const { return createRecord_(); }
  bool isRecord() const { return static_cast<bool>(createRecord_); }
  void* FromComponent(Component& c) const { return fromComponent_(c); }
  const void* FromComponent(const Component& c) const { return fromComponent_(const_cast<Component&>(c)); }

  // The frame calls a component of this type was found not to have (World::kLacks* bits): a fact
  // of the C++ type, the same in every world, so it is kept here and learnt once.
  std::uint8_t lacksFrameCalls() const { return lacksFrameCalls_; }
  void NoteLacksFrameCall(std::uint8_t call) const { lacksFrameCalls_ |= call; }

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  // Converts a pointer to this type into a pointer to the declaring type of an inherited member.
  void* ToBase(void* object, const TypeInfo& declaring) const;
  // The writable field `key` names (its most derived declaration); ContentError when there is none.
  FieldBinding FindBinding(const std::string& key, const nlohmann::json& value) const;
  void BindOne(void* object, const FieldBinding& binding, BindContext& context) const;

  std::string name_;
  std::type_index type_;
  std::uint32_t index_ = 0;
  const TypeInfo* base_ = nullptr;
  std::function<void*(void*)> toBase_;
  std::function<void*(Component&)> fromComponent_;
  std::function<std::unique_ptr<Component>()> createComponent_;
  std::function<std::shared_ptr<void>()> createRecord_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
  mutable std::uint8_t lacksFrameCalls_ = 0;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field that content sets and `inspect` reads.
  template <typename F>
  TypeBuilder& Field(std::string name, F T::*member) {
    info_.fields_.push_back(MakeField(std::move(name), member, false));
    return *this;
  }
  // Run-time state: `inspect` reads it, content may not set it.
  template <typename F>
  TypeBuilder& State(std::string name, F T::*member) {
    info_.fields_.push_back(MakeField(std::move(name), member, true));
    return *this;
  }
  // A computed, read-only value.
  template <typename Getter>
  TypeBuilder& Property(std::string name, Getter getter) {
    FieldInfo field;
    field.name = std::move(name);
    field.readOnly = true;
    field.inspect = [getter](const void* object) {
      using R = std::decay_t<std::invoke_result_t<Getter, const T&>>;
      return FieldCodec<R>::Inspect(getter(*static_cast<const T*>(object)));
    };
    info_.fields_.push_back(std::move(field));
    return *this;
  }
  // A value that content sets and `inspect` reads through the type's own functions: a switch with
  // side effects (a component's `enabled`) or a value the setter keeps in range.
  template <typename Getter, typename Setter>
  TypeBuilder& Accessor(std::string name, Getter getter, Setter setter) {
    using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
    FieldInfo field;
    field.name = std::move(name);
    field.bind = [setter](void* object, const nlohmann::json& value, BindContext& context) {
      V v{};
      FieldCodec<V>::Bind(v, value, context);
      setter(*static_cast<T*>(object), std::move(v));
    };
    field.inspect = [getter](const void* object) {
      return FieldCodec<V>::Inspect(getter(*static_cast<const T*>(object)));
    };
    info_.fields_.push_back(std::move(field));
    return *this;
  }
  TypeBuilder& Operation(std::string name, void (T::*fn)()) {
    info_.operations_.push_back({std::move(name), false, [fn](void* object, const nlohmann::json&) {
                                   (static_cast<T*>(object)->*fn)();
                                 }});
    return *this;
  }
  template <typename A>
  TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
    info_.operations_.push_back(
        {std::move(name), true, [fn, opName = name](void* object, const nlohmann::json& arg) {
           std::decay_t<A> value{};
           NullBindContext context;
           try {
             FieldCodec<std::decay_t<A>>::Bind(value, arg, context);
           } catch (const ContentError& e) {
             throw ContentError("", "", opName, "bad argument: " + e.message());
           }
           (static_cast<T*>(object)->*fn)(value);
         }});
    return *this;
  }
  template <typename Fn>
  TypeBuilder& OperationFn(std::string name, Fn fn) {
    info_.operations_.push_back({std::move(name), true, [fn](void* object, const nlohmann::json& arg) {
                                   fn(*static_cast<T*>(object), arg);
                                 }});
    return *this;
  }

 private:
  template <typename F>
  static FieldInfo MakeField(std::string name, F T::*member, bool readOnly) {
    FieldInfo field;
    field.name = name;
    field.readOnly = readOnly;
    field.bind = [member](void* object, const nlohmann::json& value, BindContext& context) {
      FieldCodec<F>::Bind(static_cast<T*>(object)->*member, value, context);
    };
    field.inspect = [member](const void* object) {
      return FieldCodec<F>::Inspect(static_cast<const T*>(object)->*member);
    };
    if constexpr (detail::HoldsReferences<F>::value) {
      field.targets = [member](const void* object, std::vector<const void*>& out) {
        detail::HoldsReferences<F>::Add(static_cast<const T*>(object)->*member, out);
      };
    }
    return field;
  }
  TypeInfo& info_;
};

// Values of static class members that scenarios read ("SaveManager.HighestLevel").
struct StaticProperty {
  std::function<nlohmann::json()> read;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;
  std::size_t size() const { return types_.size(); }

  template <typename T, typename Base = Component>
  TypeInfo& RegisterComponent(std::string name);
  template <typename T>
  TypeInfo& RegisterRecord(std::string name);

  void RegisterStatic(std::string owner, std::string name, std::function<nlohmann::json()> read);
  const StaticProperty* FindStatic(std::string_view owner, std::string_view name) const;
  void RegisterStaticOperation(std::string owner, std::string name, std::function<void()> call);
  const std::function<void()>* FindStaticOperation(std::string_view owner, std::string_view name) const;

 private:
  TypeInfo& Add(std::string name, std::type_index type);

  // Looked up by a name held as a view, without making a string of it (every component a level
  // builds is found by its type's name).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::string, StaticProperty> statics_;
  std::unordered_map<std::string, std::function<void()>> staticOperations_;
};

const TypeInfo* FindTypeInfo(const std::type_info& type);

template <typename T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
  T::Reflect(builder);
};

template <typename T, typename Base>
TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(std::is_base_of_v<Base, T>, "RegisterComponent<T, Base>: Base must be a base of T");
  if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return const_cast<TypeInfo&>(*existing);
  const TypeInfo* base = nullptr;
  if constexpr (!std::is_same_v<Base, Component> && !std::is_same_v<Base, T>) {
    // Registered before its base, the type would silently lose the base's fields.
    base = Find(std::type_index(typeid(Base)));
    if (base == nullptr) {
      throw std::logic_error("RegisterComponent: '" + name +
                             "' is registered before its base type; register " + "the base first");
    }
  }
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (!std::is_same_v<Base, T>) {
    info.base_ = base;
    info.toBase_ = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
  // A component bound by its own type is that type exactly: no cast through the class chain.
  info.fromComponent_ = [](Component& c) -> void* {
    return typeid(c) == typeid(T) ? static_cast<T*>(&c) : dynamic_cast<T*>(&c);
  };
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.createComponent_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
  return info;
}

template <typename T>
TypeInfo& TypeRegistry::RegisterRecord(std::string name) {
  if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return const_cast<TypeInfo&>(*existing);
  TypeInfo& info = Add(std::move(name), typeid(T));
  info.createRecord_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
  return info;
}

// Binds and inspects records (plain structs registered with RegisterRecord) held by value.
template <typename T>
requires Reflectable<T>
struct FieldCodec<T> {
  static void Bind(T& value, const nlohmann::json& json, BindContext& context) {
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(T)));
    if (!info) throw ContentError("record type is not registered");
    if (!json.is_object()) throw ContentError("expected an object");
    info->Bind(&value, json, context);
  }
  static nlohmann::json Inspect(const T& value) {
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(T)));
    nlohmann::json out = nlohmann::json::object();
    if (!info) return out;
    for (const FieldInfo* field : info->AllFields()) out[field->name] = field->inspect(&value);
    return out;
  }
};

// Convenience for component instances.
nlohmann::json InspectComponent(const Component& component, std::string_view field);  // throws ContentError
void InvokeOperation(Component& component, std::string_view operation, const nlohmann::json& argument);
bool HasOperation(const Component& component, std::string_view operation);

}  // namespace engine
