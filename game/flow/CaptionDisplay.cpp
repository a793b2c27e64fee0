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
  show();
}

void CaptionDisplay::update() {
  if (!table_ || !captionsOn(world())) {
    captions_.clear();
    show();
    return;
  }
  for (Caption& c : captions_) c.heard = false;
  for (const Sounding& s : world().system<AudioSystem>().sounding()) {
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
  std::erase_if(captions_, [](const Caption& c) { return !c.heard && c.age >= kMinSeconds; });
  show();
}

std::vector<std::string> CaptionDisplay::shown() const {
  std::vector<std::string> out;
  size_t from = captions_.size() > lines.size() ? captions_.size() - lines.size() : 0;
  for (size_t i = from; i < captions_.size(); ++i) out.push_back(captions_[i].words);
  return out;
}

void CaptionDisplay::show() {
  std::vector<std::string> words = shown();
  // The newest on the bottom line, the one before above it.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i]) continue;
    bool has = i < words.size();
    if (has)
      if (Ref<Text> t = lines[i]->getComponentInChildren<Text>(true)) t->setText(words[words.size() - 1 - i]);
    if (lines[i]->activeSelf() != has) lines[i]->setActive(has);
  }
}

}  // namespace hw
