/*
 * Converts WAV bytes to interleaved float samples and writes such samples back as 16-bit PCM.
 * Reading first walks the chunks, noting the format fields and where the samples lie, and checks
 * and converts only afterwards, so the two chunks may come in either order. Both directions handle
 * numbers byte by byte, lowest byte first. Reading reports failure by throwing, writing by its
 * return value.
 */
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace hw::wav {

namespace {
// The top byte is widened first: as a plain int, 0x80 or more shifted by 24 would run into the
// sign bit.
uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::ofstream& o, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  o.write(reinterpret_cast<const char*>(b), 4);
}
void put16(std::ofstream& o, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  o.write(reinterpret_cast<const char*>(b), 2);
}
}  // namespace

// `out` is filled only once every format check has passed, so a rejected file leaves it as it was.
void decode(const std::vector<unsigned char>& bytes, const std::string& file, AudioClip& out) {
  auto fail = [&](const std::string& why) { throw AssetError("\"" + file + "\": " + why); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    fail("not a RIFF/WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // Chunks are walked with bounds checks: a truncated file is an error, never a read past the end.
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + pos;
    size_t size = u32(chunk + 4);
    // The loop condition keeps this subtraction from wrapping. A chunk at 36 in a 100-byte file
    // holds at most 56 bytes, whatever it claims.
    if (size > bytes.size() - pos - 8) size = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) fail("the format chunk is too short");
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = static_cast<int>(u32(chunk + 12));
      bits = u16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = u16(chunk + 32);  // extensible: the sub-format's tag
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (!format) fail("no format chunk");
  if (!data) fail("no data chunk");
  if (channels < 1 || channels > 8) fail("unsupported channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 384000) fail("unsupported sample rate " + std::to_string(rate));
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool ieee = format == 3 && bits == 32;
  if (!pcm && !ieee)
    fail("unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  // Rounds down to whole frames: 11 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
  size_t count = dataSize / bytesPerSample / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  out.channels = channels;
  out.sampleRate = rate;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * bytesPerSample;
    float v = 0;
    if (ieee) {
      uint32_t raw = u32(s);
      std::memcpy(&v, &raw, 4);
      if (!std::isfinite(v)) v = 0;
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0 gives -1, 255 gives 127/128.
      v = (static_cast<int>(s[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<int16_t>(u16(s)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes fill the top of the word so that shifting back down copies the sign: FF FF
      // FF becomes -1.
      int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
      v = static_cast<float>(x) / 8388608.0f;
    } else {
      v = static_cast<float>(static_cast<int32_t>(u32(s))) / 2147483648.0f;
    }
    out.samples[i] = v;
  }
}

bool write(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate) {
  std::ofstream o(path, std::ios::binary);
  if (!o) return false;
  uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  o.write("RIFF", 4);
  // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header.
  put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);
  put16(o, static_cast<uint16_t>(channels));
  put32(o, static_cast<uint32_t>(sampleRate));
  put32(o, static_cast<uint32_t>(sampleRate * channels * 2));
  put16(o, static_cast<uint16_t>(channels * 2));
  put16(o, 16);
  o.write("data", 4);
  put32(o, dataBytes);
  std::vector<unsigned char> buf(interleaved.size() * 2);
  for (size_t i = 0; i < interleaved.size(); ++i) {
    float v = interleaved[i];
    // NaN must go before the clamp, since fmin would pick the 1 and turn it into full volume.
    if (!(v == v)) v = 0;
    long s = std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f);
    buf[2 * i] = static_cast<unsigned char>(s & 0xFF);
    buf[2 * i + 1] = static_cast<unsigned char>((s >> 8) & 0xFF);
  }
  o.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
  // Closing writes what is still buffered: a full disk shows only here.
  o.close();
  return !o.fail();
}

}  // namespace hw::wav
