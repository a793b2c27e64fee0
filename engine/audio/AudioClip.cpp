#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstring>

#include "core/FileRead.h"
#include "core/Log.h"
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

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The format from the first Ogg page's identification header and the length from the last
// page's granule position, read from the bytes without setting up a decoder (which parses
// every codebook); false when the stream is not laid out plainly, for the decoder to judge.
bool readOggDirectly(const std::vector<unsigned char>& b, AudioClip& out, int64_t& frames) {
  auto pageAt = [&](size_t at) {
    return at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0 && b[at + 4] == 0 &&
           at + 27 + b[at + 26] <= b.size();
  };
  if (!pageAt(0) || !(b[5] & 0x02)) return false;  // the first page begins the stream
  const size_t body = 27 + b[26];
  if (body + 16 > b.size() || b[body] != 1 || std::memcmp(&b[body + 1], "vorbis", 6) != 0 || le32(&b[body + 7]) != 0)
    return false;
  const uint32_t serial = le32(&b[14]);
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    if (pageAt(at) && le32(&b[at + 14]) == serial) {
      int64_t granule = 0;
      for (int i = 7; i >= 0; --i) granule = granule << 8 | b[at + 6 + static_cast<size_t>(i)];
      if (granule <= 0 || granule > 0xffffffffLL) return false;
      out.channels = b[body + 11];
      out.sampleRate = static_cast<int>(le32(&b[body + 12]));
      frames = granule;
      return true;
    }
    if (at == 0) return false;
  }
}

// The headers only: format and length, without decoding a sample.
void readVorbisHeaders(const std::vector<unsigned char>& bytes, const std::string& file, AudioClip& out,
                       int64_t& frames) {
  if (!readOggDirectly(bytes, out, frames)) {
    stb_vorbis* v = openVorbis(bytes, file);
    stb_vorbis_info info = stb_vorbis_get_info(v);
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
  }
  if (out.channels < 1 || out.sampleRate < 1000) throw AssetError("\"" + file + "\": unsupported OGG stream format");
}

void decodeVorbis(const std::vector<unsigned char>& bytes, int channels, std::vector<float>& out,
                  const std::string& name) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  out.clear();
  if (!v) {
    // Its pages were sound at load, but not the setup data the decoder needs.
    diagnostic("\"" + name + "\": the OGG Vorbis data cannot be decoded (decoder error " + std::to_string(error) +
               "); the clip plays silence");
    return;
  }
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
  clip->path = fullPath;  // the content loader writes the scene's own path over it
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
    if (!samples.empty()) return samples;
    decodeVorbis(encoded_, channels, samples, path);
    if (!streamBytes()) {
      encoded_.clear();
      encoded_.shrink_to_fit();
    }
  }
  return samples;
}

}  // namespace hw
