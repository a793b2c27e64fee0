// The persistent settings store: integers, and a few texts (addresses, identifiers), by key in
// one small file, replaced atomically on every write so a crash never leaves half a file. A
// missing or corrupt file gives defaults. Texts live in their own table ("text" in the file),
// so a text where an integer is expected is still a bad value.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace hw {

class Settings {
 public:
  // $XDG_CONFIG_HOME/hushwood/settings.json, or ~/.config/hushwood/settings.json.
  static std::string defaultPath();
  // An empty path keeps everything in memory (tests, or no home directory).
  explicit Settings(std::string path = defaultPath());

  int getInt(const std::string& key, int fallback) const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Visible at once and written to disk at once.
  void setInt(const std::string& key, int value);
  void remove(const std::string& key);

  std::string getString(const std::string& key, const std::string& fallback) const;
  bool hasString(const std::string& key) const { return texts_.count(key) != 0; }
  // Visible at once and written to disk at once, like setInt.
  void setString(const std::string& key, std::string value);
  void removeString(const std::string& key);
  const std::string& path() const { return path_; }

 private:
  void loadFile();
  void loadTexts(const nlohmann::json& table);
  void save() const;
  std::string path_;
  std::map<std::string, int> values_;
  std::map<std::string, std::string> texts_;
};

}  // namespace hw
