// The type registry: each component type describes its configured fields and its public
// operations once, next to its class. Scene loading, event lists and tools read that
// description; nothing else repeats it.
//
//   // in InspectItems.cpp
//   HW_REGISTER(InspectItems) {
//     HW_FIELD(isLocked);  // t.field("isLocked", &InspectItems::isLocked)
//     HW_FIELD(asset);
//     HW_OP(OpenClose);    // t.op("OpenClose", &InspectItems::OpenClose)
//   }
//
// The explicit form stays for the rare key that differs from its member
// (t.field("volume", &AudioSource::rawVolume_)).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class FieldReader;
class SceneObject;

// The optional argument of an operation called from an event list or an animation event.
struct Argument {
  enum class Kind { None, Bool, Int, Float, String, Object };
  Kind kind = Kind::None;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Ref<SceneObject> object;
};

const char* argumentKindName(Argument::Kind k);

struct OperationInfo {
  std::string name;
  Argument::Kind argument = Argument::Kind::None;
  std::function<void(Component&, const Argument&)> call;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
  // Numeric fields (bool, int, float, vectors, colours) can be keyed by animation clips:
  // channel 0..channels-1 are x, y, z, w or r, g, b, a.
  int channels = 0;
  std::function<float(const Component&, int channel)> getChannel;
  std::function<void(Component&, int channel, float value)> setChannel;
};

namespace detail {
template <class M>
constexpr int channelCount() {
  if constexpr (std::is_same_v<M, float> || std::is_same_v<M, int> || std::is_same_v<M, bool>) return 1;
  if constexpr (std::is_same_v<M, Vector2>) return 2;
  if constexpr (std::is_same_v<M, Vector3>) return 3;
  if constexpr (std::is_same_v<M, Vector4> || std::is_same_v<M, Color>) return 4;
  return 0;
}
template <class M>
float* channelPtr(M& m, int c) {
  if constexpr (std::is_same_v<M, float>) {
    return &m;
  } else if constexpr (std::is_same_v<M, Color>) {
    float* p[] = {&m.r, &m.g, &m.b, &m.a};
    return p[c];
  } else if constexpr (std::is_same_v<M, Vector4>) {
    float* p[] = {&m.x, &m.y, &m.z, &m.w};
    return p[c];
  } else if constexpr (std::is_same_v<M, Vector3>) {
    float* p[] = {&m.x, &m.y, &m.z};
    return p[c];
  } else {
    float* p[] = {&m.x, &m.y};
    return p[c];
  }
}
}  // namespace detail

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::shared_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> ownFields;
  std::vector<OperationInfo> ownOps;

  // Own entries first, then the base type's.
  const FieldInfo* field(const std::string& name) const;
  const OperationInfo* op(const std::string& name) const;
  const TypeInfo* base() const;
  // True when this type is `other` or derives from it.
  bool isA(const TypeInfo& other) const;
  void listFields(std::vector<std::string>& out) const;
  bool creatable() const { return static_cast<bool>(create); }
};

class TypeRegistry {
 public:
  static TypeRegistry& global();
  void add(std::unique_ptr<TypeInfo> info);
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T>
class TypeBuilder;

template <class T>
struct FieldCodec;  // specialised in FieldCodecs.h

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class Base>
  TypeBuilder& base() {
    info_.baseType = typeid(Base);
    return *this;
  }

  template <class M, class Owner>
  requires std::is_base_of_v<Owner, T> TypeBuilder& field(const char* name, M Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
      FieldCodec<M>::read(static_cast<T&>(c).*member, j, r);
    };
    constexpr int n = detail::channelCount<M>();
    if constexpr (n > 0) {
      f.channels = n;
      f.getChannel = [member](const Component& c, int ch) -> float {
        M& m = const_cast<T&>(static_cast<const T&>(c)).*member;
        if constexpr (std::is_same_v<M, bool>)
          return m ? 1.0f : 0.0f;
        else if constexpr (std::is_same_v<M, int>)
          return static_cast<float>(m);
        else
          return *detail::channelPtr(m, ch);
      };
      f.setChannel = [member](Component& c, int ch, float v) {
        M& m = static_cast<T&>(c).*member;
        if constexpr (std::is_same_v<M, bool>)
          m = v > 0.5f;
        else if constexpr (std::is_same_v<M, int>)
          m = static_cast<int>(v);
        else
          *detail::channelPtr(m, ch) = v;
      };
    }
    info_.ownFields.push_back(std::move(f));
    return *this;
  }

  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)()) {
    return add(name, Argument::Kind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)(bool)) {
    return add(name, Argument::Kind::Bool, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.b); });
  }
  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)(int)) {
    return add(name, Argument::Kind::Int, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)(float)) {
    return add(name, Argument::Kind::Float, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)(const std::string&)) {
    return add(name, Argument::Kind::String, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.s); });
  }
  template <class Owner>
  TypeBuilder& op(const char* name, void (Owner::*fn)(Ref<SceneObject>)) {
    return add(name, Argument::Kind::Object,
               [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.object); });
  }

 private:
  TypeBuilder& add(const char* name, Argument::Kind k, std::function<void(Component&, const Argument&)> f) {
    info_.ownOps.push_back({name, k, std::move(f)});
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
struct TypeRegistrar {
  TypeRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    TypeBuilder<T> builder(*info);
    describe(builder);
    TypeRegistry::global().add(std::move(info));
  }
};

// The description of type T, written once next to its class with HW_REGISTER.
template <class T>
struct Describe {
  using Registered = T;  // the type HW_FIELD and HW_OP name
  static void run(TypeBuilder<T>& t);
};

}  // namespace hw

// Registers type T under its own name; the block that follows describes its fields and
// operations through `t`. Use in the type's .cpp inside namespace hw, after including
// "core/FieldCodecs.h". A class whose configured fields are private declares
// HW_DESCRIBED(T) in its body.
#define HW_REGISTER(T)                                                                         \
  template <>                                                                                  \
  void Describe<T>::run(::hw::TypeBuilder<T>& t);                                              \
  [[maybe_unused]] static const ::hw::TypeRegistrar<T> hwRegistrar_##T(#T, &Describe<T>::run); \
  template <>                                                                                  \
  void Describe<T>::run([[maybe_unused]] ::hw::TypeBuilder<T>& t)

#define HW_DESCRIBED(T) friend struct ::hw::Describe<T>

// Inside an HW_REGISTER block: a field or operation whose key is the member's own name.
#define HW_FIELD(name) t.field(#name, &Registered::name)
#define HW_OP(name) t.op(#name, &Registered::name)
