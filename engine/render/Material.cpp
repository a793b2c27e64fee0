/*
 * Stores a material's shader properties and keywords, and builds materials from JSON files.
 * Property names become integer ids through one table shared by the whole program, and each
 * material keeps a short list of id and value pairs that is searched linearly. loadMaterial is
 * registered with the asset system at start-up; it walks the file's keys and throws AssetError at
 * the first unknown or malformed one, so a half-read material is not returned.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "core/FileRead.h"
#include "engine/render/Sprite.h"

namespace hw {

namespace {
std::vector<std::string>& propertyNames() {
  // A local static is built on first use, so the table also works when called from another file's
  // static initialisation.
  static std::vector<std::string> names;
  return names;
}
}  // namespace

// An id is the name's position in the table. Names are only ever appended, so an id stays valid
// for the whole run, and asking again for a known name returns the same number.
int Material::propertyId(const std::string& name) {
  auto& names = propertyNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.push_back(name);
  return static_cast<int>(names.size() - 1);
}

// An id out of range gives an empty name. The reference points into the table, and adding a new
// name may move its strings, so copy the result to keep it.
const std::string& Material::propertyName(int id) {
  static const std::string none;
  auto& names = propertyNames();
  return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : none;
}

Material::Property* Material::find(int id) {
  for (auto& p : properties_)
    if (p.id == id) return &p;
  return nullptr;
}

// Shares the search above; the cast only picks the other overload, and the result is const again.
const Material::Property* Material::find(int id) const { return const_cast<Material*>(this)->find(id); }

// Floats live in the x of a vector, so the two kinds share one slot per id: setting 5 over {1, 2,
// 3, 4} leaves {5, 0, 0, 0}.
void Material::setFloat(int id, float v) { setVector(id, {v, 0, 0, 0}); }

void Material::setVector(int id, Vector4 v) {
  // Negative ids never come from propertyId and are dropped.
  if (id < 0) return;
  if (Property* p = find(id)) {
    p->value = v;
    return;
  }
  properties_.push_back({id, v});
}

// An unset property reads as 0, the same as one set to 0; hasProperty tells them apart.
float Material::getFloat(int id) const {
  const Property* p = find(id);
  return p ? p->value.x : 0.0f;
}

Vector4 Material::getVector(int id) const {
  const Property* p = find(id);
  return p ? p->value : Vector4{};
}

bool Material::hasProperty(int id) const { return find(id) != nullptr; }

void Material::enableKeyword(const std::string& keyword) {
  // Each keyword is held once, so a single disable undoes any number of enables.
  if (!isKeywordEnabled(keyword)) keywords_.push_back(keyword);
}

void Material::disableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }

bool Material::isKeywordEnabled(const std::string& keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Material files (content/materials/*.json):
//   {"shader": "Glitch", "color": [1, 1, 1, 1], "emission": [0, 0, 0], "texture": "pictures/x.png",
//    "floats": {"_Amount": 0}, "vectors": {"_Pixel": [0, 0, 0, 0]}, "keywords": ["FRAME"],
//    "normalMap": "...", "occlusionMap": "...", "emissionMap": "...", "roughness": 0.5, "specular": 0.15}
namespace {

Color readColor(const nlohmann::json& j, const std::string& file, const char* field) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw AssetError("material \"" + file + "\": field \"" + field + "\" must be [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1 and three numbers leave it so: [1, 0.5, 0] reads as {1, 0.5, 0, 1}.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw AssetError("material \"" + file + "\": field \"" + field + "\" must hold numbers");
    c[i] = j[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

std::shared_ptr<Material> loadMaterial(const std::string& fullPath) {
  std::string text;
  try {
    text = readBoundedFile(fullPath, file_limits::contentData, "material");
  } catch (const FileReadError& e) {
    // Rethrown as AssetError so that an unreadable file fails with the same type as a malformed
    // one.
    throw AssetError(e.what());
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw AssetError("material \"" + fullPath + "\" is not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw AssetError("material \"" + fullPath + "\" must be a JSON object");
  auto m = std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "shader") {
      // The position in this list is cast straight to ShaderKind, so the order must match the
      // enum; a new kind needs its name here and a higher loop bound below.
      static const char* names[] = {"Standard", "Unlit", "Copy", "Glitch"};
      bool found = false;
      for (int i = 0; i < 4; ++i)
        if (value.is_string() && value.get<std::string>() == names[i]) {
          m->shader = static_cast<ShaderKind>(i);
          found = true;
        }
      if (!found)
        throw AssetError("material \"" + fullPath + "\": field \"shader\" must be Standard, Unlit, Copy or Glitch");
    } else if (key == "color") {
      m->color = readColor(value, fullPath, "color");
    } else if (key == "emission") {
      m->emission = readColor(value, fullPath, "emission");
    } else if (key == "texture" || key == "normalMap" || key == "occlusionMap" || key == "emissionMap") {
      if (!value.is_string()) throw AssetError("material \"" + fullPath + "\": field \"" + key + "\" must be a path");
      auto picture = assets::load<Sprite>(value.get<std::string>());
      (key == "texture"        ? m->texture
       : key == "normalMap"    ? m->normalMap
       : key == "occlusionMap" ? m->occlusionMap
                               : m->emissionMap) = picture;
      // The detail maps always repeat. The base texture depends on worldUv, which is another key,
      // so that choice waits until the whole object has been read.
      if (key != "texture") picture->repeat = true;
    } else if (key == "worldUv") {
      // The type is tested first because get would throw the JSON library's own exception on a
      // non-number. Zero is accepted and leaves the repeat step after the loop switched off.
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1e4)
        throw AssetError("material \"" + fullPath + "\": field \"worldUv\" must be a number from 0 to 10000");
      m->worldUv = value.get<float>();
    } else if (key == "roughness" || key == "specular") {
      if (!value.is_number()) throw AssetError("material \"" + fullPath + "\": field \"" + key + "\" must be a number");
      (key == "roughness" ? m->roughness : m->specular) = value.get<float>();
    } else if (key == "floats" || key == "vectors") {
      if (!value.is_object())
        throw AssetError("material \"" + fullPath + "\": field \"" + key + "\" must be an object");
      for (auto& [name, v] : value.items()) {
        if (key == "floats") {
          if (!v.is_number())
            throw AssetError("material \"" + fullPath + "\": float \"" + name + "\" must be a number");
          // The name goes through the shared table, so code asking propertyId for the same name
          // reaches this value.
          m->setFloat(Material::propertyId(name), v.get<float>());
        } else {
          // Vectors are read by the colour rules: three or four numbers, and with three the last
          // component becomes 1, not 0.
          Color c = readColor(v, fullPath, name.c_str());
          m->setVector(Material::propertyId(name), {c.r, c.g, c.b, c.a});
        }
      }
    } else if (key == "keywords") {
      if (!value.is_array()) throw AssetError("material \"" + fullPath + "\": field \"keywords\" must be a list");
      for (auto& k : value) {
        if (!k.is_string()) throw AssetError("material \"" + fullPath + "\": keywords must be strings");
        m->enableKeyword(k.get<std::string>());
      }
    } else {
      throw AssetError("material \"" + fullPath + "\": unknown field \"" + key + "\"");
    }
  }
  // Laid on in world space, a texture repeats.
  if (m->worldUv > 0)
    for (auto* picture : {&m->texture, &m->emissionMap, &m->occlusionMap})
      if (*picture) (*picture)->repeat = true;
  return m;
}

// The initialiser runs during static initialisation, which registers the loader without an
// explicit call. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Material>(loadMaterial);
  return true;
}();

}  // namespace
}  // namespace hw
