// A sound emitter on a scene object. Settings are read by the audio step after the
// behaviours of the frame, and every sound started here keeps following them while it sounds.
#pragma once

#include <memory>
#include <string>

#include "core/Component.h"

namespace hw {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;  // setting it does not start it
  float pitch = 1;                  // scales the playback rate
  bool loop = false;                // the source's own clip only; may change while it plays
  int priority = 128;               // 0 (most important) .. 256; decides which voices drop
  bool mute = false;                // silent, but keeps playing
  bool playOnAwake = true;          // enabling the source starts its clip
  // Linear roll-off: full volume up to minDistance, silence at maxDistance and beyond.
  float minDistance = 1;
  float maxDistance = 500;
  float spatialBlend = 0;  // 0: heard everywhere alike (2D); 1: positioned (3D)
  bool music = false;      // follows the music volume setting; otherwise the effects volume

  // Clamped to 0..1 on write, and on read (scene files and clips write the field directly).
  float volume() const;
  void setVolume(float v);

  // Starts the clip from its beginning, restarting it if it plays. Does nothing while the
  // source is disabled or its object inactive.
  void play();
  // Plays `oneShotClip` once, overlapping the source's clip and its other one-shots.
  void playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);
  // Stops the clip and every one-shot of this source.
  void stop();
  // True while the clip or a one-shot of this source sounds (muted or not).
  bool isPlaying() const;
  // Seconds into the source's own clip (0 while it does not sound); it advances with game
  // time, so it stands still while the world is suspended.
  double time() const;

  void onEnable() override;
  void onDisable() override;

  // For scene-configured calls (event lists, animation and cut-scene events).
  void Play() { play(); }
  void Stop() { stop(); }
  void PlayOneShotPath(const std::string& clipPath);

  float rawVolume_ = 1;  // the stored field; use volume()

 private:
  friend class AudioSystem;
  bool registered_ = false;
};

}  // namespace hw
