// How each kind of configured field is read from a scene file. Included by the .cpp files
// that register types (HW_REGISTER); the scene loader supplies the FieldReader. The JSON
// work itself happens in FieldCodecs.cpp, so registering a type does not compile the JSON
// library again in every file.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Assets.h"
#include "core/EventList.h"
#include "core/Math.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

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

// The readers of every plain kind of field; each fails through the reader with a message.
namespace codec {
void read(bool& out, const nlohmann::json& j, FieldReader& r);
void read(int& out, const nlohmann::json& j, FieldReader& r);
void read(float& out, const nlohmann::json& j, FieldReader& r);
void read(std::string& out, const nlohmann::json& j, FieldReader& r);
void read(Vector2& out, const nlohmann::json& j, FieldReader& r);
void read(Vector3& out, const nlohmann::json& j, FieldReader& r);
void read(Vector4& out, const nlohmann::json& j, FieldReader& r);
// Three numbers are Euler angles in degrees; {"x","y","z","w"} are raw components (normalised).
void read(Quaternion& out, const nlohmann::json& j, FieldReader& r);
// [r, g, b] or [r, g, b, a]; components are stored as given.
void read(Color& out, const nlohmann::json& j, FieldReader& r);
// A list of layer numbers, or the raw 32-bit mask as an integer.
void read(LayerMask& out, const nlohmann::json& j, FieldReader& r);
void read(Ref<SceneObject>& out, const nlohmann::json& j, FieldReader& r);
void read(Ref<Placement>& out, const nlohmann::json& j, FieldReader& r);
void read(TemplateRef& out, const nlohmann::json& j, FieldReader& r);
// std::vector<bool> hands out proxies, not references.
void read(std::vector<bool>& out, const nlohmann::json& j, FieldReader& r);
// [{"target": "Door", "type": "InspectItems", "op": "OpenClose", "arg": true}, ...]; "type" may
// be left out when the operation name is unique among the target's components.
void read(EventList& out, const nlohmann::json& j, FieldReader& r);

// The index of a name among `names` (or a plain index).
int enumIndex(const nlohmann::json& j, std::span<const char* const> names, FieldReader& r);
// A list's length, failing when the value is not a list; and one of its elements.
size_t listSize(const nlohmann::json& j, FieldReader& r);
const nlohmann::json& element(const nlohmann::json& j, size_t i);
// An asset path, or null; loads it through the reader.
std::shared_ptr<Asset> asset(std::type_index type, const nlohmann::json& j, FieldReader& r);
// A component reference: an object path, or {"path": "...", "index": n}. `pick` gets the
// object (null for JSON null) and n once every object exists, and returns false when the
// object has no such component.
void componentRef(const nlohmann::json& j, FieldReader& r, std::function<bool(SceneObject*, size_t index)> pick);
}  // namespace codec

template <class T>
struct FieldCodec {
  static void read(T& out, const nlohmann::json& j, FieldReader& r) {
    if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(codec::enumIndex(j, hwEnumNames(static_cast<T*>(nullptr)), r));
    } else {
      codec::read(out, j, r);
    }
  }
};

// A component reference takes the named object's first component of the field's type, or
// the n-th one with {"path": "...", "index": n}.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& out, const nlohmann::json& j, FieldReader& r) {
    codec::componentRef(j, r, [&out](SceneObject* o, size_t index) {
      if (!o) {
        out = {};
        return true;
      }
      std::vector<Ref<T>> found;
      o->getComponents(found);
      if (index >= found.size()) return false;
      out = found[index];
      return true;
    });
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const nlohmann::json& j, FieldReader& r) {
    const size_t n = codec::listSize(j, r);
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      r.pushIndex(i);
      FieldCodec<T>::read(out[i], codec::element(j, i), r);
      r.popIndex();
    }
  }
};

template <>
struct FieldCodec<std::vector<bool>> {
  static void read(std::vector<bool>& out, const nlohmann::json& j, FieldReader& r) { codec::read(out, j, r); }
};

template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
  static void read(std::shared_ptr<T>& out, const nlohmann::json& j, FieldReader& r) {
    out = std::static_pointer_cast<T>(codec::asset(typeid(T), j, r));
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(TemplateRef& out, const nlohmann::json& j, FieldReader& r) { codec::read(out, j, r); }
};

}  // namespace hw
