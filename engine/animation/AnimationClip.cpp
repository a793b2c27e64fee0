/*
 * Loads animation clips from JSON and samples their curves. A curve entry in the file becomes one
 * AnimationCurve per channel, so sample() deals only with single floats. Reading curves and events
 * also raises the clip's length, which is why an explicit "length" is applied last. Component
 * types and fields are looked up in the TypeRegistry during the load, so they must be registered
 * before a clip that names them is loaded.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/animation/AssetJson.h"

namespace hw {

// Times outside the keys hold the first or last value, and a curve without keys gives 0. Between
// two keys the value is linear: keys (0, 0) and (1, 0.6) give 0.3 at 0.5. A step curve keeps the
// earlier key's value until the next key's time is reached.
float AnimationCurve::sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // The returns above leave t strictly between the first and last key times, so next is neither
  // begin() nor end() and next - 1 is valid. Two inner keys at the same time make a jump, and at
  // that exact time the later one wins.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.first; });
  auto prev = next - 1;
  if (step) return prev->second;
  float span = next->first - prev->first;
  float f = span > 0 ? (t - prev->first) / span : 1;
  return prev->second + (next->second - prev->second) * f;
}

namespace {

using animjson::at;
using Property = AnimationCurve::Property;

// The property a curve names and how many channels it has.
struct PropertyKind {
  Property property;
  int channels;
  bool step;
  std::string typeName, fieldName;
};

// The built-in names are matched first; anything else is split at its first dot, so "Image.color"
// looks up field color of type Image. The channel count returned here decides how many curves
// readCurve makes and how many numbers a key must hold.
PropertyKind propertyKind(const animjson::Reader& r, const std::string& name, const std::string& field) {
  if (name == "localPosition") return {Property::Position, 3, false, {}, {}};
  if (name == "localEulerAngles" || name == "localRotation") return {Property::Rotation, 3, false, {}, {}};
  if (name == "localScale") return {Property::Scale, 3, false, {}, {}};
  if (name == "active") return {Property::Active, 1, true, {}, {}};
  size_t dot = name.find('.');
  if (dot == std::string::npos)
    r.fail(field,
           "unknown property \"" + name + "\" (localPosition, localEulerAngles, localScale, active or Type.field)");
  std::string typeName = name.substr(0, dot), fieldName = name.substr(dot + 1);
  const TypeInfo* t = TypeRegistry::global().find(typeName);
  if (!t) r.fail(field, "no component type \"" + typeName + "\"");
  const FieldInfo* f = t->field(fieldName);
  if (!f) r.fail(field, typeName + " has no field \"" + fieldName + "\"");
  if (f->channels <= 0) r.fail(field, typeName + "." + fieldName + " is not a numeric field");
  return {Property::Field, f->channels, false, typeName, fieldName};
}

// Booleans become 1 or 0 because the keys are stored as floats.
float keyValue(const animjson::Reader& r, const nlohmann::json& v, const std::string& field) {
  if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
  return r.number(v, field);
}

// With "channel" the entry makes one curve with scalar keys; without it, one curve per channel
// with an array in each key. For localPosition, the key [1, [0, 2, 0]] adds (1, 0), (1, 2) and (1,
// 0) to the curves of channels 0, 1 and 2.
void readCurve(const animjson::Reader& r, const nlohmann::json& j, const std::string& where, AnimationClip& clip) {
  r.onlyKeys(j, {"path", "property", "channel", "keys", "step"}, where);
  std::string path = j.contains("path") ? r.string(j["path"], at(where, "path")) : "";
  PropertyKind kind = propertyKind(r, r.string(r.require(j, "property", at(where, "property")), at(where, "property")),
                                   at(where, "property"));
  int channel = -1;
  if (j.contains("channel")) {
    if (kind.property == Property::Rotation) r.fail(at(where, "channel"), "rotation curves key all three angles");
    const auto& c = j["channel"];
    if (!c.is_number_integer() || c.get<int>() < 0 || c.get<int>() >= kind.channels)
      r.fail(at(where, "channel"), "expected a channel 0.." + std::to_string(kind.channels - 1));
    channel = c.get<int>();
  }
  bool step = kind.step || (j.contains("step") && r.boolean(j["step"], at(where, "step")));
  // A property with a single channel also gets width 1 when "channel" is left out, so its keys are
  // plain values and not arrays of one.
  int width = channel >= 0 ? 1 : kind.channels;
  std::vector<AnimationCurve> made(static_cast<size_t>(width));
  for (int c = 0; c < width; ++c) {
    AnimationCurve& curve = made[static_cast<size_t>(c)];
    curve.path = path;
    curve.property = kind.property;
    curve.typeName = kind.typeName;
    curve.fieldName = kind.fieldName;
    curve.channel = channel >= 0 ? channel : c;
    curve.step = step;
  }
  const auto& keys = r.array(r.require(j, "keys", at(where, "keys")), at(where, "keys"));
  if (keys.empty()) r.fail(at(where, "keys"), "a curve needs at least one key");
  // Starts below the lowest legal time, so a first key at 0 passes. Equal times are accepted,
  // since sample() can handle them.
  float last = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string kf = at(at(where, "keys"), i);
    const auto& k = keys[i];
    if (!k.is_array() || k.size() != 2) r.fail(kf, "a key is [time, value]");
    float time = r.number(k[0], kf + "[0]");
    if (time < 0 || time < last) r.fail(kf + "[0]", "key times must be 0 or more and ascending");
    last = time;
    const auto& v = k[1];
    if (width == 1) {
      // One boolean key is enough to make the whole curve step, including keys read before it.
      if (v.is_boolean()) made[0].step = true;  // bool fields switch, they never blend
      made[0].keys.emplace_back(time, keyValue(r, v, kf + "[1]"));
    } else {
      if (!v.is_array() || static_cast<int>(v.size()) != width)
        r.fail(kf + "[1]", "expected " + std::to_string(width) + " numbers (or give \"channel\")");
      for (int c = 0; c < width; ++c)
        made[static_cast<size_t>(c)].keys.emplace_back(time, keyValue(r, v[static_cast<size_t>(c)], kf + "[1]"));
    }
    // Length only grows here, so it ends up as the latest time over all curves and events,
    // whatever their order in the file.
    clip.length = std::max(clip.length, time);
  }
  for (auto& c : made) clip.curves.push_back(std::move(c));
}

// The component type is checked if given, but the operation's name is only stored. Paths aren't
// resolved here either, as the clip isn't tied to an object yet.
void readEvent(const animjson::Reader& r, const nlohmann::json& j, const std::string& where, AnimationClip& clip) {
  r.onlyKeys(j, {"time", "path", "type", "op", "arg", "argObject"}, where);
  AnimationEvent e;
  e.time = r.number(r.require(j, "time", at(where, "time")), at(where, "time"));
  if (e.time < 0) r.fail(at(where, "time"), "must be 0 or more");
  e.path = j.contains("path") ? r.string(j["path"], at(where, "path")) : "";
  e.typeName = j.contains("type") ? r.string(j["type"], at(where, "type")) : "";
  e.op = r.string(r.require(j, "op", at(where, "op")), at(where, "op"));
  if (!e.typeName.empty() && !TypeRegistry::global().find(e.typeName))
    r.fail(at(where, "type"), "no component type \"" + e.typeName + "\"");
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    using K = Argument::Kind;
    // The integer test must come before is_number(), which is also true for integers; otherwise 3
    // would be stored as a Float argument.
    if (a.is_boolean())
      e.argument = {K::Bool, a.get<bool>(), 0, 0, {}, {}};
    else if (a.is_number_integer())
      e.argument = {K::Int, false, a.get<int>(), a.get<float>(), {}, {}};
    else if (a.is_number())
      e.argument = {K::Float, false, 0, r.number(a, at(where, "arg")), {}, {}};
    else if (a.is_string())
      e.argument = {K::String, false, 0, 0, a.get<std::string>(), {}};
    else
      r.fail(at(where, "arg"), "expected a bool, number or string");
  }
  // Read after "arg" so that an object argument decides the kind when both are present.
  if (j.contains("argObject")) {
    e.argument.kind = Argument::Kind::Object;
    e.objectPath = r.string(j["argObject"], at(where, "argObject"));
  }
  clip.length = std::max(clip.length, e.time);
  clip.events.push_back(std::move(e));
}

// Nothing reads this variable; its initialiser runs during static initialisation and makes the
// loader known to the asset system.
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<AnimationClip>(
      std::function<std::shared_ptr<AnimationClip>(const std::string&)>(loadAnimationClipFile));
  return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> loadAnimationClipFile(const std::string& fullPath) {
  animjson::Reader r(fullPath);
  const auto& j = r.root();
  r.onlyKeys(j, {"length", "loop", "curves", "events"}, "");
  auto clip = std::make_shared<AnimationClip>();
  if (j.contains("loop")) clip->loop = r.boolean(j["loop"], "loop");
  if (j.contains("curves")) {
    const auto& curves = r.array(j["curves"], "curves");
    for (size_t i = 0; i < curves.size(); ++i) readCurve(r, curves[i], at("curves", i), *clip);
  }
  if (j.contains("events")) {
    const auto& events = r.array(j["events"], "events");
    for (size_t i = 0; i < events.size(); ++i) readEvent(r, events[i], at("events", i), *clip);
    // The stable sort keeps events that share a time in the order the file lists them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // Replaces the length gathered above and may be shorter: keys up to 2 with "length" 1.5 give a
  // clip of 1.5 seconds.
  if (j.contains("length")) {
    float length = r.number(j["length"], "length");
    if (length < 0) r.fail("length", "must be 0 or more");
    clip->length = length;
  }
  return clip;
}

}  // namespace hw
