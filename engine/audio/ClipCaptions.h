// The words shown for sounds while they are heard: a content file mapping clip paths to a
// short caption, so a new sound gets its caption without code ("sounds/captions.json"):
//   { "sounds/scream_1.ogg": "[a scream right in your face]", ... }
#pragma once

#include <string>
#include <unordered_map>

#include "core/Assets.h"

namespace hw {

class ClipCaptions : public Asset {
 public:
  static constexpr const char* kPath = "sounds/captions.json";
  // Longer captions would not fit their line at the bottom of a phone's screen.
  static constexpr size_t kMaxLength = 32;

  std::unordered_map<std::string, std::string> byClip;

  // The caption of a clip (by its asset path), or nullptr.
  const std::string* find(const std::string& clipPath) const {
    auto it = byClip.find(clipPath);
    return it == byClip.end() ? nullptr : &it->second;
  }
};

// Reads a captions file; throws AssetError naming the file and the entry at fault (a clip
// that does not exist, a caption that is not a string, empty or too long).
std::shared_ptr<ClipCaptions> loadClipCaptionsFile(const std::string& fullPath);

}  // namespace hw
