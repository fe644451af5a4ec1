/*
 * Turns C++ member pointers into run-time tables through which components can be created, filled
 * in and called without knowing their class. type_of builds one static ComponentType per class: it
 * runs the class's describe with a ComponentDescriber, whose field and op calls append entries,
 * then sorts the operations and sets the bit mask that find_operation relies on. The templates in
 * detail choose, at compile time, the kind tag and the type-erased functions stored in each entry.
 * CORVANE_REGISTER_COMPONENT hands the finished record to Registry, which find then searches by
 * name.
 */
#pragma once
// The component registry: each type's name, factory, fields and operations, in one place.
// Loading, messages, delayed calls, button bindings, validation and the schema all read it.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/runtime/asset.h"
#include "engine/runtime/binding.h"
#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/enum_names.h"
#include "engine/runtime/transform_ref.h"
#include "engine/runtime/vector.h"

namespace corvane {

enum class FieldKind : uint8_t {
  Int,
  Float,
  Bool,
  String,
  Vec2,
  Vec3,
  Color,
  Curve,
  Object,
  Transform,
  Component,
  Asset,
  Enum,     // an enumeration with enum_names(E) (enum_names.h); JSON: one of its ints
  Binding,  // engine/runtime/binding.h; JSON {"target": path, "operation": name, "argument"?}
  List
};
std::string_view field_kind_name(FieldKind k);

// One described member, with the functions needed to reach it through untyped pointers. The kind
// must be read before a slot is cast, since nothing else tells what the pointer leads to. Function
// pointers that do not apply to the kind stay null, except the two assign functions, which are set
// for all fields and return false on other kinds.
struct FieldInfo {
  std::string_view name;
  FieldKind kind = FieldKind::Int;
  FieldKind element_kind = FieldKind::Int;  // for lists
  // Component fields: the referenced type's registry name (empty for any component).
  // Asset fields: the asset kind.
  std::string_view target_name;
  // Enum fields (the field or list elements): the allowed values, and how an int is stored.
  const EnumInfo* enumeration = nullptr;
  void (*store_enum)(void* slot, int32_t value) = nullptr;
  // Casts the component to the describing class without a check, so pass only an instance of that
  // class.
  void* (*address)(Component&) = nullptr;
  // Lists.
  size_t (*list_size)(const void* list) = nullptr;
  void (*list_resize)(void* list, size_t n) = nullptr;
  // The index is not checked, and a later list_resize can move the elements and leave the pointer
  // dangling.
  void* (*list_element)(void* list, size_t i) = nullptr;
  // Reference slots (the field itself or a list element): false if the target has the wrong type.
  bool (*assign_component)(void* slot, Component* target) = nullptr;
  bool (*assign_asset)(void* slot, const std::shared_ptr<const Asset>& asset) = nullptr;
};

enum class CallResult : uint8_t { Called, ArgMismatch };

// One callable method. The call function casts self to the describing class unchecked, so take the
// entry from the record of the component's own type.
struct OperationInfo {
  Name name;
  bool takes_arg = false;
  ValueType arg_type = ValueType::None;
  std::string_view arg_component;  // registry name a component argument must have, if any
  CallResult (*call)(Component& self, const Value& arg, Name name) = nullptr;
};

struct ComponentType {
  std::string_view name;
  std::type_index type = typeid(void);
  // Stays null for classes that are abstract or lack a default constructor, so test it before
  // calling.
  std::unique_ptr<Component> (*create)() = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;  // sorted by name id
  // Bit (id % 64) set for each operation's name id: most sends to a component without the
  // operation end on one test, before any search.
  uint64_t operation_bits = 0;
  bool (*is_instance)(const Component&) = nullptr;
  // The classes instances of this type are (kinship.h).
  Kinship kinship;

