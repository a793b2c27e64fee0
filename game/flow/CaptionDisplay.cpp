/*
 * Turns the list of sounding clips into caption lines each frame. The update marks every caption
 * unheard, marks again or adds those whose clip has words, ages them all and drops the expired
 * ones. The show step then maps what is left onto the line objects.
 */
#include "game/flow/CaptionDisplay.h"

#include <algorithm>

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipCaptions.h"
#include "engine/ui/Text.h"
#include "game/flow/PlayerSettings.h"

namespace hw {

HW_REGISTER(CaptionDisplay) {
  HW_FIELD(lines);
  HW_FIELD(captionsFile);
}

void CaptionDisplay::awake() {
  try {
    table_ = assets::load<ClipCaptions>(captionsFile);
  } catch (const AssetError& e) {
    diagnostic(std::string("captions: ") + e.what() + "; sounds play without captions");
  }
  // With no captions yet, this hides every line before the first update.
  show();
}

void CaptionDisplay::update() {
  if (!table_ || !captionsOn(world())) {
    captions_.clear();
    show();
    return;
  }
  for (Caption& c : captions_) c.heard = false;
  world().system<AudioSystem>().sounding(sounding_);
  for (const Sounding& s : sounding_) {
    if (s.gain <= kAudibleGain) continue;
    const std::string* words = table_->find(s.clip->path);
    if (!words) continue;
    auto same = std::find_if(captions_.begin(), captions_.end(), [&](const Caption& c) { return c.words == *words; });
    if (same != captions_.end())
      same->heard = true;
    else
      captions_.push_back({*words, ++appeared_, 0, true});
  }
  float dt = world().time().deltaTime;
  for (Caption& c : captions_) c.age += dt;
  // Words heard for 0.5 s stay until age 2; words heard for 5 s go on the first silent frame.
  std::erase_if(captions_, [](const Caption& c) { return !c.heard && c.age >= kMinSeconds; });
  show();
}

void CaptionDisplay::show() {
  // The newest on the bottom line, the one before above it.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i]) continue;
    bool has = i < captions_.size();
    if (has) {
      const std::string& words = captions_[captions_.size() - 1 - i].words;
      Ref<Text> t = lines[i]->getComponentInChildren<Text>(true);
      if (t && t->text != words) t->setText(words);
    }
    if (lines[i]->activeSelf() != has) lines[i]->setActive(has);
  }
}

}  // namespace hw
