// The one place that talks to OpenAL Soft (internal to the audio facility).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

namespace hw {

class AudioClip;

class OpenAlOutput {
 public:
  // A loopback device mixes only when asked (render); otherwise the default device plays in
  // real time. Returns null and says why when OpenAL cannot give us either.
  static std::unique_ptr<OpenAlOutput> open(bool loopback, int sampleRate, std::string& whyNot);
  ~OpenAlOutput();
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  // Starts `clip` from its beginning; 0 when no voice is free.
  int start(const std::shared_ptr<AudioClip>& clip);
  // `direction` is where the sound comes from in the listener's own axes (our left-handed
  // +z forward); its length does not matter, a zero vector means straight ahead of the ears.
  void update(int voice, float gain, float pitch, Vector3 direction, bool loop);
  void stop(int voice);
  // Pauses every voice that plays and resumes them; a voice started while paused waits too.
  void setPaused(bool paused);
  // Loopback only: mixes `frames` stereo frames into `out` (interleaved floats).
  void render(float* out, int frames);
  bool isLoopback() const { return loopback_; }

 private:
  OpenAlOutput() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loopback_ = false;
  bool paused_ = false;
};

}  // namespace hw
