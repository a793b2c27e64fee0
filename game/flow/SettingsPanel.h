// The player's settings in the options panel: look sensitivity, master, music and effects
// volume, captions and adverts, each with its value shown beside its buttons. A press stores
// the new value and applies it at once (the look reads it every frame, the mix at once).
#pragma once

#include "core/World.h"

namespace hw {

class Text;

class SettingsPanel : public Behaviour {
 public:
  Ref<Text> lookValue;
  Ref<Text> masterValue;
  Ref<Text> musicValue;
  Ref<Text> effectsValue;
  Ref<Text> captionsValue;
  Ref<Text> advertsValue;

  // Steps up (positive) or down (negative) by the setting's own step.
  void LookSensitivity(int steps);
  void MasterVolume(int steps);
  void MusicVolume(int steps);
  void EffectsVolume(int steps);
  void Captions();
  void Adverts();

  void start() override;

 private:
  void showValues();
};

}  // namespace hw
