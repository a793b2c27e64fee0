// Reading animation assets (clips, controllers, timelines) from JSON with errors that name
// the file and the field ("door.controller.json: transitions[2].conditions[0].parameter: ...").
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/Assets.h"

namespace hw::animjson {

class Reader {
 public:
  // Parses the file; throws AssetError naming it when it cannot be read or is not JSON.
  explicit Reader(const std::string& fullPath);
  const nlohmann::json& root() const { return root_; }
  const std::string& file() const { return file_; }

  [[noreturn]] void fail(const std::string& field, const std::string& problem) const;
  // Typed reads of `j[key]`; `field` is the field's full name for messages.
  const nlohmann::json& require(const nlohmann::json& j, const char* key, const std::string& field) const;
  float number(const nlohmann::json& j, const std::string& field) const;
  std::string string(const nlohmann::json& j, const std::string& field) const;
  bool boolean(const nlohmann::json& j, const std::string& field) const;
  const nlohmann::json& array(const nlohmann::json& j, const std::string& field) const;
  float numberOr(const nlohmann::json& obj, const char* key, float fallback, const std::string& prefix) const;
  // Every key of `obj` must be one of `allowed`: a misspelt key is an error, not a silent default.
  void onlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& prefix) const;

 private:
  std::string file_;
  nlohmann::json root_;
};

inline std::string at(const std::string& prefix, const std::string& key) {
  return prefix.empty() ? key : prefix + "." + key;
}
inline std::string at(const std::string& prefix, size_t index) { return prefix + "[" + std::to_string(index) + "]"; }

}  // namespace hw::animjson
