// Files a scene names, read and parsed on worker threads while the scene is built, so that
// their loaders find the slow part done. Only a hint: a loader that finds nothing read ahead
// does the work itself, and one whose read ahead failed does it again, for its own message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hw::assets {

// Work that may run on any thread, for a file whose name ends in `extension` (".glb") and
// that loads as the asset type `loadedAs`: it must touch nothing shared that is not locked.
// What it returns waits for the loader. An asset path already loaded as that type is not read
// ahead (a scene entered again finds its models loaded).
using ReadAheadWork = std::function<std::shared_ptr<void>(const std::string& fullPath)>;
void registerReadAhead(const std::string& extension, std::type_index loadedAs, ReadAheadWork work);

// While it lives, every file offered with a registered extension (an asset path;
// "file.glb#Node" means the file) is read ahead, in the order offered, on up to `workers`
// threads (by default a few, fewer on a machine with few cores), each started with the first
// file it has to read. Ending it stops what has not started, waits for what has, and drops
// what was not taken.
class ReadingAhead {
 public:
  explicit ReadingAhead(int workers = -1);
  ~ReadingAhead();
  ReadingAhead(const ReadingAhead&) = delete;
  ReadingAhead& operator=(const ReadingAhead&) = delete;

  // Any string: only those naming a file of a registered extension are kept, each file once.
  void offer(const std::string& text);
  // Every string in `tree`.
  void offerAll(const nlohmann::json& tree);

  // The full paths being read ahead, in order.
  std::vector<std::string> files() const;

 private:
  struct Run;
  std::shared_ptr<Run> run_;
};

// What was read ahead for `fullPath`, waiting if it is under way; null when nothing was, it
// failed, or it had not started (the caller then does the work itself, and no worker will).
// Each result is handed out once.
std::shared_ptr<void> takeReadAhead(const std::string& fullPath);

template <class T>
std::shared_ptr<T> takeReadAhead(const std::string& fullPath) {
  return std::static_pointer_cast<T>(takeReadAhead(fullPath));
}

}  // namespace hw::assets
