// The world's audio: applies every source's settings after the frame's behaviours, keeps the
// voices that sound, mixes them through OpenAL Soft (a device in window mode, a loopback
// device in step with the frames in headless runs) and records every sound started. While the
// world is suspended (the app in the background) every voice is paused, and nothing started
// then sounds until play returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/World.h"

namespace hw {

class AudioClip;
class AudioListener;
class AudioSource;
class OpenAlOutput;

// The player's volume settings, multiplied into every voice: the master volume, and the
// music or the effects volume by the source's group.
struct MixVolumes {
  float master = 1, music = 1, effects = 1;
};

struct AudioOptions {
  bool headless = false;
  std::string wavOut;  // headless: where finishAudio writes what a player would have heard
};

// Opens the output for this world: the default device, or in headless runs with a sound file
// a loopback device mixed frame by frame (headless runs without one mix nothing). Without
// OpenAL (no device, no loopback) the game runs silent and says so once on the diagnostics
// stream.
void configureAudio(World& world, const AudioOptions& options);
// Writes the captured mix to the WAV file named in the options, if any; false (with one
// diagnostic naming the file and the reason) when it cannot be written.
bool finishAudio(World& world);
// The player's volumes (see MixVolumes).
void setMixVolumes(World& world, MixVolumes volumes);

// One sound as it was started, with the settings the audio step applied to it.
struct SoundRecord {
  std::string clip;    // asset path (empty for clips made in code)
  std::string source;  // object path of the source
  Vector3 position;
  float volume = 0;
  float pitch = 0;
  float maxDistance = 0;
  bool oneShot = false;
  bool dropped = false;  // too many voices and this one was the least important
  double time = 0;
  uint64_t frame = 0;
};

// A voice sounding now, as the player would hear it apart from their own volume settings.
struct Sounding {
  const AudioClip* clip;
  const AudioSource* source;
  float gain;      // the source's volume and its distance fall-off at the ears; 0 when muted
  uint64_t order;  // higher for sounds started later
};

class AudioSystem : public WorldSystem {
 public:
  enum class Output { Silent, Device, Loopback };
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxVoices = 32;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  void stage(FrameStage s) override;

  // Output. Without openOutput the system tracks voices but mixes nothing (unit tests).
  // Returns the output actually opened.
  Output openOutput(bool headless);
  Output output() const { return output_; }

  // Keeps the mix (interleaved stereo floats at kSampleRate) from now on; when the output is
  // silent the capture holds silence of the right length.
  void setCapture(bool on) { capture_ = on; }
  const std::vector<float>& capturedMix() const { return captured_; }
  bool writeCapture(const std::string& path) const;
  std::string wavOut;

  // Every sound started, in the order the audio step started it.
  const std::vector<SoundRecord>& started() const { return started_; }
  void clearRecord() { started_.clear(); }
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // The voices of the last audio step into `out` (none while the world is suspended), with
  // their gain at the ears as the step left it; the player's volumes are left out, so what
  // is shown for a sound does not depend on how loud the player set the game. `out` keeps
  // its room, so asking every frame allocates nothing.
  void sounding(std::vector<Sounding>& out) const;

  // Applied from this frame's audio step on; kept across scene loads. Values clamp to 0..1.
  void setMixVolumes(MixVolumes v);
  const MixVolumes& mixVolumes() const { return volumes_; }

  // ---- for AudioSource and AudioListener ----
  void add(AudioSource& s);
  void remove(AudioSource& s);
  void add(AudioListener& l);
  void remove(AudioListener& l);
  void requestPlay(AudioSource& s, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale);
  void stopAll(AudioSource& s);
  bool isPlaying(const AudioSource& s) const;
  double playbackTime(const AudioSource& s) const;

 private:
  struct Voice {
    AudioSource* source;
    std::shared_ptr<AudioClip> clip;
    bool oneShot;
    float volumeScale;
    double playhead;  // in clip frames
    int handle;       // the output's voice, 0 when nothing mixes it
    uint64_t order;
    float gain = 0;  // at the ears, before the player's volumes (see sounding())
  };
  struct Request {
    AudioSource* source;
    std::shared_ptr<AudioClip> clip;
    bool oneShot;
    float volumeScale;
  };
  struct Ears {
    Vector3 position;
    Quaternion rotation;
  };

  Ears ears() const;
  void startRequested(const Ears& e);
  void applySettings(Voice& v, const Ears& e);
  float gainAtEars(const Voice& v, const Ears& e) const;
  void advance(float dt);
  void mix(float dt);
  void stopVoice(Voice& v);

  std::unique_ptr<OpenAlOutput> out_;
  Output output_ = Output::Silent;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<Request> requests_;
  std::vector<Voice> voices_;
  std::vector<SoundRecord> started_;
  uint64_t voiceOrder_ = 0;
  MixVolumes volumes_;

  bool capture_ = false;
  std::vector<float> captured_;
  std::vector<float> scratch_;
  double mixedTime_ = 0;
  bool paused_ = false;
  int64_t mixedFrames_ = 0;
};

}  // namespace hw
