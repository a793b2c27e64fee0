/*
 * Reads one animation asset into memory and hands out its JSON values with the type checked. The
 * constructor reads and parses the whole file into root_; a loader then walks that tree and passes
 * each node back to the typed readers together with the node's full name. A failed check throws
 * AssetError, so a reader that returns has a usable value. What require() and array() return are
 * references into the tree they were given, so nodes taken from root() must not outlive the
 * Reader.
 */
#include "engine/animation/AssetJson.h"

#include <cmath>
#include <limits>

#include "core/FileRead.h"

namespace hw::animjson {

Reader::Reader(const std::string& fullPath) : file_(fullPath) {
  std::string text;
  try {
    text = readBoundedFile(fullPath, file_limits::contentData, "content file");
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }
  // With false as the last argument the parser returns a discarded value on bad syntax instead of
  // throwing its own exception type, so callers need to catch only AssetError.
  root_ = nlohmann::json::parse(text, nullptr, false);
  if (root_.is_discarded()) throw AssetError("\"" + fullPath + "\": not valid JSON");
  if (!root_.is_object()) throw AssetError("\"" + fullPath + "\": the top level must be a JSON object");
}

void Reader::fail(const std::string& field, const std::string& problem) const {
  throw AssetError("\"" + file_ + "\": " + field + ": " + problem);
}

const nlohmann::json& Reader::require(const nlohmann::json& j, const char* key, const std::string& field) const {
  if (!j.is_object() || !j.contains(key)) fail(field, "missing");
  return j[key];
}

float Reader::number(const nlohmann::json& j, const std::string& field) const {
  if (!j.is_number() || !std::isfinite(j.get<double>())) fail(field, "expected a number");
  // Tested as a double before narrowing: 1e39 is a finite double but lies above the float maximum
  // of about 3.4e38.
  if (std::fabs(j.get<double>()) > std::numeric_limits<float>::max()) fail(field, "out of range for a float");
  return j.get<float>();
}

std::string Reader::string(const nlohmann::json& j, const std::string& field) const {
  if (!j.is_string()) fail(field, "expected a string");
  return j.get<std::string>();
}

bool Reader::boolean(const nlohmann::json& j, const std::string& field) const {
  if (!j.is_boolean()) fail(field, "expected true or false");
  return j.get<bool>();
}

const nlohmann::json& Reader::array(const nlohmann::json& j, const std::string& field) const {
  if (!j.is_array()) fail(field, "expected a list");
  return j;
}

float Reader::numberOr(const nlohmann::json& obj, const char* key, float fallback, const std::string& prefix) const {
  // Only an absent key gives the fallback; a key present as null or text still fails in number().
  return obj.contains(key) ? number(obj[key], at(prefix, key)) : fallback;
}

void Reader::onlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed,
                      const std::string& prefix) const {
  if (!obj.is_object()) fail(prefix.empty() ? "(top level)" : prefix, "expected an object");
  for (auto& [k, v] : obj.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) fail(at(prefix, k), "unknown key");
  }
}

}  // namespace hw::animjson
