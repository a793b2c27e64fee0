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

void decodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file, AudioClip& out) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v)
    throw AssetError("\"" + file + "\": not a readable OGG Vorbis file (decoder error " + std::to_string(error) + ")");
  stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.samples.clear();
  float buffer[4096];
  for (;;) {
    int n = stb_vorbis_get_samples_float_interleaved(v, info.channels, buffer, 4096);
    if (n <= 0) break;
    out.samples.insert(out.samples.end(), buffer, buffer + n * info.channels);
  }
  stb_vorbis_close(v);
  if (out.channels < 1 || out.sampleRate < 1000) throw AssetError("\"" + file + "\": unsupported OGG stream format");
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
  if (endsWith(fullPath, ".ogg"))
    decodeVorbis(bytes, fullPath, *clip);
  else if (endsWith(fullPath, ".wav"))
    wav::decode(bytes, fullPath, *clip);
  else
    throw AssetError("\"" + fullPath + "\": unknown sound format (expected .ogg or .wav)");
  return clip;
}

}  // namespace hw
