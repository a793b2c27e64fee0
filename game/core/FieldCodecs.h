// How each kind of configured field is read from a scene file. Included by the .cpp files
// that register types (HW_REGISTER); the scene loader supplies the FieldReader.
#pragma once

#include <array>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Assets.h"
#include "game/core/EventList.h"
#include "game/core/Math.h"
#include "game/core/SceneObject.h"
#include "game/core/TypeRegistry.h"

namespace hw {

// What a field codec can ask of the loader. Errors name the file, object path and field.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  [[noreturn]] virtual void fail(const std::string& problem) = 0;
  // Resolves an object path after every object of the file exists; `assign` gets the object
  // (or null when the value is JSON null). A path that names no object is an error.
  virtual void resolveObject(const nlohmann::json& path, std::function<void(SceneObject*)> assign) = 0;
  virtual std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path) = 0;
  virtual TemplateRef findTemplate(const std::string& name) = 0;
  // For nested values (array elements), so messages say "field[2]".
  virtual void pushIndex(size_t i) = 0;
  virtual void popIndex() = 0;
};

// Enumerations read by name: declare HW_ENUM(Type, "First", "Second", ...) next to the enum.
#define HW_ENUM(E, ...)                                   \
  inline std::span<const char* const> hwEnumNames(E*) {   \
    static constexpr const char* names[] = {__VA_ARGS__}; \
    return names;                                         \
  }

template <class T>
struct FieldCodec {
  static void read(T& out, const nlohmann::json& j, FieldReader& r) {
    if constexpr (std::is_enum_v<T>) {
      auto names = hwEnumNames(static_cast<T*>(nullptr));
      if (j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
          if (j.get<std::string>() == names[i]) {
            out = static_cast<T>(i);
            return;
          }
        std::string all;
        for (auto n : names) all += std::string(all.empty() ? "" : ", ") + n;
        r.fail("unknown value \"" + j.get<std::string>() + "\" (expected one of: " + all + ")");
      }
      if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() < (long long)names.size()) {
        out = static_cast<T>(j.get<int>());
        return;
      }
      r.fail("expected an enumeration name");
    } else {
      static_assert(sizeof(T) == 0, "no scene-file codec for this field type");
    }
  }
};

template <>
struct FieldCodec<bool> {
  static void read(bool& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_boolean()) r.fail("expected true or false");
    out = j.get<bool>();
  }
};

template <>
struct FieldCodec<int> {
  static void read(int& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_number_integer()) r.fail("expected an integer");
    out = j.get<int>();
  }
};

template <>
struct FieldCodec<float> {
  static void read(float& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_number()) r.fail("expected a number");
    out = j.get<float>();
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_string()) r.fail("expected a string");
    out = j.get<std::string>();
  }
};

namespace detail {
template <size_t N>
std::array<float, N> numbers(const nlohmann::json& j, FieldReader& r, const char* what) {
  if (!j.is_array() || j.size() != N) r.fail(std::string("expected ") + what);
  std::array<float, N> a{};
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) r.fail(std::string("expected ") + what);
    a[i] = j[i].get<float>();
  }
  return a;
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static void read(Vector2& out, const nlohmann::json& j, FieldReader& r) {
    auto a = detail::numbers<2>(j, r, "[x, y]");
    out = {a[0], a[1]};
  }
};

template <>
struct FieldCodec<Vector3> {
  static void read(Vector3& out, const nlohmann::json& j, FieldReader& r) {
    auto a = detail::numbers<3>(j, r, "[x, y, z]");
    out = {a[0], a[1], a[2]};
  }
};

template <>
struct FieldCodec<Vector4> {
  static void read(Vector4& out, const nlohmann::json& j, FieldReader& r) {
    auto a = detail::numbers<4>(j, r, "[x, y, z, w]");
    out = {a[0], a[1], a[2], a[3]};
  }
};

