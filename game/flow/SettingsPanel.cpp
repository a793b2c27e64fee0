/*
 * Turns button presses into stored settings and keeps the labels in step with them. A numeric
 * press reads the stored value, moves it by whole steps and writes it back; a switch press flips
 * the stored state. The panel holds no copy of any value: after each press all labels are rebuilt
 * from storage, so they show what was really stored.
 */
#include "game/flow/SettingsPanel.h"

#include <string>

#include "core/FieldCodecs.h"
#include "engine/ads/AdSettings.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayerSettings.h"

namespace hw {

HW_REGISTER(SettingsPanel) {
  HW_FIELD(lookValue);
  HW_FIELD(masterValue);
  HW_FIELD(musicValue);
  HW_FIELD(effectsValue);
  HW_FIELD(captionsValue);
  HW_FIELD(advertsValue);
  HW_OP(LookSensitivity);
  HW_OP(MasterVolume);
  HW_OP(MusicVolume);
  HW_OP(EffectsVolume);
  HW_OP(Captions);
  HW_OP(Adverts);
}

namespace {

// The sum may leave the range, because write clamps it: a volume of 100 stepped by 1 asks for 110
// and stores 100.
void step(World& world, const char* key, settings::Range range, int steps) {
  settings::write(world, key, range, settings::read(world, key, range) + steps * range.step);
}

// The flip relies on read clamping to 0..1. An absent key reads as the fallback 1, so its first
// press stores 0.
void toggle(World& world, const char* key) {
  settings::write(world, key, settings::kSwitchRange, 1 - settings::read(world, key, settings::kSwitchRange));
}

// A label not bound in the scene is skipped.
void show(const Ref<Text>& label, std::string value) {
  if (label) label->setText(std::move(value));
}

}  // namespace

void SettingsPanel::start() { showValues(); }

void SettingsPanel::LookSensitivity(int steps) {
  step(world(), settings::kLookSensitivity, settings::kLookSensitivityRange, steps);
  showValues();
}
void SettingsPanel::MasterVolume(int steps) {
  step(world(), settings::kMasterVolume, settings::kVolumeRange, steps);
  showValues();
}
void SettingsPanel::MusicVolume(int steps) {
  step(world(), settings::kMusicVolume, settings::kVolumeRange, steps);
  showValues();
}
void SettingsPanel::EffectsVolume(int steps) {
  step(world(), settings::kEffectsVolume, settings::kVolumeRange, steps);
  showValues();
}
void SettingsPanel::Captions() {
  toggle(world(), settings::kCaptions);
  showValues();
}
void SettingsPanel::Adverts() {
  // Goes through Ads instead of toggle, since the advert setting's key lives there.
  Ads::setEnabled(world(), !Ads::enabled(world()));
  showValues();
}

void SettingsPanel::showValues() {
  World& w = world();
  auto percent = [&](const char* key, settings::Range r) { return std::to_string(settings::read(w, key, r)) + "%"; };
  show(lookValue, percent(settings::kLookSensitivity, settings::kLookSensitivityRange));
  show(masterValue, percent(settings::kMasterVolume, settings::kVolumeRange));
  show(musicValue, percent(settings::kMusicVolume, settings::kVolumeRange));
  show(effectsValue, percent(settings::kEffectsVolume, settings::kVolumeRange));
  show(captionsValue, captionsOn(w) ? "On" : "Off");
  show(advertsValue, advertsOn(w) ? "On" : "Off");
}

}  // namespace hw