  const OperationInfo* find_operation(Name n) const {
    // A set bit is only a hint, because ids 64 apart share one: id 70 tests bit 6, as id 6 does.
    // The binary search then settles it, and a clear bit proves the operation is absent.
    if (!(operation_bits & (uint64_t{1} << (n.id() & 63)))) return nullptr;
    auto it =
        std::lower_bound(operations.begin(), operations.end(), n.id(),
                         [](const OperationInfo& op, uint32_t id) { return op.name.id() < id; });
    return it != operations.end() && it->name == n ? &*it : nullptr;
  }
  const FieldInfo* find_field(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

class Registry {
 public:
  static Registry& instance();
  const ComponentType* find(std::string_view type_name) const;
  // All registered types, by name.
  std::vector<const ComponentType*> types() const;
  void add(const ComponentType& type);

 private:
  // Not owned, and kept in registration order.
  std::vector<const ComponentType*> types_;
};

// ---- field and argument traits ---------------------------------------------------------------

namespace detail {

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {
  using target = T;
};
template <class T>
struct is_asset_ref : std::false_type {};
template <class T>
struct is_asset_ref<AssetRef<T>> : std::true_type {
  using target = T;
};

// The base class itself gives an empty name, which stands for a reference that accepts any
// component; other classes must provide kTypeName.
template <class T>
constexpr std::string_view component_name_of() {
  if constexpr (std::is_same_v<T, Component>)
    return {};
  else
    return T::kTypeName;
}

template <class E>
constexpr FieldKind enum_kind() {
  static_assert(NamedEnum<E>, "an enum field needs enum_names(E) beside its enumeration");
  return FieldKind::Enum;
}

// Maps a member type to its tag, and unsupported types such as double stop the build. The
// Ref<GameObject> test has to come before the general is_ref one, or object references would be
// tagged as components. The final assertion depends on M so that it fires only when that branch is
// actually instantiated.
template <class M>
constexpr FieldKind scalar_kind() {
  if constexpr (std::is_same_v<M, int32_t>)
    return FieldKind::Int;
  else if constexpr (std::is_enum_v<M>)
    return enum_kind<M>();
  else if constexpr (std::is_same_v<M, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<M, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>)
    return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>)
    return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<M, Curve>)
    return FieldKind::Curve;
  else if constexpr (std::is_same_v<M, Ref<GameObject>>)
    return FieldKind::Object;
  else if constexpr (std::is_same_v<M, TransformRef>)
    return FieldKind::Transform;
  else if constexpr (std::is_same_v<M, Binding>)
    return FieldKind::Binding;
  else if constexpr (is_ref<M>::value)
    return FieldKind::Component;
  else if constexpr (is_asset_ref<M>::value)
    return FieldKind::Asset;
  else
    static_assert(sizeof(M) == 0, "unsupported field type");
}

template <class M>
constexpr std::string_view target_name_of() {
  if constexpr (is_ref<M>::value && !std::is_same_v<M, Ref<GameObject>>)
    return component_name_of<typename is_ref<M>::target>();
  else if constexpr (is_asset_ref<M>::value)
    return is_asset_ref<M>::target::kAssetKind;
  else
    return {};
}

template <class M>
bool assign_component_slot(void* slot, Component* target) {
  if constexpr (is_ref<M>::value && !std::is_same_v<M, Ref<GameObject>>) {
    using T = typename is_ref<M>::target;
    T* typed = component_cast<T>(target);
    // Only a non-null target of the wrong class is refused, and the slot then keeps its old value;
    // a null target is not an error.
    if (target && !typed) return false;
    *static_cast<M*>(slot) = M(typed);
    return true;
  } else {
    (void)slot, (void)target;
    return false;
  }
}

template <class M>
bool assign_asset_slot(void* slot, const std::shared_ptr<const Asset>& asset) {
  if constexpr (is_asset_ref<M>::value) {
    using T = typename is_asset_ref<M>::target;
    auto typed = std::dynamic_pointer_cast<const T>(asset);
    // The cast shares ownership with the asset passed in. A null asset clears the slot, while one
    // of another class is refused and leaves it unchanged.
    if (asset && !typed) return false;
    *static_cast<M*>(slot) = M(std::move(typed));
    return true;
  } else {
    (void)slot, (void)asset;
    return false;
  }
}

// Only called with a value the enumeration names, so the enum object always holds one of them.
template <class E>
void store_enum_slot(void* slot, int32_t value) {
  *static_cast<E*>(slot) = static_cast<E>(value);
}

template <class M>
void fill_enum(FieldInfo& f) {
  // For other types both pointers stay null, so they also show whether the field holds an
  // enumeration.
  if constexpr (std::is_enum_v<M>) {
    f.enumeration = &enum_info_of<M>();
    f.store_enum = &store_enum_slot<M>;
  } else {
    (void)f;
  }
}

template <class M>
void fill_field(FieldInfo& f) {
  if constexpr (is_vector<M>::value) {
    using E = typename M::value_type;
    f.kind = FieldKind::List;
    // The kind, the target name and the assign functions describe the element, not the vector, so
    // the slots given to them must come from list_element. A vector of vectors does not compile,
    // as scalar_kind has no tag for it.
    f.element_kind = scalar_kind<E>();
    f.target_name = target_name_of<E>();
    f.list_size = [](const void* l) { return static_cast<const M*>(l)->size(); };
    f.list_resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
    // Needs elements with real addresses, which rules out std::vector<bool>.
    f.list_element = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    f.assign_component = &assign_component_slot<E>;
    f.assign_asset = &assign_asset_slot<E>;
    fill_enum<E>(f);
  } else {
    f.kind = scalar_kind<M>();
    f.target_name = target_name_of<M>();
    f.assign_component = &assign_component_slot<M>;
    f.assign_asset = &assign_asset_slot<M>;
    fill_enum<M>(f);
  }
}

// Ties a parameter type to the Value type it accepts and to the way it is read out. The general
// template is left undefined, so an operation with an unlisted parameter type fails to compile.
template <class P>
struct ArgTraits;
template <>
struct ArgTraits<int32_t> {
  static constexpr ValueType kType = ValueType::Int;
  static int32_t get(const Value& v) { return v.as_int(); }
};
template <>
struct ArgTraits<float> {
  static constexpr ValueType kType = ValueType::Float;
  static float get(const Value& v) { return v.as_float(); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ValueType kType = ValueType::Bool;
  static bool get(const Value& v) { return v.as_bool(); }
};
template <>
struct ArgTraits<std::string_view> {
  static constexpr ValueType kType = ValueType::String;
  static std::string_view get(const Value& v) { return v.as_string(); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ValueType kType = ValueType::String;
  static std::string get(const Value& v) { return std::string(v.as_string()); }
};
template <>
struct ArgTraits<Vec3> {
  static constexpr ValueType kType = ValueType::Vec3;
  static Vec3 get(const Value& v) { return v.as_vec3(); }
};
template <>
struct ArgTraits<Ref<GameObject>> {
  static constexpr ValueType kType = ValueType::Object;
  static Ref<GameObject> get(const Value& v) { return v.as_object(); }
};
// Covers component references; Ref<GameObject> has its own full specialization above, which the
// compiler prefers.
template <class T>
struct ArgTraits<Ref<T>> {
  static constexpr ValueType kType = ValueType::Component;
  static Ref<T> get(const Value& v) { return v.as_component().template as<T>(); }
};

// Splits a method pointer into class, result and parameter. Only methods with no parameter or one
// match, so a second parameter is a compile error. References and const are stripped, so a const
// std::string& parameter uses the std::string traits.
template <class F>
struct MemberFn;
template <class C, class R>
struct MemberFn<R (C::*)()> {
  using Class = C;
  using Result = R;
  static constexpr bool kArg = false;
};
template <class C, class R>
struct MemberFn<R (C::*)() const> {
  using Class = C;
  using Result = R;
  static constexpr bool kArg = false;
};
template <class C, class R, class P>
struct MemberFn<R (C::*)(P)> {
  using Class = C;
  using Result = R;
  using Param = std::remove_cvref_t<P>;
  static constexpr bool kArg = true;
};
template <class C, class R, class P>
struct MemberFn<R (C::*)(P) const> {
  using Class = C;
  using Result = R;
  using Param = std::remove_cvref_t<P>;
  static constexpr bool kArg = true;
};

// Checks the argument, then runs the method. One instance exists per method, and its address is
// what OperationInfo stores.
template <class T, auto F>
CallResult call_operation(Component& self, const Value& arg, Name name) {
  using Fn = MemberFn<decltype(F)>;
  T& obj = static_cast<T&>(self);
  auto run = [&]() -> decltype(auto) {
    if constexpr (Fn::kArg) {
      using A = ArgTraits<typename Fn::Param>;
      return (obj.*F)(A::get(arg));
    } else {
      (void)arg;
      return (obj.*F)();
    }
  };
  if constexpr (Fn::kArg) {
    using A = ArgTraits<typename Fn::Param>;
    // Types must match exactly: an Int sent to a float operation is a mismatch, not a conversion.
    // Operations without a parameter skip this and ignore whatever was sent.
    if (arg.type() != A::kType) return CallResult::ArgMismatch;
    if constexpr (A::kType == ValueType::Component &&
                  !std::is_same_v<typename Fn::Param, Ref<Component>>) {
      // A component that is present but of the wrong class is a mismatch, while an empty reference
      // goes through to the method.
      if (arg.as_component() && !A::get(arg)) return CallResult::ArgMismatch;
    }
  }
  if constexpr (std::is_same_v<typename Fn::Result, Routine>) {
    // Calling a coroutine only creates it suspended, so it has to be handed to the component to
    // run. Called therefore means started, not finished.
    self.start_routine(run(), name);
  } else {
    // Any other return value is discarded.
    run();
  }
  return CallResult::Called;
}

}  // namespace detail

// Passed to T::describe(ComponentDescriber<T>&) to list fields and operations.
template <class T>
class ComponentDescriber {
 public:
  explicit ComponentDescriber(ComponentType& type) : type_(type) {}

