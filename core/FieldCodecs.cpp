/*
 * Turns JSON values into typed fields and reports unsuitable ones through the reader's fail(),
 * which does not return. Numbers go through a few range-checking helpers, on which the vector,
 * colour, rotation and mask readers build. Object and component references cannot be filled at
 * once: their readers pass on a callback that stores the result later, so the field must still be
 * at the same address then. Assets and templates are requested from the reader straight away.
 */
#include "core/FieldCodecs.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace hw::codec {

using nlohmann::json;

namespace {

// A number as written, short enough for a message.
std::string shown(const json& j) {
  std::string t = j.dump();
  return t.size() > 40 ? t.substr(0, 40) + "..." : t;
}

// Every numeric field is read through here: a float field refuses what a float cannot hold
// (1e39 would be infinity), so no infinite or NaN value enters the scene.
float finiteFloat(const json& j, FieldReader& r, const std::string& expected) {
  if (!j.is_number()) r.fail("expected " + expected);
  const double d = j.get<double>();
  // Checked as a double before the cast, because converting a value beyond the float range is
  // undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    r.fail("the number " + shown(j) + " is out of range for a float");
  return static_cast<float>(d);
}

// An integer within [lo, hi]; unsigned JSON integers above the int64 range included.
long long integerIn(const json& j, FieldReader& r, long long lo, long long hi, const std::string& problem) {
  if (!j.is_number_integer()) r.fail(problem);
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would be -1 and could pass as in range. Checking only `hi` is enough for them because the
  // callers' `lo` is zero or negative; a positive `lo` would need its own check.
  const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(hi)
                                           : j.get<long long>() >= lo && j.get<long long>() <= hi;
  if (!fits)
    r.fail("the number " + shown(j) + " is out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
  return j.get<long long>();
}

template <size_t N>
std::array<float, N> numbers(const json& j, FieldReader& r, const char* what) {
  // The length must match exactly, so [1, 2] for three numbers fails instead of leaving the last
  // one at zero.
  if (!j.is_array() || j.size() != N) r.fail(std::string("expected ") + what);
  std::array<float, N> a{};
  for (size_t i = 0; i < N; ++i) a[i] = finiteFloat(j[i], r, what);
  return a;
}
}  // namespace

void read(bool& out, const json& j, FieldReader& r) {
  if (!j.is_boolean()) r.fail("expected true or false");
  out = j.get<bool>();
}

void read(int& out, const json& j, FieldReader& r) {
  out = static_cast<int>(
      integerIn(j, r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "expected an integer"));
}

void read(float& out, const json& j, FieldReader& r) { out = finiteFloat(j, r, "a number"); }

void read(std::string& out, const json& j, FieldReader& r) {
  if (!j.is_string()) r.fail("expected a string");
  out = j.get<std::string>();
}

void read(Vector2& out, const json& j, FieldReader& r) {
  auto a = numbers<2>(j, r, "[x, y]");
  out = {a[0], a[1]};
}

void read(Vector3& out, const json& j, FieldReader& r) {
  auto a = numbers<3>(j, r, "[x, y, z]");
  out = {a[0], a[1], a[2]};
}

void read(Vector4& out, const json& j, FieldReader& r) {
  auto a = numbers<4>(j, r, "[x, y, z, w]");
  out = {a[0], a[1], a[2], a[3]};
}

void read(Quaternion& out, const json& j, FieldReader& r) {
  // A list of four numbers fits neither form and is refused; raw components have to be named.
  if (j.is_array() && j.size() == 3) {
    auto a = numbers<3>(j, r, "Euler angles [x, y, z]");
    out = Quaternion::euler(a[0], a[1], a[2]);
    return;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j.contains("w")) {
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = finiteFloat(j[std::string(1, "xyzw"[i])], r, "quaternion components as numbers");
    double length = 0;
    for (float v : c) length += static_cast<double>(v) * v;
    // `length` is still the squared length here, so quaternions of length 1e-6 or less are refused
    // before the division below.
    if (!(length > 1e-12)) r.fail("a quaternion needs a length above zero");
    const double inverse = 1.0 / std::sqrt(length);  // in doubles: float squares of 1e20 overflow
    // With w = 2 and the rest zero, the squared length is 4, the factor 0.5 and the stored w 1.
    out = {static_cast<float>(c[0] * inverse), static_cast<float>(c[1] * inverse), static_cast<float>(c[2] * inverse),
           static_cast<float>(c[3] * inverse)};
    return;
  }
  r.fail("expected Euler angles [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}");
}

void read(Color& out, const json& j, FieldReader& r) {
  // A colour given without alpha becomes opaque.
  if (j.is_array() && j.size() == 3) {
    auto a = numbers<3>(j, r, "a colour [r, g, b, a]");
    out = {a[0], a[1], a[2], 1};
    return;
  }
  auto a = numbers<4>(j, r, "a colour [r, g, b, a]");
  out = {a[0], a[1], a[2], a[3]};
}

void read(LayerMask& out, const json& j, FieldReader& r) {
  // An integer is the mask itself, while a list sets one bit per layer: 3 selects layers 0 and 1,
  // but [0, 3] gives 1 | 8 = 9.
  if (j.is_number_integer()) {
    out = LayerMask(static_cast<uint32_t>(integerIn(j, r, 0, 0xFFFFFFFFll, "expected a mask integer")));
    return;
  }
  if (!j.is_array()) r.fail("expected a list of layer numbers or a mask integer");
  uint32_t v = 0;
  // The limit of 31 keeps the shift within 32 bits. Repeated layers change nothing, and an empty
  // list gives an empty mask.
  for (auto& e : j) v |= 1u << integerIn(e, r, 0, 31, "layers are integers 0..31");
  out = LayerMask(v);
}

void read(Ref<SceneObject>& out, const json& j, FieldReader& r) {
  r.resolveObject(j, [&out](SceneObject* o) { out = o ? Ref<SceneObject>(o) : Ref<SceneObject>(); });
}

void read(Ref<Placement>& out, const json& j, FieldReader& r) {
  r.resolveObject(j, [&out](SceneObject* o) { out = o ? Ref<Placement>(&o->placement()) : Ref<Placement>(); });
}

void read(TemplateRef& out, const json& j, FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) r.fail("expected a template name");
  out = r.findTemplate(j.get<std::string>());
}