// Three numbers are Euler angles in degrees; {"x","y","z","w"} are raw components (normalised).
template <>
struct FieldCodec<Quaternion> {
  static void read(Quaternion& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_array() && j.size() == 3) {
      auto a = detail::numbers<3>(j, r, "Euler angles [x, y, z]");
      out = Quaternion::euler(a[0], a[1], a[2]);
      return;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j.contains("w")) {
      for (const char* k : {"x", "y", "z", "w"})
        if (!j[k].is_number()) r.fail("quaternion components must be numbers");
      out = Quaternion::normalize({j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>(), j["w"].get<float>()});
      return;
    }
    r.fail("expected Euler angles [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}");
  }
};

// [r, g, b] or [r, g, b, a]; components are stored as given.
template <>
struct FieldCodec<Color> {
  static void read(Color& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_array() && j.size() == 3) {
      auto a = detail::numbers<3>(j, r, "a colour [r, g, b, a]");
      out = {a[0], a[1], a[2], 1};
      return;
    }
    auto a = detail::numbers<4>(j, r, "a colour [r, g, b, a]");
    out = {a[0], a[1], a[2], a[3]};
  }
};

// A list of layer numbers, or the raw 32-bit mask as an integer.
template <>
struct FieldCodec<LayerMask> {
  static void read(LayerMask& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_number_integer()) {
      out = LayerMask(static_cast<uint32_t>(j.get<long long>()));
      return;
    }
    if (!j.is_array()) r.fail("expected a list of layer numbers or a mask integer");
    uint32_t v = 0;
    for (auto& e : j) {
      if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31) r.fail("layers are integers 0..31");
      v |= 1u << e.get<int>();
    }
    out = LayerMask(v);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void read(Ref<SceneObject>& out, const nlohmann::json& j, FieldReader& r) {
    r.resolveObject(j, [&out](SceneObject* o) { out = o ? Ref<SceneObject>(o) : Ref<SceneObject>(); });
  }
};

template <>
struct FieldCodec<Ref<Placement>> {
  static void read(Ref<Placement>& out, const nlohmann::json& j, FieldReader& r) {
    r.resolveObject(j, [&out](SceneObject* o) { out = o ? Ref<Placement>(&o->placement()) : Ref<Placement>(); });
  }
};

// A component reference names an object; the field takes that object's first component of
// the field's type. {"path": "...", "index": n} takes the n-th one.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& out, const nlohmann::json& j, FieldReader& r) {
    nlohmann::json path = j;
    size_t index = 0;
    if (j.is_object()) {
      if (!j.contains("path")) r.fail("a component reference needs \"path\"");
      path = j["path"];
      if (j.contains("index")) {
        if (!j["index"].is_number_unsigned()) r.fail("\"index\" must be a non-negative integer");
        index = j["index"].get<size_t>();
      }
    }
    r.resolveObject(path, [&out, &r, index, path](SceneObject* o) {
      if (!o) {
        out = {};
        return;
      }
      std::vector<Ref<T>> found;
      o->getComponents(found);
      if (index >= found.size())
        r.fail("object \"" + o->path() + "\" has no component of the expected type" +
               (index ? " at index " + std::to_string(index) : std::string()));
      out = found[index];
    });
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_array()) r.fail("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      r.pushIndex(i);
      FieldCodec<T>::read(out[i], j[i], r);
      r.popIndex();
    }
  }
};

// std::vector<bool> hands out proxies, not references.
template <>
struct FieldCodec<std::vector<bool>> {
  static void read(std::vector<bool>& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_array()) r.fail("expected a list");
    out.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      r.pushIndex(i);
      if (!j[i].is_boolean()) r.fail("expected true or false");
      out[i] = j[i].get<bool>();
      r.popIndex();
    }
  }
};

template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
  static void read(std::shared_ptr<T>& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) r.fail("expected an asset path");
    out = std::static_pointer_cast<T>(r.loadAsset(typeid(T), j.get<std::string>()));
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(TemplateRef& out, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) r.fail("expected a template name");
    out = r.findTemplate(j.get<std::string>());
  }
};

// [{"target": "Door", "type": "InspectItems", "op": "OpenClose", "arg": true}, ...]
// "type" may be left out when the operation name is unique among the target's components.
template <>
struct FieldCodec<EventList> {
  static void read(EventList& out, const nlohmann::json& j, FieldReader& r);
};

}  // namespace hw
