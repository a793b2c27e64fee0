/*
 * Keeps integer and text settings in two maps backed by one JSON file. The constructor loads the
 * file once; from then on the getters read only the maps, while a setter or a removal that finds
 * its key changes its map and then has save rewrite the whole file from both. Unusable entries are
 * reported and skipped one by one, so the rest still load.
 */
#include "core/Settings.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace hw {

namespace {
// The file's table of text settings; every other key holds an integer.
constexpr const char* kTextTable = "text";
}  // namespace

// A variable that is set but empty counts as unset.
std::string Settings::defaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/hushwood/settings.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/hushwood/settings.json";
  return "";
}

Settings::Settings(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) loadFile();
}

void Settings::loadFile() {
  std::ifstream in(path_);
  if (!in) return;  // first run: defaults
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off: malformed text comes back as a discarded value,
  // tested next.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    diagnostic(path_ + ": settings file is not a JSON object; using defaults");
    return;
  }
  for (auto& [key, value] : j.items()) {
    if (key == kTextTable) {
      loadTexts(value);
      continue;
    }
    // A 64-bit value outside int would wrap into another one.
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                    : value.is_number_integer() && value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
    // 3000000000 is read as unsigned and exceeds INT_MAX, so it is refused instead of becoming
    // -1294967296; -5 passes through the signed branch; 2.0 and true fail both.
    if (!fits) {
      diagnostic(path_ + ": setting \"" + key + "\" is not an integer; using its default");
      continue;
    }
    values_[key] = value.get<int>();
  }
}

void Settings::loadTexts(const nlohmann::json& table) {
  if (!table.is_object()) {
    diagnostic(path_ + ": the text settings are not a JSON object; using their defaults");
    return;
  }
  for (auto& [key, value] : table.items()) {
    if (!value.is_string()) {
      diagnostic(path_ + ": text setting \"" + key + "\" is not a text; using its default");
      continue;
    }
    texts_[key] = value.get<std::string>();
  }
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Settings::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Settings::remove(const std::string& key) {
  // erase returns 0 for an absent key, and the file is then left alone.
  if (values_.erase(key)) save();
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? fallback : it->second;
}

void Settings::setString(const std::string& key, std::string value) {
  texts_[key] = std::move(value);
  save();
}

void Settings::removeString(const std::string& key) {
  if (texts_.erase(key)) save();
}

void Settings::save() const {
  if (path_.empty()) return;
  namespace fs = std::filesystem;
  // Errors land in ec instead of throwing; if the directory cannot be made, opening the temporary
  // file below fails and is reported.
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  if (!texts_.empty()) {
    nlohmann::json texts = nlohmann::json::object();
    for (auto& [k, v] : texts_) texts[k] = v;
    j[kTextTable] = std::move(texts);
  }
  // Write a sibling file and rename it over the old one: readers see the old or the new file.
  std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    // Pushes the buffered bytes out before the test, since an error met only on closing would go
    // unseen. The block's end closes the file before the rename.
    out.flush();
    if (!out) {
      diagnostic(path_ + ": could not write settings");
      return;
    }
  }
  fs::rename(tmp, path_, ec);
  if (ec) diagnostic(path_ + ": could not replace settings: " + ec.message());
}

}  // namespace hw