void read(std::vector<bool>& out, const json& j, FieldReader& r) {
  if (!j.is_array()) r.fail("expected a list");
  out.assign(j.size(), false);
  for (size_t i = 0; i < j.size(); ++i) {
    r.pushIndex(i);
    if (!j[i].is_boolean()) r.fail("expected true or false");
    out[i] = j[i].get<bool>();
    r.popIndex();
  }
}

// The result is a position in `names`, which FieldCodec casts to the enum, so the names must
// follow the enum's values counted from 0. With the names "A" and "B", both "B" and 1 give 1,
// while 2 fails. Names match exactly, case included.
int enumIndex(const json& j, std::span<const char* const> names, FieldReader& r) {
  if (j.is_string()) {
    for (size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) return static_cast<int>(i);
    std::string all;
    for (auto n : names) all += std::string(all.empty() ? "" : ", ") + n;
    r.fail("unknown value \"" + j.get<std::string>() + "\" (expected one of: " + all + ")");
  }
  if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() < static_cast<long long>(names.size()))
    return j.get<int>();
  r.fail("expected an enumeration name");
  return 0;  // not reached: fail() throws
}

// The header sees only json's forward declaration, so its list template goes through this function
// and element().
size_t listSize(const json& j, FieldReader& r) {
  if (!j.is_array()) r.fail("expected a list");
  return j.size();
}

// Does no check of its own: `i` must be below listSize(j).
const json& element(const json& j, size_t i) { return j[i]; }

// FieldCodec downcasts the result without a check, so the loader registered for `type` must really
// produce that type.
std::shared_ptr<Asset> asset(std::type_index type, const json& j, FieldReader& r) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) r.fail("expected an asset path");
  return r.loadAsset(type, j.get<std::string>());
}

void componentRef(const json& j, FieldReader& r, std::function<bool(SceneObject*, size_t index)> pick) {
  json path = j;
  // A plain path means the first matching component; {"path": "Door", "index": 1} means the
  // second.
  size_t index = 0;
  if (j.is_object()) {
    if (!j.contains("path")) r.fail("a component reference needs \"path\"");
    path = j["path"];
    if (j.contains("index")) {
      // Refuses -1 and 1.5 before the conversion to size_t could turn them into some other index.
      if (!j["index"].is_number_unsigned()) r.fail("\"index\" must be a non-negative integer");
      index = j["index"].get<size_t>();
    }
  }
  // The callback can run after this function has returned, so the index and `pick` are held by
  // value.
  r.resolveObject(path, [&r, index, pick = std::move(pick)](SceneObject* o) {
    // `pick` must return true for a null object, because the failure message below uses `o`.
    if (!pick(o, index))
      r.fail("object \"" + o->path() + "\" has no component of the expected type" +
             (index ? " at index " + std::to_string(index) : std::string()));
  });
}

}  // namespace hw::codec
