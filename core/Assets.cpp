/*
 * Finds, loads and caches content assets. A load looks in the cache under the type and the path as
 * written; on a miss it resolves the path, runs the loader registered for that type and stores the
 * result. The root, loaders and cache are shared without a lock, and a loader must be registered
 * before the first load of its type.
 */
#include "core/Assets.h"

#include <map>
#include <utility>

namespace hw::assets {

namespace {
#ifndef HW_CONTENT_DIR
#define HW_CONTENT_DIR "content"
#endif
// Function statics are built on first use, so a call during another file's static initialisation
// still finds them constructed.
std::string& root() {
  static std::string r = HW_CONTENT_DIR;
  return r;
}
std::map<std::type_index, AssetLoader>& loaders() {
  static std::map<std::type_index, AssetLoader> l;
  return l;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
  return c;
}
}  // namespace

const std::string& contentRoot() { return root(); }
void setContentRoot(std::string dir) {
  root() = std::move(dir);
  // Keys hold the unresolved path, so old entries would keep answering with assets from the
  // previous folder.
  cache().clear();
}

std::string resolve(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return root() + "/" + path;
}

void registerLoader(std::type_index type, AssetLoader loader) { loaders()[type] = std::move(loader); }
bool hasLoader(std::type_index type) { return loaders().count(type) != 0; }

std::shared_ptr<Asset> load(std::type_index type, const std::string& path) {
  auto key = std::make_pair(type, path);
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  auto l = loaders().find(type);
  if (l == loaders().end()) throw AssetError("no loader for the asset type of \"" + path + "\"");
  std::shared_ptr<Asset> a = l->second(resolve(path));
  if (!a) throw AssetError("could not load \"" + path + "\"");
  a->path = path;
  // Stored only after success, so a failed load is tried again on the next call.
  cache()[key] = a;
  return a;
}

bool isCached(std::type_index type, const std::string& path) { return cache().count({type, path}) != 0; }

void clearCache() { cache().clear(); }

}  // namespace hw::assets
