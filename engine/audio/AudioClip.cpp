#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "core/FileRead.h"
#include "engine/audio/WavFile.h"

namespace hw {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

stb_vorbis* openVorbis(const std::vector<unsigned char>& bytes, const std::string& file) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v)
    throw AssetError("\"" + file + "\": not a readable OGG Vorbis file (decoder error " + std::to_string(error) + ")");
  return v;
}

// The headers only: format and length, without decoding a sample.
void readVorbisHeaders(const std::vector<unsigned char>& bytes, const std::string& file, AudioClip& out,
                       int64_t& frames) {
  stb_vorbis* v = openVorbis(bytes, file);
  stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (out.channels < 1 || out.sampleRate < 1000) throw AssetError("\"" + file + "\": unsupported OGG stream format");
}

void decodeVorbis(const std::vector<unsigned char>& bytes, int channels, std::vector<float>& out) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  out.clear();
  if (!v) return;  // read once already at load
  float buffer[4096];
  for (;;) {
    int n = stb_vorbis_get_samples_float_interleaved(v, channels, buffer, 4096);
    if (n <= 0) break;
    out.insert(out.end(), buffer, buffer + n * channels);
  }
  stb_vorbis_close(v);
}

// Registered before main, so scene files can name clips from the start.
[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<AudioClip>(std::function<std::shared_ptr<AudioClip>(const std::string&)>(loadAudioClipFile));
  return true;
}();

}  // namespace

std::shared_ptr<AudioClip> loadAudioClipFile(const std::string& fullPath) {
  std::string text;
  try {
    text = readBoundedFile(fullPath, file_limits::sound, "sound file");
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }
  std::vector<unsigned char> bytes(text.begin(), text.end());
  auto clip = std::make_shared<AudioClip>();
  if (endsWith(fullPath, ".ogg")) {
    readVorbisHeaders(bytes, fullPath, *clip, clip->encodedFrames_);
    clip->encoded_ = std::move(bytes);
    if (clip->encodedFrames_ <= 0) clip->decoded();  // no length in the headers: decode to know it
  } else if (endsWith(fullPath, ".wav")) {
    wav::decode(bytes, fullPath, *clip);
  } else {
    throw AssetError("\"" + fullPath + "\": unknown sound format (expected .ogg or .wav)");
  }
  return clip;
}

const std::vector<float>& AudioClip::decoded() {
  if (!encoded_.empty()) {
    decodeVorbis(encoded_, channels, samples);
    encoded_.clear();
    encoded_.shrink_to_fit();
  }
  return samples;
}

}  // namespace hw
