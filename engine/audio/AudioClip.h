// A decoded sound: 32-bit float samples, interleaved when it has more than one channel.
// Loaded from OGG Vorbis or WAV files under the content folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Assets.h"

namespace hw {

class AudioClip : public Asset {
 public:
  int channels = 1;
  int sampleRate = 44100;
  std::vector<float> samples;  // frames() * channels values in -1..1

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

// Decodes a file by its extension (.ogg or .wav); throws AssetError naming the file.
std::shared_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath);

}  // namespace hw
