// Content assets (clips, controllers, sprites, templates) referenced from scene files by
// path under the content folder. Each engine facility registers a loader for its types.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace hw {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // as written in the scene, relative to the content folder
};

// A reusable object tree, copied into the scene with World::instantiate. Kept as scene data
// so a copy is built exactly like a loaded object.
struct SceneData;
class Template : public Asset {
 public:
  std::string name;
  std::string file;                      // where it was defined, for messages
  std::shared_ptr<nlohmann::json> tree;  // the object as written, templates expanded
  // The file's other templates, for template fields inside this one; valid while the scene
  // that defined it is loaded.
  std::weak_ptr<const SceneData> library;
};
using TemplateRef = std::shared_ptr<const Template>;

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& fullPath)>;

namespace assets {
// The folder that asset paths are relative to (the repository's content/ by default).
const std::string& contentRoot();
void setContentRoot(std::string dir);
std::string resolve(const std::string& path);

void registerLoader(std::type_index type, AssetLoader loader);
bool hasLoader(std::type_index type);
// Loads once and caches by type and path; throws AssetError naming the file on failure.
std::shared_ptr<Asset> load(std::type_index type, const std::string& path);
// Whether load(type, path) would find it loaded already.
bool isCached(std::type_index type, const std::string& path);
template <class T>
std::shared_ptr<T> load(const std::string& path) {
  return std::static_pointer_cast<T>(load(typeid(T), path));
}
template <class T>
void registerLoader(std::function<std::shared_ptr<T>(const std::string& fullPath)> f) {
  registerLoader(typeid(T), [f](const std::string& p) -> std::shared_ptr<Asset> { return f(p); });
}
void clearCache();
}  // namespace assets

}  // namespace hw
