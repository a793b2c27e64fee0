// A sound: 32-bit float samples, interleaved when it has more than one channel. Loaded from
// OGG Vorbis or WAV files under the content folder; a Vorbis file is only checked and
// measured when it loads and decoded when it is first played (decoded()), so a scene that
// names many clips loads fast.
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
  std::vector<float> samples;  // frames() * channels values in -1..1, once decoded

  int64_t frames() const {
    if (!encoded_.empty()) return encodedFrames_;
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
  // The samples, decoding a clip loaded from a file now if it is still encoded.
  const std::vector<float>& decoded();
  // Clips loaded from a file and longer than this are decoded piece by piece as they play;
  // they keep their encoded bytes for it even once decoded.
  static constexpr float kStreamSeconds = 4.0f;
  const std::vector<unsigned char>* streamBytes() const {
    return !encoded_.empty() && length() > kStreamSeconds ? &encoded_ : nullptr;
  }

 private:
  friend std::shared_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath);
  std::vector<unsigned char> encoded_;  // the Vorbis file, until decoded
  int64_t encodedFrames_ = 0;
};

// Decodes a file by its extension (.ogg or .wav); throws AssetError naming the file.
std::shared_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath);

}  // namespace hw