  template <auto M>
  ComponentDescriber& field(std::string_view name) {
    using Member = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
    FieldInfo f;
    f.name = name;
    // M is a template argument, so the lambda captures nothing and can convert to a plain function
    // pointer.
    f.address = [](Component& c) -> void* { return &(static_cast<T&>(c).*M); };
    detail::fill_field<Member>(f);
    type_.fields.push_back(f);
    return *this;
  }

  template <auto F>
  ComponentDescriber& op(std::string_view name) {
    using Fn = detail::MemberFn<decltype(F)>;
    OperationInfo op;
    // Interns the name, so its id depends on the order in which names are first used in this run.
    op.name = Name(name);
    op.takes_arg = Fn::kArg;
    if constexpr (Fn::kArg) {
      using P = typename Fn::Param;
      op.arg_type = detail::ArgTraits<P>::kType;
      if constexpr (detail::is_ref<P>::value && !std::is_same_v<P, Ref<GameObject>>)
        op.arg_component = detail::component_name_of<typename detail::is_ref<P>::target>();
    }
    op.call = &detail::call_operation<T, F>;
    type_.operations.push_back(op);
    return *this;
  }

 private:
  // Refers to the record being built, so a describer must not outlive it.
  ComponentType& type_;
};

// Classes without a describe function still get a record, with empty field and operation lists.
template <class T>
concept Describable = requires(ComponentDescriber<T>& d) {
  T::describe(d);
};

// The type record of T, built on first use from T::describe, if it has one.
template <class T>
const ComponentType& type_of() {
  // Built once and never moved afterwards, so its address identifies the type, as Registry::add
  // expects. The describe function must not ask for the record of its own class, since that would
  // re-enter this initialization.
  static const ComponentType type = [] {
    ComponentType t;
    t.name = T::kTypeName;
    t.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.is_instance = [](const Component& c) { return component_cast<T>(&c) != nullptr; };
    if constexpr (Describable<T>) {
      ComponentDescriber<T> d(t);
      T::describe(d);
    }
    // find_operation searches by id, so the order is numeric, not alphabetical. Being stable, the
    // sort keeps operations of the same name in described order, and the lookup returns the first
    // of them.
    std::stable_sort(
        t.operations.begin(), t.operations.end(),
        [](const OperationInfo& a, const OperationInfo& b) { return a.name.id() < b.name.id(); });
    for (const OperationInfo& op : t.operations)
      t.operation_bits |= uint64_t{1} << (op.name.id() & 63);
    return t;
  }();
  return type;
}

// Registers T so content can name it. Put once in the component's .cpp file.
#define CORVANE_REGISTER_COMPONENT(TypeName)                             \
  static const bool corvane_registered_##TypeName = [] {                 \
    ::corvane::Registry::instance().add(::corvane::type_of<TypeName>()); \
    return true;                                                         \
  }()

}  // namespace corvane
