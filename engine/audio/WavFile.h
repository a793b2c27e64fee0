// Minimal RIFF/WAVE reading (PCM 8/16/24/32-bit and 32-bit float) and 16-bit writing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hw::wav {

// Throws AssetError naming `fileForMessages` when the bytes are not a WAV file we can read.
void decode(const std::vector<unsigned char>& bytes, const std::string& fileForMessages, AudioClip& out);
// Writes interleaved float samples as 16-bit PCM; returns false (errno says why) when the
// file cannot be written in full.
bool write(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace hw::wav
